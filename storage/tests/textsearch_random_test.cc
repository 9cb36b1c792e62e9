// Random queries over a small compiled base, each evaluated by the text
// search as the search form runs it (the control's search object, the
// base's find object) and by a plain evaluator written here over the same
// pages: the words of each page as the HTML parser numbers them, the ids
// the word list gives each of them, and for each query word the ids its
// parse looks for (its forms, synonyms or template words). The queries mix
// and, or, near groups of two and three words at random distances, exact
// words, templates, and a second text subtracted as the search form joins
// two conditions. The seed is printed (ORV_TEXTSEARCH_SEED sets it).
//
// The pages use Latin words, which the word index keeps literally (so
// templates are plain prefixes), and Russian words in several forms, some
// of them synonyms of others in a thesaurus written here. A word sits in
// headings now and then, so documents have a headings part as well.
//
// A query word stands for the word ids its parse looks for; words of one
// query with the same ids are one word. In a near group, of two words whose
// ids lie one inside the other the one with more ids is not asked where it
// stands (a page that holds the other holds it too), and the window is that
// of the words that stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "common/model/query.h"
#include "engine/attrib/accessdocattrib.h"
#include "engine/wordindex/accessmorph.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/query/fndquerytext.h"
#include "engine/query/fndwordobj.h"
#include "engine/wordindex/morphdict.h"
#include "platform/win/codepage.h"
#include "storage/objects/tavstorage.h"
#include "storage/tests/textbasekit.h"
#include "tools/htmlbase/baseconfig.h"
#include "tools/htmlbase/pagewords.h"

namespace {

namespace fs = std::filesystem;

using WordId = uint64_t;
using Ids = std::set<WordId>;

// Latin words (kept literally) and Russian forms; the thesaurus makes the
// words of each pair synonyms of the other's lemma.
const std::vector<std::string> kLatin = {"qa", "qab", "qac", "qba", "zx", "zxy", "mm", "mno"};
const std::vector<std::string> kRussian = {"кошка", "кошки", "кошку", "собака", "собаки", "дом",
                                           "дома",  "лес",   "река",  "реки",   "книга", "книги"};
const char kThesaurus[] = "кошка|1\n(сущ.)|собака\nдом|1\n(сущ.)|лес\nрека|1\n(сущ.)|книга\n";
// What a query may name: words (some marked exact) and templates.
const std::vector<std::string> kTerms = {"qa",    "qab",  "qba", "zx",    "mm",    "mno",   "кошка", "собаки",
                                         "дом",   "лес",  "реки", "книга", "!кошка", "!дом", "!реки", "qa*",
                                         "q*",    "zx*",  "m*",  "кош*",  "кни*"};

constexpr int kPages = 24;
constexpr int kQueries = 300;

WordId Key(const FULL_REF_BOOK_ID& id) { return (static_cast<WordId>(id.GetHightId()) << 32) | id.GetLowId(); }

// A query: a term, a near group of terms, or an and/or of two queries.
struct Query {
    enum Kind { TERM, NEAR, AND, OR } kind = TERM;
    std::vector<std::string> terms;  // TERM: one; NEAR: two or three
    std::unique_ptr<Query> left, right;

    std::string Text() const
    {
        switch (kind) {
        case TERM:
            return terms[0];
        case NEAR:
            return terms.size() == 2 ? terms[0] + " " + terms[1] : terms[0] + " " + terms[1] + " " + terms[2];
        case AND:
            return "(" + left->Text() + ") & (" + right->Text() + ")";
        default:
            return "(" + left->Text() + ") | (" + right->Text() + ")";
        }
    }
};

class TextSearchRandomTest : public texttest::ClTextBaseTest {
protected:
    void SetUp() override
    {
        const char* seedText = std::getenv("ORV_TEXTSEARCH_SEED");
        m_seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : std::random_device{}();
        m_random.seed(m_seed);
        const fs::path pages = fs::path(m_folder.Path()) / "pages";
        fs::create_directories(pages);
        std::vector<std::string> words = kLatin;
        words.insert(words.end(), kRussian.begin(), kRussian.end());
        for (int page = 0; page < kPages; ++page) {
            std::string body;
            std::string heading;
            for (int w = 3 + static_cast<int>(m_random() % 40); w > 0; --w) {
                const std::string& word = words[m_random() % words.size()];
                (m_random() % 8 == 0 ? heading : body) += word + " ";
            }
            // Every word somewhere, so no query word goes missing.
            if (page < static_cast<int>(words.size()))
                body += words[static_cast<size_t>(page)];
            const std::string name = "p" + std::to_string(page) + ".html";
            std::ofstream(pages / name, std::ios::binary)
                << "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
                << "<title>t" << page << "</title></head><body><h1>" << heading << "</h1><p>" << body
                << "</p></body></html>";
        }
        const std::string thesaurus = m_folder.Path() + "th.dat";
        std::ofstream(thesaurus, std::ios::binary) << "UTF-8\n" << AnsiToUtf8(kThesaurus);
        Open({{"Pages", pages.string(), pages.string()}}, thesaurus);
        if (HasFatalFailure())
            return;
        CAccMultyDB* base = nullptr;
        ASSERT_EQ(m_pStorage->GetAccMultyDB(&base), S_OK);
        m_base = base;
        ACCESS_FOLDER* folder = nullptr;
        ASSERT_EQ(base->hGetAccFldr(kBaseAttrWord, &folder), S_OK);
        m_morph = dynamic_cast<ACCESS_MORPH*>(folder);
        ASSERT_NE(m_morph, nullptr);
        ASSERT_EQ(m_morph->GetMorphDict(&m_dict), S_OK);
        ReadPages(pages);
    }
    void TearDown() override
    {
        if (m_dict)
            m_dict->Release();
        if (m_morph)
            m_morph->Release();
        if (m_base)
            m_base->Release();
        texttest::ClTextBaseTest::TearDown();
    }

    // Each page's words outside its title, with their positions and ids.
    void ReadPages(const fs::path& folder)
    {
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::vector<ClPageWord> words;
            std::string why;
            ASSERT_TRUE(ClReadPageWords(page, &words, &why)) << why;
            auto& positions = m_pages[entry.path().filename().string()];
            for (const ClPageWord& word : words)
                if (!word.m_inTitle)
                    positions.push_back({word.m_number, IdsOfWord(word.m_text)});
        }
    }
    // The ids the word list gives a word of a page.
    Ids IdsOfWord(const std::string& word)
    {
        FULL_REF_BOOK_ID_ARR ids;
        Ids out;
        (void)m_dict->GetIdlArr(word.c_str(), &ids, ClFndQueryText::kMaxWordIds);
        for (INT_PTR i = 0; i < ids.GetSize(); ++i)
            out.insert(Key(ids[i]));
        return out;
    }
    // The ids a query term looks for: its parse's word leaves.
    const Ids& IdsOfTerm(const std::string& term)
    {
        auto found = m_terms.find(term);
        if (found != m_terms.end())
            return found->second;
        ClFndQueryText query;
        query.SetDB(m_dict, m_morph);
        query.m_strQuery = term.c_str();
        EXPECT_NE(query.Parse(true), FND_PARSE_INTERNAL) << term;
        Ids ids;
        for (INT_PTR i = 0; i < query.m_arrLeaves.GetSize(); ++i)
            ids.insert(Key(query.m_arrLeaves[i]->GetId()));
        return m_terms[term] = ids;
    }

    // The plain evaluator: the positions of a term in a page, and whether
    // the page matches a query.
    std::vector<uint32_t> Positions(const std::string& page, const std::string& term)
    {
        const Ids& wanted = IdsOfTerm(term);
        std::vector<uint32_t> out;
        for (const auto& [position, ids] : m_pages[page])
            for (WordId id : ids)
                if (wanted.count(id)) {
                    out.push_back(position);
                    break;
                }
        return out;
    }
    bool Matches(const std::string& page, const Query& query, uint32_t distance)
    {
        switch (query.kind) {
        case Query::TERM:
            return !Positions(page, query.terms[0]).empty();
        case Query::AND:
            return Matches(page, *query.left, distance) && Matches(page, *query.right, distance);
        case Query::OR:
            return Matches(page, *query.left, distance) || Matches(page, *query.right, distance);
        case Query::NEAR:
            break;
        }
        // Every word of the group in the page, and one position of each
        // word that stays in the group within the group's window. Of two
        // words whose ids lie one inside the other the one with more ids
        // leaves the group (the later one when they are as many): a page
        // that holds the other holds it too.
        std::vector<Ids> sets;
        for (const std::string& term : query.terms) {
            if (Positions(page, term).empty())
                return false;
            sets.push_back(IdsOfTerm(term));
        }
        std::vector<bool> gone(sets.size(), false);
        std::vector<bool> dropped(sets.size(), false);
        for (size_t a = 0; a < sets.size(); ++a) {
            for (size_t b = a + 1; b < sets.size(); ++b) {
                if (dropped[b])
                    continue;
                const bool laterIsLarger = sets[a].size() <= sets[b].size();
                const Ids& small = laterIsLarger ? sets[a] : sets[b];
                const Ids& large = laterIsLarger ? sets[b] : sets[a];
                if (!std::includes(large.begin(), large.end(), small.begin(), small.end()))
                    continue;
                gone[laterIsLarger ? b : a] = true;
                dropped[b] = dropped[b] || laterIsLarger;
            }
        }
        std::vector<std::vector<uint32_t>> lists;
        for (size_t i = 0; i < sets.size(); ++i)
            if (!gone[i])
                lists.push_back(Positions(page, query.terms[i]));
        const auto n = static_cast<uint32_t>(lists.size());
        const uint32_t c = std::min<uint32_t>(distance, 12);
        const uint32_t window = n * (c / 6 + 1) + c - 1;
        std::function<bool(size_t, uint32_t, uint32_t)> choose = [&](size_t i, uint32_t low, uint32_t high) {
            if (i == lists.size())
                return high - low <= window;
            for (uint32_t p : lists[i])
                if (choose(i + 1, i == 0 ? p : std::min(low, p), i == 0 ? p : std::max(high, p)))
                    return true;
            return false;
        };
        return choose(0, 0, 0);
    }

    std::unique_ptr<Query> RandomQuery(int depth)
    {
        auto query = std::make_unique<Query>();
        const unsigned pick = m_random() % 4;
        if (depth == 0 || pick == 0) {
            query->terms = {kTerms[m_random() % kTerms.size()]};
        } else if (pick == 1) {
            query->kind = Query::NEAR;
            for (int i = 2 + static_cast<int>(m_random() % 2); i > 0; --i)
                query->terms.push_back(kTerms[m_random() % kTerms.size()]);
        } else {
            query->kind = pick == 2 ? Query::AND : Query::OR;
            query->left = RandomQuery(depth - 1);
            query->right = RandomQuery(depth - 1);
        }
        return query;
    }

    // The pages of the found documents.
    std::set<std::string> PagesOf(const std::vector<ClDocId>& ids)
    {
        std::set<std::string> out;
        for (const ClDocId& id : ids) {
            const char* name = m_base->pGetAccAttr()->Id2FileName(ClDocId(id.GetArtId(), 0));
            EXPECT_NE(name, nullptr);
            if (name)
                out.insert(fs::path(name).filename().string());
        }
        return out;
    }

    unsigned m_seed = 0;
    std::mt19937 m_random;
    containertest::TempFolder m_folder;
    std::map<std::string, std::vector<std::pair<uint32_t, Ids>>> m_pages;
    std::map<std::string, Ids> m_terms;
    CAccMultyDB* m_base = nullptr;
    ACCESS_MORPH* m_morph = nullptr;
    MORPH_DICT* m_dict = nullptr;
};

TEST_F(TextSearchRandomTest, FindsWhatAPlainEvaluationOfThePagesFinds)
{
    SCOPED_TRACE("ORV_TEXTSEARCH_SEED=" + std::to_string(m_seed));
    for (int q = 0; q < kQueries; ++q) {
        const std::unique_ptr<Query> include = RandomQuery(3);
        const std::unique_ptr<Query> exclude = m_random() % 4 == 0 ? RandomQuery(1) : nullptr;
        const auto distance = static_cast<uint32_t>(m_random() % 15);
        const std::string shown =
            include->Text() + (exclude ? " SUB " + exclude->Text() : "") + " distance " + std::to_string(distance);
        IUnknown* in = nullptr;
        IUnknown* out = nullptr;
        ASSERT_TRUE(SUCCEEDED(Search(include->Text().c_str(), &in, distance))) << AnsiToUtf8(shown);
        if (exclude) {
            ASSERT_TRUE(SUCCEEDED(Search(exclude->Text().c_str(), &out, distance))) << AnsiToUtf8(shown);
        }
        const std::set<std::string> found = PagesOf(Found(exclude ? ClQuery(in) - ClQuery(out) : ClQuery(in)));
        in->Release();
        if (out)
            out->Release();
        std::set<std::string> expected;
        for (const auto& [page, words] : m_pages)
            if (Matches(page, *include, distance) && !(exclude && Matches(page, *exclude, distance)))
                expected.insert(page);
        EXPECT_EQ(found, expected) << AnsiToUtf8(shown);
    }
}

}  // namespace
