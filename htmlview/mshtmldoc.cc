// ClMsHtmlDoc: construction, Init, loading, the page's callbacks and
// destruction. The interface glue is in mshtmldociface.cc, the windows in
// mshtmlview.cc.
#include "htmlview/mshtmldoc.h"

#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfccreate.h"
#include "classlib/services/srvname.h"
#include "classlib/services/srvobjid.h"
#include "classlib/ui/clframewnd.h"
#include "common/model/orvparam.h"
#include "common/model/storagemaster.h"
#include "common/model/urlhistory.h"
#include "htmlview/mshtmladdress.h"
#include "htmlview/mshtmlanchormarks.h"
#include "htmlview/mshtmlengine.h"
#include "htmlview/mshtmlitem.h"
#include "htmlview/mshtmllink.h"
#include "htmlview/mshtmlorvp.h"
#include "htmlview/mshtmlregistry.h"
#include "htmlview/mshtmlview.h"
#include "platform/com/combase.h"
#include "platform/framework/olelock.h"
#include "platform/html/domfiles.h"
#include "platform/ui/uibell.h"
#include "platform/ui/uikeys.h"
#include "platform/win/codepage.h"

// Carries a viewer from construction through Init and its page loads to destruction. Init takes
// the configuration, registers the scheme and reads the anchor setting; Load hands a page's bytes
// to the engine through the item; OnDocumentComplete then renews what depends on a finished page,
// such as highlights, zoom range, marks and visited links. What the user does in the page comes
// back through Navigate, OnAnchorClick and OnPageKey. The COM interfaces are held as counted raw
// pointers, so a new one is referenced before the old one is let go.
IMPLEMENT_DYNCREATE(ClMsHtmlDoc, ClOleDoc)

const char kMsHtmlNoEngineMessage[] =
    "В системе не установлен WebKitGTK (версии 4.0 или выше).\n\nПросмотра документов будет не возможен.";

namespace {

constexpr UINT kVkF6 = 0x75;

// Shared by all viewers of the process: the first Init without an engine shows the message, later
// ones just fail.
bool g_noEngineMessagePending = true;  // GUI thread only

// The member is nulled before the release, so code that runs during Release and comes back to this
// object finds null and not a dying pointer.
template <typename T>
void ReleaseAndClear(T*& pointer)
{
    if (pointer) {
        T* held = pointer;
        pointer = nullptr;
        held->Release();
    }
}

}  // namespace

ClMsHtmlDoc::ClMsHtmlDoc() : m_pItem(std::make_unique<ClMsHtmlDocObjectItem>(this))
{
    EnableAggregation();
    // Balanced by AfxOleUnlockApp as the destructor's last step, so the server stays locked while
    // the members are taken down.
    AfxOleLockApp();
    MsHtmlOptionKeyPath();
}

ClMsHtmlDoc::~ClMsHtmlDoc()
{
    if (m_bRegistered)
        MsHtmlUnregisterOrvp();
    if (m_pFrame) {
        // The window belongs to the host. Deleting a frame still attached would destroy that
        // window with it.
        m_pFrame->Detach();
        delete m_pFrame;
        m_pFrame = nullptr;
    }
    if (ClMsHtmlView* view = m_pView) {
        // The view would stay behind in the host's window, empty, over
        // whatever the host shows next.
        m_pView = nullptr;
        // With m_pView cleared and the view told first, destroying its window no longer leads back
        // into this half-destroyed viewer.
        view->OwnerGone();
        view->DestroyWindow();
    }
    // Both this and CloseSection below need m_pIni, so they come before its release. A
    // subscription left in place would keep calling a sink that is part of this object.
    if (m_dwAnchorCookie && m_pIni)
        m_pIni->Unadvise(m_dwAnchorCookie);
    // Usually empty already, since OnFinalRelease drops the item; resetting it again does no harm.
    m_pItem.reset();
    ReleaseAndClear(m_pSourceStream);
    ReleaseAndClear(m_pEvents);
    ReleaseAndClear(m_pObjID);
    if (m_section.m_pOwner && m_pIni)
        m_pIni->CloseSection(&m_section);
    ReleaseAndClear(m_pIni);
    ReleaseAndClear(m_pUrlHistory);
    AfxOleUnlockApp();
}

BOOL ClMsHtmlDoc::OnCreateAggregates()
{
    // COM lets an aggregated object be created only with IID_IUnknown, and what comes back is its
    // inner unknown. That is the one reference the viewer holds and releases itself.
    return SUCCEEDED(SfcNewInstance(RUNTIME_CLASS(ClSfcObjID), GetControllingUnknown(), IID_IUnknown,
                                    reinterpret_cast<void**>(&m_pObjID), SfcNoInitData(), 0)) &&
           m_pObjID;
}

void ClMsHtmlDoc::OnFinalRelease()
{
    if (m_pItem)
        m_pItem->ReleaseConnections();
    m_pItem.reset();
    // Comes last because it closes the document, after which this object may no longer exist.
    ClOleDoc::OnFinalRelease();
}

HRESULT ClMsHtmlDoc::Init(LPBYTE data, int)
{
    auto* ini = reinterpret_cast<ISrvIniData*>(data);
    // Init makes other sections current on its way; the guard puts the caller's back at every
    // return, the failing ones included.
    IniSectionGuard callers(ini);
    if (!MsHtmlEngineAvailable()) {
        if (g_noEngineMessagePending) {
            g_noEngineMessagePending = false;
            SfcMessageBox(nullptr, kMsHtmlNoEngineMessage, nullptr, MB_ICONEXCLAMATION);
        }
        return E_FAIL;
    }
    if (!ini || !m_pObjID)
        return E_FAIL;
    // Referenced before the old one is released: a second Init with the same object could
    // otherwise drop its last reference.
    ini->AddRef();
    ReleaseAndClear(m_pIni);
    m_pIni = ini;
    if (m_section.m_pOwner)
        m_pIni->CloseSection(&m_section);
    if (FAILED(m_pIni->GetCurrentSection(&m_section)))
        return E_FAIL;

    ISrvInitInstance* names = nullptr;
    if (FAILED(m_pObjID->QueryInterface(IID_ISrvInitInstance, reinterpret_cast<void**>(&names))) || !names)
        return E_FAIL;
    HRESULT hr = names->Init(reinterpret_cast<LPBYTE>(m_pIni), 0);
    if (SUCCEEDED(hr) && !m_bRegistered) {
        // A viewer counts once, however often it is initialised, so that
        // its destruction takes back exactly what it added.
        hr = MsHtmlRegisterOrvp();
        m_bRegistered = SUCCEEDED(hr);
    }
    if (FAILED(hr)) {
        names->Release();
        return E_FAIL;
    }
    MsHtmlWriteRegistrySettings();

    // Anchor marks follow the storage master's "AnchorHighlight".
    ClNfStorageMaster* master = ClOrvParam::GetSMaster();
    if (master && SUCCEEDED(m_pIni->SetSection(&master->m_section))) {
        // Only the first character counts, as in OnIniChange: "1" or "10" switches the marks on,
        // "0" or "yes" does not.
        SetAnchorMode(SfcReadIniText(m_pIni, "AnchorHighlight", "1").Left(1) == "1");
        if (m_dwAnchorCookie)
            m_pIni->Unadvise(m_dwAnchorCookie);
        // Cleared before Advise, so that if it fails no old cookie is left to be unadvised again
        // or matched in OnIniChange.
        m_dwAnchorCookie = 0;
        m_pIni->Advise("AnchorHighlight", &m_xIniSink, &m_dwAnchorCookie);
    } else {
        SetAnchorMode(true);
    }

    ReleaseAndClear(m_pUrlHistory);
    // The reference added here is the one ReleaseAndClear gives back later.
    if ((m_pUrlHistory = OvcGetUrlHistoryStg()) != nullptr)
        m_pUrlHistory->AddRef();

    names->Release();
    m_pIni->SetSection(&m_section);
    return S_OK;
}

HRESULT ClMsHtmlDoc::Load(LPCSTR path, LPCSTR nameSpace, IStream* stream)
{
    if (!stream)
        return E_FAIL;
    // Cleared before anything can fail, so a failed load does not leave the viewer claiming a
    // complete page.
    m_bComplete = 0;
    if (!m_pItem || FAILED(m_pItem->CreateEngine(m_pView)))
        return E_FAIL;
    if (m_pView)
        m_pView->FitChildren();
    const std::string address = MsHtmlDisplayName(path, nameSpace);
    m_strAddress = address;

    // The whole page from its start, as the engine reads it.
    LARGE_INTEGER start{};
    std::string bytes;
    if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr)) || FAILED(DomReadStream(stream, &bytes)))
        return E_FAIL;

    // Referenced before the old stream is released, because the same stream may be loaded again.
    stream->AddRef();
    ReleaseAndClear(m_pSourceStream);
    m_pSourceStream = stream;
    m_bWritable = 0;
    STATSTG stat{};
    // STGM_READ is 0 and cannot be tested as a bit, so the two writing modes are. Mode 0x12 (read
    // and write, exclusive) leaves 2 and is writable; 0x20 (read, deny write) leaves 0.
    // STATFLAG_NONAME spares a name that would have to be freed.
    if (SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME)) && (stat.grfMode & (STGM_WRITE | STGM_READWRITE)))
        m_bWritable = 1;
    return m_pItem->LoadDocument(address, bytes, MsHtmlContentType(address, bytes));
}

void ClMsHtmlDoc::OnDocumentComplete()
{
    m_bComplete = 1;
    CollectHighlights();
    ClHtmlEngine* engine = m_pItem ? m_pItem->Engine() : nullptr;
    // When the range cannot be read it becomes 0, which makes both the smallest and the largest
    // level 0.
    if (!engine || FAILED(engine->GetZoomRange(m_dwZoomRange)))
        m_dwZoomRange = 0;
    bool designMode = false;
    // Read back from the engine for every page, so the flag of the page before does not carry
    // over.
    m_bEditMode = engine && SUCCEEDED(engine->GetDesignMode(designMode)) && designMode;
    if (m_bAnchorMode) {
        // Switched on again, so that the marks appear on the new page.
        m_bAnchorMode = 0;
        // Had the flag not been cleared first, SetAnchorMode would see no change and return before
        // running the script.
        SetAnchorMode(true);
    }
    MarkVisitedLinks();
}

void ClMsHtmlDoc::SetAnchorMode(bool on)
{
    if (on == (m_bAnchorMode != 0))
        return;
    // Set even when there is no page yet; OnDocumentComplete applies it once one is complete.
    m_bAnchorMode = on;
    if (!on && !m_bAnchorMarksShown)
        return;
    ClHtmlEngine* engine = m_pItem ? m_pItem->Engine() : nullptr;
    if (!engine || !engine->HasDocument())
        return;
    // Stays set from here on, so a later switching off runs the script even on a page without
    // marks, where it does nothing.
    m_bAnchorMarksShown = true;
    engine->RunScript(MsHtmlAnchorMarksScript(on, engine->ChannelFunction(kMsHtmlAnchorClickMember)));
}

void ClMsHtmlDoc::OnAnchorClick(const HtmlChannelValue& name)
{
    // Whatever the page sends, only a name reaches the host.
    if (name.m_kind == HtmlChannelValue::Kind::Text && m_pEvents)
        m_pEvents->OnAnchorClick(name.m_text.c_str());
}

HRESULT ClMsHtmlDoc::CollectHighlights()
{
    ClHtmlEngine* engine = m_pItem ? m_pItem->Engine() : nullptr;
    long count = 0;
    if (!engine || FAILED(engine->CountElements(kMsHtmlHighlightTag, kMsHtmlHighlightId, count)))
        count = 0;
    // Also called with 0 after a failed count, so the highlights of the page before are not kept.
    m_highlights.Collected(count);
    return m_highlights.Count() > 0 ? S_OK : E_FAIL;
}

HRESULT ClMsHtmlDoc::GoToHighlightIndex(long index)
{
    ClHtmlEngine* engine = m_pItem ? m_pItem->Engine() : nullptr;
    if (!engine || index < 0 || index >= m_highlights.Count() ||
        FAILED(engine->SelectElementText(kMsHtmlHighlightTag, kMsHtmlHighlightId, index)))
        return E_FAIL;
    // Reached only once the engine has selected the text, so a failed step keeps the current
    // highlight.
    m_highlights.MovedTo(index);
    return S_OK;
}

HRESULT ClMsHtmlDoc::GoToHighlight(BOOL forward, BOOL stopAtEnd)
{
    const ClMsHtmlHighlights::Step step = m_highlights.NextStep(forward != FALSE, stopAtEnd != FALSE);
    if (!step.m_bMove)
        return S_OK;
    // A step that does not move has already returned, so the beep only accompanies a move.
    if (step.m_bBeep)
        MessageBeep(static_cast<UINT>(-1));
    return GoToHighlightIndex(step.m_index);
}

BOOL ClMsHtmlDoc::CanGoToHighlight(BOOL forward, BOOL stopAtEnd)
{
    return m_highlights.CanStep(forward != FALSE, stopAtEnd != FALSE);
}

void ClMsHtmlDoc::MarkVisitedLinks()
{
    ClHtmlEngine* engine = m_pItem ? m_pItem->Engine() : nullptr;
    std::vector<std::string> targets;
    if (!engine || !m_pUrlHistory || FAILED(engine->GetLinkTargets(targets)))
        return;
    std::vector<size_t> visited;
    for (size_t i = 0; i < targets.size(); ++i) {
        const std::u16string wide = AnsiToUtf16(targets[i]);
        STATURL stat{};
        stat.cbSize = sizeof(stat);
        // The call can succeed with S_FALSE as well, so only S_OK counts as found. The strings it
        // then returns are the caller's to free.
        if (m_pUrlHistory->QueryUrl(reinterpret_cast<LPCOLESTR>(wide.c_str()), 0, &stat) == S_OK) {
            visited.push_back(i);
            CoTaskMemFree(stat.pwcsUrl);
            CoTaskMemFree(stat.pwcsTitle);
        }
    }
    // The engine gets positions in the list it returned from GetLinkTargets, not addresses, so the
    // order of targets must not change in between.
    if (!visited.empty())
        engine->MarkVisitedLinks(visited);
}

HRESULT ClMsHtmlDoc::Navigate(const std::string& target, const std::string& location, DWORD flags)
{
    // Script links stop here too: without a sink nothing is run.
    if (!m_pEvents)
        return S_OK;
    const ClMsHtmlLink link = MsHtmlReadLink(target, m_pIni);
    if (MsHtmlIsScriptLink(link)) {
        ClHtmlEngine* engine = m_pItem ? m_pItem->Engine() : nullptr;
        return engine ? engine->RunScript(link.m_rest) : E_FAIL;
    }
    const HRESULT hr = m_pEvents->OnNavigate(link.m_address.c_str(), location.c_str(), flags);
    // The history gets the target as the page gave it, not the rewritten address, because
    // MarkVisitedLinks looks up the page's own targets. S_FALSE counts as taken too.
    if (hr >= 0 && m_pUrlHistory) {
        const std::u16string wide = AnsiToUtf16(target);
        m_pUrlHistory->AddUrl(reinterpret_cast<LPCOLESTR>(wide.c_str()), nullptr, 0);
    }
    return hr;
}

BOOL ClMsHtmlDoc::PreTranslateMessage(MSG* msg)
{
    if (!msg || msg->message != WM_KEYDOWN)
        return FALSE;
    // Left to the host's window switching.
    if (GetKeyState(VK_CONTROL) < 0 && (msg->wParam == VK_TAB || msg->wParam == kVkF6))
        return FALSE;
    ClHtmlEngine* engine = m_pItem ? m_pItem->Engine() : nullptr;
    if (!engine || !engine->HasDocument())
        return FALSE;
    // The engine takes its own keys in the page (OnPageKey), so it has no
    // accelerators of its own to translate here: the host's window gets them.
    if (!m_pFrame || !m_pFrame->GetSafeHwnd())
        return FALSE;
    return m_pFrame->SendMessage(WM_KEYDOWN, msg->wParam, msg->lParam) != 0;
}

bool ClMsHtmlDoc::OnPageKey(const MSG& msg)
{
    // Pre-translation takes a pointer it may write through, while the caller's message is const.
    MSG copy = msg;
    // The host window's own object sits below the frame attached over it;
    // it is there while the frame still is.
    const bool hostThere = m_pHostWnd && m_pFrame && CWnd::FromHandlePermanent(m_hHostWnd) == m_pFrame;
    // The lookup by handle shows that the frame is still attached, so the stored host object can
    // be used. Otherwise the viewer's own PreTranslateMessage is asked directly.
    if (hostThere ? m_pHostWnd->PreTranslateMessage(&copy) : PreTranslateMessage(&copy))
        return true;
    // With no window to stop at, the walk goes from the message's window up through all its
    // parents.
    return CWnd::WalkPreTranslateTree(nullptr, &copy) != FALSE;
}

HRESULT ClMsHtmlDoc::SetEditMode(BOOL on)
{
    ClHtmlEngine* engine = m_pItem ? m_pItem->Engine() : nullptr;
    if (!m_bWritable || !engine || !engine->HasDocument())
        return E_FAIL;
    const HRESULT hr = engine->SetDesignMode(on != FALSE);
    if (FAILED(hr))
        return hr;
    // Changed only after the engine has accepted the mode, so a refusal leaves the flag as it was.
    m_bEditMode = on != FALSE;
    return S_OK;
}

HRESULT ClMsHtmlDoc::OnIniChange(ULONG_PTR cookie, LPCSTR value)
{
    // A cookie of 0 means no subscription, so a notice carrying 0 must not match the empty member.
    // A null value switches the marks off.
    if (cookie == m_dwAnchorCookie && m_dwAnchorCookie != 0)
        SetAnchorMode(value && value[0] == '1');
    return S_OK;
}
