/*
 * Shows the rows of a ClOrvDeleteFilesRows in a list control and turns keys and clicks into
 * changes of their checks. The list does not hold the ticks: it asks for text and state image
 * through OnGetDispInfo, so each change to the rows must be followed by a redraw. OnOK then
 * deletes what the rows say is checked.
 */
#include "common/gui/orvdeletefilesdlg.h"

#include <wx/utils.h>

#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcwin.h"
#include "classlib/ui/sfcdlgbar.h"
#include "common/gui/orvcomguiresources.h"

namespace {
constexpr WORD VK_SPACE_KEY = 0x20;
}  // namespace

BEGIN_MESSAGE_MAP(ClOrvDeleteFilesDlg, CDialog)
ON_NOTIFY(LVN_GETDISPINFO, ClOrvDeleteFilesDlg::IDC_LIST, OnGetDispInfo)
ON_NOTIFY(LVN_KEYDOWN, ClOrvDeleteFilesDlg::IDC_LIST, OnListKeyDown)
ON_NOTIFY(NM_CLICK, ClOrvDeleteFilesDlg::IDC_LIST, OnListClick)
ON_CONTROL(BN_CLICKED, ClOrvDeleteFilesDlg::IDC_SELECTALL, OnSelectAll)
END_MESSAGE_MAP()

ClOrvDeleteFilesDlg::ClOrvDeleteFilesDlg(const CStringArray& paths, CWnd* parent)
    : CDialog(IDD, parent), m_rows(paths)
{
}

ClOrvDeleteFilesDlg::~ClOrvDeleteFilesDlg() = default;

INT_PTR ClOrvDeleteFilesDlg::Start(const CStringArray& paths, CWnd* parent)
{
    ClOrvDeleteFilesDlg dialog(paths, parent);
    // Stays in force through DoModal, which needs this library's resources for the template.
    SFC_MANAGE_RESOURCE own(OrvComGuiResourceModule());
    return dialog.DoModal();
}

BOOL ClOrvDeleteFilesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    RECT place;
    if (!SfcTakePlaceholder(this, IDC_LIST, &place) ||
        !m_list.Create(WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, place, this, IDC_LIST))
        return TRUE;
    // The check boxes are the rows' state images 1 (clear) and 2 (ticked).
    m_list.SetExtendedStyle(LVS_EX_CHECKBOXES);
    // Makes the list ask for the state image instead of storing it. Without this, OnGetDispInfo
    // would not be asked for the ticks.
    m_list.SetCallbackMask(LVIS_STATEIMAGEMASK);
    RECT client;
    m_list.GetClientRect(&client);
    m_list.InsertColumn(0, "Путь", LVCFMT_LEFT, client.right - client.left);
    m_list.SetItemCount(m_rows.GetCount());
    // Index -1 addresses every row at once.
    m_list.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
    if (m_rows.GetCount() > 0)
        m_list.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    return TRUE;
}

void ClOrvDeleteFilesDlg::OnGetDispInfo(NMHDR* header, LRESULT* result)
{
    LVITEM& item = reinterpret_cast<NMLVDISPINFO*>(header)->item;
    if (item.iItem >= 0 && item.iItem < m_rows.GetCount()) {
        // The copy is bounded by the list's buffer, so a long path may be shown cut; deletion uses
        // the full path kept in m_rows.
        if ((item.mask & LVIF_TEXT) && item.pszText)
            UiCopyText(item.pszText, item.cchTextMax, m_rows.GetPath(item.iItem));
        if (item.mask & LVIF_STATE) {
            // A checked row gives image 2, an unchecked one image 1.
            item.state = INDEXTOSTATEIMAGEMASK(m_rows.IsChecked(item.iItem) ? 2 : 1);
            item.stateMask = LVIS_STATEIMAGEMASK;
        }
    }
    *result = 0;
}

void ClOrvDeleteFilesDlg::OnListKeyDown(NMHDR* header, LRESULT* result)
{
    *result = 0;
    if (reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey != VK_SPACE_KEY)
        return;
    std::vector<int> selected;
    // Starts before the first row and continues after each hit until -1 says that no selected row
    // is left.
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
        selected.push_back(row);
    // With no focused row the index is -1 and nothing is toggled. This also covers an empty list,
    // where the last row to redraw would be -1.
    if (m_rows.ToggleSelected(selected, m_list.GetNextItem(-1, LVNI_FOCUSED)))
        m_list.RedrawItems(0, m_rows.GetCount() - 1);
    *result = 1;
}

void ClOrvDeleteFilesDlg::OnListClick(NMHDR* header, LRESULT* result)
{
    // A click on a row's box toggles that row.
    LVHITTESTINFO hit{};
    hit.pt = reinterpret_cast<NMITEMACTIVATE*>(header)->ptAction;
    // Clicks on the text or beside the rows fall through, so selecting a row does not change its
    // tick.
    if (m_list.SubItemHitTest(&hit) >= 0 && (hit.flags & LVHT_ONITEMSTATEICON)) {
        m_rows.SetChecked(hit.iItem, !m_rows.IsChecked(hit.iItem));
        m_list.RedrawItems(hit.iItem, hit.iItem);
    }
    *result = 0;
}

void ClOrvDeleteFilesDlg::OnSelectAll()
{
    m_list.SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
    m_list.SetFocus();
}

void ClOrvDeleteFilesDlg::OnOK()
{
    std::vector<CString> failures;
    {
        // The inner block ends the busy cursor before a message box can appear.
        wxBusyCursor wait;
        failures = m_rows.DeleteChecked();
    }
    if (!failures.empty())
        SfcMessageBox(m_hWnd, OrvDeleteFailuresText(failures), nullptr, MB_OK | MB_ICONEXCLAMATION);
    // Reached with or without failures, so the caller sees IDOK even if some files remain.
    EndDialog(IDOK);
}
