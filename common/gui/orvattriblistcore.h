// ClOrvAttribListCore: the attribute value list's behaviour over its list
// control (IOrvComListView), so that it runs without a window: the values
// it keeps, the check boxes, the label edit's end, adding and deleting
// with their questions, the keys and the tooltip cells. The list control
// (ClOrvAttribList) derives from it and answers the view; tests give it a
// list kept in memory.
//
// Positions are list positions and equal array indices; -1 stands for the
// focused item where a method says so. The list is virtual: the control
// holds only the count and asks for texts and check states. LVIS_SELECTED
// and LVIS_FOCUSED are the control's own.
#pragma once

#include <vector>

#include "classlib/services/sfcwin.h"
#include "common/gui/orvattribitems.h"
#include "common/gui/orvcomlistview.h"

class CWnd;

class ClOrvAttribListCore {
public:
    // Style bit: a check box before every value.
    static constexpr DWORD kCheckBoxes = 1;
    // GetToolTipText: the same cell as last time, the tip stays.
    static const char* const kToolTipUnchanged;

    // view: the list control (not owned); it outlives this object.
    explicit ClOrvAttribListCore(IOrvComListView* view) : m_pView(view) {}
    virtual ~ClOrvAttribListCore() = default;
    ClOrvAttribListCore(const ClOrvAttribListCore&) = delete;
    ClOrvAttribListCore& operator=(const ClOrvAttribListCore&) = delete;

    // The values of data (may be null) and the style; unchanged, with the
    // first value alone selected, focused and shown.
    void SetValues(const ClArrPtrAttribListDataItems* data, DWORD style);

    // Adds a duplicate of item, or finds the value with its id; either
    // becomes the only selected and focused item, and the list counts as
    // changed. 1, or 0 for null or a failed copy.
    int AddItem(ClOrvAttribListDataItem* item);
    // Unless noQuestion, asks "Удалить значение атрибута?" first. 1 when
    // the value went; the value then at its place (or the last) is
    // selected and focused.
    int DeleteItemByData(ClOrvAttribListDataItem* item, BOOL noQuestion);
    // Unless noQuestion, asks "Удалить выделенные значения атрибута?"
    // first. Deletes every selected value that may go; the number deleted.
    int DeleteSelectedItems(BOOL noQuestion);

    // index -1: the focused item. Null outside the values.
    ClOrvAttribListDataItem* GetItem(int index);
    // 1 when item was copied into the value at index (changed), else 0.
    int SetItem(ClOrvAttribListDataItem* item, int index);
    // 1 when newItem was copied into the value equal to oldItem.
    int RenameItem(ClOrvAttribListDataItem* oldItem, ClOrvAttribListDataItem* newItem);
    int FindItem(ClOrvAttribListDataItem* item);
    // Starts the label edit of index (-1: the focused item); the edit
    // control, null here (the control answers its own).
    virtual CWnd* EditItem(int index);
    void SelectItem(int index);
    void UnSelectItem(int index);
    // The focused item, or -1.
    int GetCurItem();

    // 0 for a missing value.
    DWORD GetChecked(int index);
    // Stores value, marks the list changed and redraws the item; the
    // index, or -1 for a missing value.
    int SetChecked(DWORD value, int index);
    // Every selected value gets the opposite of index's value.
    void SetCheckedSelected(int index);
    BOOL IsCheckBoxStyle() const;
    BOOL bIsChanged() const { return m_bChanged; }
    ClArrPtrAttribListDataItems* GetDataValue() { return &m_arrValues; }
    const CString& GetLastEditedText() const { return m_strLastEdited; }
    BOOL IsEditing() const { return m_bEditing; }

    // The reflected notifications.
    void GetDispInfo(LVITEM* item);
    // A click at point: on a check box, the box's rule.
    void OnClick(POINT point);
    // A double click at point: on a label, that value toggles.
    void OnDblClk(POINT point);
    // A key: Space and F2 are the list's; others go to the parent as
    // NM_KEYDOWN, whose answer this is. While an edit is open: 1, no key
    // is handled.
    LRESULT OnKeyDown(WORD key, UINT flags);
    // 0: the edit may start.
    LRESULT OnBeginLabelEdit();
    // text null: cancelled. Non-zero accepts the new text.
    LRESULT OnEndLabelEdit(int item, const char* text);
    // The text of the cell at point (the list's client coordinates);
    // kToolTipUnchanged for the cell shown last, null outside the values.
    const char* GetToolTipText(POINT point);

protected:
    // Whether the check-box images were made (the control's; true here).
    virtual BOOL HasCheckImages() const { return TRUE; }

    IOrvComListView* m_pView;

private:
    // The item at point and whether the hit has flag.
    int HitItem(POINT point, UINT flags);
    // index alone selected, focused and shown.
    void SelectOnly(int index);
    std::vector<bool> Selection();

    CString m_strLastEdited;
    ClArrPtrAttribListDataItems m_arrValues;
    BOOL m_bChanged = FALSE;
    DWORD m_dwStyle = 0;
    BOOL m_bEditing = FALSE;
};
