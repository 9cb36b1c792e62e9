// Query latency beside Xapian on one set of pages: the sample base (our
// side) and a Xapian database that omindex made of the same pages with the
// Russian stemmer. For each query of the query file (queries.txt beside
// this file) both sides collect every matching document; each side's time
// is the best of several runs after a warm-up, taken in this one process.
// Printed per query: both latencies, their ratio (ours / Xapian), both
// result counts, a hash of our found ids (two builds that find the same
// print the same hash), and where the counts differ the words of the pages
// that only one side's word forms take in (our lemmas against Xapian's
// stems), so that a reader can judge the difference. Then, per query,
// where the pages come from: found by both, by ours only (through word
// forms, or only through synonyms) and by Xapian only, with the words that
// brought each in (query_bench_quality.h).
//
//   orvquerybench BASE_INI SECTION TEXT_SECTION XAPIAN_DB QUERY_FILE [RUNS]
//
// TEXT_SECTION: the text search control's section below the base's (it
// names the word index's attribute by its "TypeId").
// A measurement, not a test: tools/bench/query_vs_xapian runs it.
#include <xapian.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win/codepage.h"
#include "storage/bench/query_bench_ours.h"
#include "storage/bench/query_bench_quality.h"

namespace {

struct ClBenchQuery {
    std::string m_label;
    std::string m_ours;     // UTF-8
    std::string m_without;  // UTF-8; empty for none
    std::string m_xapian;
};

std::vector<ClBenchQuery> ReadQueries(const std::string& path)
{
    std::vector<ClBenchQuery> queries;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::stringstream split(line);
        std::string field;
        while (std::getline(split, field, '\t'))
            fields.push_back(field);
        if (fields.size() != 4) {
            std::fprintf(stderr, "orvquerybench: not four fields: %s\n", line.c_str());
            continue;
        }
        queries.push_back({fields[0], fields[1], fields[2] == "-" ? "" : fields[2], fields[3]});
    }
    return queries;
}

// The best time of runs calls of work, in milliseconds, after one warm-up.
double BestOf(int runs, const std::function<void()>& work)
{
    work();
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

// Xapian's side: every match of a query, boolean weighting, no ranking.
class ClXapianSide {
public:
    explicit ClXapianSide(const std::string& path) : m_db(path), m_stem("russian")
    {
        m_parser.set_database(m_db);
        m_parser.set_stemmer(m_stem);
        m_parser.set_stemming_strategy(Xapian::QueryParser::STEM_SOME);
        m_parser.set_default_op(Xapian::Query::OP_AND);
    }

    Xapian::Query Parse(const std::string& text)
    {
        return m_parser.parse_query(text, Xapian::QueryParser::FLAG_BOOLEAN | Xapian::QueryParser::FLAG_WILDCARD |
                                              Xapian::QueryParser::FLAG_PHRASE);
    }

    std::vector<Xapian::docid> Find(const Xapian::Query& query)
    {
        Xapian::Enquire enquire(m_db);
        enquire.set_query(query);
        enquire.set_weighting_scheme(Xapian::BoolWeight());
        enquire.set_docid_order(Xapian::Enquire::DONT_CARE);
        const Xapian::MSet matches = enquire.get_mset(0, m_db.get_doccount());
        std::vector<Xapian::docid> ids;
        ids.reserve(matches.size());
        for (auto it = matches.begin(); it != matches.end(); ++it)
            ids.push_back(*it);
        return ids;
    }

    Xapian::doccount Documents() const { return m_db.get_doccount(); }
    const Xapian::Database& Db() const { return m_db; }

    // The words of the pages (terms without a prefix), once.
    const std::vector<std::string>& Words()
    {
        if (m_words.empty()) {
            for (auto it = m_db.allterms_begin(); it != m_db.allterms_end(); ++it) {
                const std::string term = *it;
                const auto first = static_cast<unsigned char>(term[0]);
                if ((first >= 'a' && first <= 'z') || first >= 0x80)
                    m_words.push_back(term);
            }
        }
        return m_words;
    }

    // The page words one query takes in: a stemmed term stands for every
    // word of that stem, a wildcard for every word it begins, any other
    // term for itself.
    std::set<std::string> FormsOf(const Xapian::Query& query, const std::string& text)
    {
        std::set<std::string> forms;
        for (auto it = query.get_terms_begin(); it != query.get_terms_end(); ++it) {
            const std::string term = *it;
            if (term.size() > 1 && term[0] == 'Z') {
                const std::string stem = term.substr(1);
                for (const std::string& word : Words())
                    if (m_stem(word) == stem)
                        forms.insert(word);
            } else {
                forms.insert(term);
            }
        }
        std::stringstream split(text);
        std::string token;
        while (split >> token) {
            if (token.size() < 2 || token.back() != '*')
                continue;
            const std::string prefix = Xapian::Unicode::tolower(token.substr(0, token.size() - 1));
            for (const std::string& word : Words())
                if (word.compare(0, prefix.size(), prefix) == 0)
                    forms.insert(word);
        }
        return forms;
    }

private:
    Xapian::Database m_db;
    Xapian::Stem m_stem;
    Xapian::QueryParser m_parser;
    std::vector<std::string> m_words;
};

// The page words our query takes in (word forms, templates and synonyms):
// a page word whose word ids meet those the query looks for.
std::set<std::string> OurFormsOf(ClOurSide& ours, ClXapianSide& xapian, const ClBenchQuery& query)
{
    std::set<ClOurSide::WordId> wanted;
    for (const std::string* text : {&query.m_ours, &query.m_without}) {
        const std::set<ClOurSide::WordId> ids = ours.QueryIds(Utf8ToAnsi(*text));
        wanted.insert(ids.begin(), ids.end());
    }
    std::set<std::string> forms;
    for (const std::string& word : xapian.Words()) {
        bool lossless = true;
        const std::string ansi = Utf8ToAnsi(word, &lossless);
        if (!lossless)
            continue;
        const std::set<ClOurSide::WordId>& ids = ours.CachedWordIds(ansi);
        if (std::any_of(ids.begin(), ids.end(), [&](ClOurSide::WordId id) { return wanted.count(id) != 0; }))
            forms.insert(word);
    }
    return forms;
}

// text padded with blanks to width characters (UTF-8 counted by characters).
std::string Padded(const std::string& text, size_t width)
{
    const auto characters = static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    return characters >= width ? text : text + std::string(width - characters, ' ');
}

void PrintOnly(const char* side, const std::set<std::string>& mine, const std::set<std::string>& theirs)
{
    constexpr size_t kShown = 20;
    std::vector<std::string> only;
    std::set_difference(mine.begin(), mine.end(), theirs.begin(), theirs.end(), std::back_inserter(only));
    std::printf("    words only %s takes in (%zu):", side, only.size());
    for (size_t i = 0; i < only.size() && i < kShown; ++i)
        std::printf(" %s", only[i].c_str());
    if (only.size() > kShown)
        std::printf(" ...");
    std::printf("\n");
}

// The quality lines of a query: where each side's pages come from.
void PrintSources(ClOurSide& ours, ClXapianSide& xapian, const ClPageWordsOfXapian& pageWords,
                  const ClBenchQuery& query)
{
    ClBenchQuery exact = query;
    exact.m_ours = AnsiToUtf8(ClExactQueryText(Utf8ToAnsi(query.m_ours)));
    exact.m_without = AnsiToUtf8(ClExactQueryText(Utf8ToAnsi(query.m_without)));
    const auto found = [&ours](const ClBenchQuery& one) {
        std::set<std::string> paths;
        std::set<std::string> keys;
        (void)ours.FoundPages(Utf8ToAnsi(one.m_ours), Utf8ToAnsi(one.m_without), &paths);
        for (const std::string& path : paths)
            keys.insert(ClStoredPageKey(path));
        return keys;
    };
    const std::set<std::string> ourPages = found(query);
    const std::set<std::string> exactPages = found(exact);
    std::set<std::string> xapianPages;
    const Xapian::Query xquery = xapian.Parse(query.m_xapian);
    for (Xapian::docid id : xapian.Find(xquery))
        xapianPages.insert(pageWords.KeyOf(id));
    const std::string shown = query.m_without.empty() ? query.m_ours : query.m_ours + " SUB " + query.m_without;
    ClPrintQuerySources(Padded(shown, 36), ClSortPages(ourPages, exactPages, xapianPages), pageWords,
                        OurFormsOf(ours, xapian, query), OurFormsOf(ours, xapian, exact),
                        xapian.FormsOf(xquery, query.m_xapian));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: orvquerybench BASE_INI SECTION TEXT_SECTION XAPIAN_DB QUERY_FILE [RUNS]\n");
        return 2;
    }
    const int runs = argc > 6 ? std::max(1, std::atoi(argv[6])) : 7;
    const std::vector<ClBenchQuery> queries = ReadQueries(argv[5]);
    ClOurSide ours;
    if (!ours.Open(argv[1], argv[2], argv[3])) {
        std::fprintf(stderr, "orvquerybench: the base or its text search control does not open: %s [%s] [%s]\n",
                     argv[1], argv[2], argv[3]);
        return 1;
    }
    ClXapianSide xapian(argv[4]);

    std::printf("documents: ours %zu, Xapian %u; each time the best of %d runs\n", ours.Documents(),
                xapian.Documents(), runs);
    std::printf("%-14s %s %10s %10s %7s %8s %8s %16s\n", "query", Padded("ours", 36).c_str(), "ours ms", "xapian ms",
                "ratio", "ours n", "xapian n", "ours ids hash");
    for (const ClBenchQuery& query : queries) {
        const std::string text = Utf8ToAnsi(query.m_ours);
        const std::string without = Utf8ToAnsi(query.m_without);
        size_t ourCount = 0;
        bool parsed = true;
        const double ourMs = BestOf(runs, [&] { parsed = ours.Count(text, without, &ourCount); });
        // Both sides parse their text in every run.
        size_t xapianCount = 0;
        const double xapianMs = BestOf(runs, [&] { xapianCount = xapian.Find(xapian.Parse(query.m_xapian)).size(); });
        uint64_t idHash = 0;
        (void)ours.Count(text, without, &ourCount, &idHash);
        const Xapian::Query xquery = xapian.Parse(query.m_xapian);
        const std::string shown = query.m_without.empty() ? query.m_ours : query.m_ours + " SUB " + query.m_without;
        std::printf("%-14s %s %10.3f %10.3f %7.2f %8zu %8zu %016llx%s\n", query.m_label.c_str(),
                    Padded(shown, 36).c_str(), ourMs, xapianMs, xapianMs > 0 ? ourMs / xapianMs : 0.0, ourCount,
                    xapianCount, static_cast<unsigned long long>(idHash),
                    parsed ? "" : "  (our text did not parse)");
        if (ourCount != xapianCount) {
            const std::set<std::string> ourForms = OurFormsOf(ours, xapian, query);
            const std::set<std::string> xapianForms = xapian.FormsOf(xquery, query.m_xapian);
            PrintOnly("ours", ourForms, xapianForms);
            PrintOnly("Xapian", xapianForms, ourForms);
        }
    }
    ClPrintQuerySourcesHeader();
    const ClPageWordsOfXapian pageWords(xapian.Db());
    for (const ClBenchQuery& query : queries)
        PrintSources(ours, xapian, pageWords, query);
    return 0;
}
