// The folder shift tree's rules that need no window: the text of a row,
// the tooltip of a part of a row, the drop effect and the texts of a
// refused drop, the list state given to and taken from the owner, and the
// whole-second timing of a drag held over the list.
//
// Texts are Windows-1251. Interfaces are only called, never kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/com/dataobject.h"
#include "platform/win/types.h"

struct OrvCopyPaste;
struct OrvIListColumns;

// --- Row texts -----------------------------------------------------------------

constexpr size_t kShiftRowTextLimit = 1023;
constexpr size_t kShiftSortValueLimit = 45;

// The column that shows the current sort: the last one whose sort handle
// is that sort's; -1 when none does (or without columns).
int OrvShiftSortColumn(OrvIListColumns* columns, LONG_PTR currentSort);

// A row's text: sortValue (null for none) first, cut to 45 characters and
// "..." when longer, and ended with a line feed; then name (null: empty);
// the whole at most 1023 characters.
std::string OrvShiftRowText(const char* sortValue, const char* name);

// --- Tooltips ------------------------------------------------------------------

// What a tip may tell of the row under the point.
struct OrvShiftTipItem {
    bool m_folder = false;
    const char* m_typeText = nullptr;   // the item's type text (null: empty)
    const char* m_labelText = nullptr;  // the item's label text (null: empty)
    bool m_viewed = false;              // the marks report it as viewed
    bool m_cut = false;                 // its row carries the cut flag
};

// The tip of the part hit (kShiftHit* of the control) of such an item:
// false when that part has none.
bool OrvShiftTipText(int hit, const OrvShiftTipItem& item, std::string* text);

// The part and row the tip was last asked for: asking again for the same
// part of the same row changes nothing.
class ClOrvShiftTipMemory {
public:
    // Remembers hit and row; true when they are the ones remembered before.
    bool IsRepeat(int hit, int row);
    void Forget() { m_hit = m_row = -2; }

private:
    int m_hit = -2;
    int m_row = -2;
};

// --- Drops ---------------------------------------------------------------------

// Bits of the copy-paste interface's capabilities.
constexpr DWORD kShiftMayRemove = 0x1;
constexpr DWORD kShiftMayPaste = 0x2;

// The text of a failed copy or move (shown under "Копирование/перемещение");
// null for a success.
const char* OrvShiftDropErrorText(HRESULT result);

// The effect of a drop with the key state: copy with MK_CONTROL, else move
// with MK_SHIFT, else the preferred effect.
DROPEFFECT OrvShiftDropEffect(DWORD keys, DROPEFFECT preferred);

// What a drag over the list evaluates to: the answer and the drop effect.
struct OrvShiftDrop {
    DWORD m_answer = 0;
    DROPEFFECT m_effect = DROPEFFECT_NONE;
};

// The drop of data with the key state onto a list with that copy-paste
// interface (null: none). Without pasting allowed the answer is the
// capability value and the effect none; data that cannot be pasted gives
// 0; otherwise the answer is the data's preferred effect (move when it
// carries none) and the effect follows OrvShiftDropEffect.
OrvShiftDrop OrvShiftEvaluateDrop(OrvCopyPaste* copyPaste, IDataObject* data, DWORD keys);

// --- The list state ------------------------------------------------------------

// The parts of a list state (the flags: 0x1 item, 0x2 sort index, 0x4
// direction; direction non-zero for ascending).
struct OrvShiftListState {
    DWORD m_flags = 0;
    DWORD m_item = 0;
    DWORD m_count = 0;
    DWORD m_index = 0;
    DWORD m_sortDir = 0;
};

// The state of a list at row current of count: the item (0x1) and the
// count always; with sorts, a sort index that is not negative (0x2) and
// the direction (0x4).
OrvShiftListState OrvShiftCurrentState(int current, int count, bool hasSorts, int sortIndex, bool ascending);

// What applying a state does.
struct OrvShiftNavigation {
    int m_sortIndex = -1;    // the sort index afterwards
    bool m_sort = false;     // sort by m_sortIndex with m_ascending
    bool m_ascending = true;
    int m_select = -1;       // the row to make current, -1 none
};

// Applying state to a list whose sort index is sortIndex and direction
// ascending: flag 0x4 gives the direction, flag 0x2 the sort index; with
// either and an index that is not -1 the list is sorted; flag 0x1 selects
// the item. Without sorts nothing is sorted.
OrvShiftNavigation OrvShiftPlanNavigation(const OrvShiftListState& state, bool hasSorts, int sortIndex,
                                          bool ascending);

// --- Timing of a drag held over the list ---------------------------------------

constexpr int kShiftHoverOpenSeconds = 2;
constexpr int kShiftScrollZone = 15;  // pixels from the top or bottom edge

// On a whole-second clock: a folder row that keeps the drop highlight for
// 2 seconds opens; a point that stays within 15 px of the top or bottom of
// the client area for more than a second scrolls a line, and the timing
// starts again after each line.
class ClOrvShiftDragClock {
public:
    // The highlight is on row (-1: none) at now; true when that row has
    // held it for 2 seconds.
    bool HoverElapsed(int row, uint64_t nowSeconds);
    // The point's y in a client area of height at now: -1 to scroll up a
    // line, 1 down, 0 not now. atFirstRow: the row under the point is row
    // 0 (no scrolling up then).
    int AutoScroll(int y, int height, bool atFirstRow, uint64_t nowSeconds);
    void Reset();

private:
    int m_hoverRow = -1;
    uint64_t m_hoverSince = 0;
    int m_zone = 0;
    uint64_t m_zoneSince = 0;
};
