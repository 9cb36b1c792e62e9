/*
 * Holds the decisions of the shift tree that need no window: row and tooltip texts, what a drop
 * does, how a list state is saved and applied again, and when a held drag opens a row or scrolls.
 * Most are plain functions of their arguments; ClOrvShiftTipMemory and ClOrvShiftDragClock keep
 * state between calls, and the clock gets its time from the caller.
 */
#include "guiobjects/shifttreerules.h"

#include "common/gui/folderlistiface.h"
#include "guiobjects/shifttreemodel.h"
#include "platform/framework/winmsg.h"
#include "contracts/tavinterfaces.h"

// --- Row texts -----------------------------------------------------------------

int OrvShiftSortColumn(OrvIListColumns* columns, LONG_PTR currentSort)
{
    if (columns == nullptr || currentSort == -1)
        return -1;
    int found = -1;
    // The loop runs on after a match, so with equal handles the last column wins.
    for (int i = 0; i < columns->GetCount(); ++i)
        if (columns->GetSortHandle(i) == currentSort)
            found = i;
    return found;
}

std::string OrvShiftRowText(const char* sortValue, const char* name)
{
    std::string text;
    // A null sort value adds no line at all, while an empty one still adds the line break before
    // the name.
    if (sortValue != nullptr) {
        const std::string value = sortValue;
        if (value.size() > kShiftSortValueLimit)
            text = value.substr(0, kShiftSortValueLimit) + "...";
        else
            text = value;
        text += '\n';
    }
    if (name != nullptr)
        text += name;
    // This limit covers the whole text, with the sort value, its dots and the line break, so it is
    // the end of the name that gets cut first.
    if (text.size() > kShiftRowTextLimit)
        text.resize(kShiftRowTextLimit);
    return text;
}

// --- Tooltips ------------------------------------------------------------------

bool OrvShiftTipText(int hit, const OrvShiftTipItem& item, std::string* text)
{
    const auto empty = [](const char* value) { return value == nullptr || *value == '\0'; };
    // On false *text is left untouched. An icon hit on a plain item without type text returns true
    // with an empty text.
    switch (hit) {
    case kShiftHitIcon:
        if (!empty(item.m_typeText))
            *text = item.m_typeText;
        else
            *text = item.m_folder ? "Раздел" : "";
        return true;
    case kShiftHitState:
        *text = empty(item.m_labelText) ? "Информационная ссылка" : item.m_labelText;
        return true;
    case kShiftHitUpperMark:
        if (!item.m_viewed)
            return false;
        *text = item.m_folder ? "Папка уже просматривалась" : "Документ уже просматривался";
        return true;
    case kShiftHitLowerMark:
        if (!item.m_cut)
            return false;
        *text = "Объект вырезан и помещен в буфер обмена";
        return true;
    default:
        return false;
    }
}

bool ClOrvShiftTipMemory::IsRepeat(int hit, int row)
{
    // Each call replaces the remembered pair, so only an immediate repeat counts: icon on row 3
    // twice gives true the second time, but not if row 4 came between.
    const bool repeat = hit == m_hit && row == m_row;
    m_hit = hit;
    m_row = row;
    return repeat;
}

// --- Drops ---------------------------------------------------------------------

const char* OrvShiftDropErrorText(HRESULT result)
{
    if (SUCCEEDED(result))
        return nullptr;
    // HRESULT is signed, and these codes fit only the unsigned type, hence the cast.
    switch (static_cast<uint32_t>(result)) {
    case 0x80040201:
        return "Недопустимое перемещение папок";
    case 0x80040202:
        return "Недопустимое перемещение между различными базами документов";
    default:
        return "Ошибка копирования/перемещения";
    }
}

DROPEFFECT OrvShiftDropEffect(DWORD keys, DROPEFFECT preferred)
{
    // Control is tested first, so with Control and Shift both held the drop copies.
    if (keys & MK_CONTROL)
        return DROPEFFECT_COPY;
    if (keys & MK_SHIFT)
        return DROPEFFECT_MOVE;
    return preferred;
}

OrvShiftDrop OrvShiftEvaluateDrop(OrvCopyPaste* copyPaste, IDataObject* data, DWORD keys)
{
    OrvShiftDrop drop;
    if (copyPaste == nullptr)
        return drop;
    const DWORD capabilities = copyPaste->GetAllowedEffects();
    if (!(capabilities & kShiftMayPaste)) {
        // Without the paste right the capabilities themselves become the answer, and m_effect
        // keeps its initial value.
        drop.m_answer = capabilities;
        return drop;
    }
    if (!copyPaste->CanPaste(data, 0))
        return drop;
    DWORD preferred = copyPaste->GetPreferredEffect(data, 0);
    if (preferred == 0)
        preferred = DROPEFFECT_MOVE;
    // m_answer is the preference before the keys, m_effect the result after them: a preferred move
    // with Control held gives the answer move and the effect copy.
    drop.m_answer = preferred;
    drop.m_effect = OrvShiftDropEffect(keys, preferred);
    return drop;
}

// --- The list state ------------------------------------------------------------

OrvShiftListState OrvShiftCurrentState(int current, int count, bool hasSorts, int sortIndex, bool ascending)
{
    OrvShiftListState state;
    // Each flag tells which fields are valid: 0x1 the item, 0x2 the sort column, 0x4 the
    // direction. With sorts but no column (sortIndex -1) the flags are 0x5.
    state.m_flags = 0x1;
    state.m_item = static_cast<DWORD>(current);
    state.m_count = static_cast<DWORD>(count);
    if (!hasSorts)
        return state;
    if (sortIndex >= 0) {
        state.m_index = static_cast<DWORD>(sortIndex);
        state.m_flags |= 0x2;
    }
    state.m_sortDir = ascending ? 1 : 0;
    state.m_flags |= 0x4;
    return state;
}

OrvShiftNavigation OrvShiftPlanNavigation(const OrvShiftListState& state, bool hasSorts, int sortIndex,
                                          bool ascending)
{
    OrvShiftNavigation plan;
    // The present sort is the starting point, and only fields flagged in the state replace it.
    plan.m_sortIndex = sortIndex;
    plan.m_ascending = ascending;
    if (hasSorts) {
        if (state.m_flags & 0x4)
            plan.m_ascending = state.m_sortDir != 0;
        if (state.m_flags & 0x2)
            plan.m_sortIndex = static_cast<int>(state.m_index);
        // A direction alone is enough to sort again, but only if a column is known from the state
        // or from the present sort.
        plan.m_sort = (state.m_flags & (0x2 | 0x4)) != 0 && plan.m_sortIndex != -1;
    }
    if (state.m_flags & 0x1)
        plan.m_select = static_cast<int>(state.m_item);
    return plan;
}

// --- Timing of a drag held over the list ---------------------------------------

bool ClOrvShiftDragClock::HoverElapsed(int row, uint64_t nowSeconds)
{
    // Any change of row restarts the wait, also a move to no row (-1). Once the time is up, every
    // further call on the same row returns true. The clock must not run backwards, as the
    // difference is unsigned.
    if (row != m_hoverRow) {
        m_hoverRow = row;
        m_hoverSince = nowSeconds;
        return false;
    }
    return row >= 0 && nowSeconds - m_hoverSince >= kShiftHoverOpenSeconds;
}

int ClOrvShiftDragClock::AutoScroll(int y, int height, bool atFirstRow, uint64_t nowSeconds)
{
    int zone = 0;
    if (y < kShiftScrollZone)
        zone = -1;
    else if (y > height - kShiftScrollZone)
        zone = 1;
    if (zone != m_zone || zone == 0) {
        m_zone = zone;
        m_zoneSince = nowSeconds;
        return 0;
    }
    // Whole seconds must differ by more than 1: entering the zone at 10 gives nothing at 11 and a
    // line at 12, the next at 14. At the first row the timing is not restarted.
    if (nowSeconds - m_zoneSince <= 1 || (zone < 0 && atFirstRow))
        return 0;
    // One line a time: the timing starts again.
    m_zoneSince = nowSeconds;
    return zone;
}

void ClOrvShiftDragClock::Reset()
{
    m_hoverRow = -1;
    m_hoverSince = 0;
    m_zone = 0;
    m_zoneSince = 0;
}
