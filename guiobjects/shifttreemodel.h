// CNBShiftTreeModel: everything of the shift tree control that needs no
// window. Rows in levels, their measuring, the row at a point and the hit
// test, the rows that fit, the scroll bars and scrolling, the selection and
// the keyboard and mouse rules.
//
// The window derives from the model and answers its Host* calls: client
// size, focus, key state, invalidation, scroll bars, timers, the parent's
// key notification and command routing. The views that show folders
// override the row operations (CreateRow, SelectRow, OpenItem, BeginRename,
// IsFolderRow, SetRowState, BeginDrag). Tests derive a fake host.
//
// Rows: an owned array of row pointers in which an entry of all ones stands
// for a row that CreateRow makes on demand. Heights are cached in the rows
// and reset when the client width or the font changes.
//
// Time for the drag rule comes from GetTickCount (the OS seam's clock).
#pragma once

#include <algorithm>
#include <vector>

#include "common/model/tfarray.h"
#include "guiobjects/shiftlayout.h"
#include "guiobjects/shiftmeasure.h"
#include "guiobjects/shiftrow.h"
#include "platform/win/types.h"

// One window scroll bar as the model sets it; the window mirrors it.
struct CNBScrollBar {
    int m_min = 0;
    int m_max = 0;
    int m_page = 0;
    int m_pos = 0;

    // A bar shows while its page is smaller than its range.
    bool IsShown() const { return m_max > m_min && m_page <= m_max - m_min; }
    // The largest position the bar accepts.
    int Limit() const { return std::max(m_min, m_max - std::max(m_page - 1, 0)); }
};

// A row to paint: its index, rectangle and state (4 focus, 2 selected).
struct CNBPaintRow {
    int m_index;
    RECT m_rect;
    unsigned m_state;
};

// Hit-test codes.
enum : int {
    kShiftHitNothing = 0,
    kShiftHitText = 1,
    kShiftHitIcon = 2,
    kShiftHitCaption = 3,
    kShiftHitState = 4,
    kShiftHitUpperMark = 5,
    kShiftHitLowerMark = 6,
};

// Ways of counting the rows that fit.
enum class CNBFitFrom { kTopForwards, kLastBackwards, kTopBackwards, kFirstForwards };

// SelectRange modes.
enum : int { kShiftDeselect = 0, kShiftSelect = 1, kShiftInvert = 2 };

// Mouse states.
enum : int { kShiftMouseIdle = 0, kShiftMousePressed = 1, kShiftMouseDragging = 2 };

constexpr UINT kShiftRenameTimer = 10;

class CNBShiftTreeModel {
public:
    CNBShiftTreeModel();
    virtual ~CNBShiftTreeModel();
    CNBShiftTreeModel(const CNBShiftTreeModel&) = delete;
    CNBShiftTreeModel& operator=(const CNBShiftTreeModel&) = delete;

    // --- Row operations the views override
    virtual CNBShiftRow* CreateRow(int index) { return nullptr; }
    virtual int SelectRow(CNBShiftRow* row);
    virtual void OpenItem(UINT flags, POINT pt) {}
    virtual int BeginRename(CNBShiftRow* row) { return 1; }
    virtual bool IsFolderRow(int index) { return false; }
    virtual int SetRowState(int index, uint32_t value, uint32_t mask);
    virtual void BeginDrag() { m_dropHighlight = -1; }

    // --- Rows
    // Appends a row, or with null an entry that CreateRow makes on demand;
    // the new index, or -1 when the array could not grow.
    int AddRow(CNBShiftRow* row);
    int GetRowCount() const { return m_rows.GetCount(); }
    // The row at index; an entry not made yet is made when create is set.
    CNBShiftRow* GetRow(int index, bool create);
    bool IsValidRow(const CNBShiftRow* row) const;
    // Deletes every row and resets the top, selection and levels.
    void DeleteAllRows();
    void ResetHeights();
    // The row's height for its available width (cached in the row).
    virtual int MeasureRow(CNBShiftRow& row, int availableWidth);

    // --- Levels and geometry
    void SetLevels(int levels) { m_levels = levels < 1 ? 1 : levels; }
    int GetLevels() const { return m_levels; }
    int GetLevel(int index) const { return index < m_levels ? index : m_levels - 1; }
    int RowLeft(int index) const { return GetLevel(index) * kShiftLevelStep - m_hOffset + kShiftMargin; }
    // Sizes of image 0 of the icon and state lists; null for no list.
    void SetImageSizes(const SIZE* icon, const SIZE* state);
    SIZE GetIconSize() const { return m_iconSize; }
    SIZE GetStateSize() const { return m_stateSize; }
    CNBRowLayout Layout(const RECT& rc, const CNBShiftRow& row) const;
    // The row holding pt and its rectangle, or -1.
    int RowAtPoint(POINT pt, RECT* rect);
    // The hit code of pt, and the row in *index (-1 for none).
    int HitTest(POINT pt, int* index);
    // The rectangle of a row in view; false for a row out of view.
    bool GetRowRect(int index, RECT* rect);
    // The rows to paint, from the top row down to the client height.
    std::vector<CNBPaintRow> GetPaintRows();

    // --- Visibility
    int CountRowsThatFit(CNBFitFrom from, bool* allFit);
    bool SetTopIndex(int index, bool redraw);
    int GetTopIndex() const { return m_top; }
    int GetVisibleCount() const { return m_visible; }
    bool IsFullyVisible(int index) const { return index >= m_top && index < m_top + m_visible; }
    bool IsPartlyVisible(int index) const { return index == m_top + m_visible; }
    void EnsureVisible(int index);
    void InvalidateRow(int index);

    // --- Scrolling
    void UpdateScrollBars(bool redraw);
    // Whether the client area is no longer the size the bars were set for.
    bool ClientSizeChanged();
    const CNBScrollBar& GetScrollBar(int bar) const { return bar == 1 ? m_vBar : m_hBar; }
    int GetHorzOffset() const { return m_hOffset; }
    void OnVScroll(UINT code, int trackPos);
    void OnHScroll(UINT code, int trackPos);
    void OnMouseWheel(UINT keyFlags, int delta);

    // --- Selection
    int GetCurrentIndex() const { return m_current; }
    CNBShiftRow* GetCurrentRow() const { return m_currentRow; }
    int GetAnchor() const { return m_anchor; }
    // The next range selection starts at the current row.
    void AnchorAtCurrent() { m_anchor = m_current; }
    int GetFocusMark() const { return m_focusMark; }
    // mode kShiftDeselect, kShiftSelect or kShiftInvert over rows from..to in
    // either order; from -1 for the whole list. Only rows made are touched.
    void SelectRange(int mode, int from, int to);
    // The next selected row after index (-1 starts at row 0), or -2.
    int NextSelected(int index) const;
    // Select all and invert; true when the command is the model's.
    bool OnCommand(UINT id);

    // --- Row search over the shared search (shiftsearch.h)
    // From the row after the current one (before it upwards), wrapping at
    // the ends unless stopAtEnd (then kShiftAtEnd); the current row itself
    // is never tested. A row found becomes the top row when it is not
    // fully visible, and is selected: kShiftFound.
    int FindNext(bool stopAtEnd);
    // The find target's search: a copy of text and the options become the
    // shared search, then FindNext wrapping; null text: kShiftNotFound and
    // the shared search unchanged.
    int FindText(DWORD options, const char* text);
    // After a font change: heights measured again, bars and view redone.
    void RefreshFont();

    // --- Keyboard, mouse, focus, timer
    void OnKeyDown(UINT vk, UINT flags);
    // False when the window's default processing is to be skipped.
    bool OnLButtonDown(UINT keyFlags, POINT pt);
    void OnLButtonUp(UINT keyFlags, POINT pt);
    void OnLButtonDblClk(UINT keyFlags, POINT pt);
    void OnRButton(UINT keyFlags, POINT pt);
    void OnMouseMove(UINT keyFlags, POINT pt);
    void OnTimer(UINT id);
    void OnSetFocus();
    void OnKillFocus();
    void OnSetRedraw(bool redraw, bool repaintNow);
    bool GetRedraw() const { return m_redraw; }
    int GetMouseState() const { return m_mouseState; }
    int GetPendingRename() const { return m_pendingRename; }
    void CancelPendingRename() { m_pendingRename = -1; }
    int GetDropHighlight() const { return m_dropHighlight; }
    void SetDropHighlight(int index) { m_dropHighlight = index; }

protected:
    // --- The window's side
    virtual SIZE HostClientSize() = 0;
    virtual bool HostHasFocus() = 0;
    // Whether a key or mouse button (VK_SHIFT, VK_CONTROL, VK_LBUTTON) is held now.
    virtual bool HostKeyHeld(UINT vk) = 0;
    virtual CNBTextMeasurer& HostMeasurer() = 0;
    // Null invalidates the whole client area.
    virtual void HostInvalidate(const RECT* rect) = 0;
    virtual void HostUpdateWindow() = 0;
    // The bar is to show bar's state; the client size may change with it.
    virtual void HostSetScrollBar(int bar, const CNBScrollBar& state, bool redraw) = 0;
    virtual void HostSetTimer(UINT id, UINT milliseconds) = 0;
    virtual void HostKillTimer(UINT id) = 0;
    // A key the control does not use goes to the parent as NM_KEYDOWN.
    virtual void HostNotifyKeyDown(UINT vk, UINT flags) = 0;
    // Routes a command to the window as the menu would.
    virtual void HostCommand(UINT id) = 0;

private:
    int AvailableWidth(int index) { return HostClientSize().cx - RowLeft(index); }
    int CountFrom(int first, int step, bool* allFit);
    void SetBar(int bar, const CNBScrollBar& state, bool redraw);
    bool UpdateScrollBarsOnce(bool redraw);
    void ScrollToTop(int top);
    void SetRowSelected(int index, bool selected);
    void InvalidateVisibleSelected();
    void SelectIndex(int index);

    TFArray<CNBShiftRow> m_rows{true};
    int m_levels = 1;
    int m_lastWidth = 0;
    int m_lastHeight = 0;
    int m_hOffset = 0;
    bool m_redraw = true;
    int m_top = 0;
    int m_visible = 0;
    int m_focusMark = -1;
    int m_current = 0;
    CNBShiftRow* m_currentRow = nullptr;
    int m_anchor = -1;
    int m_mouseState = kShiftMouseIdle;
    int m_dropHighlight = -1;
    int m_pendingRename = -1;
    SIZE m_iconSize{32, 32};
    SIZE m_stateSize{0, 0};
    CNBScrollBar m_vBar;
    CNBScrollBar m_hBar;
};
