/*
 * Presents the toolkit's virtual report list as a CListCtrl whose rows belong to the program. When
 * the toolkit draws a row, ClUiListWindow asks its CListCtrl, and AskRow puts the question to the
 * parent as LVN_GETDISPINFO. Toolkit events travel the other way, through OnToolkitEvent and the
 * mouse relay, and leave as notifications. Three pieces of state must stay in step with the
 * toolkit: m_columns maps column numbers to the places where they are shown, m_composed and its
 * index cache the row and header pictures, and m_toldSelected is the selection the parent already
 * knows.
 */
#include "platform/ui/uilistctrl.h"

#include <algorithm>
#include <utility>

#include <wx/app.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/settings.h>

#include "platform/ui/uiapp.h"
#include "platform/ui/uictrlnotify.h"
#include "platform/ui/uiheaderdrag.h"
#include "platform/ui/uiimages.h"
#include "platform/ui/uikeys.h"

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

BEGIN_MESSAGE_MAP(CListCtrl, CWnd)
END_MESSAGE_MAP()

namespace {

// Size of the text buffer including its terminating zero, so a cell shows at most 511 bytes of
// text.
constexpr int kListItemTextSize = 512;
// The state bits the owner always supplies for its rows' pictures, whatever
// the callback mask: the overlay and the state image. The list keeps only
// the selection and the focus itself.
constexpr UINT kDisplayStates = LVIS_OVERLAYMASK | LVIS_STATEIMAGEMASK;

// The toolkit's virtual list asks its owner through these.
class ClUiListWindow : public wxListCtrl, public ClUiControlId {
public:
    // The object is looked up at each call instead of being stored, so a callback that arrives
    // while none is attached gets null; the callers then give an empty answer.
    CListCtrl* Owner() const
    {
        return dynamic_cast<CListCtrl*>(CWnd::FromHandlePermanent(UiHandle(const_cast<ClUiListWindow*>(this))));
    }
    wxString OnGetItemText(long item, long column) const override
    {
        CListCtrl* owner = Owner();
        return owner != nullptr ? owner->RowText(item, column) : wxString();
    }
    // The row's picture goes with its first column, wherever that is shown.
    int OnGetItemColumnImage(long item, long column) const override
    {
        CListCtrl* owner = Owner();
        if (owner == nullptr || owner->GetColumnIndex(static_cast<int>(column)) != 0)
            return -1;
        return owner->RowImage(item);
    }
    wxItemAttr* OnGetItemAttr(long item) const override
    {
        CListCtrl* owner = Owner();
        return owner != nullptr ? owner->RowAttr(item) : nullptr;
    }
    // The rows lie in a window of their own below the header, whose mouse
    // events never reach the list's: moves and releases over them are
    // offered to pre-translation as the list's own messages, in the rows'
    // coordinates (which SubItemHitTest takes). A translated one stops.
    void RelayRowsMouse(wxMouseEvent& event)
    {
        CListCtrl* owner = Owner();
        if (owner == nullptr || event.GetEventObject() != RowsWindow()) {
            event.Skip();
            return;
        }
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_LEFT_DCLICK) {
            // The release after a double click ends no click of its own;
            // the activation the toolkit makes of it carries no point.
            m_bDoubleClick = true;
            m_doubleClickAt = event.GetPosition();
            event.Skip();
            return;
        }
        const UINT message = type == wxEVT_MOTION     ? WM_MOUSEMOVE
                             : type == wxEVT_LEFT_UP  ? WM_LBUTTONUP
                             : type == wxEVT_RIGHT_UP ? WM_RBUTTONUP
                                                      : WM_MBUTTONUP;
        MSG msg{owner->m_hWnd, message,
                UiMouseFlags(event.LeftIsDown(), event.RightIsDown(), event.MiddleIsDown(), event.ShiftDown(),
                             event.ControlDown()),
                MAKELPARAM(event.GetX(), event.GetY()), 0, POINT{0, 0}};
        if (CWnd::WalkPreTranslateTree(nullptr, &msg))
            return;
        event.Skip();
        // A double click arrives as press, release, double click, release. The first release
        // reports the click; the exchange swallows the second and clears the mark, so that a later
        // activation by Enter is not taken for a double click.
        if (type == wxEVT_LEFT_UP && !std::exchange(m_bDoubleClick, false))
            owner->OnRowsClick(POINT{event.GetX(), event.GetY()});
    }
    // The toolkit selects ranges of owner rows (Shift with a click or a
    // key) without telling anybody: once it has handled the input, the
    // owner compares the selection with what it has told.
    void QueueSelectionCheck(wxEvent& event)
    {
        event.Skip();
        CallAfter([this] {
            if (CListCtrl* owner = Owner())
                owner->SyncSelection(TRUE);
        });
    }
    // The lowest child: the rows (the header, when shown, is above them).
    wxWindow* RowsWindow() const
    {
        // Found by position each time: the child with the greatest y wins, and without children
        // the result is null, which matches no event's object.
        wxWindow* rows = nullptr;
        for (wxWindow* child : GetChildren())
            if (rows == nullptr || child->GetPosition().y > rows->GetPosition().y)
                rows = child;
        return rows;
    }

    // Where the double click being handled is (the rows' coordinates);
    // false when none is.
    bool DoubleClickAt(wxPoint* at) const
    {
        if (m_bDoubleClick)
            *at = m_doubleClickAt;
        return m_bDoubleClick;
    }

    // Lets the user drag headers while the owner's style asks for it.
    void ListenToHeader()
    {
        // The handlers look the owner up when they run, so a style changed later takes effect
        // without listening again. The click and move handlers receive places, not column numbers.
        m_headerDrag = std::make_unique<ClUiHeaderDrag>(
            this, ClUiHeaderDrag::Handlers{
                      [this] {
                          CListCtrl* owner = Owner();
                          return owner != nullptr && (owner->GetExtendedStyle() & LVS_EX_HEADERDRAGDROP) != 0;
                      },
                      [this](int place) {
                          if (CListCtrl* owner = Owner())
                              owner->OnHeaderClick(place);
                      },
                      [this](int from, int to) {
                          if (CListCtrl* owner = Owner())
                              owner->MoveColumn(from, to);
                      }});
    }

private:
    bool m_bDoubleClick = false;
    wxPoint m_doubleClickAt;
    std::unique_ptr<ClUiHeaderDrag> m_headerDrag;
};

long ListStyle(DWORD style, long toolkitStyle)
{
    // Of the toolkit style only the border and wxWANTS_CHARS survive. Report and virtual mode are
    // always set, since the rest of the class depends on owner-supplied rows.
    long flags = (toolkitStyle & (wxBORDER_MASK | wxWANTS_CHARS)) | wxLC_REPORT | wxLC_VIRTUAL;
    if (style & LVS_SINGLESEL)
        flags |= wxLC_SINGLE_SEL;
    if (style & LVS_EDITLABELS)
        flags |= wxLC_EDIT_LABELS;
    if (style & LVS_NOCOLUMNHEADER)
        flags |= wxLC_NO_HEADER;
    return flags;
}

}  // namespace

CListCtrl::CListCtrl() = default;

CListCtrl::~CListCtrl()
{
    // The toolkit list only borrows m_composed, so it has to let go of it before the member is
    // destroyed.
    if (wxListCtrl* list = GetListWindow())
        list->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
    // The check box list is the one image list made here and thus the one destroyed here; lists
    // handed to SetImageList stay the caller's.
    UiImageListDestroy(m_checkBoxes);
}

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // Stored before the window is created, because NewChildWindow reads its list style from here.
    m_dwListStyle = style | LVS_REPORT | LVS_OWNERDATA;
    return CWnd::Create(nullptr, nullptr, style | WS_CHILD, rect, parent, id);
}

wxWindow* CListCtrl::NewChildWindow(wxWindow* parent, int toolkitId, const wxPoint& at, const wxSize& size,
                                    long toolkitStyle)
{
    auto* list = new ClUiListWindow();
    // Hiding first lets Create make the native window hidden, so it does not appear before it is
    // set up.
    list->Hide();
    list->Create(parent, toolkitId, at, size, ListStyle(m_dwListStyle, toolkitStyle));
    const wxEventTypeTag<wxListEvent> events[] = {
        wxEVT_LIST_ITEM_SELECTED,    wxEVT_LIST_ITEM_DESELECTED, wxEVT_LIST_ITEM_FOCUSED,
        wxEVT_LIST_KEY_DOWN,         wxEVT_LIST_COL_CLICK,       wxEVT_LIST_BEGIN_DRAG,
        wxEVT_LIST_ITEM_ACTIVATED,   wxEVT_LIST_ITEM_RIGHT_CLICK, wxEVT_LIST_BEGIN_LABEL_EDIT,
        wxEVT_LIST_END_LABEL_EDIT};
    UiBindControlEvents(list, events, &CListCtrl::OnToolkitEvent);
    // The rows window and the header exist only after Create, so the bindings come here. The
    // handlers run on the list, though the events belong to its children.
    for (wxWindow* child : list->GetChildren()) {
        for (const wxEventTypeTag<wxMouseEvent>& type :
             {wxEVT_MOTION, wxEVT_LEFT_UP, wxEVT_RIGHT_UP, wxEVT_MIDDLE_UP, wxEVT_LEFT_DCLICK})
            child->Bind(type, &ClUiListWindow::RelayRowsMouse, list);
        child->Bind(wxEVT_LEFT_DOWN, &ClUiListWindow::QueueSelectionCheck, list);
        child->Bind(wxEVT_KEY_DOWN, &ClUiListWindow::QueueSelectionCheck, list);
    }
    list->ListenToHeader();
    return list;
}

wxListCtrl* CListCtrl::GetListWindow() const
{
    return dynamic_cast<wxListCtrl*>(GetWxWindow());
}

LRESULT CListCtrl::Notify(NMHDR* header, UINT code)
{
    return UiNotifyParent(this, header, code);
}

DWORD CListCtrl::SetExtendedStyle(DWORD exStyle)
{
    // The new value replaces the whole extended style; bits left out of exStyle are switched off,
    // and the old value is returned so that a caller can combine them.
    const DWORD previous = m_dwExStyle;
    m_dwExStyle = exStyle;
    // Check boxes are state images 1 and 2 of a state list the list makes;
    // taking the style away takes that list away (another one stays).
    if ((exStyle & LVS_EX_CHECKBOXES) && !(previous & LVS_EX_CHECKBOXES)) {
        // Made once and kept until the destructor, so switching the style off and on again reuses
        // the same list.
        if (m_checkBoxes == nullptr)
            m_checkBoxes = UiImageListCheckBoxes();
        SetImageList(m_checkBoxes, LVSIL_STATE);
    } else if (!(exStyle & LVS_EX_CHECKBOXES) && (previous & LVS_EX_CHECKBOXES) && m_stateList == m_checkBoxes) {
        SetImageList(nullptr, LVSIL_STATE);
    }
    if (wxListCtrl* list = GetListWindow()) {
        const long rules = wxLC_HRULES | wxLC_VRULES;
        // Both rule bits are cleared first, so that dropping LVS_EX_GRIDLINES removes the lines
        // and the other window style bits stay as they were.
        const long flags = list->GetWindowStyleFlag() & ~rules;
        list->SetWindowStyleFlag(flags | ((exStyle & LVS_EX_GRIDLINES) ? rules : 0));
    }
    return previous;
}

BOOL CListCtrl::SetCallbackMask(UINT mask)
{
    // Bits set here are asked of the parent in addition to kDisplayStates; LVIS_CUT in it is what
    // makes RowAttr ask about greyed rows.
    m_callbackMask = mask;
    return TRUE;
}

int CListCtrl::InsertColumn(int column, const LVCOLUMN* info)
{
    wxListCtrl* list = GetListWindow();
    if (list == nullptr || info == nullptr)
        return -1;
    wxListItem header;
    header.SetText((info->mask & LVCF_TEXT) && info->pszText != nullptr ? UiText(info->pszText) : wxString());
    const int fmt = (info->mask & LVCF_FMT) ? info->fmt : LVCFMT_LEFT;
    // The low two bits of fmt hold the alignment; masking them out keeps a flag such as
    // LVCFMT_IMAGE from spoiling the comparison.
    header.SetAlign((fmt & 3) == LVCFMT_RIGHT    ? wxLIST_FORMAT_RIGHT
                    : (fmt & 3) == LVCFMT_CENTER ? wxLIST_FORMAT_CENTRE
                                                 : wxLIST_FORMAT_LEFT);
    if (info->mask & LVCF_WIDTH)
        header.SetWidth(info->cx);
    header.SetImage((info->mask & LVCF_IMAGE) && (fmt & LVCFMT_IMAGE) ? HeaderImage(info->iImage) : -1);
    // An index out of range is moved to the nearest end: with three columns, 99 becomes 3 and -1
    // becomes 0. The toolkit is given the place m_columns answers with, while the caller gets the
    // column number.
    column = std::clamp(column, 0, m_columns.GetCount());
    if (list->InsertColumn(m_columns.Insert(column), header) < 0)
        return -1;
    return column;
}

int CListCtrl::InsertColumn(int column, LPCSTR heading, int format, int width)
{
    // A negative width leaves LVCF_WIDTH out, and the toolkit's default width applies.
    LVCOLUMN info{LVCF_TEXT | LVCF_FMT | (width >= 0 ? LVCF_WIDTH : 0u), format, width, const_cast<LPSTR>(heading),
                  0, column, 0};
    return InsertColumn(column, &info);
}

BOOL CListCtrl::SetColumn(int index, const LVCOLUMN* info)
{
    wxListCtrl* list = GetListWindow();
    const int column = m_columns.PlaceOf(index);
    if (list == nullptr || info == nullptr || column < 0 || column >= list->GetColumnCount())
        return FALSE;
    wxListItem header;
    list->GetColumn(column, header);
    if ((info->mask & LVCF_TEXT) && info->pszText != nullptr)
        header.SetText(UiText(info->pszText));
    if (info->mask & LVCF_WIDTH)
        header.SetWidth(info->cx);
    if (info->mask & (LVCF_IMAGE | LVCF_FMT)) {
        // The header has a picture only if LVCF_FMT comes with LVCFMT_IMAGE in fmt; a format
        // change without that flag takes the picture away.
        const bool image = (info->mask & LVCF_FMT) && (info->fmt & LVCFMT_IMAGE);
        header.SetImage(image ? HeaderImage(info->iImage) : -1);
    }
    return list->SetColumn(column, header) ? TRUE : FALSE;
}

int CListCtrl::GetColumnWidth(int column) const
{
    wxListCtrl* list = GetListWindow();
    const int place = m_columns.PlaceOf(column);
    return list != nullptr && place >= 0 ? list->GetColumnWidth(place) : 0;
}

// Both arguments are places as shown, not column numbers. The column is taken out and put back, so
// to counts in the row without it: with A B C, moving 0 to 2 leaves B C and then gives B C A.
BOOL CListCtrl::MoveColumn(int from, int to)
{
    wxListCtrl* list = GetListWindow();
    if (list == nullptr || from < 0 || to < 0 || from >= list->GetColumnCount() || to >= list->GetColumnCount())
        return FALSE;
    wxListItem header;
    // The mask names what GetColumn is to fetch; text, image, alignment and width have to survive
    // the deletion in header.
    header.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_IMAGE | wxLIST_MASK_FORMAT | wxLIST_MASK_WIDTH);
    if (!list->GetColumn(from, header) || !list->DeleteColumn(from))
        return FALSE;
    list->InsertColumn(to, header);
    // Updated after the toolkit's columns, and not at all if the deletion failed, so that the map
    // describes what is on screen.
    m_columns.Move(from, to);
    list->Refresh();
    return TRUE;
}

void CListCtrl::OnHeaderClick(int place)
{
    NMLISTVIEW record{};
    record.iItem = -1;
    // The parent knows columns by number, so the place is translated; a place without a column
    // sends nothing.
    record.iSubItem = m_columns.ColumnAt(place);
    if (record.iSubItem >= 0)
        Notify(&record.hdr, LVN_COLUMNCLICK);
}

BOOL CListCtrl::SetItemCountEx(int count, DWORD)
{
    wxListCtrl* list = GetListWindow();
    if (list == nullptr || count < 0)
        return FALSE;
    list->SetItemCount(count);
    list->Refresh();
    // A new count may alter the selection. The result becomes the known state silently, so the
    // next check does not report it as the user's doing.
    SyncSelection(FALSE);
    return TRUE;
}

void CListCtrl::SyncSelection(BOOL notify)
{
    wxListCtrl* list = GetListWindow();
    if (list == nullptr)
        return;
    std::set<int> selected;
    for (long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        selected.insert(static_cast<int>(row));
    // With rows 2 and 3 told and 3, 4 and 5 selected now, the first call reports 4 to 5 as
    // selected and the second reports 2 as deselected. Row 3 is in both sets and is not mentioned.
    if (notify) {
        NotifyRanges(selected, m_toldSelected, LVIS_SELECTED, 0);
        NotifyRanges(m_toldSelected, selected, 0, LVIS_SELECTED);
    }
    m_toldSelected = std::move(selected);
}

void CListCtrl::NotifyRanges(const std::set<int>& rows, const std::set<int>& except, UINT newState, UINT oldState)
{
    NMLVODSTATECHANGE range{};
    range.uNewState = newState;
    range.uOldState = oldState;
    bool open = false;
    auto flush = [&] {
        if (open)
            Notify(&range.hdr, LVN_ODSTATECHANGED);
        open = false;
    };
    // A set runs in ascending order, so one pass finds the runs. Rows 2, 3, 5, 6, 7 except 6 give
    // the ranges 2 to 3, 5 to 5 and 7 to 7.
    for (const int row : rows) {
        if (except.count(row) != 0) {
            flush();
            continue;
        }
        if (open && row == range.iTo + 1) {
            range.iTo = row;
            continue;
        }
        flush();
        range.iFrom = range.iTo = row;
        open = true;
    }
    // The last run has no following row to close it.
    flush();
}

int CListCtrl::GetItemCount() const
{
    wxListCtrl* list = GetListWindow();
    return list != nullptr ? list->GetItemCount() : 0;
}

BOOL CListCtrl::RedrawItems(int first, int last)
{
    wxListCtrl* list = GetListWindow();
    if (list == nullptr || first < 0 || last < first)
        return FALSE;
    // A last row past the end is cut to the final row, so callers may pass a generous range.
    list->RefreshItems(first, std::min(last, list->GetItemCount() - 1));
    return TRUE;
}

void CListCtrl::AskRow(int row, int column, UINT mask, LVITEM* item, char* text, int size)
{
    NMLVDISPINFO info{};
    info.item.mask = mask;
    info.item.iItem = row;
    info.item.iSubItem = column;
    info.item.stateMask = m_callbackMask | kDisplayStates;
    info.item.pszText = text;
    info.item.cchTextMax = size;
    // The buffer starts empty, so a parent that does not answer yields an empty text instead of
    // leftover bytes.
    UiCopyText(text, size, "");
    Notify(&info.hdr, LVN_GETDISPINFO);
    // A handler may point at its own text: it is copied, cut to the buffer.
    if (info.item.pszText != text)
        UiCopyText(text, size, info.item.pszText);
    else if (size > 0)
        text[size - 1] = 0;
    *item = info.item;
    // The answer always points into the caller's buffer, never at the handler's text, so item is
    // good for as long as that buffer lives.
    item->pszText = text;
    // The insertion succeeds once per row while the row stays in the set, so the counter measures
    // distinct rows asked for and not the number of questions.
    if (m_askedSet.insert(row).second)
        ++m_askedRows;
}

wxString CListCtrl::RowText(long row, long column)
{
    // The toolkit's column is a place; after a move it differs from the column number the parent
    // expects.
    return ItemText(static_cast<int>(row), m_columns.ColumnAt(static_cast<int>(column)));
}

wxString CListCtrl::ItemText(int row, int column)
{
    if (column < 0)
        return wxString();
    char text[kListItemTextSize];
    LVITEM item{};
    AskRow(row, column, LVIF_TEXT, &item, text, kListItemTextSize);
    return UiText(text);
}

int CListCtrl::RowImage(long row)
{
    if (m_smallList == nullptr && m_stateList == nullptr)
        return -1;
    // AskRow writes a terminating zero even when no text is wanted, so the buffer needs at least
    // one byte.
    char text[1];
    LVITEM item{};
    AskRow(static_cast<int>(row), 0, LVIF_IMAGE | LVIF_STATE, &item, text, sizeof text);
    // A handler may narrow stateMask to the bits it answers for; the others are ignored even if
    // set in state.
    const UINT state = item.state & item.stateMask & kDisplayStates;
    return ComposedImage(item.iImage, OVERLAYINDEX(state), STATEIMAGEINDEX(state));
}

int CListCtrl::ComposedImage(int image, UINT overlay, UINT stateImage)
{
    // Without small images a row's picture is its state image alone.
    const bool stateOnly = m_smallList == nullptr && UiImageListOf(m_stateList) != nullptr;
    // A small list that is set but no longer alive is not the state-only case: the row then has no
    // picture at all.
    if (!stateOnly && (image < 0 || UiImageListOf(m_smallList) == nullptr))
        return -1;
    // In the state-only case the image number has no effect on the picture, so -1 stands for all
    // of them and rows with the same state share one entry.
    const auto key = std::make_tuple(stateOnly ? -1 : image, overlay, stateImage);
    if (auto found = m_composedIndex.find(key); found != m_composedIndex.end())
        return found->second;
    // State image n (1..15) is image n - 1 of the state list; 0 is none.
    return AddComposed(key, UiImageListCompose(m_smallList, image, static_cast<int>(overlay), m_stateList,
                                               static_cast<int>(stateImage) - 1));
}

int CListCtrl::HeaderImage(int image)
{
    if (m_headerList == nullptr)
        return ComposedImage(image, 0, 0);
    // Refused before the key is formed: an image of -1 would give -2 - (-1) = -1, the key of the
    // state-only pictures.
    if (image < 0)
        return -1;
    // Keys below -1 are the header's images; with a state list they get
    // its blank to their left, so that every composed picture has one size.
    const auto key = std::make_tuple(-2 - image, 0u, 0u);
    // Image 0 has key -2 and image 3 has key -5, clear of the row images, which count from 0
    // upwards.
    if (auto found = m_composedIndex.find(key); found != m_composedIndex.end())
        return found->second;
    return AddComposed(key, UiImageListCompose(m_headerList, image, 0, m_stateList, -1));
}

int CListCtrl::AddComposed(const std::tuple<int, UINT, UINT>& key, const wxBitmap& picture)
{
    wxListCtrl* list = GetListWindow();
    if (list == nullptr || !picture.IsOk())
        return -1;
    // The first picture fixes the size of the toolkit's list, which is why it is made here and not
    // in advance. The toolkit list only borrows it; m_composed owns it.
    if (m_composed == nullptr) {
        m_composed = std::make_unique<wxImageList>(picture.GetWidth(), picture.GetHeight(), true);
        list->SetImageList(m_composed.get(), wxIMAGE_LIST_SMALL);
    }
    const int index = m_composed->Add(picture);
    // Only a successful addition is remembered, so a failed one is tried again the next time the
    // picture is needed.
    if (index >= 0)
        m_composedIndex[key] = index;
    return index;
}

wxItemAttr* CListCtrl::RowAttr(long row)
{
    // Without LVIS_CUT in the callback mask the parent is not asked, which saves a notification
    // per drawn row.
    if (!(m_callbackMask & LVIS_CUT))
        return nullptr;
    char text[1];
    LVITEM item{};
    AskRow(static_cast<int>(row), 0, LVIF_STATE, &item, text, sizeof text);
    if (!(item.mask & LVIF_STATE) || !(item.state & LVIS_CUT))
        return nullptr;
    // One attribute serves all cut rows. The toolkit does not take ownership of the returned
    // pointer, so it is kept as a member.
    if (m_cutLook == nullptr) {
        m_cutLook = std::make_unique<wxItemAttr>();
        m_cutLook->SetTextColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    }
    return m_cutLook.get();
}

void CListCtrl::ClearComposed()
{
    // The index goes together with the list, as its numbers are positions in it. The toolkit is
    // detached before reset frees the images it would otherwise still point to.
    m_composedIndex.clear();
    if (wxListCtrl* list = GetListWindow())
        list->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
    m_composed.reset();
}

HIMAGELIST CListCtrl::SetImageList(HIMAGELIST list, int which)
{
    // Any value other than LVSIL_STATE means the small list.
    HIMAGELIST& kept = which == LVSIL_STATE ? m_stateList : m_smallList;
    const HIMAGELIST previous = kept;
    kept = list;
    // A cached picture may combine both lists, so a change of either one makes the whole cache
    // stale.
    ClearComposed();
    if (wxListCtrl* window = GetListWindow())
        window->Refresh();
    return previous;
}

HIMAGELIST CListCtrl::SetHeaderImageList(HIMAGELIST list)
{
    // The handle is kept but not owned, and the previous one goes back to the caller. With null,
    // HeaderImage falls back to the pictures of the rows.
    const HIMAGELIST previous = m_headerList;
    m_headerList = list;
    return previous;
}

HIMAGELIST CListCtrl::GetImageList(int which) const
{
    return which == LVSIL_STATE ? m_stateList : m_smallList;
}

UINT CListCtrl::GetItemState(int item, UINT mask)
{
    wxListCtrl* list = GetListWindow();
    if (list == nullptr || item < 0 || item >= list->GetItemCount())
        return 0;
    UINT state = 0;
    // Selection and focus are read from the toolkit without asking the parent.
    if (list->GetItemState(item, wxLIST_STATE_SELECTED) != 0)
        state |= LVIS_SELECTED;
    if (list->GetItemState(item, wxLIST_STATE_FOCUSED) != 0)
        state |= LVIS_FOCUSED;
    // The parent is asked only for bits it answers for. A mask of LVIS_SELECTED alone sends no
    // notification unless the callback mask contains that bit.
    if (const UINT owners = mask & (m_callbackMask | kDisplayStates)) {
        char text[1];
        LVITEM asked{};
        // An owner may give the overlay together with the image.
        AskRow(item, 0, LVIF_STATE | ((owners & LVIS_OVERLAYMASK) ? LVIF_IMAGE : 0u), &asked, text, sizeof text);
        state |= asked.state & asked.stateMask & owners;
    }
    return state & mask;
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask)
{
    wxListCtrl* list = GetListWindow();
    if (list == nullptr || item < -1 || item >= list->GetItemCount())
        return FALSE;
    // wxMask says which states change and wxState their new values; a bit in mask but not in state
    // therefore clears that state.
    long wxMask = 0, wxState = 0;
    if (mask & LVIS_SELECTED) {
        wxMask |= wxLIST_STATE_SELECTED;
        wxState |= (state & LVIS_SELECTED) ? wxLIST_STATE_SELECTED : 0;
    }
    if (mask & LVIS_FOCUSED) {
        wxMask |= wxLIST_STATE_FOCUSED;
        wxState |= (state & LVIS_FOCUSED) ? wxLIST_STATE_FOCUSED : 0;
    }
    // The mask names nothing the toolkit stores, such as a state image alone. The parent holds
    // that state, so the rows are redrawn and it is asked again; item -1 redraws them all.
    if (wxMask == 0)
        return RedrawItems(std::max(item, 0), item < 0 ? list->GetItemCount() - 1 : item);
    if (item == -1) {
        for (long i = 0; i < list->GetItemCount(); ++i)
            list->SetItemState(i, wxState, wxMask);
        SyncSelection(FALSE);
        return TRUE;
    }
    const BOOL done = list->SetItemState(item, wxState, wxMask) ? TRUE : FALSE;
    // The program's own change is told by the toolkit's events, if at all.
    SyncSelection(FALSE);
    return done;
}

int CListCtrl::GetNextItem(int item, UINT flags) const
{
    wxListCtrl* list = GetListWindow();
    if (list == nullptr)
        return -1;
    // If both flags are given, selection wins. The search starts after item, so -1 begins at the
    // first row, and -1 comes back when nothing follows.
    long wxFlags = wxLIST_STATE_DONTCARE;
    if (flags & LVNI_SELECTED)
        wxFlags = wxLIST_STATE_SELECTED;
    else if (flags & LVNI_FOCUSED)
        wxFlags = wxLIST_STATE_FOCUSED;
    return static_cast<int>(list->GetNextItem(item, wxLIST_NEXT_ALL, wxFlags));
}

int CListCtrl::GetSelectedCount() const
{
    wxListCtrl* list = GetListWindow();
    return list != nullptr ? list->GetSelectedItemCount() : 0;
}

int CListCtrl::SetSelectionMark(int mark)
{
    // The mark is just a remembered number with no effect on the toolkit; a row selected in the
    // toolkit replaces it in OnToolkitEvent.
    const int previous = m_selectionMark;
    m_selectionMark = mark;
    return previous;
}

BOOL CListCtrl::EnsureVisible(int item, BOOL)
{
    wxListCtrl* list = GetListWindow();
    if (list == nullptr || item < 0 || item >= list->GetItemCount())
        return FALSE;
    return list->EnsureVisible(item) ? TRUE : FALSE;
}

int CListCtrl::SubItemHitTest(LVHITTESTINFO* info) const
{
    wxListCtrl* list = GetListWindow();
    if (list == nullptr || info == nullptr)
        return -1;
    int flags = 0;
    long column = -1;
    const long row = list->HitTest(wxPoint(info->pt.x, info->pt.y), flags, &column);
    // The toolkit's list may leave the column out: the widths tell it.
    for (int i = 0, left = 0; row >= 0 && column < 0 && i < list->GetColumnCount(); ++i) {
        // Left adds up to the right edge of place i. With widths 100 and 50, an x of 120 is not
        // below 100 but is below 150, so the place is 1.
        left += list->GetColumnWidth(i);
        if (info->pt.x < left)
            column = i;
    }
    info->iItem = static_cast<int>(row);
    info->iSubItem = row >= 0 ? m_columns.ColumnAt(static_cast<int>(std::max(column, 0L))) : -1;
    // The row's picture is drawn with column 0; the toolkit places it at
    // the first place, so it is moved by the widths of the places before
    // the one where column 0 is shown.
    wxRect icon;
    const bool hasIcon = row >= 0 && list->GetItemRect(row, icon, wxLIST_RECT_ICON);
    bool onPicture = (flags & wxLIST_HITTEST_ONITEMICON) != 0;
    const int pictureAt = m_columns.PlaceOf(0);
    // At place 0 the toolkit's own icon flag is right. With column 0 at place 2 behind widths 100
    // and 50, the icon moves right by 150 and the point is tested against that instead; GetRight
    // is the last pixel inside, hence the + 1.
    if (pictureAt > 0 && hasIcon) {
        for (int place = 0; place < pictureAt; ++place)
            icon.x += list->GetColumnWidth(place);
        onPicture = info->iSubItem == 0 && info->pt.x >= icon.x && info->pt.x < icon.GetRight() + 1;
    }
    // Anything inside a row that is not the picture counts as label, empty cells included. With a
    // state image 16 wide and the picture starting at 20, x from 20 to 35 is then changed to the
    // state icon.
    info->flags = row < 0 ? LVHT_NOWHERE : onPicture ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
    // The state image is the left part of the row's picture.
    if (info->flags == LVHT_ONITEMICON && UiImageListOf(m_stateList) != nullptr && hasIcon &&
        info->pt.x < icon.x + UiImageListOf(m_stateList)->GetSize().x)
        info->flags = LVHT_ONITEMSTATEICON;
    return info->iItem;
}

void CListCtrl::OnRowsClick(POINT point)
{
    LVHITTESTINFO hit{};
    hit.pt = point;
    // A click below the last row is reported too, with row and column both -1, so the parent can
    // tell a click on empty space.
    SubItemHitTest(&hit);
    NMITEMACTIVATE record{};
    record.iItem = hit.iItem;
    record.iSubItem = hit.iSubItem;
    record.ptAction = point;
    Notify(&record.hdr, NM_CLICK);
}

int CListCtrl::GetTopIndex() const
{
    wxListCtrl* list = GetListWindow();
    return list != nullptr ? static_cast<int>(list->GetTopItem()) : 0;
}

int CListCtrl::GetCountPerPage() const
{
    wxListCtrl* list = GetListWindow();
    return list != nullptr ? list->GetCountPerPage() : 0;
}

BOOL CListCtrl::EditLabel(int item)
{
    wxListCtrl* list = GetListWindow();
    if (list == nullptr || item < 0 || item >= list->GetItemCount())
        return FALSE;
    return list->EditLabel(item) != nullptr ? TRUE : FALSE;
}

BOOL CListCtrl::EndEditLabelNow(BOOL cancel)
{
    wxListCtrl* list = GetListWindow();
    // No open editor means nothing to end, and the caller gets FALSE.
    if (list == nullptr || list->GetEditControl() == nullptr)
        return FALSE;
    return list->EndEditLabel(cancel != FALSE) ? TRUE : FALSE;
}

void CListCtrl::OnToolkitEvent(wxListEvent& event)
{
    const wxEventType type = event.GetEventType();
    const int row = static_cast<int>(event.GetIndex());
    if (type == wxEVT_LIST_ITEM_SELECTED || type == wxEVT_LIST_ITEM_DESELECTED || type == wxEVT_LIST_ITEM_FOCUSED) {
        NMLISTVIEW record{};
        record.iItem = row;
        record.uChanged = LVIF_STATE;
        if (type == wxEVT_LIST_ITEM_SELECTED) {
            record.uNewState = LVIS_SELECTED;
            m_selectionMark = row;
            // Recorded at once, so that the check queued for the same click or key finds no
            // difference and does not report the row a second time.
            m_toldSelected.insert(row);
        } else if (type == wxEVT_LIST_ITEM_DESELECTED) {
            record.uOldState = LVIS_SELECTED;
            // A negative row means that the deselection concerns no single row but the whole list.
            if (row < 0)
                m_toldSelected.clear();
            else
                m_toldSelected.erase(row);
        } else {
            record.uNewState = LVIS_FOCUSED;
        }
        Notify(&record.hdr, LVN_ITEMCHANGED);
        return;
    }
    if (type == wxEVT_LIST_KEY_DOWN) {
        NMLVKEYDOWN record{};
        record.wVKey = static_cast<WORD>(UiVirtualKey(event.GetKeyCode()));
        Notify(&record.hdr, LVN_KEYDOWN);
        // The parent is told first, then the toolkit goes on with its own handling, such as moving
        // the focus.
        event.Skip();
        return;
    }
    if (type == wxEVT_LIST_COL_CLICK || type == wxEVT_LIST_BEGIN_DRAG) {
        NMLISTVIEW record{};
        // A header click belongs to no row, hence -1, and names its column by number; a drag gives
        // its row and always column 0.
        record.iItem = type == wxEVT_LIST_COL_CLICK ? -1 : row;
        record.iSubItem = type == wxEVT_LIST_COL_CLICK ? m_columns.ColumnAt(event.GetColumn()) : 0;
        record.ptAction = POINT{event.GetPoint().x, event.GetPoint().y};
        Notify(&record.hdr, type == wxEVT_LIST_COL_CLICK ? LVN_COLUMNCLICK : LVN_BEGINDRAG);
        return;
    }
    if (type == wxEVT_LIST_ITEM_ACTIVATED || type == wxEVT_LIST_ITEM_RIGHT_CLICK) {
        NMITEMACTIVATE record{};
        record.iItem = row;
        wxPoint at = event.GetPoint();
        auto* window = dynamic_cast<ClUiListWindow*>(GetListWindow());
        UINT code = NM_RCLICK;
        if (type == wxEVT_LIST_ITEM_ACTIVATED) {
            // The toolkit activates a row on a double click and on Enter;
            // Enter is the list's NM_RETURN (its WM_KEYDOWN came first), so
            // a list that opens rows on both opens one once.
            code = window != nullptr && window->DoubleClickAt(&at) ? NM_DBLCLK : NM_RETURN;
        }
        record.ptAction = POINT{at.x, at.y};
        Notify(&record.hdr, code);
        return;
    }
    if (type == wxEVT_LIST_BEGIN_LABEL_EDIT || type == wxEVT_LIST_END_LABEL_EDIT) {
        const bool begin = type == wxEVT_LIST_BEGIN_LABEL_EDIT;
        // Editing starts from the parent's text for column 0 and ends with what the user typed.
        // The string lives only until this branch returns, so a handler that keeps the text must
        // copy it.
        std::string text = UiAnsiText(begin ? ItemText(row, 0) : event.GetLabel());
        NMLVDISPINFO info{};
        info.item.mask = LVIF_TEXT;
        info.item.iItem = row;
        // A null text tells the parent that the edit was cancelled, as opposed to an empty label.
        info.item.pszText = (!begin && event.IsEditCancelled()) ? nullptr : text.data();
        info.item.cchTextMax = static_cast<int>(text.size()) + 1;
        const LRESULT answer = Notify(&info.hdr, begin ? LVN_BEGINLABELEDIT : LVN_ENDLABELEDIT);
        // The two answers have opposite senses: at the beginning a nonzero answer forbids editing,
        // at the end zero rejects the new label.
        if (begin ? answer != 0 : answer == 0)
            event.Veto();
        return;
    }
    event.Skip();
}
