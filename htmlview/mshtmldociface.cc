// ClMsHtmlDoc's interfaces: ISrvInitInstance, ISrvGuiObj, OrvIHtmlBrowser,
// OrvIHighlight, ISfcLocalSearch and ISrvIniSink, and the aggregated object
// id.
#include "classlib/ui/clframewnd.h"
#include "htmlview/mshtmldoc.h"
#include "htmlview/mshtmlitem.h"
#include "htmlview/mshtmlview.h"

// Offers one document to its host through several COM interfaces, each served by a nested part
// object. METHOD_PROLOGUE leads from a part back to the document around it, as pThis; the part
// then calls the document's own method or goes to the item and that item's engine. The Gui methods
// belong to the document itself and turn the host window's focus, activation, updates and commands
// into calls on the item, view, engine or frame. Item, engine and frame can be absent, so code
// that uses them here tests first, then reports failure or does nothing.
BEGIN_INTERFACE_MAP(ClMsHtmlDoc, ClOleDoc)
    INTERFACE_PART(ClMsHtmlDoc, IID_ISrvInitInstance, InitInstance)
    INTERFACE_PART(ClMsHtmlDoc, IID_ISrvGuiObj, GuiObj)
    INTERFACE_PART(ClMsHtmlDoc, IID_OrvIHtmlBrowser, Browser)
    INTERFACE_PART(ClMsHtmlDoc, IID_OrvIHighlight, Highlight)
    INTERFACE_PART(ClMsHtmlDoc, IID_ISfcLocalSearch, LocalSearch)
    INTERFACE_PART(ClMsHtmlDoc, IID_ISrvIniSink, IniSink)
    INTERFACE_AGGREGATE(ClMsHtmlDoc, m_pObjID)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClMsHtmlDoc, InitInstance)
IMPLEMENT_INTERFACE_UNKNOWN(ClMsHtmlDoc, Browser)
IMPLEMENT_INTERFACE_UNKNOWN(ClMsHtmlDoc, Highlight)
IMPLEMENT_INTERFACE_UNKNOWN(ClMsHtmlDoc, IniSink)
IMPLEMENT_INTERFACE_UNKNOWN(ClMsHtmlDoc, LocalSearch)

HRESULT ClMsHtmlDoc::XInitInstance::Init(LPBYTE data, int length)
{
    // The macro's second argument must name the part whose method this is: pThis is worked out
    // from that part's place inside the document, so a wrong name gives a wrong pointer.
    METHOD_PROLOGUE(ClMsHtmlDoc, InitInstance)
    return pThis->Init(data, length);
}

HRESULT ClMsHtmlDoc::XIniSink::OnValueChanged(ULONG_PTR cookie, LPCSTR value)
{
    METHOD_PROLOGUE(ClMsHtmlDoc, IniSink)
    return pThis->OnIniChange(cookie, value);
}

// ISrvGuiObj

HWND ClMsHtmlDoc::GuiCreate(CREATESTRUCT* cs)
{
    return CreateGui(cs);
}

BOOL ClMsHtmlDoc::GuiDestroy(CWnd*)
{
    // The windows go with the host's.
    return TRUE;
}

void ClMsHtmlDoc::GuiSetFocus(HWND)
{
    // The fallback runs from the engine to the frame; with neither, the focus stays where it is.
    if (m_pItem)
        m_pItem->ActivateUI();
    // Keys reach the page only while the engine's own window has the focus.
    if (ClHtmlEngine* engine = m_pItem ? m_pItem->Engine() : nullptr)
        engine->SetFocus();
    else if (m_pFrame)
        m_pFrame->SetFocus();
}

// The host view's activation: its document window became the active one,
// or stopped being it.
void ClMsHtmlDoc::GuiActivate()
{
    if (m_pItem)
        m_pItem->ActivateUI();
}

void ClMsHtmlDoc::GuiDeactivate()
{
    // The item ignores this when it is already inactive, so a repeated deactivation does not reach
    // the host's sink twice.
    if (m_pItem)
        m_pItem->DeactivateUI();
}

BOOL ClMsHtmlDoc::GuiIdle(LONG)
{
    return FALSE;
}

LONG ClMsHtmlDoc::GuiInitialUpdate(BYTE*, LONG)
{
    // Tested before anything changes, so a call made too early leaves the highlights and the
    // preview flag as they were.
    if (!m_pView)
        return E_FAIL;
    // Only the count goes to zero; the current index stays. With index 2 kept, a next page of 5
    // highlights resumes at 2, while one of 2 highlights resets it to -1.
    m_highlights.Drop();
    m_pView->OnInitialUpdate();
    // Activated in place in its view.
    if (m_pItem)
        m_pItem->ActivateUI();
    ClHtmlEngine* engine = m_pItem ? m_pItem->Engine() : nullptr;
    // Asked once here and kept as 1 or 0. A missing item or engine is no failure of the update:
    // the flag becomes 0 and the result is still S_OK.
    m_bPreview = engine != nullptr && engine->Supports(HtmlPageCommand::PrintPreview) ? 1 : 0;
    return S_OK;
}

LONG ClMsHtmlDoc::GuiUpdate(SFC_GUIUPDATE*, UINT)
{
    ClHtmlEngine* engine = m_pItem ? m_pItem->Engine() : nullptr;
    // The host's description of what changed is ignored: an update is a reload by the engine,
    // whose result is passed back.
    return engine ? engine->Reload() : E_FAIL;
}

BOOL ClMsHtmlDoc::GuiCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info, HWND)
{
    // FALSE without a frame tells the caller that the command was not handled.
    return m_pFrame ? m_pFrame->OnGuiCmdMsg(id, code, extra, info) : FALSE;
}

BOOL ClMsHtmlDoc::GuiPreTranslate(MSG* msg, HWND)
{
    return PreTranslateMessage(msg);
}

// OrvIHtmlBrowser

HRESULT ClMsHtmlDoc::XBrowser::Reserved3()
{
    return E_NOTIMPL;
}

HRESULT ClMsHtmlDoc::XBrowser::Load(LPCSTR path, LPCSTR nameSpace, IStream* stream)
{
    METHOD_PROLOGUE(ClMsHtmlDoc, Browser)
    return pThis->Load(path, nameSpace, stream);
}

HRESULT ClMsHtmlDoc::XBrowser::SetEventSink(OrvIHtmlBrowserEvents* sink)
{
    METHOD_PROLOGUE(ClMsHtmlDoc, Browser)
    if (!sink)
        return E_FAIL;
    // The new sink is referenced before the old one is released: if both are the same object,
    // releasing first could destroy it. The item takes a reference of its own below.
    sink->AddRef();
    if (pThis->m_pEvents)
        pThis->m_pEvents->Release();
    pThis->m_pEvents = sink;
    if (pThis->m_pItem)
        pThis->m_pItem->SetEventSink(sink);
    return S_OK;
}

HRESULT ClMsHtmlDoc::XBrowser::GetScrollPos(LONG* out)
{
    METHOD_PROLOGUE(ClMsHtmlDoc, Browser)
    return pThis->GetScrollPos(out);
}

HRESULT ClMsHtmlDoc::XBrowser::SetScrollPos(const LONG* in)
{
    METHOD_PROLOGUE(ClMsHtmlDoc, Browser)
    return pThis->SetScrollPos(in);
}

HRESULT ClMsHtmlDoc::XBrowser::ScrollToAnchor(LPCSTR name)
{
    METHOD_PROLOGUE(ClMsHtmlDoc, Browser)
    return pThis->ScrollToAnchor(name);
}

HRESULT ClMsHtmlDoc::XBrowser::GetTitle(CString* out)
{
    METHOD_PROLOGUE(ClMsHtmlDoc, Browser)
    if (!out)
        return E_FAIL;
    // Emptied before the checks, so that a failed call leaves no earlier title in the caller's
    // string.
    out->Empty();
    ClHtmlEngine* engine = pThis->m_pItem ? pThis->m_pItem->Engine() : nullptr;
    if (!engine || !engine->HasDocument())
        return E_FAIL;
    std::string title;
    const HRESULT hr = engine->GetTitle(title);
    if (FAILED(hr))
        return hr;
    *out = title.c_str();
    return S_OK;
}

BOOL ClMsHtmlDoc::XBrowser::IsWritable()
{
    METHOD_PROLOGUE(ClMsHtmlDoc, Browser)
    return pThis->IsWritable();
}

HRESULT ClMsHtmlDoc::XBrowser::SetEditMode(BOOL on)
{
    METHOD_PROLOGUE(ClMsHtmlDoc, Browser)
    return pThis->SetEditMode(on);
}

BOOL ClMsHtmlDoc::XBrowser::GetEditMode()
{
    METHOD_PROLOGUE(ClMsHtmlDoc, Browser)
    return pThis->m_bEditMode;
}

HRESULT ClMsHtmlDoc::XBrowser::IsDirty()
{
    // Without an item the answer is a failure code, so callers must tell failure apart from the
    // item's own answer.
    METHOD_PROLOGUE(ClMsHtmlDoc, Browser)
    return pThis->m_pItem ? pThis->m_pItem->IsDirty() : E_FAIL;
}

HRESULT ClMsHtmlDoc::XBrowser::Save(IStream* stream)
{
    METHOD_PROLOGUE(ClMsHtmlDoc, Browser)
    return pThis->Save(stream);
}

HRESULT ClMsHtmlDoc::XBrowser::GetSelectionAnchors(CStringArray* out)
{
    METHOD_PROLOGUE(ClMsHtmlDoc, Browser)
    return pThis->GetSelectionAnchors(out);
}

// OrvIHighlight

HRESULT ClMsHtmlDoc::XHighlight::GetHighlightTags(const char** open, const char** close)
{
    // Either pointer may be null when only one tag is wanted. The strings are static, so the
    // caller must not free them.
    if (open)
        *open = kMsHtmlHighlightOpen;
    if (close)
        *close = kMsHtmlHighlightClose;
    return S_OK;
}

HRESULT ClMsHtmlDoc::XHighlight::GoToHighlight(BOOL forward, BOOL stopAtEnd)
{
    METHOD_PROLOGUE(ClMsHtmlDoc, Highlight)
    return pThis->GoToHighlight(forward, stopAtEnd);
}

BOOL ClMsHtmlDoc::XHighlight::CanGoToHighlight(BOOL forward, BOOL stopAtEnd)
{
    METHOD_PROLOGUE(ClMsHtmlDoc, Highlight)
    return pThis->CanGoToHighlight(forward, stopAtEnd);
}

// ISfcLocalSearch

HRESULT ClMsHtmlDoc::XLocalSearch::Search(const char* text, DWORD flags)
{
    METHOD_PROLOGUE(ClMsHtmlDoc, LocalSearch)
    ClHtmlEngine* engine = pThis->m_pItem ? pThis->m_pItem->Engine() : nullptr;
    if (!text || !engine || !engine->HasDocument())
        return E_FAIL;
    // A page has no items to begin: the line-start option has no meaning.
    HtmlFindOptions options;
    // Each option is one bit tested on its own: SFC_LS_MATCHCASE | SFC_LS_WRAP sets those two
    // options and leaves the other three false.
    options.m_bMatchCase = (flags & SFC_LS_MATCHCASE) != 0;
    options.m_bWholeWord = (flags & SFC_LS_WHOLEWORD) != 0;
    options.m_bBackward = (flags & SFC_LS_BACKWARD) != 0;
    options.m_bWrap = (flags & SFC_LS_WRAP) != 0;
    options.m_bIncludeCurrent = (flags & SFC_LS_INCCURRENT) != 0;
    bool found = false;
    const HRESULT hr = engine->Find(text, options, found);
    if (FAILED(hr))
        return hr;
    // Not found is 1, which is S_FALSE and passes SUCCEEDED; a caller must compare the value to
    // learn whether there was a match.
    return found ? 0 : 1;
}

HRESULT ClMsHtmlDoc::XLocalSearch::Mark()
{
    return E_NOTIMPL;
}

HRESULT ClMsHtmlDoc::XLocalSearch::GetFoundRect(RECT*)
{
    // The engine does not tell where its match is: the dialog stays put.
    return E_FAIL;
}
