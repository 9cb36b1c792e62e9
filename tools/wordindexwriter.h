// The writer of a compiled word index: from each document's word ids and
// positions and each word id's text it makes "Morph.voc", "Morph.di1",
// "Morph.di2", "Morph.wrd", "Morph.dls" and "Morph.crd" in the layouts of
// engine/wordindex/morphfiles.h, which the engine reads in place.
//
// Choices the reader leaves open:
// - "Morph.voc" holds one entry per (text, id), ordered byte-wise by text
//   (unsigned) across and within blocks; equal texts put the literal word
//   (high part 1) first, so an exact lookup finds it and a template walk
//   meets every lexeme of a shared lemma after it. Offset 0 holds a filler
//   entry (id (0, 0), empty text), as offset 0 means "no word".
// - "Morph.wrd" holds every id of the word list; its first count is the
//   number of ids with high part 0, its second the rest.
// - A document's blocks follow each other in id order; documents in
//   (document, field) order. "Morph.di2"'s shift is the smallest that
//   leaves no more ranges than documents.
//
// Refused (EINVAL with the reason): an empty text, a text with a zero byte
// or of more than 255 bytes, a high part above 255, a document listed
// twice, a word of a document that is not in the word list; EFBIG when the
// coordinate blocks pass 4 GiB.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

struct ClWordIndexId {
    uint16_t m_high = 0;
    uint32_t m_low = 0;
    auto operator<=>(const ClWordIndexId&) const = default;
};

struct ClWordIndexWord {
    std::string m_text;  // Windows-1251 bytes
    ClWordIndexId m_id;
};

struct ClWordIndexOccurrence {
    ClWordIndexId m_id;
    std::vector<uint32_t> m_positions;  // any order; repeats are dropped
};

struct ClWordIndexDocument {
    uint32_t m_document = 0;
    uint32_t m_field = 0;
    std::vector<ClWordIndexOccurrence> m_words;
};

struct ClWordIndexSource {
    std::vector<ClWordIndexWord> m_words;
    std::vector<ClWordIndexDocument> m_documents;
};

// The six files' bytes.
struct ClWordIndexFiles {
    std::vector<uint8_t> m_voc;
    std::vector<uint8_t> m_di1;
    std::vector<uint8_t> m_di2;
    std::vector<uint8_t> m_wrd;
    std::vector<uint8_t> m_dls;
    std::vector<uint8_t> m_crd;
};

// Builds the files in memory: 0, or an errno value with why set.
int WordIndexBuild(const ClWordIndexSource& source, ClWordIndexFiles* files, std::string* why);

// Writes built files into the host folder, replacing files of the same
// names; an empty file is written as an empty file. 0 or an errno value.
int WordIndexWriteFiles(const ClWordIndexFiles& files, const std::string& folder, std::string* why);

// Reads the command's input text:
//   W HIGH LOW TEXT           a word (TEXT up to the end of the line)
//   D DOCUMENT FIELD          starts a document
//   P HIGH LOW POSITION ...   a word of the current document
// Numbers are decimal; empty lines and lines starting with '#' are skipped.
// 0, or EINVAL with the line named in why.
int WordIndexParseSource(const std::string& text, ClWordIndexSource* source, std::string* why);
