/*
 * Connects the controls of a search dialog to the window-free parts that do the work. Edits,
 * trackbar moves and timer ticks are first judged by m_changes, while a toggled tree item goes
 * straight to Restart, which gathers texts, proximity and ticked bases for m_search. Idle messages
 * then step the search and refresh the count and the button. The control's items carry raw
 * pointers into m_tree, so the items of m_tree must stay in place while the control shows them.
 */
#include "shell/find/orvmultifinddlg.h"

#include <wx/slider.h>
#include <wx/treectrl.h>
#include <wx/generic/treectlg.h>

#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcwin.h"
#include "classlib/ui/sfcdlgbar.h"
#include "classlib/ui/sfctabviewroot.h"
#include "common/model/nfdatabase.h"
#include "common/model/storagemaster.h"
#include "platform/framework/winmsg.h"
#include "platform/ui/uicommctrl.h"
#include "platform/ui/uidoctemplate.h"
#include "platform/ui/uiframe.h"
#include "platform/ui/uiimages.h"
#include "platform/ui/uimdiframe.h"
#include "platform/ui/uiview.h"
#include "platform/ui/uiwait.h"
#include "shell/app/guiparts.h"
#include "shell/app/guitemplates.h"
#include "shell/find/multifindbases.h"
#include "shell/find/multifindstore.h"
#include "shell/docs/ovidoc.h"
#include "contracts/tavinterfaces.h"

BEGIN_MESSAGE_MAP(ClOrvMultiFindDlg, CDialog)
ON_COMMAND(ClOrvMultiFindDlg::IDC_SHOW_LIST, OnShowList)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
ON_NOTIFY(TVN_KEYDOWN, ClOrvMultiFindDlg::IDC_TREE, OnTreeKeyDown)
END_MESSAGE_MAP()

namespace {

// The trackbar, a toolkit slider that keeps its control id.
class ClProximitySlider : public wxSlider, public ClUiControlId {
public:
    explicit ClProximitySlider(UINT id) { m_controlId = id; }
};

// The trackbar's scroll codes (TB_LINEUP 0 to TB_ENDTRACK 8) in the order
// of the toolkit's scroll events.
const wxEventTypeTag<wxScrollEvent>* ScrollEvents(size_t* count)
{
    // The index in this array is the scroll code itself: OnSliderScroll passes on the position of
    // the matching event, so wxEVT_SCROLL_THUMBTRACK arrives as 5. Reordering the entries would
    // change the codes.
    static const wxEventTypeTag<wxScrollEvent> events[] = {
        wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN,    wxEVT_SCROLL_PAGEUP,
        wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_THUMBTRACK,
        wxEVT_SCROLL_TOP,    wxEVT_SCROLL_BOTTOM,      wxEVT_SCROLL_CHANGED,
    };
    *count = sizeof events / sizeof events[0];
    return events;
}

}  // namespace

BOOL ClOrvMultiFindDlg::ClTimer::SetTimer(UINT id, UINT elapseMs)
{
    return m_pWnd->SetTimer(id, elapseMs) != 0;
}

void ClOrvMultiFindDlg::ClTimer::KillTimer(UINT id)
{
    m_pWnd->KillTimer(id);
}

void ClOrvMultiFindDlg::ClBar::SetRange(int lower, int upper)
{
    m_pBar->SetRange32(lower, upper);
}

void ClOrvMultiFindDlg::ClBar::SetPos(int position)
{
    m_pBar->SetPos(position);
}

// The timer and bar seams are declared before m_changes and m_search, so they are constructed
// before and destroyed after the parts that are given their addresses.
ClOrvMultiFindDlg::ClOrvMultiFindDlg(ClNfStorageMaster* master, CWnd* parent)
    : CDialog(IDD, parent),
      m_pMaster(master),
      m_changes(&m_timer, [this](int box) { return BoxText(box); }),
      m_search(&m_barSeam)
{
}

ClOrvMultiFindDlg::~ClOrvMultiFindDlg()
{
    UiImageListDestroy(m_ticks);
}

// Any number other than kFindBox reads the exclude box, and a missing control counts as empty
// text.
CString ClOrvMultiFindDlg::BoxText(int box) const
{
    CWnd* control = GetDlgItem(box == ClOrvMultiFindChanges::kFindBox ? IDC_FIND : IDC_EXCLUDE);
    return control != nullptr ? control->GetWindowText() : CString();
}

BOOL ClOrvMultiFindDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    ClUiWaitCursor wait(this);
    MakeProximityBar();
    SfcBarInPlaceOf(this, IDC_BAR, m_bar);
    // Filling comes before MakeTree, which copies the items it finds into the control.
    m_tree.Fill(m_pMaster);
    MakeTree();
    return TRUE;
}

void ClOrvMultiFindDlg::MakeProximityBar()
{
    RECT place;
    // Without the placeholder m_pSlider stays null, which OnProximityScroll and Restart allow for.
    if (!SfcTakePlaceholder(this, IDC_PROXIMITY, &place))
        return;
    auto* slider = new ClProximitySlider(IDC_PROXIMITY);
    slider->Create(GetWxWindow(), UiToolkitId(IDC_PROXIMITY), ClOrvMultiFindChanges::kStartProximity, 0,
                   kMaxProximity, wxPoint(place.left, place.top),
                   wxSize(place.right - place.left, place.bottom - place.top), wxSL_HORIZONTAL | wxSL_AUTOTICKS);
    slider->SetTickFreq(kTickEvery);
    size_t count = 0;
    const wxEventTypeTag<wxScrollEvent>* events = ScrollEvents(&count);
    for (size_t i = 0; i < count; ++i)
        slider->Bind(events[i], &ClOrvMultiFindDlg::OnSliderScroll, this);
    m_pSlider = slider;
}

void ClOrvMultiFindDlg::MakeTree()
{
    RECT place;
    // The left side of the || runs first and fills place, which Create then uses.
    if (!SfcTakePlaceholder(this, IDC_TREE, &place) ||
        !m_treeCtrl.Create(WS_VISIBLE | WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                               TVS_SHOWSELALWAYS,
                           place, this, IDC_TREE))
        return;
    // The tree shows one picture per item: the tick state is that picture.
    m_ticks = UiModuleImageList(SfcGetResourceHandle(), "#28715", 16);
    if (m_ticks != nullptr)
        m_treeCtrl.SetImageList(m_ticks, TVSIL_NORMAL);
    InsertChildren(m_tree.Root(), nullptr);
    if (HTREEITEM root = m_treeCtrl.GetRootItem())
        m_treeCtrl.Expand(root, TVE_EXPAND);
    // The pictures are set through m_shown, so this has to wait until InsertChildren has entered
    // the items there.
    ShowTicks();
    if (wxGenericTreeCtrl* window = m_treeCtrl.GetTreeWindow())
        window->Bind(wxEVT_LEFT_DOWN, &ClOrvMultiFindDlg::OnTreeMouseDown, this);
}

void ClOrvMultiFindDlg::InsertChildren(SMultiFindItem* parent, HTREEITEM under)
{
    // A null handle marks the outermost call, where the parent itself becomes the control's root
    // item. Deeper calls bring the handle already made for their parent, so only its children are
    // added. The item pointer stored as data leads from the control to the model, and m_shown
    // leads back.
    if (under == nullptr) {
        under = m_treeCtrl.InsertItem(TVIF_TEXT | TVIF_PARAM, parent->m_strText, 0, 0, 0, 0,
                                      reinterpret_cast<LPARAM>(parent), TVI_ROOT, TVI_LAST);
        m_shown[parent] = under;
    }
    for (auto& child : parent->m_children) {
        const UINT bold = child->m_bBold ? TVIS_BOLD : 0;
        HTREEITEM item = m_treeCtrl.InsertItem(TVIF_TEXT | TVIF_PARAM | TVIF_STATE, child->m_strText, 0, 0, bold,
                                               TVIS_BOLD, reinterpret_cast<LPARAM>(child.get()), under, TVI_LAST);
        m_shown[child.get()] = item;
        InsertChildren(child.get(), item);
    }
}

HTREEITEM ClOrvMultiFindDlg::TreeItemOf(const SMultiFindItem* item) const
{
    const auto shown = m_shown.find(item);
    return shown != m_shown.end() ? shown->second : nullptr;
}

// The tick state is used directly as the picture's index, so the order of the pictures in the
// bitmap has to follow the state values. The same index serves for the selected picture, so
// selecting an item does not change its tick.
void ClOrvMultiFindDlg::ShowTicks()
{
    for (const auto& [item, shown] : m_shown)
        m_treeCtrl.SetItemImage(shown, item->m_nState, item->m_nState);
}

void ClOrvMultiFindDlg::ToggleItem(HTREEITEM item)
{
    auto* shown = item != nullptr ? reinterpret_cast<SMultiFindItem*>(m_treeCtrl.GetItemData(item)) : nullptr;
    // Space with nothing selected and a click that hits no item end here, without a new search.
    if (shown == nullptr)
        return;
    ClOrvMultiFindTree::Toggle(shown);
    m_treeCtrl.SelectItem(item);
    ShowTicks();
    Restart();
}

void ClOrvMultiFindDlg::OnTreeMouseDown(wxMouseEvent& event)
{
    wxGenericTreeCtrl* window = m_treeCtrl.GetTreeWindow();
    int flags = 0;
    // The toolkit's hit test tells the picture from the text and the expand button; the control's
    // own hit test then finds the HTREEITEM at the same point.
    if (window != nullptr && window->HitTest(event.GetPosition(), flags).IsOk() &&
        (flags & wxTREE_HITTEST_ONITEMICON) != 0) {
        const POINT at = {event.GetPosition().x, event.GetPosition().y};
        ToggleItem(m_treeCtrl.HitTest(at));
        return;
    }
    // Skip lets the control handle other clicks, such as selecting or expanding. A click on a
    // picture is not skipped, which is why ToggleItem selects the item itself.
    event.Skip();
}

void ClOrvMultiFindDlg::OnTreeKeyDown(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* key = reinterpret_cast<const NMTVKEYDOWN*>(header);
    // As with the Windows tree control, a nonzero result keeps the key out of the incremental
    // search.
    if (key->wVKey == VK_SPACE) {
        ToggleItem(m_treeCtrl.GetSelectedItem());
        *result = 1;
    }
}

void ClOrvMultiFindDlg::OnSliderScroll(wxScrollEvent& event)
{
    event.Skip();
    size_t count = 0;
    const wxEventTypeTag<wxScrollEvent>* events = ScrollEvents(&count);
    for (size_t code = 0; code < count; ++code) {
        if (events[code] == event.GetEventType())
            OnProximityScroll(static_cast<UINT>(code));
    }
}

void ClOrvMultiFindDlg::OnProximityScroll(UINT code)
{
    if (m_pSlider != nullptr && m_changes.OnTrackbar(code, m_pSlider->GetValue()))
        Restart();
}

BOOL ClOrvMultiFindDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == CBN_EDITCHANGE && (id == IDC_FIND || id == IDC_EXCLUDE)) {
        // When the answer is false nothing starts here; a later timer tick may still start the
        // search through OnTimer.
        if (m_changes.OnEditChange(id == IDC_FIND ? ClOrvMultiFindChanges::kFindBox
                                                  : ClOrvMultiFindChanges::kExcludeBox))
            Restart();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void ClOrvMultiFindDlg::OnTimer(UINT_PTR id)
{
    if (id == ClOrvMultiFindChanges::kTimerId && m_changes.OnTimer())
        Restart();
}

// Reads the controls afresh, whichever event led here. An exclude text alone is enough to take the
// ticked bases; with both boxes empty the search is restarted with an empty list.
void ClOrvMultiFindDlg::Restart()
{
    ClUiWaitCursor wait(this);
    const CString find = BoxText(ClOrvMultiFindChanges::kFindBox);
    const CString exclude = BoxText(ClOrvMultiFindChanges::kExcludeBox);
    // A restart may come from the timer or the tree, so the slider's value is handed to m_changes
    // here. Without a slider the proximity already held there is used.
    if (m_pSlider != nullptr)
        m_changes.SetProximity(m_pSlider->GetValue());
    std::vector<SMultiFindBase> bases;
    if (!find.IsEmpty() || !exclude.IsEmpty())
        bases = MultiFindTakeBases(m_tree.TickedLeaves());
    m_search.Restart(std::move(bases), find, exclude, m_changes.Proximity());
}

bool ClOrvMultiFindDlg::IdleStep()
{
    // The step comes first so that the count and the button show the state after it.
    const bool more = m_search.OnIdle();
    CString count;
    count.Format("%d", m_search.FoundCount());
    // An unchanged count is not written again, which spares the control a needless update on each
    // idle round.
    if (CWnd* shown = GetDlgItem(IDC_COUNT); shown != nullptr && shown->GetWindowText() != count)
        shown->SetWindowText(count);
    if (CWnd* button = GetDlgItem(IDC_SHOW_LIST))
        button->EnableWindow(m_search.IsFinished());
    return more;
}

LRESULT ClOrvMultiFindDlg::OnKickIdle(WPARAM, LPARAM)
{
    // More idle time only while there is work: asking always would keep
    // the toolkit's idle loop spinning.
    return IdleStep() ? TRUE : FALSE;
}

void ClOrvMultiFindDlg::OnShowList()
{
    // One more step brings the state up to date before it is tested.
    IdleStep();
    if (!m_search.IsFinished() || m_search.FoundCount() == 0)
        return;
    ClUiWaitCursor wait(this);
    TavFolderView* view = nullptr;
    TavStorage* storage = nullptr;
    if (!MultiFindCommonBase(m_pMaster, &view, &storage))
        return;
    const unsigned long folder = MultiFindStore(m_search, view, storage);
    const CString address = MultiFindFolderAddress(view, folder);
    // The view is still needed for the address, so both references are dropped only now. Folder 0,
    // which means there is nothing to show, is tested after the releases so that they happen on
    // that path too.
    storage->Release();
    view->Release();
    if (folder == 0)
        return;
    if (ShowInOpenWindow(m_pMaster->GetDb("DBID_CommonDB", FALSE), folder)) {
        EndDialog(IDOK);
        return;
    }
    if (address.IsEmpty())
        return;
    // The receiver gets a pointer to a local string, which is gone once this method returns, so it
    // must not keep the pointer.
    GuiShellParts()->Dispatch(SFC_UCMD_NAVIGATE_TEXT, reinterpret_cast<LPARAM>(&address));
    EndDialog(IDOK);
}

bool ClOrvMultiFindDlg::ShowInOpenWindow(ClNfDataBase* common, unsigned long folder)
{
    CDocTemplate* kind = common != nullptr ? GuiGetHostTemplate(TypeID_DbDoc, &common->m_guidDb) : nullptr;
    if (kind == nullptr)
        return false;
    // "FindClassID" is read with the search attributes.
    common->CreateSearchAttribs();
    // GetNextDoc moves pos on, so skipping a document of another class or base cannot stall the
    // loop. The first document of the wanted base ends it: its tab for the find class gets the
    // folder before its window is activated.
    for (POSITION pos = kind->GetFirstDocPosition(); pos != nullptr;) {
        auto* doc = DYNAMIC_DOWNCAST(ClOviDoc, kind->GetNextDoc(pos));
        if (doc == nullptr || doc->GetDb() != common)
            continue;
        POSITION views = doc->GetFirstViewPosition();
        CView* first = views != nullptr ? doc->GetNextView(views) : nullptr;
        // A dynamic_cast of a null pointer gives null, so a document without views needs no test
        // of its own.
        if (auto* tabs = dynamic_cast<ClSfcTabViewRoot*>(first))
            tabs->UpdateTab(common->m_nFindClassId, static_cast<DWORD>(folder));
        if (auto* child = dynamic_cast<CMDIChildWnd*>(first != nullptr ? first->GetParentFrame() : nullptr))
            child->MDIActivate();
        return true;
    }
    return false;
}

void ClOrvMultiFindDlg::OnDestroy()
{
    // Stopping comes before the base handler, while the window that ClTimer works through still
    // exists.
    m_changes.Stop();
    CDialog::OnDestroy();
}
