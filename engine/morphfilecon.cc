#include "engine/morphfilecon.h"

#include <cstdlib>
#include <utility>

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

MORPH_FILE_CON::MORPH_FILE_CON(MORPH_FILE_INDEX* index, std::vector<MORPH_CON_ENTRY> entries, bool damaged)
    : m_entries(std::move(entries)), m_cursor(0), m_damaged(damaged), m_index(index)
{
}

MORPH_FILE_CON::~MORPH_FILE_CON() { std::free(m_coords); }

int MORPH_FILE_CON::Find(uint32_t document, uint32_t field, int16_t mode)
{
    if (m_damaged)
        return -1;
    const int32_t count = GetCount();
    switch (mode) {
    case 1:
        if (m_cursor + 1 >= count)
            return 1;
        ++m_cursor;
        return 0;
    case 2:
        if (m_cursor <= 0)
            return 1;
        --m_cursor;
        return 0;
    case 3:
        m_cursor = 0;
        return 0;
    case 4:
        m_cursor = count - 1;
        return 0;
    case 7: {
        int32_t lo = 0;
        int32_t hi = count;
        while (lo < hi) {
            const int32_t mid = lo + (hi - lo) / 2;
            const int c = CompareEntry(m_entries[static_cast<size_t>(mid)], document, field);
            if (c == 0) {
                m_cursor = mid;
                return 0;
            }
            if (c < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        return 1;
    }
    case 8:
        return FindNextOrEqual(document, field);
    case 9:
        for (int32_t i = m_cursor < 0 ? 0 : m_cursor; i < count; ++i) {
            if (CompareEntry(m_entries[static_cast<size_t>(i)], document, field) > 0) {
                m_cursor = i;
                return 0;
            }
        }
        return 1;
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
    const int32_t count = GetCount();
    const int32_t from = m_cursor < 0 ? 0 : m_cursor;
    int32_t whole = -1;
    int32_t i = from;
    for (; i < count; ++i) {
        const MORPH_CON_ENTRY& e = m_entries[static_cast<size_t>(i)];
        if (e.m_document < document)
            continue;
        if (e.m_document > document)
            break;
        if (e.m_field >= field) {
            m_cursor = i;
            return 0;
        }
        if (i > from && whole < 0 && IsWholeDocument(e.m_field))
            whole = i;
    }
    if (whole >= 0)
        m_cursor = whole;
    else if (i < count)
        m_cursor = i;
    else
        return 1;
    return 0;
}

bool MORPH_FILE_CON::GetDocId(ClDocId& id)
{
    if (!Inside())
        return false;
    const MORPH_CON_ENTRY& e = m_entries[static_cast<size_t>(m_cursor)];
    id.SetValue(e.m_document, e.m_field);
    return true;
}

uint32_t MORPH_FILE_CON::GetCoordHandle()
{
    return Inside() ? m_entries[static_cast<size_t>(m_cursor)].m_offset : 0xFFFFFFFF;
}

uint32_t MORPH_FILE_CON::GetNextCoord(uint32_t x)
{
    while (m_coordCursor < m_coordCount && m_coords[m_coordCursor] < x)
        ++m_coordCursor;
    return m_coordCursor < m_coordCount ? m_coords[m_coordCursor] : 0xFFFFFFFF;
}

void MORPH_FILE_CON::LoadCoords()
{
    if (m_loaded || !Inside())
        return;
    const MORPH_CON_ENTRY& e = m_entries[static_cast<size_t>(m_cursor)];
    m_coordCount = m_index->MapLists() ? m_index->DecodeBlock(e.m_offset, e.m_end, &m_coords, &m_capacity) : 0;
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
