// ClOrvFolderDoc's navigators: choosing and making one, hosting it in a
// view of the document, and rebuilding them all when the configured style
// changes.
#include <cstring>
#include <memory>
#include <vector>

#include "classlib/services/sfccreate.h"
#include "classlib/ui/sfccomview.h"
#include "common/model/orvguiwindow.h"
#include "common/model/orvparam.h"
#include "guiobjects/orvfolderdoc.h"

namespace {

// The first element of an object-path tail split at "/" and "\", empty
// ones skipped; "" when there is none.
CString FirstElement(LPCSTR tail)
{
    CString element;
    if (!tail)
        return element;
    while (*tail == '/' || *tail == '\\')
        ++tail;
    // For "\/Tree/Sub" the loop above skips two characters, strcspn counts 4 and the element is
    // "Tree". A tail of separators alone gives a length of 0 and so "".
    const size_t length = std::strcspn(tail, "/\\");
    element = CString(tail).Left(static_cast<int>(length));
    return element;
}

}  // namespace

// Answers a navigator with one reference that the caller must release, or null. Works on a
// duplicate of param, so that AppendObjID and the creation leave the caller's parameter as it was.
ISrvGuiObj* ClOrvFolderDoc::CreateNavigator(const ClOrvParam* param, bool append)
{
    if (!m_pIni || !param)
        return nullptr;
    std::unique_ptr<ClOrvParam> copy(param->Duplicate());
    if (!copy)
        return nullptr;
    if (append)
        AppendObjID(copy.get());

    // An address that names a navigator below the document opens that one.
    CString name = FirstElement(copy->GetObjPathTail());
    if (name.IsEmpty())
        name = m_strNavigatorStyle;

    ISrvGuiObj* navigator = nullptr;
    {
        IniSectionGuard back(m_pIni);
        if (FAILED(m_pIni->SetSection(&m_section)) ||
            FAILED(SfcCreateIniInstanceByID("ObjID", name, "_NavigatorStyle_", &m_section, m_pIni, nullptr, nullptr,
                                            0, IID_ISrvGuiObj, reinterpret_cast<void**>(&navigator),
                                            reinterpret_cast<LPBYTE>(copy.get()), 0)))
            navigator = nullptr;
    }
    // The copy was the initialisation data of the call above and had to live until that call was
    // done.
    copy.reset();
    if (!navigator)
        return nullptr;

    navigator->InitialUpdate(reinterpret_cast<BYTE*>(m_pFolder), 0);
    if (m_nModeSet) {
        OrvINavigatorMode* mode = nullptr;
        if (SUCCEEDED(navigator->QueryInterface(IID_OrvINavigatorMode, reinterpret_cast<void**>(&mode))) && mode) {
            // With m_dwMode 0x5 this passes 0xFFFFFFFA and 0x5: between them the two arguments
            // name each of the 32 bits once.
            mode->SetMode(~m_dwMode, m_dwMode);
            mode->Release();
        }
    }
    return navigator;
}

// With a host, the new navigator goes into that existing view, as ChangeNavigatorStyle needs;
// without one a new view is made. On failure a given host stays the caller's and is not deleted.
ClSfcComView* ClOrvFolderDoc::CreateNavigatorView(const ClOrvParam* param, HWND parent, ClSfcComView* host,
                                                  bool append)
{
    const UINT id = GetNewViewID(kFirstViewId, kLastViewId);
    if (id == 0)
        return nullptr;
    ISrvGuiObj* navigator = CreateNavigator(param, append);
    if (!navigator)
        return nullptr;

    ClSfcComView* view = host ? host : new ClSfcComView;
    CCreateContext context;
    context.m_pCurrentDoc = this;
    const RECT empty{0, 0, 0, 0};
    view->CreateGui(nullptr, nullptr, kViewStyle, empty, parent, id, navigator, &context, nullptr);
    // Gives back the reference from CreateNavigator, whether or not the window was made; navigator
    // must not be used after this.
    navigator->Release();
    if (!view->GetSafeHwnd()) {
        // The host's window could not be made: a new view goes again.
        if (!host)
            delete view;
        return nullptr;
    }
    return view;
}

ClSfcComView* ClOrvFolderDoc::FindHostView(HWND window) const
{
    // A host without a window has a null handle too, so a null argument would otherwise match it.
    if (!window)
        return nullptr;
    for (int i = 0; CView* view = GetView(i); ++i) {
        auto* host = DYNAMIC_DOWNCAST(ClSfcComView, view);
        if (host && host->GetSafeHwnd() == window)
            return host;
    }
    return nullptr;
}

HRESULT ClOrvFolderDoc::ChangeNavigatorStyle(LPCSTR value)
{
    CString style = value ? value : "";
    style.Remove(' ');
    if (style == m_strNavigatorStyle)
        return S_OK;
    // Stored before anything can fail, so that navigators made later use the new style even when
    // this call answers E_FAIL.
    m_strNavigatorStyle = style;
    if (!m_pParam)
        return E_FAIL;

    ClOrvParam address;
    address.m_pDb = m_pParam->m_pDb;
    address.m_dwParamFlags |= ClOrvParam::kBaseBound;
    const CString path = m_pParam->m_strObjPrefix;

    // Rebuilding keeps each host view in the document's list: walk a copy.
    std::vector<ClSfcComView*> hosts;
    for (int i = 0; CView* view = GetView(i); ++i) {
        if (auto* host = DYNAMIC_DOWNCAST(ClSfcComView, view))
            hosts.push_back(host);
    }
    for (ClSfcComView* host : hosts) {
        CWnd* parent = host->GetParent();
        if (!parent)
            return E_FAIL;
        // A view whose object has no OrvIViewState keeps its old navigator and the loop goes on. A
        // failing SaveState ends the loop, with the hosts before it already rebuilt.
        OrvIViewState* state = nullptr;
        if (!host->GetGuiObj() ||
            FAILED(host->GetGuiObj()->QueryInterface(IID_OrvIViewState, reinterpret_cast<void**>(&state))) ||
            !state)
            continue;
        CString text;
        const HRESULT saved = state->SaveState(&text, nullptr);
        state->Release();
        if (FAILED(saved))
            return E_FAIL;
        if (!address.Parse(text, 0) || !address.Decode(nullptr))
            continue;
        // With the prefix "/Docs" and the style "Tree" the path becomes "/Docs/Tree". It is
        // complete as it stands, which is why CreateNavigatorView is called with append false.
        address.m_strObjPath = path + "/" + style;
        address.m_strObjPrefix = path;
        // The parent was fetched earlier because the host's window goes here; the host object
        // itself is used again.
        host->DestroyGui();
        if (!CreateNavigatorView(&address, parent->GetSafeHwnd(), host, false))
            return E_FAIL;
        OrvUpdateGuiWindow(host->GetSafeHwnd(), 1);
    }
    return S_OK;
}
