// The synonym dictionary of a compiled base, from a thesaurus in the
// mythes text format: a first line naming the encoding (UTF-8, maybe
// after a byte-order mark), then for each head word a line "word|count"
// followed by count lines "(part of speech)|synonym|synonym|...".
//
// For each head word the word-form kit resolves, the or of its synonyms
// that are in the base's word index (a synonym of several words as the
// near of its words, when every one of them is indexed) is stored under
// each of the head word's lexeme ids; a tree is kept under the
// dictionary's limit of packed bytes by leaving out the synonyms that do
// not fit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/htmlbase/compilesink.h"

class ClWordResolver;

// One head word of a thesaurus with its synonyms (each a list of words),
// all in Windows-1251.
struct ClThesaurusEntry {
    std::string m_word;
    std::vector<std::vector<std::string>> m_synonyms;
};

// Reads a thesaurus text; entries whose words have no Windows-1251 form
// lose those words. False with why when the text is not in the format.
bool ClReadThesaurus(std::string_view text, std::vector<ClThesaurusEntry>* entries, std::string* why);

struct ClThesaurusFigures {
    int m_added = 0;  // head words stored
};

// Creates the dictionary's files in folder (a host path), filled from the
// thesaurus at path when path is not empty. False after a logged error
// (an unreadable thesaurus is only a warning).
bool ClWriteSynonyms(const std::string& path, const std::string& folder, ClWordResolver* words, ClCompileSink* sink,
                     ClThesaurusFigures* figures);
