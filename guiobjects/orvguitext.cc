/*
 * Shows the text of a document's attribute in a comment pane inside a host window, and reads it
 * again when the ini section reports a change. Init takes the section, the document and the
 * attribute and asks for change notices; CreateViews then builds the host view, puts the edit in
 * it and calls Update. A notice runs through the sink to OnIniChange and on to Update. Forget
 * undoes Init, after a failure as well as in the destructor.
 */
#include "guiobjects/orvguitext.h"

#include <utility>

#include "classlib/services/sfccreate.h"
#include "classlib/services/srvobjid.h"
#include "classlib/ui/sfccomview.h"
#include "common/model/nfdatabase.h"
#include "platform/com/combase.h"
#include "platform/com/unknwn.h"

// The text's own host view: it tells the text when it goes, so that the
// text neither destroys it twice nor keeps a view that is gone.
class ClOrvGuiTextView : public ClSfcComView {
public:
    explicit ClOrvGuiTextView(ClOrvGuiText* text) : m_pText(text) {}
    // The edit made inside the view is the hosted object's window.
    void Adopt(HWND edit) { m_hGuiObj = edit; }

protected:
    afx_msg void OnDestroy()
    {
        // The text drops its pointer before the base handles the destruction, while the view still
        // holds the text.
        m_pText->HostViewGoing();
        ClSfcComView::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()

private:
    ClOrvGuiText* m_pText;  // alive while the view holds it
};

BEGIN_MESSAGE_MAP(ClOrvGuiTextView, ClSfcComView)
ON_WM_DESTROY()
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(ClOrvGuiText, ClOrvComComment)

BEGIN_INTERFACE_MAP(ClOrvGuiText, ClOrvComComment)
    INTERFACE_PART(ClOrvGuiText, IID_ISrvIniSink, IniSink)
    INTERFACE_AGGREGATE(ClOrvGuiText, m_pObjID)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClOrvGuiText, IniSink)

ClOrvGuiText::ClOrvGuiText() = default;

ClOrvGuiText::~ClOrvGuiText()
{
    Forget();
    // Released here and not in Forget, because Init calls Forget too and needs the aggregate
    // afterwards.
    ComRelease(m_pObjID);
}

BOOL ClOrvGuiText::OnCreateAggregates()
{
    // The object id gets this object's controlling unknown as its outer one; m_pObjID keeps the
    // inner unknown, which the interface map passes requests on to.
    return SUCCEEDED(SfcNewInstance(RUNTIME_CLASS(ClSfcObjID), GetControllingUnknown(), IID_IUnknown,
                                    reinterpret_cast<void**>(&m_pObjID), SfcNoInitData(), 0)) &&
           m_pObjID;
}

void ClOrvGuiText::Forget()
{
    // The advice goes first, so that no notice reaches a half-released object. Unadvise and
    // CloseSection both need m_pIni, so it is released after them.
    if (m_pIni && m_dwUpdateCookie)
        m_pIni->Unadvise(m_dwUpdateCookie);
    m_dwUpdateCookie = 0;
    ComRelease(m_pAttr);
    ComRelease(m_pDocument);
    if (m_pIni && m_section.m_pOwner)
        m_pIni->CloseSection(&m_section);
    ComRelease(m_pIni);
    m_param = ClOrvDocParam();
}

HRESULT ClOrvGuiText::Init(LPBYTE data, int length)
{
    if (FAILED(ClOrvComComment::Init(data, length)))
        return E_FAIL;
    // A repeated Init starts from nothing: the advice, section and references of the earlier one
    // go first.
    Forget();
    const auto* given = reinterpret_cast<const ClOrvParam*>(data);
    // A plain ClOrvParam is converted, so the rest of Init deals with one type only.
    if (given->IsKindOf(RUNTIME_CLASS(ClOrvDocParam)))
        m_param = *static_cast<const ClOrvDocParam*>(given);
    else
        m_param = ClOrvDocParam(*given);
    ISrvIniData* ini = m_param.GetIni();
    if (!ini || !m_param.m_pCurObj)
        return E_FAIL;
    // Every way out leaves the object's section current.
    IniSectionGuard keep(ini);
    ini->AddRef();
    m_pIni = ini;
    if (FAILED(ini->GetCurrentSection(&m_section))) {
        Forget();
        return E_FAIL;
    }

    HRESULT hr = S_OK;
    if (m_pObjID) {
        ISrvInitInstance* names = nullptr;
        hr = m_pObjID->QueryInterface(IID_ISrvInitInstance, reinterpret_cast<void**>(&names));
        if (SUCCEEDED(hr) && names) {
            // The object id reads its values from the current section and may leave another one
            // current. The object's own is set again before CreateInstance looks for "_DocAttr".
            hr = names->Init(reinterpret_cast<LPBYTE>(ini), 0);
            names->Release();
            ini->SetSection(&m_section);
        }
    }
    if (SUCCEEDED(hr) &&
        (FAILED(m_param.m_pCurObj->QueryInterface(IID_TavCurObj, reinterpret_cast<void**>(&m_pDocument))) ||
         !m_pDocument))
        hr = E_FAIL;
    if (SUCCEEDED(hr) && (FAILED(ini->CreateInstance("CLSID", nullptr, CLSCTX_INPROC_SERVER, IID_TavAttr,
                                                     reinterpret_cast<void**>(&m_pAttr), "_DocAttr", nullptr, 0)) ||
                          !m_pAttr))
        hr = E_FAIL;
    if (SUCCEEDED(hr) && FAILED(m_pAttr->SetCurObj(m_pDocument)))
        hr = E_FAIL;
    if (FAILED(hr)) {
        Forget();
        return E_FAIL;
    }
    ReadText();
    // An empty text of a base nobody edits would stay empty: no view.
    const bool writable = m_param.m_pDb && (m_param.m_pDb->m_dwMode & NF_DB_MODE_EDIT);
    if (m_strText.IsEmpty() && !writable) {
        Forget();
        return E_FAIL;
    }
    // Advise is given no section, so the object's own must be current for its "Updated" to be the
    // value watched.
    ini->SetSection(&m_section);
    ini->Advise("Updated", &m_xIniSink, &m_dwUpdateCookie);
    return S_OK;
}

void ClOrvGuiText::ReadText()
{
    const char* text = m_pAttr ? m_pAttr->GetValueText(';') : nullptr;
    m_strText = text ? text : "";
}

LONG ClOrvGuiText::Update(SFC_GUIUPDATE*, UINT)
{
    ReadText();
    // The record points into m_strText's buffer, so the string must not change until the base's
    // Update returns.
    SFC_GUIUPDATE shown{nullptr, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(m_strText)), nullptr};
    ClOrvComComment::Update(&shown, sizeof shown);
    return 0;
}

HRESULT ClOrvGuiText::OnIniChange(ULONG_PTR cookie)
{
    // Without an advice m_dwUpdateCookie is 0, so a cookie of 0 must not count as a match.
    if (cookie && cookie == m_dwUpdateCookie)
        Update(nullptr, 0);
    return 1;
}

HRESULT ClOrvGuiText::XIniSink::OnValueChanged(ULONG_PTR cookie, LPCSTR)
{
    METHOD_PROLOGUE(ClOrvGuiText, IniSink)
    return pThis->OnIniChange(cookie);
}

// --- Windows --------------------------------------------------------------------

ClSfcComView* ClOrvGuiText::GetHostView() const
{
    return m_pView;
}

void* ClOrvGuiText::CreateViews(CREATESTRUCT* cs)
{
    if (!cs || m_pView)
        return nullptr;
    auto* view = new ClOrvGuiTextView(this);
    const RECT rect{cs->x, cs->y, cs->x + cs->cx, cs->y + cs->cy};
    CREATESTRUCT inner{};
    if (!view->PreCreateGui(cs->lpszClass, cs->lpszName, static_cast<DWORD>(cs->style) | WS_VISIBLE, rect,
                            cs->hwndParent, static_cast<UINT>(cs->hMenu), &m_xGuiObj, &inner, nullptr,
                            cs->lpCreateParams)) {
        // A view with a window deletes itself when that window is destroyed; only one that never
        // got a window is deleted by hand.
        if (view->GetSafeHwnd())
            view->DestroyWindow();
        else
            delete view;
        return nullptr;
    }
    // Set before the edit is made, so that DestroyWindow finds the view if the edit fails.
    m_pView = view;
    // The edit fills the view from its corner.
    inner.x = 0;
    inner.y = 0;
    if (!ClOrvComComment::CreateViews(&inner)) {
        DestroyWindow();
        return nullptr;
    }
    m_bHosted = TRUE;
    view->Adopt(m_hWnd);
    Update(nullptr, 0);
    return view->GetSafeHwnd();
}

BOOL ClOrvGuiText::DestroyWindow()
{
    // m_pView is emptied first, so a nested call cannot destroy the view twice. No member is
    // touched afterwards, since the view's hold on this object may have been the last.
    if (ClOrvGuiTextView* view = std::exchange(m_pView, nullptr)) {
        view->DestroyWindow();
        return TRUE;
    }
    // The host view takes the edit with it.
    if (m_bHosted)
        return TRUE;
    return ClOrvComComment::DestroyWindow();
}

void ClOrvGuiText::HostViewGoing()
{
    m_pView = nullptr;
}
