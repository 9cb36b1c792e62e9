#include "engine/wordindex/morphfilecon.h"

#include <algorithm>
#include <cstdlib>


namespace {

// (document, field) order, both unsigned, document first.
int CompareEntry(const MORPH_CON_ENTRY& e, uint32_t document, uint32_t field)
{
    if (e.m_document != document)
        return e.m_document < document ? -1 : 1;
    if (e.m_field != field)
        return e.m_field < field ? -1 : 1;
    return 0;
}

// A field id whose high 16 bits are 0 names the whole document.
bool IsWholeDocument(uint32_t field) { return (field >> 16) == 0; }

}  // namespace

MORPH_FILE_CON::MORPH_FILE_CON(MORPH_FILE_INDEX* index, uint32_t list, uint32_t count)
    : m_index(index), m_list(list), m_count(static_cast<int32_t>(std::min<uint32_t>(count, INT32_MAX)))
{
}

MORPH_FILE_CON::~MORPH_FILE_CON() { std::free(m_coords); }

bool MORPH_FILE_CON::EntryAt(int32_t j, MORPH_CON_ENTRY* entry)
{
    if (j < 0 || j >= m_count)
        return false;
    if (j >= m_held && j < m_held + m_heldCount) {
        *entry = m_block[j - m_held];
        return true;
    }
    if (m_index->ResolveEntry(m_list, static_cast<uint32_t>(j), entry))
        return true;
    Damaged(j);
    return false;
}

bool MORPH_FILE_CON::Hold(int32_t j)
{
    if (j >= m_held && j < m_held + m_heldCount)
        return true;
    if (j < 0 || j >= m_count)
        return false;
    // A seek that lands elsewhere takes the element and the one before (a
    // seek for a document the word is not in asks whether that one is of
    // the same document); a walk that goes on past the held elements takes
    // twice as many as before, up to a block: a walk that goes on resolves
    // a block at a time, one that soon skips again little it did not need.
    const bool walking = m_heldCount > 0 && j == m_held + m_heldCount;
    const int32_t first = walking || j == 0 ? j : j - 1;
    const int32_t size = walking ? std::min(2 * m_heldCount, kBlock) : kLanding;
    const int32_t last = std::min(first + size, m_count);
    // Nothing is held while the block fills: a read given up half-way
    // leaves no stale block behind.
    m_held = -1;
    m_heldCount = 0;
    int32_t filled = 0;
    for (int32_t i = first; i < last; ++i, ++filled) {
        // Blocks ascend along a list: one that does not is damage.
        if (!m_index->ResolveEntry(m_list, static_cast<uint32_t>(i), &m_block[filled]) ||
            (filled > 0 && m_block[filled].m_offset <= m_block[filled - 1].m_offset)) {
            Damaged(i);
            break;
        }
    }
    m_held = first;
    m_heldCount = filled;
    return j < first + filled;
}

int32_t MORPH_FILE_CON::Seek(int32_t from, uint32_t document, uint32_t field, bool strict)
{
    auto precedes = [&](const MORPH_CON_ENTRY& e) {
        const int c = CompareEntry(e, document, field);
        return strict ? c <= 0 : c < 0;
    };
    // Most steps land in the held block: answered there without reading
    // the views. Most of those are a walk's, to the element after the one
    // asked from: two comparisons instead of a search of the block.
    if (m_heldCount > 0 && from >= m_held && from + 1 < m_held + m_heldCount &&
        precedes(m_block[from - m_held]) && !precedes(m_block[from + 1 - m_held])) {
        m_hint = from + 1;
        return m_hint;
    }
    if (m_heldCount > 0) {
        const int32_t first = std::max(from, m_held);
        const int32_t end = m_held + m_heldCount;
        if (first < end && (from >= m_held || precedes(m_block[0])) && !precedes(m_block[m_heldCount - 1])) {
            const MORPH_CON_ENTRY* found = std::partition_point(m_block + (first - m_held), m_block + m_heldCount,
                                                                precedes);
            m_hint = static_cast<int32_t>(found - m_block) + m_held;
            return m_hint;
        }
    }
    int32_t answer = m_count;
    // A walk to the entry after the last one held: no search.
    if (strict && m_heldCount > 0 && from <= m_held + m_heldCount - 1 &&
        CompareEntry(m_block[m_heldCount - 1], document, field) == 0) {
        const int32_t next = m_held + m_heldCount;
        bool held = false;
        auto walk = [&] { held = Hold(next); };
        if (next >= m_count || !Read(walk) || !held)
            return m_count;
        m_hint = next;
        return next;
    }
    auto search = [&] {
        answer = m_count;
        if (from >= m_count)
            return;
        // The elements before the answer are those whose blocks lie before
        // the first document the answer may be of: a prefix of [from,
        // m_count) told by the offsets alone. Gallop from the hint to
        // bracket its end, then halve the bracket; only the answer's
        // document is resolved.
        uint32_t item = m_heldCount > 0 ? m_block[m_heldCount - 1].m_item : 0;
        const uint32_t bound = m_index->BlocksFrom(document, field, strict, &item);
        auto before = [&](int64_t j) { return m_index->ListOffset(m_list, static_cast<uint32_t>(j)) < bound; };
        const int64_t hint = std::clamp(m_hint, from, m_count - 1);
        int64_t lo = from;
        int64_t hi = m_count;
        if (before(hint)) {
            lo = hint + 1;
            for (int64_t step = 1;; step *= 2) {
                const int64_t probe = hint + step;
                if (probe >= m_count) {
                    hi = m_count;
                    break;
                }
                if (!before(probe)) {
                    hi = probe;
                    break;
                }
                lo = probe + 1;
            }
        } else {
            hi = hint;
            for (int64_t step = 1;; step *= 2) {
                const int64_t probe = hint - step;
                if (probe < from) {
                    lo = from;
                    break;
                }
                if (before(probe)) {
                    lo = probe + 1;
                    break;
                }
                hi = probe;
            }
        }
        while (lo < hi) {
            const int64_t mid = lo + (hi - lo) / 2;
            if (before(mid))
                lo = mid + 1;
            else
                hi = mid;
        }
        answer = static_cast<int32_t>(lo);
        if (answer < m_count && !Hold(answer))
            answer = m_count;
    };
    if (!Read(search))
        return m_count;
    if (answer < m_count)
        m_hint = answer;
    return answer;
}

int MORPH_FILE_CON::Find(uint32_t document, uint32_t field, int16_t mode)
{
    if (m_damaged)
        return -1;
    const int answer = Step(document, field, mode);
    return m_damaged ? -1 : answer;
}

int MORPH_FILE_CON::Step(uint32_t document, uint32_t field, int16_t mode)
{
    // A step to an element whose document does not resolve finds nothing
    // there: the stream ends before it, failed.
    auto resolves = [this](int32_t j) {
        bool held = false;
        auto hold = [&] { held = Hold(j); };
        return Read(hold) && held;
    };
    switch (mode) {
    case 1:
        if (m_cursor + 1 >= m_count || !resolves(m_cursor + 1))
            return 1;
        ++m_cursor;
        return 0;
    case 2:
        if (m_cursor <= 0 || !resolves(m_cursor - 1))
            return 1;
        --m_cursor;
        return 0;
    case 3:
        (void)resolves(0);
        m_cursor = 0;
        return 0;
    case 4:
        while (m_count > 0 && !resolves(m_count - 1)) {
        }
        m_cursor = m_count - 1;
        return 0;
    case 7: {
        const int32_t at = Seek(0, document, field, false);
        const MORPH_CON_ENTRY* e = at < m_count ? &m_block[at - m_held] : nullptr;
        if (!e || CompareEntry(*e, document, field) != 0)
            return 1;
        m_cursor = at;
        return 0;
    }
    case 8:
        return FindNextOrEqual(document, field);
    case 9: {
        const int32_t at = Seek(m_cursor < 0 ? 0 : m_cursor, document, field, true);
        if (at >= m_count)
            return 1;
        m_cursor = at;
        return 0;
    }
    default:
        return -1;
    }
}

// The first entry of the document at or above the field; when the document
// has none, an entry for the whole document met after the cursor stands for
// it, so that a part of a document is found through the document's own
// entry; else the next document's first entry.
int MORPH_FILE_CON::FindNextOrEqual(uint32_t document, uint32_t field)
{
    const int32_t from = m_cursor < 0 ? 0 : m_cursor;
    const int32_t at = Seek(from, document, field, false);
    MORPH_CON_ENTRY e{};
    if (at < m_count && m_block[at - m_held].m_document == document) {
        m_cursor = at;
        return 0;
    }
    // Every entry of the document from the cursor on lies before at, and
    // whole-document entries sort before its parts: the first of them
    // after the cursor is the only one that can stand for it.
    // Most often the entry before is held and of another document.
    if (at <= from ||
        (at - 1 >= m_held && at - 1 < m_held + m_heldCount && m_block[at - 1 - m_held].m_document != document)) {
        if (at >= m_count)
            return 1;
        m_cursor = at;
        return 0;
    }
    bool whole = false;
    int32_t candidate = at;
    auto look = [&] {
        whole = false;
        if (!EntryAt(at - 1, &e) || e.m_document != document)
            return;
        int32_t first = at - 1;
        while (first > from && EntryAt(first - 1, &e) && e.m_document == document)
            --first;
        candidate = std::max(first, from + 1);
        whole = candidate < at && EntryAt(candidate, &e) && IsWholeDocument(e.m_field) && Hold(candidate);
    };
    if (Read(look) && whole) {
        m_cursor = candidate;
        return 0;
    }
    if (at >= m_count)
        return 1;
    m_cursor = at;
    return 0;
}

const MORPH_CON_ENTRY* MORPH_FILE_CON::Current()
{
    if (!Inside())
        return nullptr;
    if (m_cursor >= m_held && m_cursor < m_held + m_heldCount)
        return &m_block[m_cursor - m_held];
    bool held = false;
    auto hold = [&] { held = Hold(m_cursor); };
    if (!Read(hold) || !held || !Inside())
        return nullptr;
    return &m_block[m_cursor - m_held];
}

bool MORPH_FILE_CON::GetDocId(ClDocId& id)
{
    const MORPH_CON_ENTRY* e = Current();
    if (!e)
        return false;
    id.SetValue(e->m_document, e->m_field);
    return true;
}

uint32_t MORPH_FILE_CON::GetCoordHandle()
{
    const MORPH_CON_ENTRY* e = Current();
    return e ? e->m_offset : 0xFFFFFFFF;
}

uint32_t MORPH_FILE_CON::GetNextCoord(uint32_t x)
{
    while (m_coordCursor < m_coordCount && m_coords[m_coordCursor] < x)
        ++m_coordCursor;
    return m_coordCursor < m_coordCount ? m_coords[m_coordCursor] : 0xFFFFFFFF;
}

void MORPH_FILE_CON::LoadCoords()
{
    if (m_loaded)
        return;
    const MORPH_CON_ENTRY* e = Current();
    if (!e)
        return;
    m_coordCount = m_index->MapLists() ? m_index->DecodeBlock(e->m_offset, e->m_end, &m_coords, &m_capacity) : 0;
    m_coordCursor = 0;
    m_loaded = true;
    // Every block of a stream holds a position: none is damage, which the
    // stream's next step reports.
    m_damaged = m_damaged || m_coordCount == 0;
}

void MORPH_FILE_CON::FreeCoords()
{
    m_coordCount = 0;
    m_coordCursor = 0;
    m_loaded = false;
}

int MORPH_FILE_CON::Reset()
{
    if (m_cursor >= 0)
        m_cursor = 0;
    return m_damaged ? 0 : 1;
}
