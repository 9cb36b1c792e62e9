/*
 * Keeps the attribute's values and turns clicks, keys and label edits into changes of them. The
 * array is the source of truth and the view holds just a row count, focus and selection, so a
 * change goes to the array first, then to the view as a new count or a redraw of the rows
 * concerned. Methods that take an index read -1 as the focused row. Successful changes set
 * m_bChanged, which SetValues clears again. Selection rules for several rows are left to the
 * OrvAttr functions, which get a snapshot from Selection.
 */
#include "common/gui/orvattriblistcore.h"

#include "classlib/services/msgboxhook.h"
#include "common/gui/orvattrlistrules.h"
#include "common/gui/orvlisttip.h"
#include "platform/ui/uikeys.h"

namespace {

// The cell whose text the tooltips of every attribute list show last.
ClOrvListTipCell& SharedTipCell()
{
    static ClOrvListTipCell cell;
    return cell;
}

}  // namespace

// An address no real string has, which lets GetToolTipText tell "leave the tip as it is" apart
// from null, "no value here".
const char* const ClOrvAttribListCore::kToolTipUnchanged = reinterpret_cast<const char*>(-1);

void ClOrvAttribListCore::SetValues(const ClArrPtrAttribListDataItems* data, DWORD style)
{
    m_dwStyle = style;
    // Null keeps the values already held; it does not empty the list. The style is replaced in
    // either case.
    if (data != nullptr) {
        m_arrValues.Copy(*data);
    }
    m_pView->SetItemCount(m_arrValues.GetSize());
    // Cleared after loading, so the initial values do not count as a user's change.
    m_bChanged = FALSE;
    SelectOnly(0);
}

int ClOrvAttribListCore::AddItem(ClOrvAttribListDataItem* item)
{
    // For a value already held this is the index of the existing one, so its row gets selected and
    // the result is still 1.
    const int index = m_arrValues.AddItem(item);
    if (index < 0) {
        return 0;
    }
    m_pView->SetItemCount(m_arrValues.GetSize());
    m_bChanged = TRUE;
    SelectOnly(index);
    return 1;
}

int ClOrvAttribListCore::DeleteItemByData(ClOrvAttribListDataItem* item, BOOL noQuestion)
{
    if (!noQuestion && SfcMessageBox(m_pView->GetListHwnd(), "Удалить значение атрибута?", nullptr,
                                     MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return 0;
    }
    // The item may be the stored object itself, in which case it is destroyed here; from this
    // point on only the position is used.
    const int position = m_arrValues.DeleteItem(item);
    if (position < 0) {
        return 0;
    }
    m_pView->SetItemCount(m_arrValues.GetSize());
    m_bChanged = TRUE;
    SelectOnly(OrvAttrSelectionAfterDelete(position, m_arrValues.GetSize()));
    return 1;
}

int ClOrvAttribListCore::DeleteSelectedItems(BOOL noQuestion)
{
    if (!noQuestion && SfcMessageBox(m_pView->GetListHwnd(), "Удалить выделенные значения атрибута?", nullptr,
                                     MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return 0;
    }
    m_pView->SetRedraw(FALSE);
    int select = -1;
    // The selection is captured before anything is deleted, because row numbers in the view stop
    // matching the array once items go.
    const int deleted = OrvAttrDeleteSelected(m_arrValues, Selection(), &select);
    // Switched back on before the early return, or a call that deletes nothing would leave the
    // control frozen.
    m_pView->SetRedraw(TRUE);
    if (deleted == 0) {
        return 0;
    }
    m_pView->SetItemCount(m_arrValues.GetSize());
    m_bChanged = TRUE;
    SelectOnly(select);
    return deleted;
}

ClOrvAttribListDataItem* ClOrvAttribListCore::GetItem(int index)
{
    // With no focused row GetCurItem gives -1 again, and GetAt turns that into null. The returned
    // item still belongs to the array.
    return m_arrValues.GetAt(index == -1 ? GetCurItem() : index);
}

int ClOrvAttribListCore::SetItem(ClOrvAttribListDataItem* item, int index)
{
    const int set = m_arrValues.SetItem(item, index == -1 ? GetCurItem() : index);
    if (set < 0) {
        return 0;
    }
    m_bChanged = TRUE;
    m_pView->RedrawItems(set, set);
    return 1;
}

int ClOrvAttribListCore::RenameItem(ClOrvAttribListDataItem* oldItem, ClOrvAttribListDataItem* newItem)
{
    // The row is found by the id of oldItem, and the whole of newItem is copied over it, not just
    // its text.
    const int set = m_arrValues.SetItem(oldItem, newItem);
    if (set < 0) {
        return 0;
    }
    m_bChanged = TRUE;
    m_pView->RedrawItems(set, set);
    return 1;
}

int ClOrvAttribListCore::FindItem(ClOrvAttribListDataItem* item)
{
    return m_arrValues.FindItem(item);
}

CWnd* ClOrvAttribListCore::EditItem(int index)
{
    const int item = index == -1 ? GetCurItem() : index;
    // Rows without a value are not edited, as OnEndLabelEdit would have nowhere to store the text.
    if (m_arrValues.GetAt(item) != nullptr) {
        m_pView->EditLabel(item);
    }
    return nullptr;
}

void ClOrvAttribListCore::SelectItem(int index)
{
    const int item = index == -1 ? GetCurItem() : index;
    // This check also stops -1 from reaching SetItemState, where it addresses every row, as
    // SelectOnly uses it.
    if (m_arrValues.GetAt(item) != nullptr) {
        m_pView->SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_pView->EnsureVisible(item);
    }
}

void ClOrvAttribListCore::UnSelectItem(int index)
{
    const int item = index == -1 ? GetCurItem() : index;
    if (m_arrValues.GetAt(item) != nullptr) {
        // The focus stays, so this row remains the current one for calls with -1.
        m_pView->SetItemState(item, 0, LVIS_SELECTED);
    }
}

int ClOrvAttribListCore::GetCurItem()
{
    // The current row is the focused one, which need not be selected.
    return m_pView->GetNextItem(-1, LVNI_FOCUSED);
}

DWORD ClOrvAttribListCore::GetChecked(int index)
{
    const ClOrvAttribListDataItem* item = GetItem(index);
    return item != nullptr ? item->m_dwChecked : 0;
}

int ClOrvAttribListCore::SetChecked(DWORD value, int index)
{
    const int position = index == -1 ? GetCurItem() : index;
    ClOrvAttribListDataItem* item = m_arrValues.GetAt(position);
    if (item == nullptr) {
        return -1;
    }
    // Stored as given; any non-zero value is drawn as a ticked box.
    item->m_dwChecked = value;
    m_bChanged = TRUE;
    m_pView->RedrawItems(position, position);
    return position;
}

void ClOrvAttribListCore::SetCheckedSelected(int index)
{
    m_pView->SetRedraw(FALSE);
    // The loop covers the positions the rule returns; when it returns none, the list is not marked
    // as changed.
    for (int position : OrvAttrSetCheckedSelected(m_arrValues, Selection(), index == -1 ? GetCurItem() : index)) {
        m_bChanged = TRUE;
        m_pView->RedrawItems(position, position);
    }
    m_pView->SetRedraw(TRUE);
}

BOOL ClOrvAttribListCore::IsCheckBoxStyle() const
{
    // Both conditions are needed: the style without images would let the user tick boxes that
    // cannot be seen.
    return HasCheckImages() && (m_dwStyle & kCheckBoxes) ? TRUE : FALSE;
}

void ClOrvAttribListCore::GetDispInfo(LVITEM* item)
{
    const ClOrvAttribListDataItem* value = item != nullptr ? m_arrValues.GetAt(item->iItem) : nullptr;
    // A row outside the array or an emptied slot leaves the request unanswered, which covers a
    // moment when the view's count is ahead of the array.
    if (value == nullptr) {
        return;
    }
    if ((item->mask & LVIF_STATE) && IsCheckBoxStyle()) {
        // State images are one-based: 1 an empty box, 2 a ticked one.
        item->state = INDEXTOSTATEIMAGEMASK(value->m_dwChecked ? 2 : 1);
        item->stateMask = LVIS_STATEIMAGEMASK;
    }
    if ((item->mask & LVIF_TEXT) && item->pszText != nullptr) {
        UiCopyText(item->pszText, item->cchTextMax, value->m_strText);
        item->mask |= LVIF_DI_SETITEM;
    }
}

void ClOrvAttribListCore::OnClick(POINT point)
{
    // Answers to the box alone, while OnDblClk answers to the label alone, so a double click on a
    // box is not toggled once more there.
    const int item = HitItem(point, LVHT_ONITEMSTATEICON);
    if (item < 0 || !IsCheckBoxStyle()) {
        return;
    }
    for (int position : OrvAttrBoxClick(m_arrValues, Selection(), item)) {
        m_bChanged = TRUE;
        m_pView->RedrawItems(position, position);
    }
}

void ClOrvAttribListCore::OnDblClk(POINT point)
{
    const int item = HitItem(point, LVHT_ONITEMLABEL);
    if (item >= 0 && IsCheckBoxStyle()) {
        // Toggles this one row whatever else is selected: 0 becomes 1, and any other value becomes
        // 0.
        SetChecked(GetChecked(item) ? 0 : 1, item);
    }
}

LRESULT ClOrvAttribListCore::OnKeyDown(WORD key, UINT flags)
{
    // During a label edit keys belong to the text: Space must not tick values, and nothing is
    // forwarded to the parent.
    if (m_bEditing) {
        return 1;
    }
    // The high bit of GetKeyState means the key is down; the low bit is the toggle state and is
    // ignored.
    const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (key == VK_SPACE && !ctrl && IsCheckBoxStyle()) {
        SetCheckedSelected(-1);
        return 1;
    }
    if (key == VK_F2 && !ctrl) {
        EditItem(-1);
        return 1;
    }
    // Reached by unused keys, including Space without check boxes and Space or F2 held with Ctrl,
    // so the parent can use them as shortcuts.
    NMKEY record{};
    record.nVKey = key;
    record.uFlags = flags;
    return m_pView->SendToParent(&record.hdr, NM_KEYDOWN);
}

LRESULT ClOrvAttribListCore::OnBeginLabelEdit()
{
    m_bEditing = TRUE;
    // Zero allows the edit to start.
    return 0;
}

LRESULT ClOrvAttribListCore::OnEndLabelEdit(int item, const char* text)
{
    // Cleared ahead of the early returns, so that a cancelled or refused edit also gives the keys
    // back to the list.
    m_bEditing = FALSE;
    ClOrvAttribListDataItem* value = m_arrValues.GetAt(item);
    if (text == nullptr || value == nullptr) {
        return 0;
    }
    // Trimmed before it is checked: blanks alone are as empty as nothing.
    const CString old = value->m_strText;
    // Written into the item at once because Normalization and IsValid work on the item's own text.
    // Typing "  abc " stores "abc"; three blanks become empty, the user is told, and the old text
    // returns.
    value->m_strText = text;
    value->Normalization();
    if (!value->IsValid(1)) {
        value->m_strText = old;
        return 0;
    }
    m_strLastEdited = value->m_strText;
    value->m_dwChanged = 1;
    m_bChanged = TRUE;
    // The control shows the stored text, not the one typed.
    m_pView->RedrawItems(item, item);
    return 1;
}

const char* ClOrvAttribListCore::GetToolTipText(POINT point)
{
    ClOrvListTipCell& shown = SharedTipCell();
    LVHITTESTINFO hit{};
    hit.pt = point;
    const ClOrvAttribListDataItem* value =
        m_pView->SubItemHitTest(&hit) >= 0 ? m_arrValues.GetAt(hit.iItem) : nullptr;
    if (value == nullptr) {
        shown.Clear();
        return nullptr;
    }
    if (!shown.Enter(hit)) {
        return kToolTipUnchanged;
    }
    // The text is copied, so the returned pointer survives deletion of the value. It lasts until
    // this shared cell is changed again, possibly by another list.
    shown.m_strText = value->m_strText;
    return shown.m_strText;
}

int ClOrvAttribListCore::HitItem(POINT point, UINT flags)
{
    LVHITTESTINFO hit{};
    hit.pt = point;
    const int item = m_pView->SubItemHitTest(&hit);
    // The flags are a bit mask, so one shared bit is enough for a match. Points beside the wanted
    // part and rows without a value both give -1.
    return item >= 0 && (hit.flags & flags) && m_arrValues.GetAt(item) != nullptr ? item : -1;
}

void ClOrvAttribListCore::SelectOnly(int index)
{
    // Row -1 means all rows. Clearing comes first, so an index without a value, such as 0 in an
    // empty list, ends with nothing selected or focused.
    m_pView->SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (m_arrValues.GetAt(index) == nullptr) {
        return;
    }
    m_pView->SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The mark is the anchor for Shift selection; left alone, it could still point at a row from
    // before the change.
    m_pView->SetSelectionMark(index);
    m_pView->EnsureVisible(index);
}

std::vector<bool> ClOrvAttribListCore::Selection()
{
    std::vector<bool> selected(static_cast<size_t>(m_arrValues.GetSize()), false);
    // Each search starts after the last row found. The size test keeps the index inside the vector
    // if the view still counts more rows than the array holds.
    for (int i = m_pView->GetNextItem(-1, LVNI_SELECTED); i >= 0 && i < m_arrValues.GetSize();
         i = m_pView->GetNextItem(i, LVNI_SELECTED)) {
        selected[static_cast<size_t>(i)] = true;
    }
    return selected;
}
