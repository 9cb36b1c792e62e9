// ClOrvGuiPilot's navigation: the panes' notifications, choosing a tree
// folder, opening a list item, the comment, and the marks' events.
//
// The container is told with WM_SFC_USERNOTIFY: a document opened is a
// ClOrvDocParam the container takes over (code 2); a folder opened is an
// ORV_OPEN_FOLDER record valid during the send (code 3); a change of the
// reference book is the frame's handle (code 5).
#include <memory>

#include "classlib/services/srvsink.h"
#include "classlib/ui/clframewnd.h"
#include "common/model/orvlistparam.h"
#include "common/model/orvdocparam.h"
#include "common/model/orvparamcstrim.h"
#include "guiobjects/orvguipilot.h"
#include "guiobjects/orvnavnotify.h"
#include "guiobjects/orvpilotrules.h"
#include "platform/ui/uimessage.h"

BEGIN_MESSAGE_MAP(ClOrvGuiPilot, ClDoc)
ON_NOTIFY(ORVTN_CHANGED, ClOrvGuiPilot::kTreeId, OnTreeNotifyMsg)
ON_NOTIFY(ORVTN_SELECTED, ClOrvGuiPilot::kTreeId, OnTreeNotifyMsg)
ON_NOTIFY(ORVTN_RENAMED, ClOrvGuiPilot::kTreeId, OnTreeNotifyMsg)
ON_NOTIFY(3, ClOrvGuiPilot::kTreeId, OnTreeNotifyMsg)
ON_NOTIFY(ORVTN_DELETED, ClOrvGuiPilot::kTreeId, OnTreeNotifyMsg)
ON_NOTIFY(ORVTN_CONTEXTMENU, ClOrvGuiPilot::kTreeId, OnTreeNotifyMsg)
ON_NOTIFY(ORVTN_ACTIVATE, ClOrvGuiPilot::kTreeId, OnTreeNotifyMsg)
ON_NOTIFY(ORVTN_LEAVING, ClOrvGuiPilot::kTreeId, OnTreeNotifyMsg)
ON_NOTIFY(ORV_LN_SELCHANGED, ClOrvGuiPilot::kListId, OnListNotifyMsg)
ON_NOTIFY(ORV_LN_OPEN, ClOrvGuiPilot::kListId, OnListNotifyMsg)
ON_NOTIFY(ORV_LN_CHANGED, ClOrvGuiPilot::kListId, OnListNotifyMsg)
ON_NOTIFY(ORV_LN_CONTEXTMENU, ClOrvGuiPilot::kListId, OnListNotifyMsg)
ON_NOTIFY(ORV_LN_ACTIVATE, ClOrvGuiPilot::kListId, OnListNotifyMsg)
ON_NOTIFY_RANGE(NM_KEYDOWN, ClOrvGuiPilot::kTreeId, ClOrvGuiPilot::kListId, OnKeyDownMsg)
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(ClOrvGuiPilot, ClDoc)
    ON_EVENT(ClOrvGuiPilot, 1, 1, OnMarkEvent1)
    ON_EVENT(ClOrvGuiPilot, 1, 2, OnMarkEvent2)
END_EVENTSINK_MAP()

namespace {

// The commands of the keys the panes pass on (up one level, find).
constexpr UINT kUpOneLevelCommand = 53270;
constexpr UINT kFindCommand = 53261;

}  // namespace

void ClOrvGuiPilot::OnTreeNotifyMsg(NMHDR* header, LRESULT* result)
{
    *result = OnTreeNotify(header->code, reinterpret_cast<const ORVTREENOTIFY*>(header));
}

void ClOrvGuiPilot::OnListNotifyMsg(NMHDR* header, LRESULT* result)
{
    *result = OnListNotify(header->code, reinterpret_cast<const ORV_NMCOMLIST*>(header));
}

void ClOrvGuiPilot::OnKeyDownMsg(UINT, NMHDR* header, LRESULT* result)
{
    *result = OnPaneKeyDown(reinterpret_cast<const NMKEY*>(header));
}

LRESULT ClOrvGuiPilot::OnTreeNotify(UINT code, const ORVTREENOTIFY* notify)
{
    switch (code) {
    case ORVTN_SELECTED:
        if (notify)
            ChooseFolder(notify->hItem, notify->dwFolder);
        return 0;
    case 3:
        if (notify) {
            ORV_OPEN_FOLDER folder{notify->dwFolder, 0, static_cast<ULONG_PTR>(notify->lParam)};
            SendToContainer(ORV_NOTIFY_OPEN_FOLDER, reinterpret_cast<LPARAM>(&folder));
        }
        return 0;
    case ORVTN_CHANGED:
    case ORVTN_RENAMED:
    case ORVTN_DELETED:
        PostToContainer(ORV_NOTIFY_CHANGED, reinterpret_cast<LPARAM>(m_hFrame));
        return 0;
    case ORVTN_CONTEXTMENU:  // the reference book's commands bring the menu
    case ORVTN_ACTIVATE:
        return 1;
    default:
        return 0;
    }
}

LRESULT ClOrvGuiPilot::OnListNotify(UINT code, const ORV_NMCOMLIST* notify)
{
    switch (code) {
    case ORV_LN_SELCHANGED:
        m_bRefreshComment = true;
        return 0;
    case ORV_LN_OPEN:
        if (notify)
            OpenListItem(notify->iItem, notify->lParam);
        return 0;
    case ORV_LN_CHANGED:
        PostToContainer(ORV_NOTIFY_CHANGED, reinterpret_cast<LPARAM>(m_hFrame));
        return 0;
    case ORV_LN_CONTEXTMENU:
    case ORV_LN_ACTIVATE:
        return 1;
    default:
        return 0;
    }
}

LRESULT ClOrvGuiPilot::OnPaneKeyDown(const NMKEY* key)
{
    if (!key)
        return 0;
    if (key->nVKey == VK_BACK || key->nVKey == VK_F3) {
        // Routed to the reference book's commands through the frame.
        if (m_pFrame)
            m_pFrame->OnGuiCmdMsg(key->nVKey == VK_BACK ? kUpOneLevelCommand : kFindCommand, 0, nullptr, nullptr);
        return 1;
    }
    const HWND parent = m_pFrame ? m_pFrame->GetSafeHwndParent() : nullptr;
    return parent ? UiSendMessage(parent, WM_KEYDOWN, key->nVKey, key->uFlags) : 0;
}

void ClOrvGuiPilot::ChooseFolder(HTREEITEM item, DWORD folderId)
{
    ComRelease(m_pDocList);
    if (!m_pFolder || FAILED(m_pFolder->GetDocList(folderId, &m_pDocList)) || !m_pDocList) {
        m_pDocList = nullptr;
        return;
    }
    if (m_pListConfig)
        m_pListConfig->SetData(m_pDocList, m_pFolder, folderId);
    if (m_pListObj) {
        // The same node again keeps the list where it stands.
        SFC_GUIUPDATE update{nullptr, item == m_hLastTreeItem ? -1 : 0, nullptr};
        m_pListObj->OnUpdate(&update, sizeof update);
    }
    m_hLastTreeItem = item;
}

void ClOrvGuiPilot::OpenListItem(int item, LPARAM value)
{
    if (item == -1 || !m_pListData)
        return;
    if (m_pListData->ItemIsFolder(item)) {
        const auto folder = static_cast<DWORD>(m_pListData->GetItemObject(item));
        ORV_OPEN_FOLDER record{folder, 0, static_cast<ULONG_PTR>(value)};
        SendToContainer(ORV_NOTIFY_OPEN_FOLDER, reinterpret_cast<LPARAM>(&record));
        if (m_pTree)
            m_pTree->PostSetFolder(folder, ORV_TREE_CARET);
        return;
    }
    std::unique_ptr<ClOrvDocParam> param(MakeDocParam(item, nullptr));
    if (param && SendToContainer(ORV_NOTIFY_NAVIGATE, reinterpret_cast<LPARAM>(param.get())))
        param.release();  // the container took it
}

bool ClOrvGuiPilot::GetCommentText(CString* text)
{
    const int active = GetActivePane();
    if (active == kTreePane && m_pTree) {
        LPCSTR name = m_pTree->GetFolderName(m_pTree->GetFolder(ORV_TREE_CARET));
        *text = name ? name : "";
        return true;
    }
    if (active != kListPane || !m_pList || !m_pListData)
        return false;
    ClOrvListParam state;
    if (FAILED(m_pList->GetCurParam(&state)) || static_cast<int>(state.m_dwItem) < 0)
        return false;
    ClOrvCStrimParam comment;
    if (FAILED(m_pListData->GetItemComment(static_cast<int>(state.m_dwItem), &comment)))
        return false;
    *text = PilotCommentText(comment.GetName());
    return true;
}

void ClOrvGuiPilot::RefreshComment()
{
    if (!m_pCommentObj || !m_bRefreshComment)
        return;
    m_bRefreshComment = false;
    CString text;
    if (!GetCommentText(&text))
        return;
    SFC_GUIUPDATE update{nullptr, reinterpret_cast<LPARAM>(text.GetString()), nullptr};
    m_pCommentObj->OnUpdate(&update, sizeof update);
}

void ClOrvGuiPilot::OnDocMarkSet()
{
    RedrawPane(kListPane);
}

void ClOrvGuiPilot::OnFolderMarkSet(ULONG_PTR store)
{
    if (!m_pFolder || !m_pTree || store != reinterpret_cast<ULONG_PTR>(m_pAttrSource))
        return;
    RedrawPane(kTreePane);
    RedrawPane(kListPane);
}

BOOL ClOrvGuiPilot::OnMarkEvent1(AFX_EVENT*)
{
    OnDocMarkSet();
    return TRUE;
}

BOOL ClOrvGuiPilot::OnMarkEvent2(AFX_EVENT* event)
{
    const DISPPARAMS* params = event ? event->m_pDispParams : nullptr;
    if (!params || params->cArgs != 2)
        return TRUE;
    // Arguments arrive last first; the store is pointer-sized.
    const VARIANT& store = params->rgvarg[1];
    OnFolderMarkSet(store.vt == VT_I8 ? static_cast<ULONG_PTR>(store.llVal) : static_cast<ULONG_PTR>(store.ulVal));
    return TRUE;
}
