/*
 * Runs a modal choice of one sort and its direction. Start finds the sorts interface of a list and
 * opens the dialog; OnInitDialog puts a combo box and a list control in place of two placeholders,
 * and OnGetDispInfo answers the rows' texts and state images on demand. A newly selected row goes
 * through ChooseRow into m_choice, and OnOK hands the combo box's index back to m_choice before
 * the caller's results are written.
 */
#include "common/gui/orvsortdlg.h"

#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcwin.h"
#include "classlib/ui/sfcdlgbar.h"
#include "common/gui/orvcomguiresources.h"
#include "common/gui/orvsortcombo.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiimages.h"

namespace {
// The sort marks: ascending, descending, fixed.
constexpr UINT kSortImages = 29441;
}  // namespace

BEGIN_MESSAGE_MAP(ClOrvSortDlg, CDialog)
ON_NOTIFY(LVN_GETDISPINFO, ClOrvSortDlg::IDC_LIST, OnGetDispInfo)
ON_NOTIFY(LVN_ITEMCHANGED, ClOrvSortDlg::IDC_LIST, OnItemChanged)
ON_NOTIFY(NM_DBLCLK, ClOrvSortDlg::IDC_LIST, OnDblClk)
END_MESSAGE_MAP()

ClOrvSortDlg::ClOrvSortDlg(OrvIListSorts* sorts, LONG_PTR* sort, int* direction, CWnd* parent)
    : CDialog(IDD, parent), m_pSorts(sorts), m_pSort(sort), m_pDirection(direction), m_choice(sorts)
{
    m_pSorts->AddRef();
}

ClOrvSortDlg::~ClOrvSortDlg()
{
    // Detached first, since the control would otherwise keep the handle of an image list already
    // released.
    if (m_list.GetSafeHwnd())
        m_list.SetImageList(nullptr, LVSIL_STATE);
    SrvImageList_Release(&m_hImages);
    m_pSorts->Release();
}

INT_PTR ClOrvSortDlg::Start(IUnknown* list, LONG_PTR* sort, int* direction, CWnd* parent)
{
    OrvIListSorts* sorts = nullptr;
    if (!list || FAILED(list->QueryInterface(IID_OrvIListSorts, reinterpret_cast<void**>(&sorts))) || !sorts)
        return 0;
    ClOrvSortDlg dialog(sorts, sort, direction, parent);
    // The constructor took a reference of its own, so the one from QueryInterface can end before
    // the dialog runs.
    sorts->Release();
    SFC_MANAGE_RESOURCE own(OrvComGuiResourceModule());
    return dialog.DoModal();
}

BOOL ClOrvSortDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_hImages = OrvComGuiImageList(kSortImages);
    m_pCombo = ClOrvSortCombo::InPlaceOf(this, IDC_DIRECTION, UiImageListOf(m_hImages));
    if (m_pCombo) {
        m_pCombo->Append(UiText("по возрастанию"));
        m_pCombo->Append(UiText("по убыванию"));
    }

    RECT place;
    if (!SfcTakePlaceholder(this, IDC_LIST, &place) ||
        !m_list.Create(WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                           LVS_NOCOLUMNHEADER,
                       place, this, IDC_LIST))
        return TRUE;
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_list.SetImageList(m_hImages, LVSIL_STATE);
    // Makes the control ask for the state image instead of storing it, which is what brings
    // LVIF_STATE into OnGetDispInfo.
    m_list.SetCallbackMask(LVIS_STATEIMAGEMASK);
    RECT client;
    m_list.GetClientRect(&client);
    m_list.InsertColumn(0, "", LVCFMT_LEFT, client.right - client.left);
    m_list.SetItemCount(m_pSorts->GetCount());
    m_nCurrent = m_pSorts->GetCurrentIndex();
    if (m_pCombo)
        m_pCombo->SetSelection(m_choice.GetDirectionIndex());
    // Without a valid current sort no row starts selected, and OK has no effect until the user
    // picks one.
    if (m_nCurrent >= 0 && m_nCurrent < m_pSorts->GetCount()) {
        m_list.SetItemState(m_nCurrent, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list.EnsureVisible(m_nCurrent, FALSE);
        // The row chosen, whether or not the list told it as a change.
        ChooseRow(m_nCurrent);
    }
    return TRUE;
}

void ClOrvSortDlg::OnGetDispInfo(NMHDR* header, LRESULT* result)
{
    LVITEM& item = reinterpret_cast<NMLVDISPINFO*>(header)->item;
    if ((item.mask & LVIF_TEXT) && item.pszText) {
        const char* name = m_pSorts->GetName(item.iItem);
        UiCopyText(item.pszText, item.cchTextMax, name ? name : "***");
    }
    if (item.mask & LVIF_STATE) {
        // State image 0 means no picture, so rows other than the current sort's show none.
        item.state = item.iItem == m_nCurrent ? INDEXTOSTATEIMAGEMASK(m_choice.GetCurrentStateImage()) : 0;
        item.stateMask = LVIS_STATEIMAGEMASK;
    }
    *result = 0;
}

void ClOrvSortDlg::OnItemChanged(NMHDR* header, LRESULT* result)
{
    const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    *result = 0;
    // The row that loses the selection is reported too; only the one that gains it counts.
    if (change->iItem >= 0 && (change->uNewState & LVIS_SELECTED))
        ChooseRow(change->iItem);
}

void ClOrvSortDlg::ChooseRow(int row)
{
    const BOOL enable = m_choice.SelectRow(row);
    if (m_pCombo) {
        m_pCombo->SetSelection(m_choice.GetDirectionIndex());
        m_pCombo->Enable(enable != FALSE);
    }
}

void ClOrvSortDlg::OnDblClk(NMHDR*, LRESULT* result)
{
    *result = 0;
    OnOK();
}

void ClOrvSortDlg::OnOK()
{
    // A negative index means no entry is selected; the direction ChooseRow left in m_choice then
    // stands.
    if (m_pCombo && m_pCombo->GetSelection() >= 0)
        m_choice.SetDirectionIndex(m_pCombo->GetSelection());
    // GetNextItem gives -1 when no row is selected; Take refuses that and the dialog stays open.
    if (m_choice.Take(m_list.GetNextItem(-1, LVNI_SELECTED), m_pSort, m_pDirection))
        EndDialog(IDOK);
}
