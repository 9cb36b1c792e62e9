// MORPH_FILE_CON: the document stream of one word of the compiled word
// index (engine/wordindex/morphfileindex.h): one entry per element of the word's
// list in "Morph.dls", in (document, field) order, and the word's
// positions in the current entry's document, read from its block as far
// as GetNextCoord asks for them: a check answered by a document's first
// positions decodes no more of its block.
//
// The list is read where it lies and decoded block by block (kBlock
// elements) as steps reach it, each element once for the stream's life:
// a seek answered inside a decoded block is a scan of its entries,
// compared with the target as one number each; a walk past the block's
// end decodes the next block whole; a hop past it first asks the next
// block's last element, and decodes that block when the answer lies
// there; a seek farther gallops from where the
// stream last stood, forward or back, over the elements' offsets alone,
// and decodes the block it lands in from the element before its answer
// on. So a stream costs nothing for the blocks a search skips, walks and
// short hops cost a scan of decoded entries, and a document asked before
// the current one is found by the same search as one after it. Elements
// are in the documents' order because the blocks of "Morph.crd" are; an
// element whose document cannot be resolved ends the stream there.
//
// Lifetime: made by MORPH_FILE_INDEX::CreateWordCon, deleted by its holder
// before the index goes. GUI thread only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "common/model/coordrun.h"
#include "engine/wordindex/guardedread.h"
#include "engine/wordindex/morphfileindex.h"
#include "engine/store/searchcon.h"

// Final: a holder that knows it has a word's stream calls it directly, and
// the position reads below are inlined into the near check.
class MORPH_FILE_CON final : public SEARCH_CON {
public:
    // The count elements of the word's list at byte offset list of
    // "Morph.dls" (the index checked that they lie inside it).
    MORPH_FILE_CON(MORPH_FILE_INDEX* index, uint32_t list, uint32_t count);
    MORPH_FILE_CON(const MORPH_FILE_CON&) = delete;
    MORPH_FILE_CON& operator=(const MORPH_FILE_CON&) = delete;
    ~MORPH_FILE_CON() override = default;

    // Modes: 1 next, 2 previous, 3 first, 4 last, 7 equal to (document,
    // field), 8 next or equal (a whole-document entry of the document
    // counts, see the source), 9 strictly after; compared unsigned,
    // document first. 0 moved, 1 none (the cursor stays), -1 unknown mode,
    // or damage met building the stream or decoding a block of it.
    int Find(uint32_t document, uint32_t field, int16_t mode) override;
    bool GetDocId(ClDocId& id) override
    {
        const MORPH_CON_ENTRY* e = Current();
        if (!e)
            return false;
        id.SetValue(e->m_document, e->m_field);
        return true;
    }
    // The current entry's offset in "Morph.crd"; 0xFFFFFFFF outside the
    // entries.
    uint32_t GetCoordHandle() override;
    // The first loaded position not below x, x not below the one asked
    // before (the reader only moves on). A position that does not ascend,
    // or a block that ends early or holds none, is damage: none then, and
    // only when a call reaches it (damage read ahead of what is asked stays
    // unreported).
    uint32_t GetNextCoord(uint32_t x) override
    {
        return m_coordRun.Holds(x) ? m_coordRun.Last() : ReadCoords(x);
    }
    // Inline: the near check loads every word of every document it checks.
    void LoadCoords() override
    {
        if (m_loaded)
            return;
        const MORPH_CON_ENTRY* e = Current();
        if (!e)
            return;
        m_loaded = true;
        if (!m_index->MapLists() || !m_index->StartCoords(e->m_offset, e->m_end, m_coordRun.Start())) {
            m_coordRun.Clear();
            m_damaged = true;
        }
    }
    void FreeCoords() override
    {
        m_coordRun.Clear();
        m_loaded = false;
    }
    // LoadCoords on each of the n streams, in their order, then read() in
    // the same guarded read, which reads their positions through
    // CoordsInRead: the near check loads every word of a document and
    // slides its window in one read. read must be restartable (a Retry runs
    // the whole again). false when the read was given up: every stream then
    // fails and gives no position.
    template <class F>
    static bool LoadCoordsTogether(MORPH_FILE_CON* const* streams, size_t n, F& read)
    {
        auto together = [&] {
            for (size_t k = 0; k < n; ++k) {
                streams[k]->FreeCoords();
                streams[k]->LoadCoords();
            }
            read();
        };
        if (!ReadCoordsTogether(streams, n, together))
            return false;
        for (size_t k = 0; k < n; ++k)
            streams[k]->NoteCoordsEnd();
        return true;
    }
    // read() in one guarded read, for a reader of the n streams' positions
    // through cursors of its own (StartCoordsIn): false when the read was
    // given up: every stream then fails and gives no position.
    template <class F>
    static bool ReadCoordsTogether(MORPH_FILE_CON* const* streams, size_t n, F& read)
    {
        if (GuardedRead(read))
            return true;
        for (size_t k = 0; k < n; ++k) {
            streams[k]->FreeCoords();
            streams[k]->m_damaged = true;
        }
        return false;
    }
    // Inside ReadCoordsTogether's read: starts *cursor on the current
    // entry's positions, for a reader who keeps the cursor in locals (a
    // run's members are reread after every byte, which may alias them):
    // true; false, with nothing started, when the entry does not resolve
    // or, the stream failing, when its block lies outside the index.
    bool StartCoordsIn(ClCoordCursor* cursor)
    {
        const MORPH_CON_ENTRY* e = Current();
        if (!e)
            return false;
        if (!m_index->MapLists() || !m_index->StartCoords(e->m_offset, e->m_end, cursor)) {
            m_damaged = true;
            return false;
        }
        return true;
    }
    // The same for a reader of the second form that holds its reading
    // state in locals: 1 started; 0 where the above gives false (the
    // stream judged the same way); -1, nothing judged, when the index packs
    // the first form. A state not started is an empty list's, so that the
    // reader's locals are set on every path.
    int StartCoordsIn(ClCoordCursor::Second* state)
    {
        const MORPH_CON_ENTRY* e = Current();
        const int started = !e ? 0 : m_index->MapLists() ? m_index->StartCoords(e->m_offset, e->m_end, state) : 0;
        if (started > 0)
            return started;
        *state = ClCoordCursor::StartSecond(nullptr, nullptr);
        if (started == 0 && e)
            m_damaged = true;
        return started;
    }
    // Whether a reader will read the positions of most entries a walk
    // stops on (a near check): then each run of entries decoded asks ahead
    // for their blocks as it resolves them (MORPH_FILE_INDEX::ResolveEntries),
    // so that the reads, a walk's few steps later, do not wait on memory. A
    // hint only.
    void SetCoordsAhead(bool ahead) { m_coordsAhead = ahead; }
    bool ReadsCoordsAhead() const { return m_coordsAhead; }
    // After such a read, judged as a run's end is: the stream fails when
    // the positions it read ended in damage or there were none.
    void NoteCoordsRead(bool bad) { m_damaged = m_damaged || bad; }
    // The same with no read: the streams' positions are then asked with
    // GetNextCoord.
    static void LoadCoordsTogether(MORPH_FILE_CON* const* streams, size_t n)
    {
        auto none = [] {};
        (void)LoadCoordsTogether(streams, n, none);
    }
    // The loaded block's positions inside LoadCoordsTogether's read, to
    // read unguarded (or copy, read and put back): the damage met reaches
    // the stream when the read ends.
    ClCoordRun& CoordsInRead() { return m_coordRun; }
    int WithCoords() override { return 1; }
    // 1; 0 for a damaged stream.
    int Reset() override;
    // A short step: when the current entry lies below least and an entry
    // not below it follows in the current entry's decoded block or in the
    // next block, moves to the first such entry and gives it; else null,
    // nothing moved, and Find answers. Find answers the same: the next
    // entry with mode 9 from least - 1 (orEqual false), and with mode 8
    // from least (orEqual), unless then an entry passed is of least's
    // document and the answer is not (one of that document's
    // whole-document entries may then stand for it: Find's to tell). A
    // walk, and a seek a few documents on, mostly step so, without a
    // search; put whole into the connection's step, as a call of its own
    // would cost every step. A step off the current entry's block goes on
    // in the next one, decoded as Find would decode it, and an answer past
    // that block is left to Find's search: the hop that leapfrogging
    // streams mostly make skips the layers of a search that would scan the
    // same entries again.
    [[gnu::always_inline]] const MORPH_CON_ENTRY* StepTo(uint64_t least, bool orEqual)
    {
        // The cursor lies below 0 only on an empty stream, which the count
        // already turns away.
        const int32_t next = m_cursor + 1;
        if (m_damaged || next >= m_count || !IsDecoded(m_cursor) ||
            KeyOf(m_entries[m_cursor]) >= least)
            return nullptr;
        if (next % kBlock == 0)
            return HopFrom(next, least, orEqual);
        // A walk's step, the most frequent, is the next entry; a seek scans
        // on to the block's end, decoded as the current entry is.
        int32_t j = next;
        if (KeyOf(m_entries[j]) < least) {
            const int32_t end = BlockEnd(next);
            j = FirstNotBelow(next + 1, end, least);
            if (j == end)
                return end < m_count ? HopFrom(end, least, orEqual) : nullptr;
            const auto document = static_cast<uint32_t>(least >> 32);
            if (orEqual && m_entries[j - 1].m_document == document && m_entries[j].m_document != document)
                return nullptr;
        }
        m_cursor = j;
        return &m_entries[Landed(j)];
    }

    // The elements; fewer once one was met whose document does not resolve.
    int32_t GetCount() const { return m_count; }
    int32_t GetCursor() const { return m_cursor; }

    // The elements decoded together. A hop into a block costs about as much
    // as resolving a dozen of its elements, so a block this long spreads it
    // over the steps of a dense word's leapfrog; longer ones make a seek
    // that uses one element of a block resolve too many others.
    static constexpr int32_t kBlock = 32;

private:
    bool Inside() const { return m_cursor >= 0 && m_cursor < m_count; }
    // Find's steps; Find answers -1 for them once the stream met damage.
    int Step(uint32_t document, uint32_t field, int16_t mode);
    int FindNextOrEqual(uint32_t document, uint32_t field);
    int FindAfter(uint32_t document, uint32_t field);
    // The stream's order, document then field, both unsigned, as one number.
    static uint64_t KeyOf(uint32_t document, uint32_t field) { return uint64_t{document} << 32 | field; }
    static uint64_t KeyOf(const MORPH_CON_ENTRY& e) { return KeyOf(e.m_document, e.m_field); }
    // The first element in [from, m_count) not below (document, field), or
    // with strict above it; m_count when there is none. The answer is
    // decoded. Walks and short hops mostly end in the decoded block they
    // start in: a scan of its entries, here; the rest goes on in SeekOn,
    // from where the scan stopped.
    int32_t Seek(int32_t from, uint32_t document, uint32_t field, bool strict)
    {
        const bool scanned = from >= 0 && from < m_count && IsDecoded(from) &&
                             (!strict || KeyOf(document, field) != UINT64_MAX);
        if (scanned) {
            const int32_t end = BlockEnd(from);
            from = FirstNotBelow(from, end, KeyOf(document, field) + (strict ? 1 : 0));
            if (from < end)
                return Landed(from);
        }
        return SeekOn(from, document, field, strict, scanned);
    }
    int32_t SeekOn(int32_t from, uint32_t document, uint32_t field, bool strict, bool scanned);
    // StepTo's step off a block: every entry from the cursor to from (a
    // block's first element, inside the stream) lies below least. Steps to
    // the block's first entry not below least, decoded as SeekOn would
    // decode it, under StepTo's terms; null when the answer lies past the
    // block or is Find's to tell, or on damage (Find then answers -1).
    const MORPH_CON_ENTRY* HopFrom(int32_t from, uint64_t least, bool orEqual);
    // A seek's step into the block at from, every entry before from lying
    // below least, for a position in document: the block decoded as a seek
    // decodes it, its first entry not below least; BlockEnd(from) when the
    // answer lies past the block; -1 on damage. Inlined into both callers,
    // as a call of its own measurably slows every hop.
    [[gnu::always_inline]] inline int32_t NextBlockAnswer(int32_t from, uint32_t document, uint64_t least);
    // NextBlockAnswer's hop by the index's bound of least (SeeksByBound):
    // the block's first element not below least, found by the offsets and
    // decoded from there on (from the element before it when that is of
    // least's document), BlockEnd(from) when the answer lies past the
    // block, -1 on damage, all in one guarded read; kUnbounded, nothing
    // decoded, when there is no bound or the offsets met do not ascend.
    int32_t BoundAnswer(int32_t from, uint64_t least);
    static constexpr int32_t kUnbounded = -2;
    // The first decoded element in [from, end) not below least; end when
    // there is none.
    int32_t FirstNotBelow(int32_t from, int32_t end, uint64_t least) const
    {
        while (from < end && KeyOf(m_entries[from]) < least)
            ++from;
        return from;
    }
    // Where a seek ended, decoded: the next seek's gallop starts there.
    int32_t Landed(int32_t j)
    {
        m_hint = j;
        m_item = m_entries[j].m_item;
        return j;
    }
    // The current entry; null outside the entries or when it does not
    // resolve.
    const MORPH_CON_ENTRY* Current()
    {
        if (!Inside() || !Decode(m_cursor) || !Inside())
            return nullptr;
        return &m_entries[m_cursor];
    }

    // A block's decoded elements run from its m_first[block]-th to its end
    // (kBlock: none).
    int32_t BlockEnd(int32_t j) const { return std::min(j - j % kBlock + kBlock, m_count); }
    // j in [0, m_count).
    bool IsDecoded(int32_t j) const
    {
        const auto u = static_cast<uint32_t>(j);
        return m_first && u % kBlock >= m_first[u / kBlock];
    }
    // Decodes element j, if it is not, and those after it up to the
    // decoded part of its block (or the block's end); false when j does
    // not resolve (the stream ends before the first element that does
    // not, and fails).
    bool Decode(int32_t j) { return j >= 0 && j < m_count && (IsDecoded(j) || DecodeRun(j)); }
    bool DecodeRun(int32_t j);
    // For a seek past the decoded block before from (a block's first
    // element) to the first entry not below least: decodes the block's
    // last element and, when that is not below least, the block from from
    // on, in one guarded read; false as Decode.
    bool DecodeAsked(int32_t from, uint64_t least);
    // The parts of a decode: the arrays, made at the first; where a run
    // from j ends (the decoded part of its block, or the block's end); the
    // elements [j, end) resolved, unguarded; and the run taken in, its
    // joins with the decoded neighbours checked (false when nothing of it
    // resolved or a join falls back).
    void MakeEntries();
    int32_t RunEnd(int32_t j) const;
    uint32_t Resolve(int32_t j, int32_t end);
    bool Joined(int32_t j, int32_t end, uint32_t resolved);
    // A read of the views that is given up is damage: the stream fails.
    template <typename F>
    bool Read(F& read)
    {
        if (GuardedRead(read))
            return true;
        m_damaged = true;
        return false;
    }
    // Element j does not resolve: the stream ends there and fails.
    void Damaged(int32_t j)
    {
        m_count = j;
        m_damaged = true;
    }

    MORPH_FILE_INDEX* m_index;
    uint32_t m_list;           // byte offset of the list in "Morph.dls"
    int32_t m_count;
    int32_t m_cursor = 0;      // -1 only after mode 4 on an empty stream
    int32_t m_hint = 0;        // where the last seek ended, kept by Reset
    uint32_t m_item = 0;       // the "Morph.di1" entry of that element
    // The entries, m_count of them, and each block's first decoded one;
    // made at the first decode.
    std::unique_ptr<MORPH_CON_ENTRY[]> m_entries;
    std::unique_ptr<uint8_t[]> m_first;

    // GetNextCoord's guarded read of the loaded block: its first position
    // not below x, or none.
    uint32_t ReadCoords(uint32_t x);
    // The stream fails when its block's positions ended in damage or held
    // none.
    void NoteCoordsEnd()
    {
        const bool bad = m_coordRun.Damaged() || (m_coordRun.Ended() && m_coordRun.Count() == 0);
        m_damaged = m_damaged || (m_loaded && bad);
    }

    bool m_loaded = false;
    bool m_damaged = false;
    bool m_coordsAhead = false;
    // The loaded block's positions, as far as they were asked for; ended
    // and empty while none is loaded.
    ClCoordRun m_coordRun;
};
