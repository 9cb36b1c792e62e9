/*
 * Sorts the pages found by our search and by Xapian into classes and prints, for each query, their
 * sizes and the words behind them. ClStoredPageKey and KeyOf bring both sides' paths to one
 * spelling, which the set operations need because they compare strings exactly. ClExactQueryText
 * makes the query whose pages serve as the exact set in ClSortPages. ClPrintQuerySources then
 * looks up, through WordsIn, which word forms occur on the pages of each class.
 */
#include "tools/bench/query/query_bench_quality.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

#include "engine/query/fndquerylex.h"
#include "platform/win/codepage.h"

namespace {

// Shown per class: the words that brought in most pages, and a few pages.
constexpr size_t kWordsShown = 12;
constexpr size_t kPagesShown = 4;

std::set<std::string> Minus(const std::set<std::string>& a, const std::set<std::string>& b)
{
    std::set<std::string> out;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
    return out;
}

void PrintClass(const char* what, const std::set<std::string>& pages, const ClWordPages& words)
{
    if (pages.empty())
        return;
    std::vector<std::pair<std::string, int>> ranked(words.begin(), words.end());
    // Highest page count first; the stable sort keeps words with equal counts in the order they
    // had in words.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::printf("    %s (%zu):", what, pages.size());
    for (size_t i = 0; i < ranked.size() && i < kWordsShown; ++i)
        std::printf(" %s (%d)", ranked[i].first.c_str(), ranked[i].second);
    if (ranked.size() > kWordsShown)
        std::printf(" ...");
    std::printf("; pages:");
    size_t shown = 0;
    for (const std::string& page : pages) {
        // Tested before printing, so four pages print without dots, while a fifth prints only the
        // dots and ends the loop.
        if (shown++ == kPagesShown) {
            std::printf(" ...");
            break;
        }
        std::printf(" %s", page.c_str());
    }
    std::printf("\n");
}

std::string LowerAscii(std::string text)
{
    // Changes only A to Z, so the bytes of multibyte UTF-8 characters pass untouched and non-ASCII
    // capitals stay capitals. Both kinds of page key go through here and so still match.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

}  // namespace

std::string ClStoredPageKey(const std::string& stored)
{
    // A stored "ru\A.html" becomes "/ru/a.html". In UTF-8 a backslash byte is always a real
    // backslash, so replacing after the conversion cannot damage a character.
    std::string key = "/" + AnsiToUtf8(stored);
    std::replace(key.begin(), key.end(), '\\', '/');
    return LowerAscii(key);
}

// Puts "!" before each word not already marked exact and copies all else as it stands: "red fox"
// becomes "!red !fox".
std::string ClExactQueryText(const std::string& text)
{
    std::string out;
    size_t copied = 0;
    for (size_t pos = 0;;) {
        const ClFndQueryToken token = FndReadToken(text, pos, text.size());
        if (token.m_kind == ClFndQueryToken::END)
            break;
        if (token.m_kind == ClFndQueryToken::WORD && !token.m_exact) {
            // Copies up to the word but not the word itself; that follows with the next stretch,
            // or with the tail after the loop.
            out.append(text, copied, token.m_begin - copied);
            out += '!';
            copied = token.m_begin;
        }
        pos = token.m_next;
    }
    return out + text.substr(copied);
}

// With ours {a, b, c}, exact {a, b} and xapian {a, d}: both is {a}, ourForms {b}, ourSynonyms {c},
// xapianOnly {d} and synonymsAll {c}.
ClQuerySources ClSortPages(const std::set<std::string>& ours, const std::set<std::string>& exact,
                           const std::set<std::string>& xapian)
{
    ClQuerySources sources;
    std::set_intersection(ours.begin(), ours.end(), xapian.begin(), xapian.end(),
                          std::inserter(sources.m_both, sources.m_both.end()));
    // Taken from all our pages, those Xapian also found included, so it can be larger than
    // m_ourSynonyms.
    sources.m_synonymsAll = Minus(ours, exact);
    for (const std::string& page : Minus(ours, xapian))
        (exact.count(page) ? sources.m_ourForms : sources.m_ourSynonyms).insert(page);
    sources.m_xapianOnly = Minus(xapian, ours);
    return sources;
}

ClPageWordsOfXapian::ClPageWordsOfXapian(const Xapian::Database& db) : m_db(db)
{
    // The empty term's posting list runs through every document in rising id order. As emplace
    // keeps the first entry, the lowest id wins when two documents share a key.
    for (auto it = m_db.postlist_begin(""); it != m_db.postlist_end(""); ++it) {
        const std::string key = KeyOf(*it);
        if (!key.empty())
            m_byKey.emplace(key, *it);
    }
}

std::string ClPageWordsOfXapian::KeyOf(Xapian::docid id) const
{
    // omindex keeps "url=..." as a line of the document's data.
    const std::string data = m_db.get_document(id).get_data();
    // Goes line by line, so "url=" counts only at the start of a line. From "url=/ru/A.html"
    // followed by a newline, end is 14 and the ten characters after the prefix give "/ru/a.html".
    // Data without such a line gives an empty key, which the constructor leaves out.
    for (size_t at = 0; at < data.size();) {
        size_t end = data.find('\n', at);
        if (end == std::string::npos)
            end = data.size();
        if (data.compare(at, 4, "url=") == 0)
            return LowerAscii(data.substr(at + 4, end - at - 4));
        at = end + 1;
    }
    return {};
}

ClWordPages ClPageWordsOfXapian::WordsIn(const std::set<std::string>& pages, const std::set<std::string>& forms) const
{
    ClWordPages words;
    for (const std::string& page : pages) {
        const auto found = m_byKey.find(page);
        if (found == m_byKey.end())
            continue;
        // A document's term list names each term once, so the count is of pages and not of
        // occurrences. Pages without an entry in m_byKey add nothing.
        for (auto it = m_db.termlist_begin(found->second); it != m_db.termlist_end(found->second); ++it) {
            if (forms.count(*it))
                ++words[*it];
        }
    }
    return words;
}

void ClPrintQuerySourcesHeader()
{
    std::printf("\nwhere the pages come from: found by both; by ours only, through word forms or only through\n"
                "synonyms; by Xapian only (a word with \"*\": one our forms do not take in); and the share of\n"
                "our pages found only through synonyms (Xapian's or not)\n");
    // These widths must match the row format in ClPrintQuerySources, which prints shown without
    // padding: columns line up only if it comes 36 wide.
    std::printf("%-36s %7s %8s %6s %9s %9s %8s %6s\n", "query", "ours", "xapian", "both", "ours:form", "ours:syn",
                "xapian", "syn %");
}

void ClPrintQuerySources(const std::string& shown, const ClQuerySources& sources, const ClPageWordsOfXapian& words,
                         const std::set<std::string>& ourForms, const std::set<std::string>& directForms,
                         const std::set<std::string>& xapianForms)
{
    // The three classes do not overlap and together make up all our pages, so their sizes add up
    // to the total.
    const size_t ours = sources.m_both.size() + sources.m_ourForms.size() + sources.m_ourSynonyms.size();
    const size_t xapian = sources.m_both.size() + sources.m_xapianOnly.size();
    // The share is 0.0 when we found nothing, which avoids dividing by zero; 10 synonym pages out
    // of 40 print as 25.0.
    std::printf("%s %7zu %8zu %6zu %9zu %9zu %8zu %6.1f\n", shown.c_str(), ours, xapian, sources.m_both.size(),
                sources.m_ourForms.size(), sources.m_ourSynonyms.size(), sources.m_xapianOnly.size(),
                ours ? 100.0 * static_cast<double>(sources.m_synonymsAll.size()) / static_cast<double>(ours) : 0.0);
    // The words that brought each class in: for our pages through word
    // forms those Xapian's stems do not take in (all our forms when the
    // page has none of them: then the page's words differ, not the forms).
    ClWordPages formWords = words.WordsIn(sources.m_ourForms, Minus(directForms, xapianForms));
    if (formWords.empty())
        formWords = words.WordsIn(sources.m_ourForms, directForms);
    PrintClass("ours only, word forms", sources.m_ourForms, formWords);
    // Taking the direct forms away leaves the words that only synonyms brought into the query.
    PrintClass("ours only, synonyms", sources.m_ourSynonyms,
               words.WordsIn(sources.m_ourSynonyms, Minus(ourForms, directForms)));
    // Rebuilt to mark the words missing from our forms: "cats" on 3 pages shows as "cats* (3)" if
    // ourForms lacks it.
    ClWordPages xapianWords;
    for (const auto& [word, pages] : words.WordsIn(sources.m_xapianOnly, xapianForms))
        xapianWords[ourForms.count(word) ? word : word + "*"] = pages;
    PrintClass("Xapian only", sources.m_xapianOnly, xapianWords);
}
