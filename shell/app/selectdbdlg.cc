/*
 * Lets the user pick a base from a tree and, in edit mode, reorder the items and save the order.
 * ClOrvSelectDbModel holds the items and decides what may be moved or chosen; the dialog only
 * mirrors it, and each tree item carries a pointer to its model item. SetMaster has to fill the
 * model before the dialog opens. A move changes the model first and then rebuilds the whole
 * control, while a change of selection only refreshes the buttons. The outcome is left in
 * m_pResult, null after a cancel.
 */
#include "shell/app/selectdbdlg.h"

#include <set>
#include <string>

#include <wx/button.h>

#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcwin.h"
#include "classlib/ui/sfcdlgbar.h"
#include "platform/ui/uiimages.h"
#include "shell/admin/dlgbuttonenable.h"

BEGIN_MESSAGE_MAP(ClOrvSelectDbDlg, CDialog)
ON_NOTIFY(TVN_SELCHANGED, ClOrvSelectDbDlg::IDC_TREE, OnSelChanged)
ON_NOTIFY(NM_DBLCLK, ClOrvSelectDbDlg::IDC_TREE, OnDblClk)
ON_COMMAND(ClOrvSelectDbDlg::IDC_MOVE_UP, OnMoveUp)
ON_COMMAND(ClOrvSelectDbDlg::IDC_MOVE_DOWN, OnMoveDown)
ON_COMMAND(ClOrvSelectDbDlg::IDC_SAVE, OnSave)
END_MESSAGE_MAP()

namespace {

// The item after at, depth first, or null after the last.
HTREEITEM NextInOrder(const CTreeCtrl& tree, HTREEITEM at)
{
    // Children come first, then the next sibling, then the next sibling of the nearest ancestor
    // that has one. For a root with A (holding A1) and B the order is root, A, A1, B, null.
    if (HTREEITEM child = tree.GetChildItem(at))
        return child;
    for (; at; at = tree.GetParentItem(at)) {
        if (HTREEITEM next = tree.GetNextSiblingItem(at))
            return next;
    }
    return nullptr;
}

}  // namespace

ClOrvSelectDbDlg::ClOrvSelectDbDlg(BOOL editMode, CWnd* parent) : CDialog(IDD, parent), m_bEditMode(editMode)
{
}

ClOrvSelectDbDlg::~ClOrvSelectDbDlg()
{
    // The icon handles made for the edit buttons are held until the dialog object goes.
    for (HICON icon : m_icons)
        UiIconDestroy(icon);
}

void ClOrvSelectDbDlg::SetMaster(ClNfStorageMaster* master, const GUID* wanted)
{
    m_model.Fill(master, wanted);
}

BOOL ClOrvSelectDbDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // With a single base there is nothing to ask: the dialog ends with it as the result, before a
    // tree is made.
    if (ClNfDataBase* only = m_model.OnlyBase()) {
        m_pResult = only;
        EndDialog(IDOK);
        return TRUE;
    }
    SetWindowText(m_model.Title());
    if (m_bEditMode) {
        const int buttons[] = {IDC_MOVE_UP, IDC_MOVE_DOWN, IDC_SAVE};
        const int icons[] = {IDI_MOVE_UP, IDI_MOVE_DOWN, IDI_SAVE};
        for (int i = 0; i < 3; ++i) {
            CWnd* button = GetDlgItem(buttons[i]);
            if (!button)
                continue;
            m_icons[i] = UiModuleIcon(SfcGetResourceHandle(), std::to_string(icons[i]).c_str());
            if (auto* shown = dynamic_cast<wxAnyButton*>(button->GetWxWindow()); shown && m_icons[i])
                shown->SetBitmap(wxBitmapBundle(UiIconOf(m_icons[i])));
            // Disabled until the tree is shown; UpdateButtons then sets the real state from the
            // selection and the model.
            button->EnableWindow(FALSE);
            button->ShowWindow(SW_SHOW);
        }
    }
    RECT place;
    // The tree takes over the placeholder's rectangle and its id, by which the message map routes
    // the tree's notifications.
    if (!SfcTakePlaceholder(this, IDC_TREE, &place) ||
        !m_tree.Create(WS_VISIBLE | WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                           TVS_SHOWSELALWAYS,
                       place, this, IDC_TREE))
        return TRUE;
    ShowTree(m_model.Preselected());
    m_tree.SetFocus();
    // FALSE tells the dialog manager that the focus has been set here and must not be moved to the
    // first control.
    return FALSE;
}

HTREEITEM ClOrvSelectDbDlg::TreeItemOf(const SSelectDbItem* item) const
{
    // Depth first over the control: the tree is small.
    for (HTREEITEM at = m_tree.GetRootItem(); at; at = NextInOrder(m_tree, at)) {
        // Items are matched by address, so two with the same text are never confused.
        if (reinterpret_cast<const SSelectDbItem*>(m_tree.GetItemData(at)) == item)
            return at;
    }
    return nullptr;
}

void ClOrvSelectDbDlg::ShowTree(SSelectDbItem* selected)
{
    // Expanded items stay expanded; the root starts so.
    std::set<const SSelectDbItem*> expanded;
    // Only the first showing finds the control empty. Later the root is treated like the others,
    // so one the user has closed stays closed.
    if (m_tree.GetCount() == 0)
        expanded.insert(&m_model.Root());
    // Collected before the items are deleted, and as model pointers, because the tree handles do
    // not survive the rebuild.
    for (HTREEITEM at = m_tree.GetRootItem(); at; at = NextInOrder(m_tree, at)) {
        if (m_tree.GetItemState(at, TVIS_EXPANDED) & TVIS_EXPANDED)
            expanded.insert(reinterpret_cast<const SSelectDbItem*>(m_tree.GetItemData(at)));
    }
    m_tree.SendMessage(WM_SETREDRAW, FALSE, 0);
    m_tree.DeleteAllItems();
    InsertChildren(m_model.Root(), nullptr);
    // Expanded only now, since a tree item without children cannot be expanded.
    for (const SSelectDbItem* item : expanded) {
        if (HTREEITEM shown = TreeItemOf(item))
            m_tree.Expand(shown, TVE_EXPAND);
    }
    m_tree.SendMessage(WM_SETREDRAW, TRUE, 0);
    // A null selected matches no item, and nothing is selected here.
    if (HTREEITEM shown = TreeItemOf(selected)) {
        m_tree.SelectItem(shown);
        m_tree.EnsureVisible(shown);
    }
    // Called directly, so the buttons are also right when no selection was made above.
    UpdateButtons();
}

void ClOrvSelectDbDlg::InsertChildren(SSelectDbItem& parent, HTREEITEM under)
{
    // The root item itself comes first, as the control's only top item.
    if (!under) {
        // The control keeps the bare address of the model's item, so that item has to live as long
        // as the tree shows it.
        under = m_tree.InsertItem(TVIF_TEXT | TVIF_PARAM, parent.m_strText, 0, 0, 0, 0,
                                  reinterpret_cast<LPARAM>(&parent), TVI_ROOT, TVI_LAST);
    }
    for (auto& child : parent.m_children) {
        const UINT bold = child->m_bBold ? TVIS_BOLD : 0;
        // TVIS_BOLD as the state mask limits the change to that bit, whether bold is set or 0.
        HTREEITEM item = m_tree.InsertItem(TVIF_TEXT | TVIF_PARAM | TVIF_STATE, child->m_strText, 0, 0, bold,
                                           TVIS_BOLD, reinterpret_cast<LPARAM>(child.get()), under, TVI_LAST);
        InsertChildren(*child, item);
    }
}

SSelectDbItem* ClOrvSelectDbDlg::SelectedItem() const
{
    HTREEITEM selected = m_tree.GetSelectedItem();
    return selected ? reinterpret_cast<SSelectDbItem*>(m_tree.GetItemData(selected)) : nullptr;
}

void ClOrvSelectDbDlg::EnableButton(int id, bool enable)
{
    DlgEnableButton(this, id, enable, &m_tree);
}

void ClOrvSelectDbDlg::UpdateButtons()
{
    // Null when nothing is selected; it goes to the model's checks as it is, so they have to
    // accept null.
    const SSelectDbItem* item = SelectedItem();
    if (m_bEditMode) {
        EnableButton(IDC_MOVE_UP, ClOrvSelectDbModel::CanMoveUp(item));
        EnableButton(IDC_MOVE_DOWN, ClOrvSelectDbModel::CanMoveDown(item));
        EnableButton(IDC_SAVE, m_model.IsChanged());
    }
    EnableButton(IDOK, ClOrvSelectDbModel::CanChoose(item));
}

void ClOrvSelectDbDlg::OnSelChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    UpdateButtons();
}

// For a base the result is 1, which keeps the tree control from its own handling of the double
// click; elsewhere it stays 0, and a branch still opens or closes.
void ClOrvSelectDbDlg::OnDblClk(NMHDR*, LRESULT* result)
{
    *result = 0;
    // OK is enabled exactly for a base.
    if (ClOrvSelectDbModel::CanChoose(SelectedItem())) {
        *result = 1;
        OnOK();
    }
}

void ClOrvSelectDbDlg::Move(bool down)
{
    SSelectDbItem* item = SelectedItem();
    if (!m_bEditMode || !m_model.Move(item, down))
        return;
    // The rebuilt tree selects the same model item at its new place, so the user can press the
    // button again to move it further.
    ShowTree(item);
    SetWindowText(m_model.Title());
}

void ClOrvSelectDbDlg::OnMoveUp()
{
    Move(false);
}

void ClOrvSelectDbDlg::OnMoveDown()
{
    Move(true);
}

void ClOrvSelectDbDlg::OnSave()
{
    m_model.Save();
    SetWindowText(m_model.Title());
    // Saving changes what IsChanged reports, so the Save button is set again.
    UpdateButtons();
}

void ClOrvSelectDbDlg::OnOK()
{
    SSelectDbItem* item = SelectedItem();
    // Checked here as well, so the dialog cannot close with OK unless the selected item can be
    // chosen.
    if (!ClOrvSelectDbModel::CanChoose(item))
        return;
    // The answer is not looked at: the dialog closes with the chosen base either way.
    m_model.AskToSave(m_hWnd);
    m_pResult = item->Base();
    EndDialog(IDOK);
}

void ClOrvSelectDbDlg::OnCancel()
{
    // Cancelling gives up the choice of a base, not the new order, so the question about saving
    // comes here too.
    m_model.AskToSave(m_hWnd);
    m_pResult = nullptr;
    EndDialog(IDCANCEL);
}
