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
#include "classlib/ui/clsplitter.h"
#include "common/model/orvlistparam.h"
#include "common/model/orvdocparam.h"
#include "common/model/orvparamcstrim.h"
#include "guiobjects/orvguipilot.h"
#include "guiobjects/orvnavnotify.h"
#include "guiobjects/orvpilotcmdids.h"
#include "guiobjects/orvpilotrules.h"
#include "platform/framework/afxids.h"
#include "platform/framework/cmdui.h"
#include "platform/ui/uimessage.h"
#include "platform/ui/uiwait.h"

// Tree and list notifications are told apart by control ID, so a code is read in the terms of its
// own pane. The key range covers each ID from kTreeId to kListId, which needs kTreeId to be the
// lower. The two send commands use one-ID ranges because a range handler receives the command ID.
BEGIN_MESSAGE_MAP(ClOrvGuiPilot, ClOrvListNavigator)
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
ON_COMMAND(ID_CREATE_GROUP, OnCreateGroup)
ON_COMMAND(ID_SORT, OnSort)
ON_COMMAND(ID_UP_LEVEL, OnUpLevel)
ON_COMMAND(ID_ADD_TO_BINDER, OnAddToBinder)
ON_COMMAND(ID_ADD_TO_FAVORITES, OnAddToFavorites)
ON_COMMAND(ID_FILE_SAVE_AS, OnSaveList)
ON_COMMAND(ID_ADD_FILE_TO_DB, OnAddFileToDb)
ON_COMMAND(ID_REMOVE_FROM_DB, OnRemoveFromDb)
ON_COMMAND(ID_FIND_TEXT, OnFindText)
ON_COMMAND(ID_ATTRIBUTES, OnAttributes)
ON_COMMAND_RANGE(ID_SEND_TO_FRONTPAGE, ID_SEND_TO_FRONTPAGE, OnSendTo)
ON_COMMAND_RANGE(ID_SEND_TO_WORD, ID_SEND_TO_WORD, OnSendTo)
ON_COMMAND(ID_REF_TO_VIEW, OnRefToView)
ON_UPDATE_COMMAND_UI(ID_CREATE_GROUP, OnUpdateCommand)
ON_UPDATE_COMMAND_UI(ID_SORT, OnUpdateCommand)
ON_UPDATE_COMMAND_UI(ID_UP_LEVEL, OnUpdateCommand)
ON_UPDATE_COMMAND_UI(ID_ADD_TO_BINDER, OnUpdateCommand)
ON_UPDATE_COMMAND_UI(ID_ADD_TO_FAVORITES, OnUpdateCommand)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, OnUpdateCommand)
ON_UPDATE_COMMAND_UI(ID_ADD_FILE_TO_DB, OnUpdateCommand)
ON_UPDATE_COMMAND_UI(ID_REMOVE_FROM_DB, OnUpdateCommand)
ON_UPDATE_COMMAND_UI(ID_FIND_TEXT, OnUpdateCommand)
ON_UPDATE_COMMAND_UI(ID_ATTRIBUTES, OnUpdateCommand)
ON_UPDATE_COMMAND_UI(ID_SEND_TO_FRONTPAGE, OnUpdateCommand)
ON_UPDATE_COMMAND_UI(ID_SEND_TO_WORD, OnUpdateCommand)
ON_UPDATE_COMMAND_UI(ID_REF_TO_VIEW, OnUpdateCommand)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_DOCSTATUS, OnUpdateDocStatus)
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(ClOrvGuiPilot, ClOrvListNavigator)
    ON_EVENT(ClOrvGuiPilot, 1, 1, OnMarkEvent1)
    ON_EVENT(ClOrvGuiPilot, 1, 2, OnMarkEvent2)
END_EVENTSINK_MAP()

void ClOrvGuiPilot::OnTreeNotifyMsg(NMHDR* header, LRESULT* result)
{
    *result = OnTreeNotify(header->code, reinterpret_cast<const ORVTREENOTIFY*>(header));
}

// The notification header opens the larger record, so the cast gives access to the list's own
// fields behind it.
void ClOrvGuiPilot::OnListNotifyMsg(NMHDR* header, LRESULT* result)
{
    *result = OnListNotify(header->code, reinterpret_cast<const ORV_NMCOMLIST*>(header));
}

void ClOrvGuiPilot::OnKeyDownMsg(UINT, NMHDR* header, LRESULT* result)
{
    *result = OnPaneKeyDown(reinterpret_cast<const NMKEY*>(header));
}

// The answer is 1 for the context menu and activation, and 0 for the rest, including codes not
// listed, such as ORVTN_LEAVING.
LRESULT ClOrvGuiPilot::OnTreeNotify(UINT code, const ORVTREENOTIFY* notify)
{
    switch (code) {
    case ORVTN_SELECTED:
        if (notify)
            ChooseFolder(notify->hItem, notify->dwFolder);
        return 0;
    case 3:
        if (notify) {
            ClUiWaitCursor wait(m_pFrame);
            // The record lives on the stack, so it has to be sent, not posted: the container must
            // finish reading it before this block ends.
            ORV_OPEN_FOLDER folder{notify->dwFolder, 0, static_cast<ULONG_PTR>(notify->lParam)};
            SendToContainer(ORV_NOTIFY_OPEN_FOLDER, reinterpret_cast<LPARAM>(&folder));
        }
        return 0;
    case ORVTN_CHANGED:
    case ORVTN_RENAMED:
    case ORVTN_DELETED:
        // This can be posted because it carries a window handle and no pointer to a local.
        PostToContainer(ORV_NOTIFY_CHANGED, reinterpret_cast<LPARAM>(m_hFrame));
        return 0;
    case ORVTN_CONTEXTMENU:
        ContextMenu(kTreePane, notify ? reinterpret_cast<const POINT*>(notify->lParam) : nullptr);
        return 1;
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
        // Only the flag is set here; GuiIdle later calls RefreshComment, which fetches the text.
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
        ContextMenu(kListPane, notify ? reinterpret_cast<const POINT*>(notify->lParam) : nullptr);
        return 1;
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
    // Backspace becomes ID_UP_LEVEL and F3 becomes ID_FIND_TEXT. The key counts as used, with
    // answer 1, even when nobody carries out the command.
    if (key->nVKey == VK_BACK || key->nVKey == VK_F3) {
        // The frame's routing offers the command to the active pane first;
        // without a frame the pilot runs it itself.
        const UINT command = key->nVKey == VK_BACK ? ID_UP_LEVEL : ID_FIND_TEXT;
        if (!m_pFrame || !m_pFrame->OnGuiCmdMsg(command, CN_COMMAND, nullptr, nullptr))
            OnCmdMsg(command, CN_COMMAND, nullptr, nullptr);
        return 1;
    }
    // Other keys go to the frame's parent with their original flags, and its answer is returned.
    // Without a frame the answer is 0.
    const HWND parent = m_pFrame ? m_pFrame->GetSafeHwndParent() : nullptr;
    return parent ? UiSendMessage(parent, WM_KEYDOWN, key->nVKey, key->uFlags) : 0;
}

void ClOrvGuiPilot::ChooseFolder(HTREEITEM item, DWORD folderId)
{
    // The old document list is released first because GetDocList writes into the same member. If
    // the folder gives no list, the member stays null, and the list pane and m_hLastTreeItem are
    // left as they were.
    ComRelease(m_pDocList);
    if (!m_pFolder || FAILED(m_pFolder->GetDocList(folderId, &m_pDocList)) || !m_pDocList) {
        m_pDocList = nullptr;
        return;
    }
    if (m_pListConfig) {
        // The list empties and refills under the splitter: it repaints once.
        ClUiUpdateLock lock(m_pOuter);
        m_pListConfig->SetData(m_pDocList, m_pFolder, folderId);
    }
    // A repeated tree item passes -1 and a different one passes 0. This runs after the block
    // above, so the update lock has already ended.
    if (m_pListObj) {
        // The same node again keeps the list where it stands.
        SFC_GUIUPDATE update{nullptr, item == m_hLastTreeItem ? -1 : 0, nullptr};
        m_pListObj->OnUpdate(&update, sizeof update);
    }
    // The item is recorded only once its folder has given a document list, so a failed choice
    // doesn't count as the last one.
    m_hLastTreeItem = item;
}

void ClOrvGuiPilot::OpenListItem(int item, LPARAM value)
{
    // Item -1 stands for no item.
    if (item == -1 || !m_pListData)
        return;
    ClUiWaitCursor wait(m_pFrame);
    if (m_pListData->ItemIsFolder(item)) {
        // For a folder the returned value is its number, not an object, so there is nothing to
        // release.
        const auto folder = static_cast<DWORD>(m_pListData->GetItemObject(item));
        ORV_OPEN_FOLDER record{folder, 0, static_cast<ULONG_PTR>(value)};
        SendToContainer(ORV_NOTIFY_OPEN_FOLDER, reinterpret_cast<LPARAM>(&record));
        // The tree follows after the container has been told. m_pTree is tested here, after the
        // send, because the container runs its own code during it.
        if (m_pTree)
            m_pTree->PostSetFolder(folder, ORV_TREE_CARET);
        return;
    }
    // The parameter belongs to this function until the container answers non-zero. A zero answer,
    // which is also what SendToContainer gives without a container, lets the pointer delete it.
    std::unique_ptr<ClOrvDocParam> param(MakeDocParam(item, nullptr));
    if (param && SendToContainer(ORV_NOTIFY_NAVIGATE, reinterpret_cast<LPARAM>(param.get())))
        param.release();  // the container took it
}

// False means the comment pane should keep what it shows; true with an empty text clears it. The
// text follows the active pane: a folder's name for the tree, an item's comment for the list. With
// the comment pane itself active the answer is false.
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
    // The item is stored unsigned, so no item, 0xFFFFFFFF, turns into -1 in the cast and is
    // refused along with other negative values.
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
    // The flag is cleared before the text is fetched, so a failed fetch isn't repeated on each
    // idle call. The next selection or pane change sets it again.
    m_bRefreshComment = false;
    CString text;
    if (!GetCommentText(&text))
        return;
    // The pane gets a pointer into text, which lives until this function returns.
    SFC_GUIUPDATE update{nullptr, reinterpret_cast<LPARAM>(text.GetString()), nullptr};
    m_pCommentObj->OnUpdate(&update, sizeof update);
}

void ClOrvGuiPilot::OnDocMarkSet()
{
    RedrawPane(kListPane);
}

void ClOrvGuiPilot::OnFolderMarkSet(ULONG_PTR store)
{
    // The store is compared as a number and not dereferenced. Marks set in a store other than the
    // pilot's own cause no redraw.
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
    // An event without exactly two arguments is ignored, yet reported as handled.
    if (!params || params->cArgs != 2)
        return TRUE;
    // Arguments arrive last first; the store is pointer-sized.
    const VARIANT& store = params->rgvarg[1];
    // A 64-bit store arrives as VT_I8. Otherwise the unsigned 32-bit field is read, so 0x80001000
    // widens with zeros and still equals the pointer it came from.
    OnFolderMarkSet(store.vt == VT_I8 ? static_cast<ULONG_PTR>(store.llVal) : static_cast<ULONG_PTR>(store.ulVal));
    return TRUE;
}
