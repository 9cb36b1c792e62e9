// The synonym dictionary of a compiled base, from a synonym list or a
// thesaurus (thesaurusread.h).
//
// For each head word a query can resolve (into the word-form kit's
// lexemes, or as a page wrote it when the kit does not know it), the or of
// its synonyms
// that are in the base's word index (a synonym of several words as the
// near of its words, when every one of them is indexed) is stored under
// each of the head word's lexeme ids; a tree is kept under the
// dictionary's limit of packed bytes by leaving out the synonyms that do
// not fit.
#pragma once

#include <string>

#include "tools/htmlbase/compilesink.h"
#include "tools/htmlbase/thesaurusread.h"

class ClWordResolver;

struct ClThesaurusFigures {
    int m_added = 0;  // head words stored
};

// Creates the dictionary's files in folder (a host path), filled from the
// thesaurus at path when path is not empty. False after a logged error
// (an unreadable thesaurus is only a warning).
bool ClWriteSynonyms(const std::string& path, const std::string& folder, ClWordResolver* words, ClCompileSink* sink,
                     ClThesaurusFigures* figures);
