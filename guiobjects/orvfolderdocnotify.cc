// ClOrvFolderDoc's container notifications: what a navigator reports from
// a host view becomes a GUI command posted to the frame around that view.
//
// Who frees a posted payload: the relay that handles the command frees an
// address text (code 1, a copy made here, so that the sender may change or
// free its own at once), a navigation parameter (code 2) and a reference
// text (code 6). A command that cannot be delivered is freed here or by the
// message channel's drop function.
#include "classlib/ui/sfccomview.h"
#include "common/model/orvparam.h"
#include "guiobjects/orvfolderdoc.h"
#include "guiobjects/orvnavnotify.h"

BEGIN_MESSAGE_MAP(ClOrvFolderDoc, ClDoc)
ON_NOTIFY_MESSAGE_RANGE(WM_SFC_USERNOTIFY, ORV_NOTIFY_ADDRESS, ClOrvFolderDoc::kFirstViewId,
                        ClOrvFolderDoc::kLastViewId, OnAddressNotify)
ON_NOTIFY_MESSAGE_RANGE(WM_SFC_USERNOTIFY, ORV_NOTIFY_NAVIGATE, ClOrvFolderDoc::kFirstViewId,
                        ClOrvFolderDoc::kLastViewId, OnNavigateNotify)
ON_NOTIFY_MESSAGE_RANGE(WM_SFC_USERNOTIFY, ORV_NOTIFY_OPEN_FOLDER, ClOrvFolderDoc::kFirstViewId,
                        ClOrvFolderDoc::kLastViewId, OnFolderNotify)
ON_NOTIFY_MESSAGE_RANGE(WM_SFC_USERNOTIFY, ORV_NOTIFY_CHANGED, ClOrvFolderDoc::kFirstViewId,
                        ClOrvFolderDoc::kLastViewId, OnChangedNotify)
ON_NOTIFY_MESSAGE_RANGE(WM_SFC_USERNOTIFY, ORV_NOTIFY_REFERENCE, ClOrvFolderDoc::kFirstViewId,
                        ClOrvFolderDoc::kLastViewId, OnReferenceNotify)
ON_NOTIFY_RANGE(NM_KEYDOWN, ClOrvFolderDoc::kFirstViewId, ClOrvFolderDoc::kLastViewId, OnViewKeyDown)
END_MESSAGE_MAP()

namespace {

void DropText(LPARAM data)
{
    delete reinterpret_cast<CString*>(data);
}

void DropParam(LPARAM data)
{
    delete reinterpret_cast<ClOrvParam*>(data);
}

}  // namespace

BOOL ClOrvFolderDoc::HasView(UINT id)
{
    return GetViewByID(id) != nullptr;
}

BOOL ClOrvFolderDoc::PostToViewFrame(UINT id, WPARAM code, LPARAM data, UI_DROP_PARAM drop)
{
    CView* view = GetViewByID(id);
    CFrameWnd* frame = view ? view->GetParentFrame() : nullptr;
    if (!frame || !UiPostMessage(frame->GetSafeHwnd(), WM_SFC_USERCOMMAND, code, data, drop)) {
        if (drop && data)
            drop(data);
    }
    return view != nullptr;
}

void ClOrvFolderDoc::OnAddressNotify(UINT id, NMHDR* data, LRESULT* result)
{
    auto* text = reinterpret_cast<LPCSTR>(data);
    CString* copy = text ? new CString(text) : nullptr;
    *result = PostToViewFrame(id, SFC_UCMD_NAVIGATE_TEXT, reinterpret_cast<LPARAM>(copy), DropText) ? 1 : 0;
}

void ClOrvFolderDoc::OnNavigateNotify(UINT id, NMHDR* data, LRESULT* result)
{
    auto* param = reinterpret_cast<ClOrvParam*>(data);
    if (param)
        AdjustParam(param);
    *result = PostToViewFrame(id, SFC_UCMD_NAVIGATE_PARAM, reinterpret_cast<LPARAM>(param), DropParam) ? 1 : 0;
}

void ClOrvFolderDoc::OnFolderNotify(UINT id, NMHDR* data, LRESULT* result)
{
    if (!OnKindNotify(id, ORV_NOTIFY_OPEN_FOLDER, reinterpret_cast<LPARAM>(data), result))
        *result = 0;
}

void ClOrvFolderDoc::OnChangedNotify(UINT, NMHDR*, LRESULT* result)
{
    UpdateAllViews(nullptr);
    // Every document watching the reference book's "Updated" redraws too.
    if (m_pIni && m_section.m_pOwner) {
        IniSectionGuard back(m_pIni);
        if (SUCCEEDED(m_pIni->SetSection(&m_section)) && SUCCEEDED(m_pIni->SetSection("_Object")))
            m_pIni->SetKeyValue("Updated", "1", FALSE, FALSE);
    }
    *result = 1;
}

void ClOrvFolderDoc::OnReferenceNotify(UINT id, NMHDR* data, LRESULT* result)
{
    *result = PostToViewFrame(id, SFC_UCMD_REFERENCE, reinterpret_cast<LPARAM>(data), DropText) ? 1 : 0;
}

void ClOrvFolderDoc::OnViewKeyDown(UINT id, NMHDR* data, LRESULT* result)
{
    auto* key = reinterpret_cast<NMKEY*>(data);
    CView* view = GetViewByID(id);
    CFrameWnd* frame = view ? view->GetParentFrame() : nullptr;
    *result = frame && key ? frame->SendMessage(WM_KEYDOWN, key->nVKey, key->uFlags) : 0;
}
