// ClOrvGuiPilot's commands on its own panes: the update rules and the
// status pane, a new folder, sorting, up one level, finding text, an
// item's attributes and a reference to the current view. The commands on
// the base (binder, favourites, saving the list, putting files into and
// removing documents from the base, sending to a program) and the context
// menu are in orvguipilotcmdbase.cc.
#include <memory>
#include <new>

#include "base/comhelp.h"
#include "classlib/services/msgboxhook.h"
#include "classlib/ui/clframewnd.h"
#include "classlib/ui/sfclocalsearchdlg.h"
#include "common/gui/orvsortdlg.h"
#include "common/model/orvdocparam.h"
#include "common/model/orvlistparam.h"
#include "common/model/orvpilotparam.h"
#include "guiobjects/orvguipilot.h"
#include "guiobjects/orvnavnotify.h"
#include "guiobjects/orvpilotcmdids.h"
#include "platform/framework/cmdui.h"

namespace {

// The object id of an item's attribute page.
constexpr char kAttributesObjId[] = "<ViewerID>/<OID_DocAttrib>";

}  // namespace

// Sets *item even when it returns null, so the caller still learns the focused row. The object is
// queried from the document list itself, after SetCurrent has moved that list to the row; a call
// therefore changes the list's current item as a side effect.
TavCurObj* ClOrvGuiPilot::FocusedObject(int* item)
{
    *item = m_pList ? m_pList->GetFocusedItem() : -1;
    if (*item < 0 || !m_pListData || !m_pDocList || m_pListData->ItemIsFolder(*item) ||
        FAILED(m_pDocList->SetCurrent(*item)))
        return nullptr;
    TavCurObj* object = nullptr;
    if (FAILED(m_pDocList->QueryInterface(IID_TavCurObj, reinterpret_cast<void**>(&object))))
        return nullptr;
    return object;
}

// Not a pure query: with a document focused it goes through FocusedObject, which moves the
// document list's current item.
SPilotCmdState ClOrvGuiPilot::GetCmdState(UINT id)
{
    SPilotCmdState state;
    state.m_bListData = m_pListData != nullptr;
    state.m_bWriteAccess = m_pListData && m_pListData->HasWriteAccess();
    state.m_bHasSorts = m_nHasSorts != 0;
    state.m_bBinder = m_pDlgBinder != nullptr;
    state.m_bFavorites = m_pDlgFavorites != nullptr;
    const int active = GetActivePane();
    if (active == kTreePane)
        state.m_bSelection = m_pTree && m_pTree->HasSelection();
    else if (active == kListPane)
        state.m_bSelection = m_pList && m_pList->HasSelection();
    state.m_bSaver = m_pSaver != nullptr;
    state.m_bListActive = active == kListPane;
    const int focused = m_pList ? m_pList->GetFocusedItem() : -1;
    // Folders are tested first because FocusedObject returns null for them, just as it does for no
    // focus or a failure. Without this branch a focused folder would look like nothing focused.
    if (focused >= 0 && m_pListData && m_pListData->ItemIsFolder(focused)) {
        state.m_focused = EPilotItem::kFolder;
    } else {
        int item = -1;
        if (TavCurObj* object = FocusedObject(&item)) {
            state.m_focused = object->IsBaseDocument() ? EPilotItem::kBaseDocument : EPilotItem::kFile;
            object->Release();
        }
    }
    state.m_bBaseWritable = m_nBaseWritable != 0;
    state.m_bDocList = m_pDocList != nullptr;
    state.m_bFileRoot = !m_strFileRoot.IsEmpty();
    // Null for ids that are not send-to commands, so the program lookup is skipped for the others.
    if (LPCSTR progId = PilotSendToProgId(id)) {
        char program[MAX_PATH];
        state.m_bProgram = GetExeFromProgID(progId, program, sizeof program) != nullptr;
    }
    ClOrvListParam list;
    state.m_bStatus = m_pList && SUCCEEDED(m_pList->GetCurParam(&list));
    return state;
}

void ClOrvGuiPilot::OnUpdateCommand(CCmdUI* cmdUI)
{
    cmdUI->Enable(PilotCommandEnabled(cmdUI->m_nID, GetCmdState(cmdUI->m_nID)));
}

void ClOrvGuiPilot::TellChanged()
{
    SendToContainer(ORV_NOTIFY_CHANGED, reinterpret_cast<LPARAM>(m_hFrame));
}

// Makes the folder under the tree's caret, updates the tree, then finds the new folder's row in
// the list by its id in order to name it and open its label for editing. The row is looked up
// again after the rename because an index does not survive a re-sort, while the id does.
void ClOrvGuiPilot::OnCreateGroup()
{
    if (!m_pTree || !m_pTreeObj || !m_pListData || !m_pFolder || !m_pList)
        return;
    const DWORD parent = m_pTree->GetFolder(ORV_TREE_CARET);
    if (!parent)
        return;
    ULONG made = 0;
    if (FAILED(m_pFolder->NewFolder(parent, &made)) || !made)
        return;
    SFC_GUIUPDATE update{nullptr, static_cast<LPARAM>(parent), nullptr};
    m_pTreeObj->OnUpdate(&update, sizeof update);
    m_bRefreshComment = true;
    int item = m_pListData->FindFolder(made);
    if (item < 0)
        return;
    m_pListData->RenameItem(item, 0, kPilotNewFolderName);
    TellChanged();
    // The change may have moved the folder within the list.
    item = m_pListData->FindFolder(made);
    SetActivePane(kListPane);
    m_pList->EditLabel(item);
}

INT_PTR ClOrvGuiPilot::RunSortDialog(OrvIListSorts* sorts, LONG_PTR* sort, int* direction)
{
    return ClOrvSortDlg::Start(sorts, sort, direction, m_pFrame);
}

void ClOrvGuiPilot::OnSort()
{
    if (!m_pListConfig || !m_pList)
        return;
    OrvIListSorts* sorts = m_pListConfig->GetSorts();
    if (!sorts)
        return;
    // Starting values handed to the dialog by address; they reach the list only when it ends with
    // IDOK.
    LONG_PTR sort = -1;
    int direction = 1;
    if (RunSortDialog(sorts, &sort, &direction) == IDOK)
        m_pList->SetSortIndex(sort, direction);
}

void ClOrvGuiPilot::OnUpLevel()
{
    if (!m_pTree)
        return;
    // Read before SelectNode moves the caret to the parent; afterwards the id of the folder being
    // left could no longer be had from the caret.
    const DWORD folder = m_pTree->GetFolder(ORV_TREE_CARET);
    if (!folder)
        return;
    const HTREEITEM parent = m_pTree->GetParentItem(m_pTree->GetCurItem());
    if (!parent)
        return;
    m_pTree->SelectNode(parent);
    if (!m_pListData || !m_pList)
        return;
    // The folder left is where the list stands in its parent.
    const int item = m_pListData->FindFolder(folder);
    if (item < 0)
        return;
    ClOrvListParam state;
    // If the folder left has row 3 in its parent, m_dwItem is 3, and kItemBound marks that field
    // as the one filled in.
    state.m_dwItem = static_cast<DWORD>(item);
    state.m_dwFlags = ClOrvListParam::kItemBound;
    m_pList->Navigate(&state);
}

int ClOrvGuiPilot::RunFindDialog(ISfcLocalSearch* target)
{
    ClSfcLocalSearchDialog dialog(m_dwSearchFlags, m_pFrame);
    return dialog.Start(target, m_pIni, m_pParam ? m_pParam->GetDbSection() : nullptr, nullptr);
}

void ClOrvGuiPilot::OnFindText()
{
    ISfcLocalSearch* target = nullptr;
    // The tree falls back to the list's search when it has none of its own. With the comment pane
    // active, or no pane at all (-1), target stays null and no dialog opens.
    switch (GetActivePane()) {
    case kTreePane:
        target = m_pTreeSearch ? m_pTreeSearch : m_pListSearch;
        break;
    case kListPane:
        target = m_pListSearch;
        break;
    default:
        break;
    }
    if (target)
        RunFindDialog(target);
}

// Builds a document parameter for the focused item, points it at the attribute page, makes sure it
// carries the item's object and offers it to the container. Folders have no such page here and are
// left out.
void ClOrvGuiPilot::OnAttributes()
{
    if (GetActivePane() != kListPane || !m_pList || !m_pListData || !m_pParam)
        return;
    const int item = m_pList->GetFocusedItem();
    if (item < 0 || m_pListData->ItemIsFolder(item))
        return;
    std::unique_ptr<ClOrvDocParam> param(MakeDocParam(item, nullptr));
    if (!param)
        return;
    {
        ISrvIniData* ini = nullptr;
        // Created before EnterSection so that it remembers the section current until then. The
        // block ends before the container is called, so the container runs with that earlier
        // section back in place.
        IniSectionGuard back(m_pIni);
        // Set ahead of Substitute, which is given this parameter and so finds the path already in
        // it.
        param->m_strObjPath = kAttributesObjId;
        if (!EnterSection(&ini) || !m_pParam->Substitute(param.get(), nullptr, nullptr))
            return;
    }
    if (!(param->m_dwParamFlags & ClOrvDocParam::kCurObjBound)) {
        auto* object = reinterpret_cast<IUnknown*>(m_pListData->GetItemObject(item));
        if (!object)
            return;
        // The pointer is about to be overwritten, so a reference it still holds is dropped first.
        if (param->m_pCurObj)
            param->m_pCurObj->Release();
        param->m_pCurObj = object;  // the item's reference
        param->m_dwParamFlags |= ClOrvDocParam::kCurObjBound;
    }
    // A result other than 0 passes ownership to the container. With 0, which is also the answer
    // without a frame, the unique_ptr deletes the parameter on return.
    if (SendToContainer(ORV_NOTIFY_NAVIGATE, reinterpret_cast<LPARAM>(param.get())))
        param.release();  // the container took it
}

void ClOrvGuiPilot::OnRefToView()
{
    if (!m_pParam)
        return;
    // Must precede the copy into address: it writes the tree's path, the list's state and the
    // active pane into m_pParam, and a copy made earlier would describe an older view.
    KeepViewState();
    ClOrvURL address(*m_pParam);
    address.m_strObjPath = PilotViewObjectPath(m_pParam->m_strObjPrefix);
    if (!m_pParam->UpdateUrl(&address, ClOrvParam::kAllParts))
        return;
    // Allocated on the heap because the container takes the string over and may use it after this
    // method has returned.
    auto* text = new (std::nothrow) CString;
    if (!text)
        return;
    address.GetUrl(text);
    // The container frees the text, handled or not; without a frame it
    // was never sent.
    if (!SendToContainer(ORV_NOTIFY_REFERENCE, reinterpret_cast<LPARAM>(text)) && !m_pFrame)
        delete text;
}
