// MORPH_FILE_INDEX: the compiled word index of a base, the five files
// "Morph.di1", "Morph.di2", "Morph.wrd", "Morph.dls" and "Morph.crd"
// (engine/wordindex/morphfiles.h) mapped from the folder of the word dictionary
// store. It answers whether a word id is indexed, streams the documents of
// a word (MORPH_FILE_CON) and collects the positions of a query's words in
// one document.
//
// The files come from discs and downloads, so nothing in them is trusted.
// OpenFiles maps all five and checks what their headers and each other
// say, in one pass over the documents and the words: sizes as the headers
// imply, documents and words in order, blocks within "Morph.crd", the
// coarse index covering them, and the words' lists laid side by side over
// all of "Morph.dls"; an index that fails is damaged and does not open.
// The rest is checked where a query reads it: every offset, index and
// count before it is read, each list ascending, each block decoding into
// ascending positions. A stream that meets damage, or a read given up
// after an in-page error ("common/model/inpage.h"), fails from then on
// (its Find answers -1), so the query fails instead of answering from
// what was read so far.
//
// Lifetime: owned by the word dictionary store, whose folder it reads at
// OpenFiles. The streams made here point back to the index, which must
// outlive them. GUI thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/model/coord.h"
#include "common/model/coordcursor.h"
#include "engine/store/refbookid.h"
#include "engine/wordindex/morphdocumenttable.h"
#include "engine/wordindex/morphfiles.h"
#include "engine/store/refbookidgroups.h"

class ACCESS_DOC_BASE;
class MORPH_FILE_CON;

// One entry of a word's document stream: the document and where its block
// of the word lies in "Morph.crd" (up to the document's end).
struct MORPH_CON_ENTRY {
    uint32_t m_field;
    uint32_t m_document;
    uint32_t m_offset;
    uint32_t m_end;
    uint32_t m_item;  // the document's entry in "Morph.di1"
};

// The packed form of the coordinate blocks: 1 the first form, 2 the second.
enum : int { MORPH_PACK_FORM_1 = 1, MORPH_PACK_FORM_2 = 2 };

class MORPH_FILE_INDEX {
public:
    MORPH_FILE_INDEX() = default;
    MORPH_FILE_INDEX(const MORPH_FILE_INDEX&) = delete;
    MORPH_FILE_INDEX& operator=(const MORPH_FILE_INDEX&) = delete;
    ~MORPH_FILE_INDEX() { CloseFiles(); }

    // Maps the five files from the store's folder. 0 on success, an empty
    // index included (di2 or di1 missing or empty); else the system error:
    // ERROR_FILE_INVALID for damaged files (see the top), EXCEPTION_IN_PAGE_ERROR
    // when they could not be read. Nothing stays mapped on failure.
    DWORD OpenFiles(ACCESS_DOC_BASE* store);
    // Unmaps every view.
    void CloseFiles();

    bool IsWordIndexed(const REF_BOOK_ID& id);
    // A new stream over the word's documents (the caller deletes it); null
    // for a word that is not indexed. A stream whose list is damaged fails.
    MORPH_FILE_CON* CreateWordCon(const REF_BOOK_ID& id);
    // The positions of the groups' words in the document, near groups kept
    // only where their words stand within the window of distance (see the
    // source), ascending without repeats, in out (emptied) or a new array.
    // Without groups null, out untouched.
    A_COORD* GetCoord(uint32_t document, uint32_t field, const FULL_REF_BOOK_ID_ARR3* groups, A_COORD* out,
                      uint32_t distance);

    void SetPackForm(int form) { m_packForm = form; }
    int GetPackForm() const { return m_packForm; }

    // True when "Morph.dls" and "Morph.crd" are mapped (an open index
    // that is not empty).
    bool MapLists() const { return m_dls && m_crd; }
    // Decodes the block at offset, which belongs to a document ending at
    // end, into buffer (capacity as the unpackers keep it); the count, 0
    // for a block outside "Morph.crd", one that cannot be read, or one that
    // does not decode into ascending positions (damage: a block holds at
    // least one).
    DWORD DecodeBlock(uint32_t offset, uint32_t end, DWORD** buffer, DWORD* capacity);
    // Starts cursor on the block at offset, which belongs to a document
    // ending at end, in the index's pack form: false for a block outside
    // "Morph.crd". The cursor reads the views unguarded: its holder reads
    // inside a guarded read and checks that the positions ascend.
    bool StartCoords(uint32_t offset, uint32_t end, ClCoordCursor* cursor) const;
    // The same for a reader of the second form that holds its reading
    // state in locals: 1 started; 0, nothing started, for a block outside
    // "Morph.crd"; -1, nothing started, for an index of the first form.
    // Inline: the near check starts two such states at every document.
    int StartCoords(uint32_t offset, uint32_t end, ClCoordCursor::Second* state) const
    {
        if (m_packForm != MORPH_PACK_FORM_2)
            return -1;
        if (!InCrd(offset, end))
            return 0;
        *state = ClCoordCursor::StartSecond(m_crd + offset, m_crd + end);
        __builtin_prefetch(m_crd + offset);
        return 1;
    }
    // The entries of the n elements from element j of the list at byte
    // offset list of "Morph.dls" (which the stream's creation checked),
    // each its block and the document whose blocks hold it, into entries:
    // how many resolved before the first whose offset or the documents do
    // not say where it lies, or whose offset is not above the one before.
    // Reads the views unguarded: callers run it inside a guarded read.
    // coordsAhead: a reader will soon read most of these blocks' positions;
    // the processor is asked to bring the start of each block resolved
    // into its cache without waiting for it, as the element is resolved,
    // so that bringing it overlaps the reads of the documents' index.
    uint32_t ResolveEntries(uint32_t list, uint32_t j, uint32_t n, MORPH_CON_ENTRY* entries, bool coordsAhead) const;
    // Where the blocks of the first document not below (document, field),
    // with after the first above it, begin in "Morph.crd": every element of
    // a list from there on is of that document or a later one, every one
    // before of an earlier one. 0xFFFFFFFF when no document follows. The
    // search gallops from the "Morph.di1" entry *near, and leaves there the
    // entry of that document. Unguarded, as ResolveEntries.
    uint32_t BlocksFrom(uint32_t document, uint32_t field, bool after, uint32_t* near) const;
    // True when the index keeps a table from documents to their entries
    // (see ClMorphDocumentTable) and the coarse index was checked exact:
    // then every offset below BlocksNotBelow's bound resolves, and a seek
    // may skip the elements below it unresolved.
    bool SeeksByBound() const { return m_di2Exact && !m_documents.Empty(); }
    // With SeeksByBound: where the blocks of the first document entry not
    // below least ((document << 32) | field) begin in "Morph.crd", with
    // *start where those of least's document begin (its first entry's);
    // 0xFFFFFFFF when no entry follows. Every element of a list below the
    // bound is of an entry below least, every other one of a later entry.
    // Unguarded, as ResolveEntries.
    uint32_t BlocksNotBelow(uint64_t least, uint32_t* start) const
    {
        const auto document = static_cast<uint32_t>(least >> 32);
        const auto field = static_cast<uint32_t>(least);
        uint32_t i = m_documents.FirstEntry(document);
        *start = i == 0 ? 0 : Di1End(m_di1, i - 1);
        // A document's fields ascend along its entries.
        const uint32_t next = document == UINT32_MAX ? i : m_documents.FirstEntry(document + 1);
        while (i < next && Di1Field(m_di1, i) < field)
            ++i;
        if (i >= m_di1Count)
            return 0xFFFFFFFF;
        return i == 0 ? 0 : Di1End(m_di1, i - 1);
    }
    // The bytes the document table takes.
    size_t DocumentTableBytes() const { return m_documents.Bytes(); }
    // Element j's offset in "Morph.crd" of the list at byte offset list
    // (inside "Morph.dls", as the stream's creation checked). Unguarded,
    // as ResolveEntries.
    uint32_t ListOffset(uint32_t list, uint32_t j) const { return DlsOffset(m_dls, list, j); }

private:
    // ResolveEntries, with coordsAhead fixed, so that a list read without
    // positions keeps a loop with no test for it.
    template <bool kCoordsAhead>
    uint32_t Resolve(uint32_t list, uint32_t j, uint32_t n, MORPH_CON_ENTRY* entries) const;
    bool InCrd(uint32_t offset, uint32_t end) const { return m_crd && end <= m_crdSize && offset < end; }

    struct ClWordList {
        uint32_t m_offset;  // byte offset in "Morph.dls"
        uint32_t m_count;
    };
    // The word's list; false when the word is absent or the read was given
    // up, and with checkList also when the list does not lie inside the
    // mapped "Morph.dls".
    bool FindWordList(const REF_BOOK_ID& id, ClWordList* list, bool checkList);
    // The searches below read the views unguarded: callers run them inside
    // a guarded read.
    bool SearchWord(const REF_BOOK_ID& id, ClWordList* list, bool checkList) const;
    // The di1 index of (document, field), or -1.
    int64_t SearchDocument(uint32_t document, uint32_t field) const;
    // The blocks of di1 entry i: [start, end) inside "Morph.crd"; false
    // when they are not.
    bool DocumentBlocks(size_t i, uint32_t* start, uint32_t* end);
    // The positions of the forms of one word in the document's blocks.
    void WordPositions(const FULL_REF_BOOK_ID_ARR& forms, uint32_t start, uint32_t end, std::vector<DWORD>* positions);

    // OpenFiles' checks of the mapped files; false for damage. Runs inside
    // a guarded read.
    bool FilesAgree() const;
    // Whether every range of the coarse index names a first and a last
    // document between which the blocks of each of its offsets below limit
    // (ResolveLimit) lie, as the writer makes it. Then no offset below the
    // limit fails to resolve, and ResolveEntries need not check the
    // documents the index names. Runs after FilesAgree, inside its read.
    bool CoarseIndexExact(uint32_t limit) const;
    // Builds m_documents from the checked "Morph.di1" (left empty for
    // documents numbered too sparsely): false when a read was given up.
    bool BuildDocumentTable();
    // The offsets that can resolve lie below it: inside "Morph.crd", in a
    // range of the coarse index with an element after its own, and below
    // the end of the last document's blocks.
    uint32_t ResolveLimit() const;

    ACCESS_DOC_BASE* m_store = nullptr;
    const uint8_t* m_di2 = nullptr;
    const uint8_t* m_di1 = nullptr;
    const uint8_t* m_wrd = nullptr;
    const uint8_t* m_dls = nullptr;
    const uint8_t* m_crd = nullptr;
    DWORD m_dlsSize = 0;
    DWORD m_crdSize = 0;
    uint16_t m_shift = 0;
    size_t m_di2Count = 0;  // elements of the di2 index array
    size_t m_di1Count = 0;
    size_t m_wordCount = 0;
    bool m_di2Exact = false;       // CoarseIndexExact
    uint32_t m_resolveLimit = 0;  // ResolveLimit, when m_di2Exact
    ClMorphDocumentTable m_documents;  // built when m_di2Exact
    int m_packForm = MORPH_PACK_FORM_1;
};

// A new index opened on the store's folder and set to the second packed
// form, as the word dictionary store reads it; null when OpenFiles fails.
MORPH_FILE_INDEX* MorphFileIndexOpen(ACCESS_DOC_BASE* store);
