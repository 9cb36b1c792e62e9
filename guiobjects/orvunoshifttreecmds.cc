// ClOrvUnoShiftTree: keys, the navigator's commands, renaming, deleting
// and creating folders, and swapping items.
#include <string>

#include <wx/window.h>

#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcwin.h"
#include "guiobjects/guiobjresources.h"
#include "guiobjects/orvunoshifttree.h"
#include "platform/framework/cmdui.h"
#include "platform/framework/winmsg.h"
#include "platform/ui/uikeys.h"
#include "platform/ui/uiwait.h"

// The WM_KEYDOWN entry takes keys before the base class, whose handling OnUnoKeyDown calls itself
// at its end. kDocStatus has just an update handler here, since it shows text and carries out
// nothing.
BEGIN_MESSAGE_MAP(ClOrvUnoShiftTree, ClOrvShiftTree)
ON_MESSAGE(ClOrvShiftTree::kRenameEnded, OnUnoRenameEnded)
ON_MESSAGE(WM_KEYDOWN, OnUnoKeyDown)
ON_COMMAND(ClOrvUnoShiftTree::kUpLevel, OnUpLevel)
ON_UPDATE_COMMAND_UI(ClOrvUnoShiftTree::kUpLevel, OnUpdateUpLevel)
ON_COMMAND(ClOrvUnoShiftTree::kCreateFolder, OnCreateFolder)
ON_UPDATE_COMMAND_UI(ClOrvUnoShiftTree::kCreateFolder, OnUpdateCreateFolder)
ON_COMMAND(ClOrvUnoShiftTree::kViewAddress, OnViewAddress)
ON_UPDATE_COMMAND_UI(ClOrvUnoShiftTree::kViewAddress, OnUpdateAlways)
ON_UPDATE_COMMAND_UI(ClOrvUnoShiftTree::kDocStatus, OnUpdateDocStatus)
ON_COMMAND(ClOrvUnoShiftTree::kAddToBinder, OnAddToBinder)
ON_UPDATE_COMMAND_UI(ClOrvUnoShiftTree::kAddToBinder, OnUpdateBinder)
ON_COMMAND(ClOrvUnoShiftTree::kAddToFavorites, OnAddToFavorites)
ON_UPDATE_COMMAND_UI(ClOrvUnoShiftTree::kAddToFavorites, OnUpdateFavorites)
ON_COMMAND(ClOrvUnoShiftTree::kSaveAs, OnSaveAs)
ON_UPDATE_COMMAND_UI(ClOrvUnoShiftTree::kSaveAs, OnUpdateSaveAs)
ON_COMMAND(ClOrvUnoShiftTree::kAddFileToBase, OnAddFileToBase)
ON_UPDATE_COMMAND_UI(ClOrvUnoShiftTree::kAddFileToBase, OnUpdateAddFile)
ON_COMMAND(ClOrvUnoShiftTree::kRemoveFromBase, OnRemoveFromBase)
ON_UPDATE_COMMAND_UI(ClOrvUnoShiftTree::kRemoveFromBase, OnUpdateRemove)
ON_COMMAND(ClOrvUnoShiftTree::kMoveUp, OnMoveUp)
ON_UPDATE_COMMAND_UI(ClOrvUnoShiftTree::kMoveUp, OnUpdateMoveUp)
ON_COMMAND(ClOrvUnoShiftTree::kMoveDown, OnMoveDown)
ON_UPDATE_COMMAND_UI(ClOrvUnoShiftTree::kMoveDown, OnUpdateMoveDown)
END_MESSAGE_MAP()

// --- Keys ----------------------------------------------------------------------

LRESULT ClOrvUnoShiftTree::OnUnoKeyDown(WPARAM wParam, LPARAM lParam)
{
    // Backspace and Escape share three steps: leave the current folder while there is more than
    // one level, otherwise go to row 0, and at row 0 part ways. There Backspace is swallowed,
    // while Escape goes on to the container and the base class.
    if (wParam == VK_BACK || wParam == VK_ESCAPE) {
        if (m_path.Levels() > 1) {
            // The current folder leaves the path; its parent shows it selected.
            Navigate(m_path.CurrentFolderRow());
            return 0;
        }
        if (GetCurrentRow() == nullptr || GetCurrentIndex() != 0) {
            if (CNBShiftRow* first = GetRow(0, true)) {
                SelectRow(first);
                EnsureVisible(0);
                return 0;
            }
        }
        if (wParam == VK_BACK)
            return 0;
    } else if ((wParam == VK_RETURN || wParam == VK_SPACE) && UiKeyHeld(VK_CONTROL)) {
        RECT rect{};
        POINT centre{};
        // The menu opens at the middle of the current row, or of the window when the row is
        // missing or not fully visible. A row from 10 to 110 across and 40 to 60 down gives the
        // point 60, 50.
        if (GetCurrentRow() && IsFullyVisible(GetCurrentIndex()) && GetRowRect(GetCurrentIndex(), &rect)) {
            centre = POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        } else {
            GetClientRect(&rect);
            centre = POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        }
        if (wxWindow* window = GetWxWindow()) {
            // WM_CONTEXTMENU carries screen coordinates, while both rectangles above are in the
            // window's own.
            const wxPoint screen = window->ClientToScreen(wxPoint(centre.x, centre.y));
            centre = POINT{screen.x, screen.y};
        }
        SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(centre.x, centre.y));
        return 0;
    }
    // The container sees every other key first.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_KEYDOWN, wParam, lParam);
    // The container's answer is not looked at, so the base class handles the key as well.
    return OnShiftKeyDown(wParam, lParam);
}

// --- Commands ------------------------------------------------------------------

void ClOrvUnoShiftTree::OnUpLevel()
{
    // Does nothing at the top level, without a current row, or when the current folder's own row
    // is already the current one.
    if (m_path.Levels() <= 1 || !GetCurrentRow() || GetCurrentIndex() == m_path.CurrentFolderRow())
        return;
    const int row = m_path.CurrentFolderRow();
    if (CNBShiftRow* folder = GetRow(row, true)) {
        // The row is selected before Navigate, which works on the path and may change which folder
        // a row number stands for.
        SelectRow(folder);
        Navigate(row);
    }
}

void ClOrvUnoShiftTree::OnUpdateUpLevel(CCmdUI* ui)
{
    ui->Enable(GetRowCount() > 0 && m_path.Levels() > 1);
}

void ClOrvUnoShiftTree::OnUpdateCreateFolder(CCmdUI* ui)
{
    // OnCreateFolder tests the same write access again before it changes anything.
    ui->Enable(m_pListData && m_pListData->HasWriteAccess());
}

void ClOrvUnoShiftTree::OnUpdateAlways(CCmdUI* ui)
{
    ui->Enable(TRUE);
}

void ClOrvUnoShiftTree::OnUpdateDocStatus(CCmdUI* ui)
{
    // Without a current row the status text is made for item -1, and without list data for a count
    // of 0. The command stays enabled in both cases.
    const int item = GetCurrentRow() ? m_path.ItemOfRow(GetCurrentIndex()) : -1;
    ui->Enable(TRUE);
    ui->SetText(OrvUnoShiftStatusText(item, m_pListData ? m_pListData->GetItemCount() : 0).c_str());
}

void ClOrvUnoShiftTree::OnViewAddress()
{
    // The string is on the heap because its ownership may change hands: a nonzero answer from the
    // container means it has taken the string, and any other outcome deletes it here.
    auto* text = new CString;
    if (!CurrentViewAddress(text) || !SendToContainer(kNotifyAddress, reinterpret_cast<LPARAM>(text)))
        delete text;  // the container did not take it
}

// The steps depend on each other: the folder is created, the list is read again so that the folder
// appears in it, it gets its first name, the container is told, and only then does editing start.
void ClOrvUnoShiftTree::OnCreateFolder()
{
    if (!m_pFolderView || !m_pListData || !m_pListData->HasWriteAccess())
        return;
    ULONG folder = 0;
    if (FAILED(m_pFolderView->NewFolder(m_path.Current(), &folder)) || !folder)
        return;
    if (FAILED(TakeDocList()))
        return;
    const int item = m_pListData->FindFolder(folder);
    if (item >= 0)
        m_pListData->RenameItem(item, 0, "Новая папка");
    // Sent rather than posted, because the rest needs the container to have finished. A reload
    // after BeginRename would make OnUnoRenameEnded throw the typed name away.
    SendToContainer(kNotifyChanged, reinterpret_cast<LPARAM>(m_hWnd));
    // Looked up anew by handle, since renaming and the container's reaction may have moved the
    // folder to another index.
    const int again = m_pListData->FindFolder(folder);
    if (again < 0)
        return;
    if (CNBShiftRow* row = GetRow(m_path.RowOfItem(again), true)) {
        SelectRow(row);
        EnsureVisible(row->m_index);
        BeginRename(row);
    }
}

// --- Renaming ------------------------------------------------------------------

std::string ClOrvUnoShiftTree::RenameText(const CNBShiftRow& row)
{
    // A path row is edited as it is shown, and so is any row while there is no list data. An item
    // is edited from the list's own text, and a null text becomes an empty one.
    if (m_path.IsPathRow(row.m_index) || !m_pListData)
        return row.m_text;
    const char* name = m_pListData->GetItemText(m_path.ItemOfRow(row.m_index), 0, 0);
    return name ? name : "";
}

LRESULT ClOrvUnoShiftTree::OnUnoRenameEnded(WPARAM wParam, LPARAM)
{
    const int index = m_nRenameRow;
    // The edit counts only if the row index is valid, no reload has happened since it began, and
    // the same row object still stands there. If the counter was 4 at the start and is 5 now, the
    // text is dropped, because the index could mean another item.
    const bool rowStands = index >= 0 && m_nRenameReload == m_nReloads && GetRow(index, false) == m_pRenameRow;
    // The rename state is cleared before the first return, so that a cancelled or refused edit
    // leaves nothing behind. The handler answers 1 on every path.
    m_pRenameRow = nullptr;
    m_nRenameRow = -1;
    const auto* given = reinterpret_cast<LPCSTR>(wParam);
    if (!given || !*given || !rowStands)
        return 1;
    // The editor's text lasts only while this message is handled.
    const std::string text(given);
    if (m_path.IsPathRow(index)) {
        // The folder must be made current before m_pAttr is given the text. The chain stops at the
        // first failure, and the container hears of the rename only when Flush has succeeded too.
        if (!m_pFolderView || !m_pAttr || FAILED(m_pFolderView->SetCurrentFolder(m_path.FolderOfRow(index))) ||
            FAILED(m_pAttr->SetValueText(text.c_str())) || FAILED(m_pAttr->Flush()))
            return 1;
    } else {
        const int item = m_path.ItemOfRow(index);
        if (!m_pListData || FAILED(m_pListData->RenameItem(item, 0, text.c_str())))
            return 1;
        // Remembers a position rather than the row number, since a new name can change the item's
        // place in a sorted list.
        m_nRemembered = m_pListData->GetItemPosition(item);
    }
    PostToContainer(kNotifyChanged, reinterpret_cast<LPARAM>(m_hWnd));
    return 1;
}

// --- Deleting ------------------------------------------------------------------

void ClOrvUnoShiftTree::DeleteSelected()
{
    // As in BuildSelection, the first selected row decides: a path row deletes that one folder, an
    // item row the selected items. The general question comes before the access checks.
    const int first = NextSelected(-1);
    if (first < 0)
        return;
    if (SfcMessageBox(m_hWnd, "Удалить выделенные элементы?", nullptr, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) !=
        IDYES)
        return;
    if (m_path.IsPathRow(first)) {
        const ULONG folder = m_path.FolderOfRow(first);
        // The folder is made current first, because GetAccess takes no folder and so answers for
        // the view's current one. Bit 2 of the answer is required.
        if (!m_pFolderView || FAILED(m_pFolderView->SetCurrentFolder(folder)) ||
            !(m_pFolderView->GetAccess() & 2))
            return;
        // The second question comes only in the mode that asks for it and only when IsFolderEmpty
        // answers exactly 0. No is again the default.
        if ((m_dwNavMode & kConfirmNonEmpty) && m_pFolderView->IsFolderEmpty(folder) == 0) {
            const CNBShiftRow* row = GetRow(first, true);
            CString question;
            question.Format("Папка \"%s\" не пустая!\n\nПодтвердите удаление.", row ? row->m_text.c_str() : "");
            if (SfcMessageBox(m_hWnd, question, nullptr, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
                return;
        }
        // Row r shows path entry r + 1: its parent is entry r.
        if (FAILED(m_pFolderView->DeleteFolder(m_path.Entry(first), folder)))
            return;
        m_pFolderView->Flush();
    } else {
        if (!m_pCopyPaste || !(Capabilities() & kShiftMayRemove))
            return;
        ClUiWaitCursor wait(this);
        // Cleared first, because DeleteSelection works on everything in the copy data: entries
        // left from an earlier copy would be deleted along with the selection.
        m_pCopyPaste->ClearCopy();
        AddSelectionToCopy();
        // For items the confirmation flag is handed on here instead of a second question being
        // asked in this method.
        m_pCopyPaste->DeleteSelection(m_dwNavMode & kConfirmNonEmpty);
    }
    PostToContainer(kNotifyChanged, reinterpret_cast<LPARAM>(m_hWnd));
}

// --- Swapping ------------------------------------------------------------------

bool ClOrvUnoShiftTree::CanMove(int direction)
{
    // Collects the facts about the current item and its neighbour, which is one before for -1 and
    // one after for 1. OrvUnoShiftMoveAllowed then decides on them.
    if (!m_pListData || !GetCurrentRow())
        return false;
    const int current = m_path.ItemOfRow(GetCurrentIndex());
    const int other = current + direction;
    const int count = m_pListData->GetItemCount();
    OrvUnoShiftMove move;
    // Both indexes must lie within the list. With 5 items and item 4 current, moving down looks at
    // item 5 and is refused; so is moving item 0 up, whose neighbour is -1.
    move.m_bothExist = current >= 0 && other >= 0 && current < count && other < count;
    if (!move.m_bothExist)
        return false;
    BOOL movable = FALSE;
    BOOL byOrder = FALSE;
    BOOL mixed = FALSE;
    // The flags start as FALSE, and m_stateRead tells the rule whether they were really read.
    move.m_stateRead = SUCCEEDED(m_pListData->GetSortState(&movable, &byOrder, &mixed));
    move.m_foldersMovable = movable != FALSE;
    move.m_byOrder = byOrder != FALSE;
    move.m_mixed = mixed != FALSE;
    move.m_firstFolder = m_pListData->ItemIsFolder(current) != FALSE;
    move.m_secondFolder = m_pListData->ItemIsFolder(other) != FALSE;
    return OrvUnoShiftMoveAllowed(move);
}

void ClOrvUnoShiftTree::Move(int direction)
{
    if (!CanMove(direction))
        return;
    // CanMove has just shown that the list data and the current row exist, so neither is tested
    // again.
    const int current = m_path.ItemOfRow(GetCurrentIndex());
    // The moved item's stable position, taken while it still stands at c.
    const int position = m_pListData->GetItemPosition(current);
    if (FAILED(m_pListData->SwapItems(current, current + direction)))
        return;
    // Set only after a successful swap, so a failed one leaves the previously remembered position
    // alone.
    m_nRemembered = position;
    PostToContainer(kNotifyChanged, reinterpret_cast<LPARAM>(m_hWnd));
}

void ClOrvUnoShiftTree::OnUpdateMoveUp(CCmdUI* ui)
{
    ui->Enable(CanMove(-1));
}

void ClOrvUnoShiftTree::OnUpdateMoveDown(CCmdUI* ui)
{
    ui->Enable(CanMove(1));
}
