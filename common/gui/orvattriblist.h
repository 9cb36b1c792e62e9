// ClOrvAttribList: the list control that attribute editors use to show the
// values of one attribute, one a line, optionally with a check box before
// each value. The user edits a value in place (F2), ticks values (a click
// on a box, a double click on a text, Space for the selection) and the
// editor adds and deletes values through it. The behaviour is
// ClOrvAttribListCore's ("common/gui/orvattriblistcore.h"); this class is
// the control: the check-box images (bitmap 1003 of this library, an empty
// and a ticked box), the tooltip and the reflected notifications.
//
// The host creates the window (Create with LVS_EDITLABELS for editing and
// usually LVS_NOCOLUMNHEADER), then calls InitialUpdate with a
// ClArrPtrAttribListDataItems* (copied; may be null) as data and the style
// (kCheckBoxes) as len. It reads the values back with GetDataValue and
// whether they changed with bIsChanged. Keys the list does not use reach
// the parent as NM_KEYDOWN (NMKEY); its answer is the key's result.
//
// GUI thread only; the tooltip's cell is shared by every attribute list.
#pragma once

#include "classlib/ui/sfccomlist.h"
#include "classlib/ui/sfctooltip.h"
#include "common/gui/orvattriblistcore.h"

class ClOrvAttribList : public ClSfcComList, public IOrvComListView, public ClOrvAttribListCore {
    DECLARE_DYNCREATE(ClOrvAttribList)

public:
    // Loads the check-box images.
    ClOrvAttribList();
    ~ClOrvAttribList() override;

    // data: the values or null; len: the style. 0.
    long InitialUpdate(BYTE* const data, int len) override;
    // Gives the list the focus and starts the label edit; the edit control,
    // or null when none started.
    CWnd* EditItem(int index) override;
    // Mouse moves and releases over the rows show the cell's tooltip.
    BOOL PreTranslateMessage(MSG* msg) override;

    const ClSfcToolTip& GetToolTip() const { return m_toolTip; }
    HIMAGELIST GetCheckImages() const { return m_hCheckImages; }

    // IOrvComListView over this control.
    HWND GetListHwnd() override { return m_hWnd; }
    LRESULT SendToParent(NMHDR* header, UINT code) override;
    int GetItemCount() override { return CListCtrl::GetItemCount(); }
    void SetItemCount(int count) override { SetItemCountEx(count); }
    UINT GetItemState(int item, UINT mask) override { return CListCtrl::GetItemState(item, mask); }
    void SetItemState(int item, UINT state, UINT mask) override { CListCtrl::SetItemState(item, state, mask); }
    int GetNextItem(int item, UINT flags) override { return CListCtrl::GetNextItem(item, flags); }
    int GetSelectionMark() override { return CListCtrl::GetSelectionMark(); }
    void SetSelectionMark(int mark) override { CListCtrl::SetSelectionMark(mark); }
    void EnsureVisible(int item) override { CListCtrl::EnsureVisible(item, FALSE); }
    BOOL GetItemScreenRect(int, RECT*) override { return FALSE; }
    int SubItemHitTest(LVHITTESTINFO* info) override { return CListCtrl::SubItemHitTest(info); }
    void RedrawItems(int first, int last) override { CListCtrl::RedrawItems(first, last); }
    void Repaint() override { Invalidate(); }
    void UpdateWindow() override { CWnd::UpdateWindow(); }
    void SetRedraw(BOOL redraw) override;
    void SetImageLists(HIMAGELIST, HIMAGELIST state) override { CListCtrl::SetImageList(state, LVSIL_STATE); }
    void SetColumnImage(int, int) override {}
    void SetEditLabels(BOOL) override {}
    BOOL EditLabel(int item) override { return CListCtrl::EditLabel(item); }
    void PutOnClipboard(COleDataSource* source) override;
    BOOL ReadClipboard(COleDataObject*) override { return FALSE; }

protected:
    BOOL HasCheckImages() const override { return m_hCheckImages != nullptr ? TRUE : FALSE; }

    afx_msg void OnGetDispInfo(NMHDR* header, LRESULT* result);
    afx_msg void OnClickNotify(NMHDR* header, LRESULT* result);
    afx_msg void OnDblClkNotify(NMHDR* header, LRESULT* result);
    afx_msg void OnKeyDownNotify(NMHDR* header, LRESULT* result);
    afx_msg void OnBeginLabelEdit(NMHDR* header, LRESULT* result);
    afx_msg void OnEndLabelEdit(NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()

private:
    ClSfcToolTip m_toolTip;
    HIMAGELIST m_hCheckImages = nullptr;
};
