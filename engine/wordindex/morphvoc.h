// ClMorphVoc: the compiled word list "Morph.voc" (engine/wordindex/morphfiles.h) read
// in place from its mapped view: words found by text through the block
// table, walked in order from a prefix, and the id of a word's entry.
//
// The file is not trusted. Attaching reads it whole once and refuses a
// damaged one: shorter than the block table, block ends that decrease or
// do not end at the end of the word data, or an entry that fails the
// checks below, does not lie in the block of its word's first two bytes
// or comes before the word before it in byte-wise order. Each entry is
// also checked as it is read: its header and its zero byte inside the
// range being walked, the shared count not above the previous word's
// length, the rebuilt word under 256 bytes. An entry that fails ends the
// walk as "not found", as does a read given up after an in-page error.
//
// The view belongs to the caller and must outlive the attachment. GUI
// thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/wordindex/morphfiles.h"
#include "engine/store/refbookid.h"

class ClMorphVoc {
public:
    // Called for each word of a walk with its handle and the user value; 0
    // ends the walk.
    using WordCallback = int (*)(uint32_t handle, void* user);

    // False for a damaged file (see above); nothing is attached then.
    bool Attach(const uint8_t* view, size_t size);
    void Detach();
    bool IsAttached() const { return m_data != nullptr; }

    // The handle (the entry's offset in the word data) of the first word
    // equal to text (exact) or beginning with it, 0 when there is none. The
    // match is copied into text, cut to capacity bytes with its zero byte.
    uint32_t FindWord(char* text, size_t capacity, bool exact);
    // From the first word beginning with prefix, calls back each word in
    // order while it begins with text. 0 when no word begins with prefix or
    // the callback answered 0; 1 at the end of the walk.
    int Enumerate(const char* prefix, const char* text, WordCallback callback, void* user);
    // The id of the entry at handle; the empty id when there is no entry.
    REF_BOOK_ID GetId(uint32_t handle);

private:
    // A walk over entries: the entry to read next and the range's end, and
    // the word rebuilt from the entries read so far.
    struct ClCursor {
        uint32_t m_offset;
        uint32_t m_end;
        size_t m_length;
        char m_word[kVocWordBuffer];
    };
    // Reads the entry at the cursor into the word and moves past it; false
    // at the end of the range or for an entry that fails a check. *handle is
    // the entry's offset. Reads the view unguarded: callers run it inside
    // a guarded read.
    bool Next(ClCursor& cursor, uint32_t* handle);
    // Walks the text's range (its first two bytes' block, or every block of
    // its first byte for a one-byte text) to the first match, leaving the
    // cursor after it with the match as its word.
    bool Find(const char* text, size_t textLength, bool exact, ClCursor& cursor, uint32_t* handle);
    bool CheckTable();
    // Every block read whole, entry by entry (see the top). Reads the view
    // unguarded: runs inside a guarded read.
    bool CheckWords();

    const uint8_t* m_view = nullptr;
    const uint8_t* m_data = nullptr;  // the word data
    size_t m_dataSize = 0;
    bool m_tableSound = false;
};
