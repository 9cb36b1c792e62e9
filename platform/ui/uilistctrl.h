// CListCtrl: the framework's list control in report view with owner data
// (LVS_OWNERDATA), over the toolkit's virtual list.
//
// Rows are the owner's: the list holds only their count, and asks for a
// row's texts, image and states with LVN_GETDISPINFO when it shows it, so
// only visible rows are asked for. Selection and focus are the list's own;
// the overlay and the state image are always the owner's, and the other
// state bits (cut) come through the callback mask. The toolkit's list has no overlays and no state images,
// so each row's picture is composed from the small image list's image with
// its overlay and the state list's image to its left
// ("platform/ui/uiimages.h"), kept in a list of composed pictures that the
// column headers use too (a header image is drawn before its text). State
// image n (1..15) is image n - 1 of the state list; without small images a
// row's picture is its state image alone, and a hit on that part of the
// picture is LVHT_ONITEMSTATEICON. A
// header image comes from the header's own image list when one is set,
// else from the small image list. A row whose asked state has LVIS_CUT
// (with LVIS_CUT in the callback mask) is drawn in the greyed text colour.
//
// Extended styles: LVS_EX_GRIDLINES draws the rules; LVS_EX_CHECKBOXES
// gives the list a state image list of its own with a clear (state image
// 1) and a ticked (2) check box, which the owner's state images pick as
// any others (an owner-data list keeps no check of its own: the owner
// answers it, and toggles it on NM_CLICK over LVHT_ONITEMSTATEICON or on
// Space); LVS_EX_HEADERDRAGDROP lets the user drag a column's header to
// another place ("platform/ui/uiheaderdrag.h"). A column keeps its index
// wherever it is shown: texts are asked for, clicks told and columns set
// by index.
//
// Notifications go to the parent as WM_NOTIFY and are reflected back to
// this object first: LVN_GETDISPINFO, LVN_ITEMCHANGED, LVN_KEYDOWN,
// LVN_BEGINLABELEDIT and LVN_ENDLABELEDIT (non-zero vetoes the start,
// accepts the end), LVN_COLUMNCLICK, LVN_BEGINDRAG, NM_CLICK (a left
// button released over the rows, but not the release of a double click),
// NM_DBLCLK (a double click's carries its point) and NM_RCLICK, and
// LVN_ODSTATECHANGED for each run of rows whose selection the user changed
// at once (Shift with a click or a key), which the toolkit selects without
// a word: after each click and key in the rows the list compares the
// selection with what its notifications have told. A text
// copied into a display-information buffer is cut to its size and always
// terminated.
#pragma once

#include <map>
#include <set>
#include <memory>
#include <tuple>

#include "platform/framework/cstring.h"
#include "platform/ui/uicolumnorder.h"
#include "platform/ui/uicommctrl.h"
#include "platform/ui/uiwnd.h"

class wxListCtrl;
class wxString;
class wxListEvent;
class wxBitmap;
class wxImageList;
class wxItemAttr;
struct _IMAGELIST;
typedef _IMAGELIST* HIMAGELIST;

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)

public:
    CListCtrl();
    ~CListCtrl() override;

    // A child list of parent with the LVS_ styles in style.
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    DWORD GetExtendedStyle() const { return m_dwExStyle; }
    DWORD SetExtendedStyle(DWORD exStyle);
    UINT GetCallbackMask() const { return m_callbackMask; }
    BOOL SetCallbackMask(UINT mask);

    // A new column at index column, shown at that place (or last).
    int InsertColumn(int column, const LVCOLUMN* info);
    int InsertColumn(int column, LPCSTR heading, int format = LVCFMT_LEFT, int width = -1);
    BOOL SetColumn(int column, const LVCOLUMN* info);
    int GetColumnWidth(int column) const;
    // The column shown at place, or -1.
    int GetColumnIndex(int place) const { return m_columns.ColumnAt(place); }

    // The owner's rows.
    BOOL SetItemCountEx(int count, DWORD flags = 0);
    void SetItemCount(int count) { SetItemCountEx(count); }
    int GetItemCount() const;
    BOOL RedrawItems(int first, int last);

    // LVIS_SELECTED and LVIS_FOCUSED are the list's; the overlay, the state
    // image and the bits of the callback mask are asked for.
    UINT GetItemState(int item, UINT mask);
    BOOL SetItemState(int item, UINT state, UINT mask);
    int GetNextItem(int item, UINT flags) const;
    int GetSelectedCount() const;
    int GetSelectionMark() const { return m_selectionMark; }
    int SetSelectionMark(int mark);
    BOOL EnsureVisible(int item, BOOL partialOK);
    // The row and column at the point (client coordinates of the rows,
    // below the header, where the mouse messages over them are), or -1.
    int SubItemHitTest(LVHITTESTINFO* info) const;
    int GetTopIndex() const;
    int GetCountPerPage() const;

    // The list is the caller's (LVSIL_SMALL or LVSIL_STATE); the previous one.
    HIMAGELIST SetImageList(HIMAGELIST list, int which);
    HIMAGELIST GetImageList(int which) const;
    // The header's image list (the caller's); the previous one. Set it
    // before the columns' images.
    HIMAGELIST SetHeaderImageList(HIMAGELIST list);

    // Starts editing the row's label (LVN_BEGINLABELEDIT may refuse).
    BOOL EditLabel(int item);
    // Ends the edit: cancel drops the text, else LVN_ENDLABELEDIT decides.
    BOOL EndEditLabelNow(BOOL cancel);

    wxListCtrl* GetListWindow() const;
    // The rows asked for so far (LVN_GETDISPINFO), for tests and tracing.
    int GetAskedRows() const { return m_askedRows; }

    // The composed picture index of a row's image, overlay and state image.
    int ComposedImage(int image, UINT overlay, UINT stateImage);
    // Answers the toolkit's questions about a row (owner data); column is
    // the place where it is shown.
    wxString RowText(long row, long column);
    int RowImage(long row);
    // The look of a row: greyed while it is cut; null for the default.
    wxItemAttr* RowAttr(long row);
    // A left click released at point (the rows' coordinates): NM_CLICK
    // with the row and column there.
    void OnRowsClick(POINT point);
    // A click on the header shown at place: LVN_COLUMNCLICK with its column.
    void OnHeaderClick(int place);
    // The column shown at place from is shown at place to.
    BOOL MoveColumn(int from, int to);
    // Takes the selection as told; with notify, first raises
    // LVN_ODSTATECHANGED for every run of rows selected or deselected
    // since the notifications last told.
    void SyncSelection(BOOL notify);

protected:
    wxWindow* NewChildWindow(wxWindow* parent, int toolkitId, const wxPoint& at, const wxSize& size,
                             long toolkitStyle) override;
    LRESULT Notify(NMHDR* header, UINT code);
    void OnToolkitEvent(wxListEvent& event);

    DECLARE_MESSAGE_MAP()

private:
    // LVN_GETDISPINFO for row and column with mask.
    void AskRow(int row, int column, UINT mask, LVITEM* item, char* text, int size);
    // The text of a row's column (by index, wherever it is shown).
    wxString ItemText(int row, int column);
    void ClearComposed();
    // The composed picture index of a column header's image.
    int HeaderImage(int image);
    // LVN_ODSTATECHANGED with the states for each run of consecutive rows
    // that are in rows and not in except.
    void NotifyRanges(const std::set<int>& rows, const std::set<int>& except, UINT newState, UINT oldState);
    // The index of picture under key in the composed list, added when new.
    int AddComposed(const std::tuple<int, UINT, UINT>& key, const wxBitmap& picture);

    DWORD m_dwListStyle = 0;
    DWORD m_dwExStyle = 0;
    UINT m_callbackMask = 0;
    int m_selectionMark = -1;
    int m_askedRows = 0;
    std::set<int> m_askedSet;
    std::set<int> m_toldSelected;  // the rows the notifications told selected
    HIMAGELIST m_smallList = nullptr;
    HIMAGELIST m_stateList = nullptr;
    HIMAGELIST m_headerList = nullptr;
    HIMAGELIST m_checkBoxes = nullptr;  // the list's own, with LVS_EX_CHECKBOXES
    ClUiColumnOrder m_columns;
    std::unique_ptr<wxItemAttr> m_cutLook;
    std::unique_ptr<wxImageList> m_composed;
    std::map<std::tuple<int, UINT, UINT>, int> m_composedIndex;
};
