#include "engine/wordindex/morphfilecon.h"

#include <algorithm>


namespace {

// A field id whose high 16 bits are 0 names the whole document.
bool IsWholeDocument(uint32_t field) { return (field >> 16) == 0; }

}  // namespace

MORPH_FILE_CON::MORPH_FILE_CON(MORPH_FILE_INDEX* index, uint32_t list, uint32_t count)
    : m_index(index), m_list(list), m_count(static_cast<int32_t>(std::min<uint32_t>(count, INT32_MAX)))
{
}

void MORPH_FILE_CON::MakeEntries()
{
    if (m_entries)
        return;
    const int32_t blocks = (m_count + kBlock - 1) / kBlock;
    m_entries.reset(new MORPH_CON_ENTRY[static_cast<size_t>(m_count)]);
    m_first.reset(new uint8_t[static_cast<size_t>(blocks)]);
    std::fill_n(m_first.get(), blocks, static_cast<uint8_t>(kBlock));
}

int32_t MORPH_FILE_CON::RunEnd(int32_t j) const
{
    const uint8_t first = m_first[j / kBlock];
    return first < kBlock ? j - j % kBlock + first : BlockEnd(j);
}

uint32_t MORPH_FILE_CON::Resolve(int32_t j, int32_t end)
{
    return m_index->ResolveEntries(m_list, static_cast<uint32_t>(j), static_cast<uint32_t>(end - j), &m_entries[j],
                                   m_coordsAhead);
}

bool MORPH_FILE_CON::Joined(int32_t j, int32_t end, uint32_t resolved)
{
    const int32_t base = j - j % kBlock;
    const int32_t last = j + static_cast<int32_t>(resolved);
    // Blocks ascend along a list, also where the elements decoded now meet
    // those decoded before: one that does not is damage.
    if (last < end || (end < m_count && IsDecoded(end) && m_entries[end].m_offset <= m_entries[end - 1].m_offset)) {
        Damaged(last < end ? last : end);
        if (last == j)
            return false;
    } else if (j == base && j > 0 && IsDecoded(j - 1) && m_entries[j].m_offset <= m_entries[j - 1].m_offset) {
        Damaged(j);
        return false;
    }
    m_first[j / kBlock] = static_cast<uint8_t>(j - base);
    return true;
}

bool MORPH_FILE_CON::DecodeRun(int32_t j)
{
    MakeEntries();
    const int32_t end = RunEnd(j);
    uint32_t resolved = 0;
    auto read = [&] { resolved = Resolve(j, end); };
    return Read(read) && Joined(j, end, resolved);
}

bool MORPH_FILE_CON::DecodeAsked(int32_t from, uint64_t least)
{
    const int32_t last = BlockEnd(from) - 1;
    if (IsDecoded(last))
        return KeyOf(m_entries[last]) < least || Decode(from);
    MakeEntries();
    // Both runs in one guarded read: the last element's, then, when the
    // answer lies in the block, the rest's. Joined then takes them in that
    // order, as two decodes would.
    uint32_t resolvedLast = 0;
    uint32_t resolvedRest = 0;
    bool rest = false;
    auto read = [&] {
        resolvedLast = Resolve(last, last + 1);
        rest = resolvedLast == 1 && KeyOf(m_entries[last]) >= least && from < last;
        resolvedRest = rest ? Resolve(from, last) : 0;
    };
    if (!Read(read) || !Joined(last, last + 1, resolvedLast))
        return false;
    return !rest || Joined(from, last, resolvedRest);
}

int32_t MORPH_FILE_CON::BoundAnswer(int32_t from, uint64_t least)
{
    const int32_t end = BlockEnd(from);
    int32_t answer = end;
    int32_t first = end;  // the first element resolved, when any is
    int32_t runEnd = end;
    uint32_t resolved = 0;
    bool bounded = false;
    auto read = [&] {
        bounded = false;
        answer = first = runEnd = end;
        uint32_t start = 0;
        const uint32_t bound = m_index->BlocksNotBelow(least, &start);
        // Past the last entry an offset need not lie below the limit that
        // makes it resolve: the decode tells.
        if (bound == 0xFFFFFFFF)
            return;
        // The offsets must ascend from the decoded element before the block
        // on, as a decode of the elements passed would check: where they do
        // not, the decode tells what the damage answers.
        uint32_t previous = m_entries[from - 1].m_offset;
        int32_t j = from;
        for (; j < end; ++j) {
            const uint32_t x = m_index->ListOffset(m_list, static_cast<uint32_t>(j));
            if (x <= previous)
                return;
            if (x >= bound)
                break;
            previous = x;
        }
        if (j == end) {
            bounded = end == m_count || !IsDecoded(end) || m_entries[end].m_offset > previous;
            return;
        }
        bounded = true;
        answer = j;
        // An element before the answer in the asked document is decoded
        // with it: a step's caller compares their documents.
        first = j > from && previous >= start ? j - 1 : j;
        if (IsDecoded(first))
            return;
        runEnd = RunEnd(first);
        resolved = Resolve(first, runEnd);
    };
    if (!Read(read))
        return -1;
    if (!bounded)
        return kUnbounded;
    if (answer < end && !IsDecoded(first) && (!Joined(first, runEnd, resolved) || m_damaged))
        return -1;
    return answer;
}

inline int32_t MORPH_FILE_CON::NextBlockAnswer(int32_t from, uint32_t document, uint64_t least)
{
    // A target in the document of the entry passed last (a walk, or a step
    // past that document's other fields) most likely lies at the block's
    // start: the block is decoded whole. A hop finds its answer by the
    // offsets alone where the index tells their bound, and decodes from
    // there; else it first asks the block's last element whether the
    // answer lies there.
    const bool walk = m_entries[from - 1].m_document == document;
    if (!walk && m_index->SeeksByBound()) {
        const int32_t j = BoundAnswer(from, least);
        if (j != kUnbounded)
            return j;
    }
    if (!(walk ? Decode(from) : DecodeAsked(from, least)) || m_damaged)
        return -1;
    const int32_t last = BlockEnd(from) - 1;
    return KeyOf(m_entries[last]) < least ? last + 1 : FirstNotBelow(from, last, least);
}

const MORPH_CON_ENTRY* MORPH_FILE_CON::HopFrom(int32_t from, uint64_t least, bool orEqual)
{
    // The document of the position asked.
    const auto document = static_cast<uint32_t>((orEqual ? least : least - 1) >> 32);
    const int32_t j = NextBlockAnswer(from, document, least);
    if (j < 0 || j == BlockEnd(from))
        return nullptr;
    const auto asked = static_cast<uint32_t>(least >> 32);
    if (orEqual && m_entries[j - 1].m_document == asked && m_entries[j].m_document != asked)
        return nullptr;
    m_cursor = j;
    return &m_entries[Landed(j)];
}

int32_t MORPH_FILE_CON::SeekOn(int32_t from, uint32_t document, uint32_t field, bool strict, bool scanned)
{
    const uint64_t target = KeyOf(document, field);
    // Nothing lies after the greatest position.
    if (from >= m_count || (strict && target == UINT64_MAX))
        return m_count;
    // The entries before the answer are those below least.
    const uint64_t least = target + (strict ? 1 : 0);
    // A scan that ran off its decoded block goes on in the next one.
    if (scanned) {
        const int32_t j = NextBlockAnswer(from, document, least);
        if (j < 0)
            return m_count;
        if (j < BlockEnd(from))
            return Landed(j);
        from = j;
        if (from >= m_count)
            return m_count;
    }
    int32_t answer = m_count;
    // The run decoded with the answer, in the same read.
    int32_t first = -1;
    int32_t runEnd = 0;
    uint32_t resolved = 0;
    MakeEntries();
    auto search = [&] {
        // The elements before the answer are those whose blocks lie before
        // the first document the answer may be of: a prefix of [from,
        // m_count) told by the offsets alone. Gallop from the hint to
        // bracket its end, then halve the bracket; only the answer's
        // block is decoded.
        uint32_t item = m_item;
        const uint32_t bound = m_index->SeeksByBound() ? m_index->BlocksNotBelow(least, &item)
                                                       : m_index->BlocksFrom(document, field, strict, &item);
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
        // A seek for a document the word is not in asks whether the element
        // before the answer is of that document: decoded with it, in its
        // block.
        first = -1;
        const int32_t k = answer % kBlock > 0 && answer > from ? answer - 1 : answer;
        if (answer < m_count && !IsDecoded(k)) {
            first = k;
            runEnd = RunEnd(k);
            resolved = Resolve(k, runEnd);
        }
    };
    // A join that falls back ends the stream, maybe before the answer.
    if (!Read(search) || answer >= m_count || (first >= 0 && !Joined(first, runEnd, resolved)) ||
        answer >= m_count)
        return m_count;
    return Landed(answer);
}
int MORPH_FILE_CON::Find(uint32_t document, uint32_t field, int16_t mode)
{
    if (m_damaged)
        return -1;
    // The search's own steps first: next or equal, and after.
    const int answer = mode == 8   ? FindNextOrEqual(document, field)
                       : mode == 9 ? FindAfter(document, field)
                                   : Step(document, field, mode);
    return m_damaged ? -1 : answer;
}

int MORPH_FILE_CON::Step(uint32_t document, uint32_t field, int16_t mode)
{
    // A step to an element that does not resolve finds nothing there: the
    // stream ends before it, failed.
    switch (mode) {
    case 1:
        if (m_cursor + 1 >= m_count || !Decode(m_cursor + 1))
            return 1;
        ++m_cursor;
        return 0;
    case 2:
        if (m_cursor <= 0 || !Decode(m_cursor - 1))
            return 1;
        --m_cursor;
        return 0;
    case 3:
        (void)Decode(0);
        m_cursor = 0;
        return 0;
    case 4:
        (void)Decode(m_count - 1);
        m_cursor = m_count - 1;
        return 0;
    case 7: {
        const int32_t at = Seek(0, document, field, false);
        if (at >= m_count || KeyOf(m_entries[at]) != KeyOf(document, field))
            return 1;
        m_cursor = at;
        return 0;
    }
    default:
        return -1;
    }
}

int MORPH_FILE_CON::FindAfter(uint32_t document, uint32_t field)
{
    const int32_t at = Seek(m_cursor < 0 ? 0 : m_cursor, document, field, true);
    if (at >= m_count)
        return 1;
    m_cursor = at;
    return 0;
}

// The first entry of the document at or above the field; when the document
// has none, an entry for the whole document met after the cursor stands for
// it, so that a part of a document is found through the document's own
// entry; else the next document's first entry.
int MORPH_FILE_CON::FindNextOrEqual(uint32_t document, uint32_t field)
{
    const int32_t from = m_cursor < 0 ? 0 : m_cursor;
    const int32_t at = Seek(from, document, field, false);
    if (at < m_count && m_entries[at].m_document == document) {
        m_cursor = at;
        return 0;
    }
    // Every entry of the document from the cursor on lies before at, and
    // whole-document entries sort before its parts: the first of them
    // after the cursor is the only one that can stand for it. Most often
    // the entry before is of another document.
    int32_t first = at;
    while (first - 1 > from && Decode(first - 1) && first - 1 < m_count && m_entries[first - 1].m_document == document)
        --first;
    if (first < at && first < m_count && IsWholeDocument(m_entries[first].m_field)) {
        m_cursor = first;
        return 0;
    }
    if (at >= m_count)
        return 1;
    m_cursor = at;
    return 0;
}

uint32_t MORPH_FILE_CON::GetCoordHandle()
{
    const MORPH_CON_ENTRY* e = Current();
    return e ? e->m_offset : 0xFFFFFFFF;
}

uint32_t MORPH_FILE_CON::ReadCoords(uint32_t x)
{
    if (m_coordRun.Ended())
        return 0xFFFFFFFF;
    // A Retry of the guarded read starts again from where this call found
    // the run.
    const ClCoordRun from = m_coordRun;
    uint32_t at = 0xFFFFFFFF;
    auto read = [&] {
        m_coordRun = from;
        at = m_coordRun.NotBelow(x);
    };
    if (!Read(read)) {
        m_coordRun.Clear();
        return 0xFFFFFFFF;
    }
    NoteCoordsEnd();
    return at;
}

int MORPH_FILE_CON::Reset()
{
    if (m_cursor >= 0)
        m_cursor = 0;
    return m_damaged ? 0 : 1;
}
