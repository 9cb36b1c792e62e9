// Query latency beside Xapian on one set of pages at one or more sizes:
// the sample base (our side) and a Xapian database that omindex made of the
// same pages with the Russian stemmer, and the same for bases made of the
// pages copied N times under other names. For each query of the query file
// (queries.txt beside this file) both sides collect every matching
// document, our side once with synonyms (the search form's default) and
// once with every word marked exact ('!', no synonyms); each side's time is
// the best of several runs after a warm-up, the two sides' runs taken in
// turn in this one process so that the machine's load falls on both.
// Printed per size and query: both latencies, their ratio (ours / Xapian)
// against its goal, both result counts, a hash of our found ids (two builds
// that find the same print the same hash), and at the first size, where
// the counts differ, the words of the pages that only one side's word
// forms take in (our lemmas against Xapian's stems), so that a reader can
// judge the difference. Then each query's growth from the smallest size to
// the largest, against the growth of the base; and, at the first size, per
// query, where the pages come from: found by both, by ours only (through
// word forms, or only through synonyms) and by Xapian only, with the words
// that brought each in (query_bench_quality.h).
//
//   orvquerybench [--runs N] QUERY_FILE SIZE BASE_INI SECTION TEXT_SECTION XAPIAN_DB
//                 [SIZE BASE_INI SECTION TEXT_SECTION XAPIAN_DB]...
//
// SIZE: how many times the pages were copied into the base (1 for the
// sample base). TEXT_SECTION: the text search control's section below the
// base's (it names the word index's attribute by its "TypeId").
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
#include "tools/bench/query/query_bench_ours.h"
#include "tools/bench/query/query_bench_quality.h"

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

// The best times of each side's work, in milliseconds, after one warm-up
// of each; the two sides' runs alternate. At least runs runs, and more
// (up to a limit) until each side has run for a tenth of a second, so that
// a fast query's best time is taken from enough runs on a busy machine.
struct ClBestTimes {
    double m_ours = 1e300;
    double m_xapian = 1e300;
};

ClBestTimes BestOfInTurn(int runs, const std::function<void()>& ours, const std::function<void()>& xapian)
{
    constexpr double kSpentMs = 100;
    constexpr int kMostRuns = 400;
    auto timed = [](const std::function<void()>& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        return took.count();
    };
    ours();
    xapian();
    ClBestTimes best;
    double spentOurs = 0;
    double spentXapian = 0;
    for (int i = 0; i < kMostRuns && (i < runs || spentOurs < kSpentMs || spentXapian < kSpentMs); ++i) {
        const double took = timed(ours);
        const double tookXapian = timed(xapian);
        best.m_ours = std::min(best.m_ours, took);
        best.m_xapian = std::min(best.m_xapian, tookXapian);
        spentOurs += took;
        spentXapian += tookXapian;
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

// A query's text as the tables show it.
std::string Shown(const ClBenchQuery& query)
{
    return query.m_without.empty() ? query.m_ours : query.m_ours + " SUB " + query.m_without;
}

// One base and its Xapian twin, at one size.
struct ClBenchSize {
    int m_scale = 1;
    std::string m_ini;
    std::string m_section;
    std::string m_textSection;
    std::string m_xapian;
};

// One query's figures at one size, with or without synonyms.
struct ClMeasure {
    ClBestTimes m_times;
    size_t m_ours = 0;
    size_t m_xapian = 0;
};

// The goal of a query's ratio: AND and near queries, which Xapian answers
// by skipping, at most 0.5 at 8 times the pages and more; every query at
// most 1.0.
double RatioGoal(const ClBenchQuery& query, int scale)
{
    const bool skips = query.m_label.find('&') != std::string::npos || query.m_label.rfind("near", 0) == 0;
    return skips && scale >= 8 ? 0.5 : 1.0;
}

const char* const kModes[] = {"synonyms on", "synonyms off (every word '!')"};

// The queries at one size, both modes; their figures appended to
// measures[mode]. The words only one side takes in are shown at the first
// size. False when the base does not open.
bool RunSize(const ClBenchSize& size, bool first, const std::vector<ClBenchQuery>& queries, int runs,
             std::vector<ClMeasure> (&measures)[2], int* overGoal)
{
    ClOurSide ours;
    if (!ours.Open(size.m_ini, size.m_section, size.m_textSection)) {
        std::fprintf(stderr, "orvquerybench: the base or its text search control does not open: %s [%s] [%s]\n",
                     size.m_ini.c_str(), size.m_section.c_str(), size.m_textSection.c_str());
        return false;
    }
    ClXapianSide xapian(size.m_xapian);
    std::printf("\n== %dx: documents: ours %zu, Xapian %u; each time the best of at least %d runs and 0.1 s, the "
                "sides in turn\n",
                size.m_scale, ours.Documents(), xapian.Documents(), runs);
    for (int mode = 0; mode < 2; ++mode) {
        std::printf("-- %dx, %s\n", size.m_scale, kModes[mode]);
        std::printf("%-14s %s %10s %10s %7s %5s %8s %8s %16s\n", "query", Padded("ours", 36).c_str(), "ours ms",
                    "xapian ms", "ratio", "goal", "ours n", "xapian n", "ours ids hash");
        for (const ClBenchQuery& query : queries) {
            std::string text = Utf8ToAnsi(query.m_ours);
            std::string without = Utf8ToAnsi(query.m_without);
            if (mode == 1) {
                text = ClExactQueryText(text);
                without = ClExactQueryText(without);
            }
            ClMeasure measure;
            bool parsed = true;
            // Both sides parse their text in every run.
            measure.m_times = BestOfInTurn(
                runs, [&] { parsed = ours.Count(text, without, &measure.m_ours); },
                [&] { measure.m_xapian = xapian.Find(xapian.Parse(query.m_xapian)).size(); });
            uint64_t idHash = 0;
            (void)ours.Count(text, without, &measure.m_ours, &idHash);
            const double ratio = measure.m_times.m_xapian > 0 ? measure.m_times.m_ours / measure.m_times.m_xapian : 0.0;
            const double goal = RatioGoal(query, size.m_scale);
            *overGoal += ratio > goal ? 1 : 0;
            std::printf("%-14s %s %10.4f %10.4f %7.2f %4.1f%s %8zu %8zu %016llx%s\n", query.m_label.c_str(),
                        Padded(AnsiToUtf8(Shown({query.m_label, text, without})), 36).c_str(), measure.m_times.m_ours, measure.m_times.m_xapian, ratio, goal,
                        ratio > goal ? "!" : " ", measure.m_ours, measure.m_xapian,
                        static_cast<unsigned long long>(idHash), parsed ? "" : "  (our text did not parse)");
            if (mode == 0 && first && measure.m_ours != measure.m_xapian) {
                const Xapian::Query xquery = xapian.Parse(query.m_xapian);
                const std::set<std::string> ourForms = OurFormsOf(ours, xapian, query);
                const std::set<std::string> xapianForms = xapian.FormsOf(xquery, query.m_xapian);
                PrintOnly("ours", ourForms, xapianForms);
                PrintOnly("Xapian", xapianForms, ourForms);
            }
            measures[mode].push_back(measure);
        }
    }
    return true;
}

// Each query's time at the smallest and the largest size, and how it grew
// against the growth of the base.
int PrintGrowth(const std::vector<ClBenchSize>& sizes, const std::vector<ClBenchQuery>& queries,
                const std::vector<ClMeasure> (&measures)[2])
{
    const size_t count = queries.size();
    const size_t last = sizes.size() - 1;
    const double base = static_cast<double>(sizes[last].m_scale) / sizes[0].m_scale;
    int over = 0;
    std::printf("\n== growth from %dx to %dx (the base grew %.0fx; goal: no query's time grows more)\n",
                sizes[0].m_scale, sizes[last].m_scale, base);
    for (int mode = 0; mode < 2; ++mode) {
        std::printf("-- %s\n", kModes[mode]);
        std::printf("%-14s %-36s %10s %10s %8s %10s %10s %8s\n", "query", "", "ours ms", "", "growth", "xapian ms",
                    "", "growth");
        for (size_t q = 0; q < count; ++q) {
            const ClMeasure& first = measures[mode][q];
            const ClMeasure& end = measures[mode][last * count + q];
            const double ours = end.m_times.m_ours / first.m_times.m_ours;
            const double xapian = end.m_times.m_xapian / first.m_times.m_xapian;
            over += ours > base ? 1 : 0;
            std::printf("%-14s %s %10.4f %10.4f %7.2f%s %10.4f %10.4f %8.2f\n", queries[q].m_label.c_str(),
                        Padded(Shown(queries[q]), 36).c_str(), first.m_times.m_ours, end.m_times.m_ours, ours,
                        ours > base ? "!" : " ", first.m_times.m_xapian, end.m_times.m_xapian, xapian);
        }
    }
    return over;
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
    ClPrintQuerySources(Padded(Shown(query), 36), ClSortPages(ourPages, exactPages, xapianPages), pageWords,
                        OurFormsOf(ours, xapian, query), OurFormsOf(ours, xapian, exact),
                        xapian.FormsOf(xquery, query.m_xapian));
}

// Where the pages of each query come from, on the base and Xapian database
// of one size.
bool PrintSources(const ClBenchSize& size, const std::vector<ClBenchQuery>& queries)
{
    ClOurSide ours;
    if (!ours.Open(size.m_ini, size.m_section, size.m_textSection))
        return false;
    ClXapianSide xapian(size.m_xapian);
    std::printf("\n== where the pages come from, at %dx\n", size.m_scale);
    ClPrintQuerySourcesHeader();
    const ClPageWordsOfXapian pageWords(xapian.Db());
    for (const ClBenchQuery& query : queries)
        PrintSources(ours, xapian, pageWords, query);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    int runs = 7;
    int arg = 1;
    if (argc > 2 && std::string(argv[1]) == "--runs") {
        runs = std::max(1, std::atoi(argv[2]));
        arg = 3;
    }
    if (argc - arg < 6 || (argc - arg - 1) % 5 != 0) {
        std::fprintf(stderr, "usage: orvquerybench [--runs N] QUERY_FILE SIZE BASE_INI SECTION TEXT_SECTION XAPIAN_DB "
                             "[SIZE BASE_INI SECTION TEXT_SECTION XAPIAN_DB]...\n");
        return 2;
    }
    const std::vector<ClBenchQuery> queries = ReadQueries(argv[arg]);
    std::vector<ClBenchSize> sizes;
    for (int i = arg + 1; i + 4 < argc; i += 5)
        sizes.push_back({std::max(1, std::atoi(argv[i])), argv[i + 1], argv[i + 2], argv[i + 3], argv[i + 4]});

    std::vector<ClMeasure> measures[2];
    int overRatio = 0;
    for (const ClBenchSize& size : sizes)
        if (!RunSize(size, &size == &sizes.front(), queries, runs, measures, &overRatio))
            return 1;
    const int overGrowth = sizes.size() > 1 ? PrintGrowth(sizes, queries, measures) : 0;
    std::printf("\ngoals: %d ratios above their goal ('!'), %d growths above the base's\n", overRatio, overGrowth);
    if (!PrintSources(sizes.front(), queries))
        return 1;
    return 0;
}
