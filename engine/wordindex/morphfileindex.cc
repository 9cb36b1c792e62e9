#include "engine/wordindex/morphfileindex.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/model/coordpack.h"
#include "common/model/mapfile.h"
#include "engine/store/accessdocbase.h"
#include "engine/wordindex/guardedread.h"
#include "engine/wordindex/morphfilecon.h"
#include "engine/wordindex/morphfiles.h"
#include "engine/wordindex/morphnear.h"
#include "platform/win/fileapi.h"
#include "platform/win/hresult.h"

namespace {

const uint8_t* MapView(ACCESS_DOC_BASE* store, const char* name, DWORD* size)
{
    const std::string path = std::string(store ? store->GetDbPath() : "") + "\\" + name;
    return static_cast<const uint8_t*>(OvcMapFile(path.c_str(), GENERIC_READ, size, nullptr));
}

// Missing and empty files leave the index empty.
bool IsAbsent(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_FILE_INVALID; }

void Unmap(const uint8_t*& view)
{
    if (view)
        OvcUnmapFile(view);
    view = nullptr;
}

}  // namespace

DWORD MORPH_FILE_INDEX::OpenFiles(ACCESS_DOC_BASE* store)
{
    CloseFiles();
    m_store = store;
    auto fail = [this](DWORD error) {
        CloseFiles();
        return error;
    };

    DWORD size = 0;
    m_di2 = MapView(store, kMorphDi2Name, &size);
    if (!m_di2) {
        const DWORD error = GetLastError();
        return fail(IsAbsent(error) ? 0 : error);
    }
    if (size < kDi2Header)
        return fail(ERROR_FILE_INVALID);
    auto readShift = [this] { m_shift = Di2Shift(m_di2); };
    if (!GuardedRead(readShift))
        return fail(EXCEPTION_IN_PAGE_ERROR);
    if (m_shift >= kDi2ShiftLimit || (size - kDi2Header) % 4 != 0)
        return fail(ERROR_FILE_INVALID);
    m_di2Count = (size - kDi2Header) / 4;

    m_di1 = MapView(store, kMorphDi1Name, &size);
    if (!m_di1) {
        const DWORD error = GetLastError();
        return fail(IsAbsent(error) ? 0 : error);
    }
    if (size % kDi1EntrySize != 0)
        return fail(ERROR_FILE_INVALID);
    m_di1Count = size / kDi1EntrySize;

    m_wrd = MapView(store, kMorphWrdName, &size);
    if (!m_wrd)
        return fail(GetLastError());
    if (size < kWrdHeader)
        return fail(ERROR_FILE_INVALID);
    uint64_t words = 0;
    auto readCounts = [this, &words] { words = uint64_t{WrdFirstCount(m_wrd)} + WrdSecondCount(m_wrd); };
    if (!GuardedRead(readCounts))
        return fail(EXCEPTION_IN_PAGE_ERROR);
    if (kWrdHeader + kWrdEntrySize * words > size)
        return fail(ERROR_FILE_INVALID);
    m_wordCount = static_cast<size_t>(words);

    m_dls = MapView(store, kMorphDlsName, &m_dlsSize);
    if (!m_dls)
        return fail(GetLastError());
    m_crd = MapView(store, kMorphCrdName, &m_crdSize);
    if (!m_crd)
        return fail(GetLastError());
    bool agree = false;
    bool exact = false;
    uint32_t limit = 0;
    auto check = [this, &agree, &exact, &limit] {
        agree = FilesAgree();
        limit = agree ? ResolveLimit() : 0;
        exact = agree && CoarseIndexExact(limit);
    };
    if (!GuardedRead(check))
        return fail(EXCEPTION_IN_PAGE_ERROR);
    m_resolveLimit = exact ? limit : 0;
    m_di2Exact = exact;
    if (!agree)
        return fail(ERROR_FILE_INVALID);
    return exact && !BuildDocumentTable() ? fail(EXCEPTION_IN_PAGE_ERROR) : 0;
}

bool MORPH_FILE_INDEX::BuildDocumentTable()
{
    if (m_di1Count == 0)
        return true;
    uint32_t last = 0;
    auto readLast = [this, &last] { last = Di1Document(m_di1, m_di1Count - 1); };
    if (!GuardedRead(readLast))
        return false;
    // Sized outside the read: a read given up must not leave an allocation
    // behind, and a Retry fills the same table again.
    if (!m_documents.Size(m_di1Count, last))
        return true;
    auto fill = [this] { m_documents.Fill(m_di1, m_di1Count); };
    return GuardedRead(fill);
}

uint32_t MORPH_FILE_INDEX::ResolveLimit() const
{
    if (m_di1Count == 0 || m_di2Count == 0)
        return 0;
    const uint64_t ranged = uint64_t{m_di2Count - 1} << m_shift;
    return static_cast<uint32_t>(std::min<uint64_t>({m_crdSize, ranged, Di1End(m_di1, m_di1Count - 1)}));
}

// The documents holding a range's offsets run from the one holding its
// first to the one holding its last (ends ascend): those two are compared
// with what the range's element and the next one name, walking the
// documents once.
bool MORPH_FILE_INDEX::CoarseIndexExact(uint32_t limit) const
{
    size_t i = 0;
    for (uint64_t start = 0, k = 0; start < limit; start += uint64_t{1} << m_shift, ++k) {
        const uint64_t last = std::min<uint64_t>(start + (uint64_t{1} << m_shift), limit) - 1;
        // The document holding an offset below limit is the first whose
        // blocks end past it, and there is one.
        while (Di1End(m_di1, i) <= start)
            ++i;
        if (i < Di2Index(m_di2, k))
            return false;
        while (Di1End(m_di1, i) <= last)
            ++i;
        if (i > Di2Index(m_di2, k + 1))
            return false;
    }
    return true;
}

// One pass over the documents and one over the words: what the reader
// relies on later, so that a lookup never runs over an index out of order
// or a list that is not the word's.
bool MORPH_FILE_INDEX::FilesAgree() const
{
    // Documents strictly ascending, their blocks in order inside "Morph.crd".
    uint32_t end = 0;
    for (size_t i = 0; i < m_di1Count; ++i) {
        if (i > 0) {
            const uint32_t d0 = Di1Document(m_di1, i - 1), f0 = Di1Field(m_di1, i - 1);
            const uint32_t d = Di1Document(m_di1, i), f = Di1Field(m_di1, i);
            if (d < d0 || (d == d0 && f <= f0))
                return false;
        }
        if (Di1End(m_di1, i) < end)
            return false;
        end = Di1End(m_di1, i);
    }
    if (end > m_crdSize)
        return false;
    // The coarse index: an element for every range of 2^shift offsets up
    // to the last block's end and one more, naming documents in order.
    const uint64_t ranges = (uint64_t{end} + (uint64_t{1} << m_shift) - 1) >> m_shift;
    if (m_di2Count < ranges + 1)
        return false;
    for (size_t k = 0; k < m_di2Count; ++k) {
        if (Di2Index(m_di2, k) > m_di1Count || (k > 0 && Di2Index(m_di2, k) < Di2Index(m_di2, k - 1)))
            return false;
    }
    // Words strictly ascending; their lists side by side over all of
    // "Morph.dls" (laid out in word order, as the writer lays them, or in
    // any order without gaps or overlaps).
    if (m_dlsSize % 4 != 0)
        return false;
    std::vector<std::pair<uint32_t, uint32_t>> lists;
    lists.reserve(m_wordCount);
    bool inOrder = true;
    for (size_t i = 0; i < m_wordCount; ++i) {
        const uint8_t* entry = WrdEntry(m_wrd, i);
        if (i > 0) {
            const uint8_t* before = WrdEntry(m_wrd, i - 1);
            const uint16_t h0 = WrdEntryHigh(before), h = WrdEntryHigh(entry);
            if (h < h0 || (h == h0 && WrdEntryLow(entry) <= WrdEntryLow(before)))
                return false;
        }
        const uint64_t listEnd = uint64_t{WrdEntryList(entry)} + 4 * uint64_t{WrdEntryCount(entry)};
        if (listEnd > m_dlsSize)
            return false;
        inOrder = inOrder && (lists.empty() || lists.back().first <= WrdEntryList(entry));
        lists.push_back({WrdEntryList(entry), WrdEntryCount(entry)});
    }
    if (!inOrder)
        std::sort(lists.begin(), lists.end());
    uint64_t next = 0;
    for (const auto& [offset, count] : lists) {
        if (offset != next)
            return false;
        next += 4 * uint64_t{count};
    }
    return next == m_dlsSize;
}

MORPH_FILE_INDEX* MorphFileIndexOpen(ACCESS_DOC_BASE* store)
{
    MORPH_FILE_INDEX* index = new MORPH_FILE_INDEX;
    if (index->OpenFiles(store) != 0) {
        delete index;
        return nullptr;
    }
    index->SetPackForm(MORPH_PACK_FORM_2);
    return index;
}

void MORPH_FILE_INDEX::CloseFiles()
{
    Unmap(m_crd);
    Unmap(m_dls);
    Unmap(m_wrd);
    Unmap(m_di1);
    Unmap(m_di2);
    m_dlsSize = m_crdSize = 0;
    m_shift = 0;
    m_di2Count = m_di1Count = m_wordCount = 0;
    m_di2Exact = false;
    m_resolveLimit = 0;
    m_documents.Clear();
}

// Runs inside a guarded read.
bool MORPH_FILE_INDEX::SearchWord(const REF_BOOK_ID& id, ClWordList* list, bool checkList) const
{
    const uint16_t high = id.GetHightId();
    const uint32_t low = id.GetLowId();
    size_t lo = 0;
    size_t hi = m_wordCount;
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        const uint8_t* entry = WrdEntry(m_wrd, mid);
        const uint16_t h = WrdEntryHigh(entry);
        const uint32_t l = WrdEntryLow(entry);
        if (h == high && l == low) {
            list->m_offset = WrdEntryList(entry);
            list->m_count = WrdEntryCount(entry);
            return !checkList || (m_dls && uint64_t{list->m_offset} + 4 * uint64_t{list->m_count} <= m_dlsSize);
        }
        if (h < high || (h == high && l < low))
            lo = mid + 1;
        else
            hi = mid;
    }
    return false;
}

bool MORPH_FILE_INDEX::FindWordList(const REF_BOOK_ID& id, ClWordList* list, bool checkList)
{
    if (!m_wrd)
        return false;
    bool found = false;
    auto search = [&] { found = SearchWord(id, list, checkList); };
    return GuardedRead(search) && found;
}

bool MORPH_FILE_INDEX::IsWordIndexed(const REF_BOOK_ID& id)
{
    ClWordList list;
    return FindWordList(id, &list, false);
}

// Runs inside a guarded read.
int64_t MORPH_FILE_INDEX::SearchDocument(uint32_t document, uint32_t field) const
{
    size_t lo = 0;
    size_t hi = m_di1Count;
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        const uint32_t d = Di1Document(m_di1, mid);
        const uint32_t f = Di1Field(m_di1, mid);
        if (d == document && f == field)
            return static_cast<int64_t>(mid);
        if (d < document || (d == document && f < field))
            lo = mid + 1;
        else
            hi = mid;
    }
    return -1;
}

// Called inside guarded reads only.
bool MORPH_FILE_INDEX::DocumentBlocks(size_t i, uint32_t* start, uint32_t* end)
{
    if (i >= m_di1Count)
        return false;
    *start = i == 0 ? 0 : Di1End(m_di1, i - 1);
    *end = Di1End(m_di1, i);
    return *start <= *end && *end <= m_crdSize;
}

namespace {

// An entry from its field and document (the field in the low half), its
// block's offset and end and its "Morph.di1" entry: each pair of
// neighbouring members in one store where the host's byte order allows, as
// the resolve loop stores an entry for most elements a seek decodes.
[[gnu::always_inline]] inline void StoreEntry(uint64_t fieldDocument, uint32_t offset, uint32_t end, uint32_t item,
                                              MORPH_CON_ENTRY* entry)
{
    static_assert(offsetof(MORPH_CON_ENTRY, m_document) == offsetof(MORPH_CON_ENTRY, m_field) + 4 &&
                  offsetof(MORPH_CON_ENTRY, m_end) == offsetof(MORPH_CON_ENTRY, m_offset) + 4);
    if constexpr (std::endian::native == std::endian::little) {
        const uint64_t offsetEnd = offset | uint64_t{end} << 32;
        std::memcpy(&entry->m_field, &fieldDocument, sizeof fieldDocument);
        std::memcpy(&entry->m_offset, &offsetEnd, sizeof offsetEnd);
        entry->m_item = item;
    } else {
        *entry = {static_cast<uint32_t>(fieldDocument), static_cast<uint32_t>(fieldDocument >> 32), offset, end, item};
    }
}

}  // namespace

// Runs inside a guarded read.
uint32_t MORPH_FILE_INDEX::ResolveEntries(uint32_t list, uint32_t j, uint32_t n, MORPH_CON_ENTRY* entries,
                                          bool coordsAhead) const
{
    return coordsAhead ? Resolve<true>(list, j, n, entries) : Resolve<false>(list, j, n, entries);
}

template <bool kCoordsAhead>
uint32_t MORPH_FILE_INDEX::Resolve(uint32_t list, uint32_t j, uint32_t n, MORPH_CON_ENTRY* entries) const
{
    if (!m_dls || !m_crd || m_di1Count == 0)
        return 0;
    const uint64_t inside = uint64_t{list} + 4 * uint64_t{j} < m_dlsSize ? (m_dlsSize - list) / 4 - j : 0;
    const uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(n, inside));
    // In locals: the stores into entries would otherwise make the compiler
    // read the index's members again for each element.
    const uint8_t* const dls = m_dls;
    const uint8_t* const di1 = m_di1;
    const uint8_t* const di2 = m_di2;
    const uint16_t shift = m_shift;
    const size_t run = list + 4 * size_t{j};
    // Offsets and documents' ends both ascend, so each element's document
    // is searched from the one before's on: in a list of a word most
    // documents hold, the next document or one after it.
    int64_t previous = -1;
    uint32_t i = 0;
    if (m_di2Exact) {
        // Each offset below the limit lies in a document between the two
        // its range names (OpenFiles checked): the search needs no bounds
        // and cannot fail.
        const uint32_t limit = m_resolveLimit;
        for (uint32_t k = 0; k < count; ++k) {
            const uint32_t x = DlsOffset(dls, run, k);
            if (x >= limit || int64_t{x} <= previous)
                return k;
            previous = x;
            // Below the limit, x lies inside "Morph.crd".
            if constexpr (kCoordsAhead)
                __builtin_prefetch(m_crd + x);
            i = std::max(i, Di2Index(di2, x >> shift));
            const uint8_t* e = Di1Entry(di1, i);
            uint32_t end = Di1EntryEnd(e);
            while (x >= end) {
                e += kDi1EntrySize;
                ++i;
                end = Di1EntryEnd(e);
            }
            StoreEntry(Di1EntryFieldDocument(e), x, end, i, &entries[k]);
        }
        return count;
    }
    const uint32_t lastDocument = static_cast<uint32_t>(m_di1Count - 1);
    // An offset resolves only inside "Morph.crd" and in a range of the
    // coarse index that has an element after its own: below one bound.
    const uint64_t ranged = m_di2Count > 0 ? uint64_t{m_di2Count - 1} << shift : 0;
    const uint32_t bound = static_cast<uint32_t>(std::min<uint64_t>(m_crdSize, ranged));
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t x = DlsOffset(dls, run, k);
        // Blocks ascend along a list: one that does not is damage.
        if (x >= bound || int64_t{x} <= previous)
            return k;
        previous = x;
        if constexpr (kCoordsAhead)
            __builtin_prefetch(m_crd + x);
        // The coarse index names the first and the last document whose
        // blocks can hold the offset; those from its first up to the one
        // before's document end at or before the one before's offset, so
        // the search starts at the later of the two.
        const size_t slot = x >> shift;
        const uint32_t first = Di2Index(di2, slot);
        const uint32_t last = std::min(Di2Index(di2, slot + 1), lastDocument);
        i = std::max(i, first);
        // Ends ascend up to the size of "Morph.crd" (OpenFiles checked):
        // the first document whose blocks end past the offset holds it,
        // unless the coarse index named one past it.
        while (i <= last && x >= Di1End(di1, i))
            ++i;
        if (i > last || (i == first && i > 0 && x < Di1End(di1, i - 1)))
            return k;
        entries[k] = {Di1Field(di1, i), Di1Document(di1, i), x, Di1End(di1, i), i};
    }
    return count;
}

// Runs inside a guarded read.
uint32_t MORPH_FILE_INDEX::BlocksFrom(uint32_t document, uint32_t field, bool after, uint32_t* found) const
{
    const size_t near = *found;
    auto before = [&](size_t i) {
        const uint32_t d = Di1Document(m_di1, i);
        return d < document || (d == document && (after ? Di1Field(m_di1, i) <= field : Di1Field(m_di1, i) < field));
    };
    // The entries before the answer are a prefix: gallop from near to
    // bracket its end, then halve the bracket.
    size_t lo = 0;
    size_t hi = m_di1Count;
    if (near < m_di1Count) {
        if (before(near)) {
            lo = near + 1;
            for (size_t step = 1; near + step < m_di1Count; step *= 2) {
                if (!before(near + step)) {
                    hi = near + step;
                    break;
                }
                lo = near + step + 1;
            }
        } else {
            hi = near;
            for (size_t step = 1; step <= near; step *= 2) {
                if (before(near - step)) {
                    lo = near - step + 1;
                    break;
                }
                hi = near - step;
            }
        }
    }
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (before(mid))
            lo = mid + 1;
        else
            hi = mid;
    }
    *found = static_cast<uint32_t>(lo);
    if (lo == m_di1Count)
        return 0xFFFFFFFF;
    return lo == 0 ? 0 : Di1End(m_di1, lo - 1);
}

MORPH_FILE_CON* MORPH_FILE_INDEX::CreateWordCon(const REF_BOOK_ID& id)
{
    ClWordList list;
    if (!MapLists() || !FindWordList(id, &list, true))
        return nullptr;
    return new MORPH_FILE_CON(this, list.m_offset, list.m_count);
}

DWORD MORPH_FILE_INDEX::DecodeBlock(uint32_t offset, uint32_t end, DWORD** buffer, DWORD* capacity)
{
    if (!InCrd(offset, end))
        return 0;
    const BYTE* block = m_crd + offset;
    const size_t available = end - offset;
    DWORD count = 0;
    auto unpack = [&] {
        count = m_packForm == MORPH_PACK_FORM_2 ? CoordUnpack2(block, available, buffer, capacity, nullptr)
                                                : CoordUnpack(block, available, buffer, capacity, nullptr);
    };
    if (!GuardedRead(unpack))
        return 0;
    for (DWORD i = 1; i < count; ++i) {
        if ((*buffer)[i] <= (*buffer)[i - 1])
            return 0;
    }
    return count;
}

bool MORPH_FILE_INDEX::StartCoords(uint32_t offset, uint32_t end, ClCoordCursor* cursor) const
{
    if (!InCrd(offset, end))
        return false;
    cursor->Start(m_packForm == MORPH_PACK_FORM_2 ? ClCoordCursor::Form::kSecond : ClCoordCursor::Form::kFirst,
                  m_crd + offset, m_crd + end);
    // A check loads every word's block before it reads any: their first
    // bytes come from memory together, not one after the other. (A
    // prefetch never faults, so it needs no guard.)
    __builtin_prefetch(m_crd + offset);
    return true;
}

void MORPH_FILE_INDEX::WordPositions(const FULL_REF_BOOK_ID_ARR& forms, uint32_t start, uint32_t end,
                                     std::vector<DWORD>* positions)
{
    // Each form's list and its first block not before the document's
    // blocks, all found in one guarded read.
    struct ClFormBlock {
        uint32_t m_list;
        uint32_t m_block;
    };
    std::vector<ClFormBlock> blocks(static_cast<size_t>(forms.GetSize()));
    size_t found = 0;
    auto seek = [&] {
        found = 0;
        for (INT_PTR i = 0; i < forms.GetSize(); ++i) {
            ClWordList list;
            if (!SearchWord(forms[i], &list, true))
                continue;
            uint32_t lo = 0;
            uint32_t hi = list.m_count;
            while (lo < hi) {
                const uint32_t mid = lo + (hi - lo) / 2;
                if (DlsOffset(m_dls, list.m_offset, mid) < start)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            if (lo == list.m_count)
                continue;
            const uint32_t block = DlsOffset(m_dls, list.m_offset, lo);
            if (block >= start && block < end)
                blocks[found++] = {list.m_offset, block};
        }
    };
    if (!GuardedRead(seek))
        return;
    blocks.resize(found);
    std::sort(blocks.begin(), blocks.end(),
              [](const ClFormBlock& a, const ClFormBlock& b) { return a.m_list < b.m_list; });
    DWORD* buffer = nullptr;
    DWORD capacity = 0;
    for (const ClFormBlock& form : blocks) {
        const DWORD count = DecodeBlock(form.m_block, end, &buffer, &capacity);
        positions->insert(positions->end(), buffer, buffer + count);
    }
    std::free(buffer);
    std::sort(positions->begin(), positions->end());
    positions->erase(std::unique(positions->begin(), positions->end()), positions->end());
}

A_COORD* MORPH_FILE_INDEX::GetCoord(uint32_t document, uint32_t field, const FULL_REF_BOOK_ID_ARR3* groups,
                                    A_COORD* out, uint32_t distance)
{
    if (!groups || groups->GetSize() == 0)
        return nullptr;
    A_COORD* result = out ? out : new A_COORD;
    result->SetSize(0);

    uint32_t start = 0;
    uint32_t end = 0;
    bool found = false;
    if (MapLists() && m_di1) {
        auto blocks = [&] {
            const int64_t i = SearchDocument(document, field);
            found = i >= 0 && DocumentBlocks(static_cast<size_t>(i), &start, &end);
        };
        if (!GuardedRead(blocks))
            found = false;
    }

    std::vector<uint32_t> taken;
    for (INT_PTR g = 0; g < groups->GetSize(); ++g) {
        const FULL_REF_BOOK_ID_ARR_PTR* group = groups->GetAt(g);
        if (!group)
            continue;
        std::vector<std::vector<uint32_t>> lists(static_cast<size_t>(group->GetSize()));
        for (INT_PTR w = 0; w < group->GetSize(); ++w) {
            if (found && group->GetAt(w))
                WordPositions(*group->GetAt(w), start, end, &lists[static_cast<size_t>(w)]);
        }
        MorphNearPositions(lists, distance, &taken);
    }
    for (uint32_t position : taken)
        result->Add(position);
    result->Compress();
    return result;
}
