// The compiled word index of a base: the word list "Morph.voc" and the five
// index files beside it, all little-endian and read in place from mapped
// views. The writer in tools/ and the readers in this folder use only the
// accessors below.
//
// "Morph.voc": the words, looked up by text.
//
//   OFFSET   SIZE         MEANING
//   0        65536 * 4    block table: u32 k is the end of block k, relative
//                         to the word data; block k holds the words whose
//                         first two bytes are (k / 256, k % 256) and starts
//                         where block k - 1 ends (block 0 at 0)
//   262144   rest         word data: entries in byte-wise order of their text
//
//   Word entry (front-coded within its block):
//   0        1            high part of the word id
//   1        4            low part of the word id
//   5        1            characters shared with the previous word of the
//                         block (0 for a block's first word)
//   6        n + 1        the remaining characters and a zero byte
//
//   An entry's offset in the word data is the word's handle; 0 means "no
//   word", so the writer puts a 7-byte filler entry (id (0, 0), empty text)
//   at offset 0.
//
// "Morph.di2": documents by coordinate offset.
//
//   0        2            not read (written 0)
//   2        2            shift
//   4        4 * m        u32 di1 index k: the first document whose blocks can
//                         hold an offset of "Morph.crd" in
//                         [k << shift, (k + 1) << shift); one element more
//                         than the ranges the offsets fall into
//
// "Morph.di1": one 12-byte entry per document, ordered by (document, field)
// as unsigned numbers; the document's blocks in "Morph.crd" run from the
// previous entry's end (0 for the first) to its own end.
//
//   0        4            field id
//   4        4            document number
//   8        4            end offset in "Morph.crd" (exclusive)
//
// "Morph.wrd": the word ids with their document lists.
//
//   0        4            first count
//   4        4            second count; the entries number their sum
//   8        14 * n       entries ordered by (high, low) as unsigned numbers:
//     +0     2            high part of the word id
//     +2     4            low part
//     +6     4            offset of the word's list in "Morph.dls"
//     +10    4            number of elements of that list
//
// "Morph.dls": per word, u32 offsets into "Morph.crd", one per document
// holding the word, ascending.
//
// "Morph.crd": one block per (word, document) in the second packed
// coordinate form ("common/model/coordpack.h").
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win/lebytes.h"

inline constexpr char kMorphVocName[] = "Morph.voc";
inline constexpr char kMorphDi1Name[] = "Morph.di1";
inline constexpr char kMorphDi2Name[] = "Morph.di2";
inline constexpr char kMorphWrdName[] = "Morph.wrd";
inline constexpr char kMorphDlsName[] = "Morph.dls";
inline constexpr char kMorphCrdName[] = "Morph.crd";

// "Morph.voc".
inline constexpr uint32_t kVocBlockCount = 65536;
inline constexpr size_t kVocBlockTableSize = kVocBlockCount * 4;  // where the word data starts
inline constexpr size_t kVocEntryHeader = 6;
inline constexpr size_t kVocFillerSize = kVocEntryHeader + 1;
// A rebuilt word with its zero byte fits this buffer.
inline constexpr size_t kVocWordBuffer = 256;

inline uint32_t VocBlockEnd(const uint8_t* voc, uint32_t block) { return LeLoad32(voc + 4 * size_t{block}); }
inline void VocSetBlockEnd(uint8_t* voc, uint32_t block, uint32_t end) { LeStore32(voc + 4 * size_t{block}, end); }
inline uint8_t VocEntryHigh(const uint8_t* entry) { return entry[0]; }
inline uint32_t VocEntryLow(const uint8_t* entry) { return LeLoad32(entry + 1); }
inline uint8_t VocEntryShared(const uint8_t* entry) { return entry[5]; }
inline const uint8_t* VocEntryText(const uint8_t* entry) { return entry + kVocEntryHeader; }
inline void VocSetEntryHeader(uint8_t* entry, uint8_t high, uint32_t low, uint8_t shared)
{
    entry[0] = high;
    LeStore32(entry + 1, low);
    entry[5] = shared;
}
// The block of a text's first two bytes (a one-byte text has second byte 0).
inline uint32_t VocBlockOf(uint8_t first, uint8_t second) { return uint32_t{first} * 256 + second; }

// "Morph.di2".
inline constexpr size_t kDi2Header = 4;
inline constexpr uint32_t kDi2ShiftLimit = 32;  // a shift must be below it
inline uint16_t Di2Shift(const uint8_t* di2) { return LeLoad16(di2 + 2); }
inline uint32_t Di2Index(const uint8_t* di2, size_t k) { return LeLoad32(di2 + kDi2Header + 4 * k); }
inline void Di2SetHeader(uint8_t* di2, uint16_t shift)
{
    LeStore16(di2, 0);
    LeStore16(di2 + 2, shift);
}
inline void Di2SetIndex(uint8_t* di2, size_t k, uint32_t index) { LeStore32(di2 + kDi2Header + 4 * k, index); }

// "Morph.di1".
inline constexpr size_t kDi1EntrySize = 12;
// The fields of the entry at e, for walks from one entry to the next.
inline const uint8_t* Di1Entry(const uint8_t* di1, size_t i) { return di1 + kDi1EntrySize * i; }
inline uint32_t Di1EntryField(const uint8_t* e) { return LeLoad32(e); }
inline uint32_t Di1EntryDocument(const uint8_t* e) { return LeLoad32(e + 4); }
inline uint32_t Di1EntryEnd(const uint8_t* e) { return LeLoad32(e + 8); }
// The field and the document of the entry at e in one load: the field in
// the low half.
inline uint64_t Di1EntryFieldDocument(const uint8_t* e) { return LeLoad64(e); }
// The same of entry i.
inline uint32_t Di1Field(const uint8_t* di1, size_t i) { return Di1EntryField(Di1Entry(di1, i)); }
inline uint32_t Di1Document(const uint8_t* di1, size_t i) { return Di1EntryDocument(Di1Entry(di1, i)); }
inline uint32_t Di1End(const uint8_t* di1, size_t i) { return Di1EntryEnd(Di1Entry(di1, i)); }
inline void Di1SetEntry(uint8_t* di1, size_t i, uint32_t field, uint32_t document, uint32_t end)
{
    uint8_t* p = di1 + kDi1EntrySize * i;
    LeStore32(p, field);
    LeStore32(p + 4, document);
    LeStore32(p + 8, end);
}

// "Morph.wrd".
inline constexpr size_t kWrdHeader = 8;
inline constexpr size_t kWrdEntrySize = 14;
inline uint32_t WrdFirstCount(const uint8_t* wrd) { return LeLoad32(wrd); }
inline uint32_t WrdSecondCount(const uint8_t* wrd) { return LeLoad32(wrd + 4); }
inline const uint8_t* WrdEntry(const uint8_t* wrd, size_t i) { return wrd + kWrdHeader + kWrdEntrySize * i; }
inline uint16_t WrdEntryHigh(const uint8_t* entry) { return LeLoad16(entry); }
inline uint32_t WrdEntryLow(const uint8_t* entry) { return LeLoad32(entry + 2); }
inline uint32_t WrdEntryList(const uint8_t* entry) { return LeLoad32(entry + 6); }
inline uint32_t WrdEntryCount(const uint8_t* entry) { return LeLoad32(entry + 10); }
inline void WrdSetHeader(uint8_t* wrd, uint32_t first, uint32_t second)
{
    LeStore32(wrd, first);
    LeStore32(wrd + 4, second);
}
inline void WrdSetEntry(uint8_t* wrd, size_t i, uint16_t high, uint32_t low, uint32_t list, uint32_t count)
{
    uint8_t* p = wrd + kWrdHeader + kWrdEntrySize * i;
    LeStore16(p, high);
    LeStore32(p + 2, low);
    LeStore32(p + 6, list);
    LeStore32(p + 10, count);
}

// "Morph.dls".
inline uint32_t DlsOffset(const uint8_t* dls, size_t byteOffset, size_t i) { return LeLoad32(dls + byteOffset + 4 * i); }
