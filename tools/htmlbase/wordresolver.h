// The word ids of a base's words: each distinct lower-cased word resolved
// once through the word-form kit (ClZezo) into its lexemes' ids (their
// lemmas are the word list's texts), or, when the kit knows no lexeme of
// it, indexed literally under an id of high part 1 numbered from (1, 1).
// Words the kit refuses (function words) get no id and stay out of the
// index.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "tools/wordindexwriter.h"

class ClZezo;

class ClWordResolver {
public:
    ClWordResolver();
    ~ClWordResolver();
    ClWordResolver(const ClWordResolver&) = delete;
    ClWordResolver& operator=(const ClWordResolver&) = delete;

    // Loads the kit of kind 1 over the main dictionary (a Windows path):
    // 0 or the kit's result.
    int Init(const std::string& mainDictionary);
    // The ids of a word (any case); empty when refused. Valid until the next call.
    const std::vector<ClWordIndexId>& Resolve(const std::string& word);
    // The kit's lexeme ids of a word; nothing is recorded for the index.
    // Each distinct word asks the kit once: a thesaurus names most of its
    // words many times.
    std::vector<ClWordIndexId> KitIds(const std::string& word);
    // The ids of a word that some page gave the index (a word no page
    // had: those of its lexemes that another form brought in).
    std::vector<ClWordIndexId> IndexedIds(const std::string& word);
    // Every id given with its text, for the word list, handed over once:
    // the resolver keeps no list afterwards.
    std::vector<ClWordIndexWord> TakeWords();
    size_t DistinctWords() const { return m_known.size(); }

private:
    std::unique_ptr<ClZezo> m_zezo;
    std::unordered_map<std::string, std::vector<ClWordIndexId>> m_known;
    std::unordered_map<std::string, std::vector<ClWordIndexId>> m_kitIds;
    std::set<std::pair<std::string, ClWordIndexId>> m_list;
    std::set<ClWordIndexId> m_indexed;
    uint32_t m_nextLiteral = 1;
};

// The word in lower case as queries look words up.
std::string ClLowerWord(const std::string& word);
