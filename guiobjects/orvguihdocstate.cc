// ClOrvGuiHDoc: the state kept by the history (an address with the
// position as "Pos"), the same-document test, the address commands and
// the interface glue.
#include "guiobjects/orvguihdoc.h"

#include "platform/framework/winmsg.h"

// Turns the place shown in the page into address text and back, tests whether a parameter names
// this document, and posts addresses for the three commands. The state passes through m_param: the
// scroll position is read from the viewer, stored there with its flag, and UpdateUrl composes the
// address from it. RestoreState goes the other way, from address to m_param to viewer. The
// interface parts at the end forward to these methods or straight to the viewer.
BEGIN_MESSAGE_MAP(ClOrvGuiHDoc, ClOrvGuiHtm)
ON_COMMAND(ID_REF_TO_OBJECT, OnRefToObject)
ON_COMMAND(ID_REF_TO_POSITION, OnRefToPosition)
ON_COMMAND(ID_SHOW_ADDRESS, OnShowAddress)
END_MESSAGE_MAP()

BEGIN_INTERFACE_MAP(ClOrvGuiHDoc, ClOrvGuiHtm)
    INTERFACE_PART(ClOrvGuiHDoc, IID_OrvIHtmlDocument, HtmlDocument)
    INTERFACE_PART(ClOrvGuiHDoc, IID_OrvIViewState, ViewState)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClOrvGuiHDoc, HtmlDocument)
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvGuiHDoc, ViewState)

namespace {

// The only parts RestoreState clears and reads, so the base and the document in m_param stay as
// they are.
constexpr DWORD kPositionAndAnchor = ClOrvDocParam::kPosBound | ClOrvDocParam::kAnchorCopied;

// Given to PostMsg along with the text, so it must free exactly what PostText allocates: a single
// CString passed as LPARAM.
void DropText(LPARAM lParam)
{
    delete reinterpret_cast<CString*>(lParam);
}

}  // namespace

HRESULT ClOrvGuiHDoc::SaveState(CString* state)
{
    ClOrvURL address;
    // The text must already hold an address that parses; the position is added to it.
    if (!state || !address.Parse(*state, 0) || !m_pBrowser)
        return E_FAIL;
    LONG position = 0;
    if (FAILED(m_pBrowser->GetScrollPos(&position)))
        return E_FAIL;
    // UpdateUrl writes what m_param holds, so the position and its flag have to be stored first.
    // They stay set afterwards, and OnDocumentComplete scrolls back to this position after a
    // reload.
    m_param.m_nPos = position;
    m_param.m_dwParamFlags |= ClOrvDocParam::kPosBound;
    if (!m_param.UpdateUrl(&address, ClOrvParam::kAllParts) || !address.GetUrl(state))
        return E_FAIL;
    return S_OK;
}

HRESULT ClOrvGuiHDoc::RestoreState(LPCSTR text)
{
    ClOrvURL address;
    if (!text || !address.Parse(text, 0))
        return E_FAIL;
    // Cleared before reading, so that an address with neither part leaves no old position or
    // anchor marked as valid.
    m_param.m_dwParamFlags &= ~kPositionAndAnchor;
    if (!m_param.UpdateParam(&address, kPositionAndAnchor))
        return E_FAIL;
    // A position wins over an anchor when the address brings both.
    if (m_pBrowser) {
        // An empty anchor is the top of the page.
        if (m_param.m_dwParamFlags & ClOrvDocParam::kPosBound)
            m_pBrowser->SetScrollPos(&m_param.m_nPos);
        else if (m_param.m_dwParamFlags & ClOrvDocParam::kAnchorCopied)
            m_pBrowser->ScrollToAnchor(m_param.m_strAnchorCopy);
    }
    return S_OK;
}

HRESULT ClOrvGuiHDoc::IsSameDocument(CObject* parameter)
{
    if (!parameter || !parameter->IsKindOf(RUNTIME_CLASS(ClOrvParam)))
        return E_INVALIDARG;
    const auto* other = static_cast<const ClOrvParam*>(parameter);
    // This is the local path that GetLocalPath stored. While it is empty no document has been
    // located, and the answer is 1.
    const CString& local = m_param.m_strObjName;
    if (local.IsEmpty() || !m_param.DbidIsEqual(other))
        return 1;
    ClDocId given;
    // A path that yields no document id is compared as plain text without regard to case:
    // "docs/a.htm" matches a local "Docs/A.htm" and gives 0.
    if (ClOrvDocParam::GetDocID(&given, other->m_strPath) != S_OK)
        return local.CompareNoCase(other->m_strPath) == 0 ? 0 : 1;
    TavCurObj* object = nullptr;
    // The held object is preferred; otherwise one is looked up by the local path. Either way the
    // reference obtained is released below, once the id has been read.
    if ((m_param.m_dwParamFlags & ClOrvDocParam::kCurObjBound) && m_param.m_pCurObj)
        m_param.m_pCurObj->QueryInterface(IID_TavCurObj, reinterpret_cast<void**>(&object));
    else
        m_param.GetCurObj(&object, local);
    if (!object)
        return 1;
    ClDocId shown;
    const HRESULT hr = m_param.GetDocID(&shown, object);
    object->Release();
    // An id that could not be read counts as a different document.
    return SUCCEEDED(hr) && shown == given ? 0 : 1;
}

bool ClOrvGuiHDoc::PostText(WPARAM code, const CString& text)
{
    auto* posted = new CString(text);
    if (PostMsg(WM_SFC_USERCOMMAND, code, reinterpret_cast<LPARAM>(posted), DropText))
        return true;
    delete posted;
    return false;
}

void ClOrvGuiHDoc::OnRefToObject()
{
    ClOrvURL address;
    address.m_strObjPath = m_param.m_strObjPrefix;
    CString text;
    // The mask is every part except the position: with kPosBound at 0x40, bit 6 alone is off. The
    // reference therefore leads to the document and not to a place in it.
    if (m_param.UpdateUrl(&address, ~ClOrvDocParam::kPosBound) && address.GetUrl(&text))
        PostText(SFC_UCMD_REFERENCE, text);
}

bool ClOrvGuiHDoc::ComposePositionAddress(CString* out)
{
    LONG position = 0;
    // If the viewer is missing or fails, the position and flag already in m_param are used
    // unchanged.
    if (m_pBrowser && SUCCEEDED(m_pBrowser->GetScrollPos(&position))) {
        m_param.m_nPos = position;
        m_param.m_dwParamFlags |= ClOrvDocParam::kPosBound;
    }
    ClOrvURL address;
    if (!m_param.UpdateUrl(&address, ClOrvParam::kAllParts))
        return false;
    // "::" kept, so that the path is not read as an object path.
    address.m_strObjPath.Empty();
    return address.GetUrl(out, 1) != nullptr;
}

void ClOrvGuiHDoc::OnRefToPosition()
{
    CString text;
    if (ComposePositionAddress(&text))
        PostText(SFC_UCMD_REFERENCE, text);
}

void ClOrvGuiHDoc::OnShowAddress()
{
    CString text;
    if (ComposePositionAddress(&text))
        PostText(SFC_UCMD_SHOW_ADDRESS, text);
}

// --- OrvIHtmlDocument ------------------------------------------------------------------

HRESULT ClOrvGuiHDoc::XHtmlDocument::GetDocID(ClDocId* out)
{
    METHOD_PROLOGUE(ClOrvGuiHDoc, HtmlDocument)
    if (!out)
        return E_FAIL;
    // The typed null selects the overload that takes an object rather than a path, and makes the
    // parameter use its own current object.
    return pThis->m_param.GetDocID(out, static_cast<TavCurObj*>(nullptr));
}

HRESULT ClOrvGuiHDoc::XHtmlDocument::GetScrollPos(int* out)
{
    METHOD_PROLOGUE(ClOrvGuiHDoc, HtmlDocument)
    if (!pThis->m_pBrowser || !out)
        return E_FAIL;
    // LONG and int are distinct types, so the value goes through a local. Starting from *out keeps
    // the caller's value when the viewer fails without writing one.
    LONG position = *out;
    const HRESULT hr = pThis->m_pBrowser->GetScrollPos(&position);
    *out = static_cast<int>(position);
    return hr;
}

HRESULT ClOrvGuiHDoc::XHtmlDocument::SetScrollPos(int* in)
{
    METHOD_PROLOGUE(ClOrvGuiHDoc, HtmlDocument)
    if (!pThis->m_pBrowser || !in)
        return E_FAIL;
    const LONG position = *in;
    return pThis->m_pBrowser->SetScrollPos(&position);
}

HRESULT ClOrvGuiHDoc::XHtmlDocument::ScrollToAnchor(LPCSTR name)
{
    METHOD_PROLOGUE(ClOrvGuiHDoc, HtmlDocument)
    return pThis->m_pBrowser ? pThis->m_pBrowser->ScrollToAnchor(name) : E_FAIL;
}

// --- OrvIViewState (the pane is not used: the document has one view) ---------------------

HRESULT ClOrvGuiHDoc::XViewState::SaveState(CString* text, HWND)
{
    METHOD_PROLOGUE(ClOrvGuiHDoc, ViewState)
    return pThis->SaveState(text);
}

HRESULT ClOrvGuiHDoc::XViewState::RestoreState(LPCSTR text, HWND)
{
    METHOD_PROLOGUE(ClOrvGuiHDoc, ViewState)
    return pThis->RestoreState(text);
}

HRESULT ClOrvGuiHDoc::XViewState::IsShowing(ULONG_PTR value, HWND)
{
    // The integer carries an object pointer. IsSameDocument calls IsKindOf on it, so it must be
    // null or point to a live CObject; null gives E_INVALIDARG.
    METHOD_PROLOGUE(ClOrvGuiHDoc, ViewState)
    return pThis->IsSameDocument(reinterpret_cast<CObject*>(value));
}
