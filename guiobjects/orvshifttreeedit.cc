// ClOrvShiftTree: renaming, deleting, copy, cut and paste, sorting, the
// keys, the context menu and the commands.
#include "guiobjects/orvshifttree.h"

#include <string>

#include <wx/window.h>

#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcwin.h"
#include "common/gui/orvcopypaste.h"
#include "common/gui/orvsortdlg.h"
#include "guiobjects/guiobjresources.h"
#include "guiobjects/orvlisteditorwnd.h"
#include "guiobjects/shiftinput.h"
#include "platform/framework/cmdui.h"
#include "platform/framework/winmsg.h"
#include "platform/ui/uidataobj.h"
#include "platform/ui/uikeys.h"
#include "platform/ui/uiwndmap.h"
#include "platform/ui/uiwait.h"

namespace {

// How far inside the window's top-left corner a keyboard menu opens.
constexpr int kKeyboardMenuInset = 4;

// For "  ab " first is 2 and last is 3, so two characters are taken from position 2. Text of
// blanks alone gives an empty string.
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

// The delete command shares OnUpdateCut with cutting, since both depend on the same right to
// remove. Messages and commands not listed here go on to the map of CNBShiftTree.
BEGIN_MESSAGE_MAP(ClOrvShiftTree, CNBShiftTree)
ON_MESSAGE(ClOrvShiftTree::kRenameEnded, OnRenameEnded)
ON_MESSAGE(WM_KEYDOWN, OnShiftKeyDown)
ON_MESSAGE(WM_CONTEXTMENU, OnContextMenuMsg)
ON_COMMAND(ID_EDIT_COPY, OnCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateCopy)
ON_COMMAND(ID_EDIT_CUT, OnCut)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateCut)
ON_COMMAND(ID_EDIT_PASTE, OnPaste)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdatePaste)
ON_COMMAND(ClOrvShiftTree::kDeleteCommand, OnDelete)
ON_UPDATE_COMMAND_UI(ClOrvShiftTree::kDeleteCommand, OnUpdateCut)
ON_COMMAND(ClOrvShiftTree::kRenameCommand, OnRename)
ON_UPDATE_COMMAND_UI(ClOrvShiftTree::kRenameCommand, OnUpdateRename)
ON_COMMAND(ClOrvShiftTree::kSortCommand, OnSort)
ON_UPDATE_COMMAND_UI(ClOrvShiftTree::kSortCommand, OnUpdateSort)
END_MESSAGE_MAP()

DWORD ClOrvShiftTree::Capabilities()
{
    // Without a copy object no bit is set. A caller that has found a bit set may therefore use
    // m_pCopyPaste without testing it, as DeleteSelected and CanPaste do.
    return m_pCopyPaste ? m_pCopyPaste->GetAllowedEffects() : 0;
}

// --- Renaming ------------------------------------------------------------------

int ClOrvShiftTree::BeginRename(CNBShiftRow* row)
{
    // The result 0 stands both for a rename that cannot start here and for an opened editor; 1 is
    // given for a row without text. The new name does not come back from this call but later,
    // through kRenameEnded and EndRename.
    if (!m_pListData || !m_pListData->HasWriteAccess() || !row)
        return 0;
    if (row->m_text.empty())
        return 1;
    RECT rect{};
    if (!GetRowRect(row->m_index, &rect))
        return 0;
    // The editor starts at the window's left edge, whatever the row's own left edge is.
    rect.left = 0;
    if (wxWindow* window = GetWxWindow()) {
        const wxPoint corner = window->ClientToScreen(wxPoint(rect.left, rect.top));
        // Only the corner is converted, and width and height are carried over. A row from 40 to 60
        // whose corner lands at screen height 340 gives 340 to 360.
        rect = RECT{corner.x, corner.y, corner.x + (rect.right - rect.left), corner.y + (rect.bottom - rect.top)};
    }
    // The row, its index and the reload count are noted before the editor opens, so they are in
    // place whenever its end message arrives. EndRename needs all three to tell whether the row is
    // still the same.
    m_pRenameRow = row;
    m_nRenameRow = row->m_index;
    m_nRenameReload = m_nReloads;
    ClOrvListEditorWnd::Open(RenameText(*row).c_str(), rect, m_hWnd);
    return 0;
}

LRESULT ClOrvShiftTree::OnRenameEnded(WPARAM wParam, LPARAM)
{
    // The message carries the address of the text in wParam, so the text has to be used before
    // this handler returns.
    return EndRename(reinterpret_cast<LPCSTR>(wParam));
}

LRESULT ClOrvShiftTree::EndRename(LPCSTR text)
{
    const int index = m_nRenameRow;
    // The row remembered may have gone with a reload meanwhile: it counts
    // only while the same row object still stands at its index.
    const bool rowStands = index >= 0 && m_nRenameReload == m_nReloads && GetRow(index, false) == m_pRenameRow;
    // The remembered row is forgotten on every path, also after a cancelled edit, so a second end
    // message finds index -1 and changes nothing. The old pointer was only compared, never
    // followed, because its row may be gone.
    m_pRenameRow = nullptr;
    m_nRenameRow = -1;
    if (!text || !*text || !rowStands || !m_pListData)
        return 1;
    // The text is the editor's only while this message is handled.
    const std::string name = Trimmed(text);
    m_pListData->RenameItem(index, 0, name.c_str());
    SendNotify(ORV_LN_CHANGED, -1, 0);
    // The row is looked up again by its index, since the rename and the notice may have led to new
    // row objects.
    if (CNBShiftRow* row = GetRow(index, true))
        SelectRow(row);
    return 1;
}

void ClOrvShiftTree::OnRename()
{
    if (CNBShiftRow* row = GetCurrentRow())
        BeginRename(row);
}

// --- Deleting, copy, cut and paste ---------------------------------------------

void ClOrvShiftTree::AddSelectionToCopy()
{
    // NextSelected(-1) gives the first selected row and a negative result ends the walk. Rows that
    // stand for no item are passed over, so a selection may add nothing.
    for (int i = NextSelected(-1); i >= 0; i = NextSelected(i)) {
        if (RowItem(i) < 0)
            continue;
        // AddToCopy is not told which item is meant, so each item is made current just before the
        // call.
        MakeCurrent(RowItem(i));
        m_pCopyPaste->AddToCopy(0);
    }
}

void ClOrvShiftTree::DeleteSelected()
{
    // The right and the selection are tested before the question, so the user is not asked about a
    // deletion that cannot happen.
    if (!(Capabilities() & kShiftMayRemove) || NextSelected(-1) < 0)
        return;
    if (SfcMessageBox(m_hWnd, "Удалить выделенные элементы?", nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    ClUiWaitCursor wait(this);
    // The copy object is shared with copying, cutting and dragging. Without clearing it first,
    // items gathered by an earlier action would be deleted along with the selected ones.
    m_pCopyPaste->ClearCopy();
    AddSelectionToCopy();
    m_pCopyPaste->DeleteSelection(0);
}

// Fills the one shared copy object from the present selection, replacing what the last call
// gathered. The pointer is lent without a reference of its own; GetCopyPaste adds one before
// handing it out.
OrvCopyPaste* ClOrvShiftTree::BuildSelection()
{
    if (!m_pCopyPaste)
        return nullptr;
    m_pCopyPaste->ClearCopy();
    AddSelectionToCopy();
    return m_pCopyPaste;
}

// The caller owns one reference to the result and gives it back with InternalRelease. Null means
// that there is no copy object or that it could not supply a source.
COleDataSource* ClOrvShiftTree::CreateDataSource(BOOL cut, int)
{
    OrvCopyPaste* copyPaste = BuildSelection();
    COleDataSource* source = nullptr;
    if (!copyPaste || FAILED(copyPaste->GetDataSource(cut, 0, &source)))
        return nullptr;
    return source;
}

void ClOrvShiftTree::Copy()
{
    if (COleDataSource* source = CreateDataSource(FALSE, 0)) {
        UiSetClipboard(source);
        source->InternalRelease();
    }
}

// Nothing is removed from the list here: the items are only marked as cut, and
// OnDataObjectReleased takes the marks off again.
void ClOrvShiftTree::Cut()
{
    COleDataSource* source = CreateDataSource(TRUE, 0);
    if (!source)
        return;
    UiSetClipboard(source);
    source->InternalRelease();
    // The flag and the marks are set after the clipboard call. If that call brings the release
    // notice for an earlier cut, the notice clears only the old marks and not the new ones.
    m_bCutPending = true;
    if (m_pListData)
        for (int i = NextSelected(-1); i >= 0; i = NextSelected(i))
            if (RowItem(i) >= 0)
                m_pListData->SetItemState(RowItem(i), ORV_ITEM_CUT, ORV_ITEM_CUT);
    RefreshRowFlags();
}

void ClOrvShiftTree::OnDataObjectReleased()
{
    if (!m_bCutPending || !m_pListData)
        return;
    // The mark is taken off all items and not just the selected ones, because the selection may
    // have changed since the cut.
    for (int i = 0; i < m_pListData->GetItemCount(); ++i)
        m_pListData->SetItemState(i, 0, ORV_ITEM_CUT);
    RefreshRowFlags();
    m_bCutPending = false;
}

bool ClOrvShiftTree::CanPaste()
{
    // The right is tested first: it spares opening the clipboard in vain and ensures that
    // m_pCopyPaste is set for the call below.
    if (!(Capabilities() & kShiftMayPaste))
        return false;
    COleDataObject data;
    return data.AttachClipboard() && m_pCopyPaste->CanPaste(OrvDataObject(&data), 0);
}

void ClOrvShiftTree::PasteFromClipboard()
{
    if (!CanPaste())
        return;
    COleDataObject data;
    // The clipboard is attached anew, because the data object used by CanPaste ended with that
    // call. A paste names no drop effect and, with -1, no target row.
    if (data.AttachClipboard())
        DropData(&data, DROPEFFECT_NONE, -1);
}

// Common end of a paste and of a drop. The result goes back to the caller even after its error
// text has been shown.
HRESULT ClOrvShiftTree::DropData(COleDataObject* data, DROPEFFECT effect, int target)
{
    if (!m_pCopyPaste)
        return E_FAIL;
    HRESULT result = S_OK;
    {
        // The inner block ends the wait cursor before a message box can open.
        ClUiWaitCursor wait(this);
        AnchorAtCurrent();
        result = m_pCopyPaste->Paste(0, OrvDataObject(data), static_cast<int>(effect), target);
    }
    if (const char* text = OrvShiftDropErrorText(result))
        SfcMessageBox(m_hWnd, text, "Копирование/перемещение", MB_OK);
    return result;
}

HRESULT ClOrvShiftTree::GetDataObject(IUnknown** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    COleDataSource* source = CreateDataSource(FALSE, 0);
    if (!source)
        return E_FAIL;
    *out = new ClOrvDataObject(*source);
    // The caller receives the new data object; the reference to the source held here is given up.
    source->InternalRelease();
    return S_OK;
}

HRESULT ClOrvShiftTree::GetCopyPaste(OrvCopyPaste** out)
{
    if (!out)
        return E_POINTER;
    *out = BuildSelection();
    if (!*out)
        return E_FAIL;
    (*out)->AddRef();
    return S_OK;
}

// --- Sorting -------------------------------------------------------------------

void ClOrvShiftTree::Sort()
{
    // The sort dialog is modal and handles messages while it is open, so m_bSorting keeps a second
    // sort command from starting inside the first.
    if (!m_pSorts || !m_pListData || m_bSorting)
        return;
    m_bSorting = true;
    LONG_PTR handle = m_pSorts->GetCurrentSort();
    int direction = m_pSorts->IsCurrentAscending() ? 1 : 0;
    if (RunSortDialog(&handle, &direction) == IDOK) {
        // The dialog answers with a handle, while m_nSortIndex needs its position. If no sort has
        // that handle, the index stays as it was.
        for (int i = 0; i < m_pSorts->GetCount(); ++i)
            if (m_pSorts->GetHandle(i) == handle)
                m_nSortIndex = i;
        // SetSort takes an item and not a row. With no current row, or one that stands for no
        // item, item 0 is passed.
        const int current = GetCurrentRow() ? RowItem(GetCurrentIndex()) : 0;
        const int moved = m_pSorts->SetSort(handle, direction ? TRUE : FALSE, current < 0 ? 0 : current);
        // The rows are rebuilt before the item returned by SetSort is turned into a row, as the
        // selection must land in the new order.
        Reload(nullptr, 0);
        if (CNBShiftRow* row = GetRow(ItemRow(moved), true))
            SelectRow(row);
    }
    m_bSorting = false;
}

// Both pointers carry the present sort in and the chosen one out; Sort uses the values only after
// IDOK.
INT_PTR ClOrvShiftTree::RunSortDialog(LONG_PTR* sort, int* direction)
{
    ClOrvSortDlg dialog(m_pSorts, sort, direction, this);
    return dialog.DoModal();
}

// --- Keys and the context menu -------------------------------------------------

LRESULT ClOrvShiftTree::OnShiftKeyDown(WPARAM wParam, LPARAM lParam)
{
    const bool ctrl = UiKeyHeld(VK_CONTROL);
    const bool shift = UiKeyHeld(VK_SHIFT);
    switch (wParam) {
    case VK_INSERT:
        // Ctrl is tested before Shift, so Ctrl+Shift+Insert copies and does not paste.
        if (ctrl) {
            Copy();
            return 0;
        }
        if (shift) {
            PasteFromClipboard();
            return 0;
        }
        break;
    case VK_DELETE:
        // Only the bare key deletes; with Ctrl or Shift held it goes on to OnKeyDownMsg.
        if (!ctrl && !shift) {
            DeleteSelected();
            return 0;
        }
        break;
    case 'C':
    case 'V':
    case 'X':
        // Without Ctrl these are plain letters and are left to OnKeyDownMsg like any other key.
        if (!ctrl)
            break;
        if (wParam == 'C')
            Copy();
        else if (wParam == 'V')
            PasteFromClipboard();
        else
            Cut();
        return 0;
    default:
        break;
    }
    return OnKeyDownMsg(wParam, lParam);
}

LRESULT ClOrvShiftTree::OnContextMenuMsg(WPARAM, LPARAM lParam)
{
    // The signed macros matter: on a screen left of or above the main one the coordinates are
    // negative.
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // A menu asked for by key brings no pointer position, so it opens near the window's corner: a
    // window at 200, 100 gives 204, 104.
    if (lParam == kContextMenuFromKeyboard) {
        RECT window{};
        GetWindowRect(&window);
        point = POINT{window.left + kKeyboardMenuInset, window.top + kKeyboardMenuInset};
    }
    // The chosen command goes to the frame, whose routing brings the
    // commands of this object here and the rest on to the owner.
    HWND owner = SfcGetParentFrame(m_hWnd);
    // The module switch has to last until SfcContextMenu returns, because the menu is loaded from
    // the GUI resources.
    SFC_MANAGE_RESOURCE own(GuiObjResourceModule());
    SfcContextMenu(kMenuResource, ContextMenuName(), &point, owner ? owner : m_hWnd);
    return 0;
}

// --- Command states ------------------------------------------------------------

void ClOrvShiftTree::OnUpdateCopy(CCmdUI* ui)
{
    ui->Enable(GetRowCount() > 0 && m_pCopyPaste != nullptr);
}

void ClOrvShiftTree::OnUpdateCut(CCmdUI* ui)
{
    // Also disabled without a copy object, as Capabilities then gives 0.
    ui->Enable(GetRowCount() > 0 && (Capabilities() & kShiftMayRemove) != 0);
}

void ClOrvShiftTree::OnUpdatePaste(CCmdUI* ui)
{
    // Each update attaches the clipboard afresh, so the state follows what other programs put
    // there.
    ui->Enable(CanPaste());
}

void ClOrvShiftTree::OnUpdateRename(CCmdUI* ui)
{
    ui->Enable(GetRowCount() > 0 && m_pListData && m_pListData->HasWriteAccess());
}

void ClOrvShiftTree::OnUpdateSort(CCmdUI* ui)
{
    // No configuration counts as no sorts, and one sort is enough to enable the command.
    OrvIListSorts* sorts = m_pConfig ? m_pConfig->GetSorts() : nullptr;
    ui->Enable(GetRowCount() > 0 && sorts && sorts->GetCount() >= 1);
}
