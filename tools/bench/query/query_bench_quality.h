// The query benchmark's quality columns: for one query, the pages both
// sides find, those only ours finds (through word forms, or only through
// synonyms: pages the query finds but not with every word marked exact),
// and those only Xapian finds, each class with the page words that brought
// its pages in. Pages are told apart by their path (omindex is given the
// paths the base stores as URLs).
#pragma once

#include <xapian.h>

#include <map>
#include <set>
#include <string>

// A page's key: its path below the base's file folder as the base stores
// it ("ru\\a.html") or as Xapian's URL ("/ru/a.html"), in UTF-8 with "/", a
// leading "/" and in lower case (the base's file names compare without
// case, and it may give one in another case than the file's).
std::string ClStoredPageKey(const std::string& stored);

// The query text with every word marked exact ('!'), so that no synonym
// is taken in: the same words and word forms otherwise.
std::string ClExactQueryText(const std::string& text);

// Page words by the pages of theirs in a class: "word (pages)".
using ClWordPages = std::map<std::string, int>;

// The pages of one query by where they come from.
struct ClQuerySources {
    std::set<std::string> m_both;
    std::set<std::string> m_ourForms;     // ours only, found without synonyms too
    std::set<std::string> m_ourSynonyms;  // ours only, found only with synonyms
    std::set<std::string> m_xapianOnly;
    // Every page ours finds only with synonyms (Xapian's or not).
    std::set<std::string> m_synonymsAll;
};

// ours: the pages ours finds; exact: with every word exact; xapian: the
// pages Xapian finds.
ClQuerySources ClSortPages(const std::set<std::string>& ours, const std::set<std::string>& exact,
                           const std::set<std::string>& xapian);

class ClPageWordsOfXapian {
public:
    explicit ClPageWordsOfXapian(const Xapian::Database& db);

    // The page key of a document (its URL); empty when it has none.
    std::string KeyOf(Xapian::docid id) const;
    // For each page of pages that Xapian indexed, the page's words (terms
    // without a prefix) that are among forms, counted by pages.
    ClWordPages WordsIn(const std::set<std::string>& pages, const std::set<std::string>& forms) const;

private:
    const Xapian::Database& m_db;
    std::map<std::string, Xapian::docid> m_byKey;
};

// Prints the quality line of a query (shown: its text, padded to 36
// characters) and, below it, the words of each class: ourForms and directForms are the page words ours takes in with
// and without synonyms, xapianForms Xapian's.
void ClPrintQuerySources(const std::string& shown, const ClQuerySources& sources, const ClPageWordsOfXapian& words,
                         const std::set<std::string>& ourForms, const std::set<std::string>& directForms,
                         const std::set<std::string>& xapianForms);
// The header of the quality lines.
void ClPrintQuerySourcesHeader();
