// The base compiler over the fixture pages: the base opens and the checker
// passes it; each page's title, path, date and classifier folder as
// written; pages converted to Windows-1251; queries finding their pages
// (both parts of a page, the heading refinement, word forms, literal
// words, a synonym of the thesaurus) with the positions the parser gives
// the words; the same word index in the smallest memory; bad input logged
// and skipped; a root without pages; the
// configuration's required keys; a stop and a held lock leaving the old
// base whole.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "base/tracehook.h"
#include "classlib/services/errchain.h"
#include "classlib/services/inidata.h"
#include "engine/attrib/accessdocattrib.h"
#include "engine/folders/accessfolder.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/attrib/attribbase.h"
#include "engine/lists/engitemlist.h"
#include "engine/wordindex/morphfiles.h"
#include "platform/win/adminlock.h"
#include "platform/win/codepage.h"
#include "tools/htmlbase/baseconfig.h"
#include "tools/htmlbase/baseswap.h"
#include "tools/htmlbase/baseverify.h"
#include "tools/htmlbase/pagewords.h"
#include "tools/htmlbase/wordresolver.h"
#include "tools/tests/htmlbasekit.h"

namespace fs = std::filesystem;

namespace {

using htmlbasetest::ClTestCompile;

using htmlbasetest::ReadHostFile;

// The fixture compiled once, with its thesaurus, and opened.
class CompiledFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_compile = new ClTestCompile;
        s_result = s_compile->Run();
        s_base = new ClCompiledBase;
        s_opened = s_result == ClCompileResult::kDone && s_base->Open(s_compile->IniPath(), ClTestCompile::Section());
    }
    static void TearDownTestSuite()
    {
        delete s_base;
        delete s_compile;
    }
    void SetUp() override { ASSERT_TRUE(s_opened); }

    // The document of a page by its path below the fixture folder.
    static ClDocId Page(const std::string& path)
    {
        std::string stored = "htmlbase\\" + path;
        std::replace(stored.begin(), stored.end(), '/', '\\');
        return s_base->Attributes()->FileName2Id(stored.c_str());
    }
    // The pages (by path) of found documents, "+" after one found in its heading part.
    static std::vector<std::string> Pages(const std::vector<ClDocId>& found)
    {
        std::vector<std::string> pages;
        for (ClDocId id : found) {
            ClDocId whole(id.GetArtId(), 0);
            std::string path = s_base->Attributes()->GetAttribByDocId(whole, ATTR_ID_PATH, 0);
            std::replace(path.begin(), path.end(), '\\', '/');
            path = path.substr(path.find('/') + 1);
            pages.push_back(path + (id.GetFieldId() == 1 ? "+" : ""));
        }
        return pages;
    }

    static ClTestCompile* s_compile;
    static ClCompileResult s_result;
    static ClCompiledBase* s_base;
    static bool s_opened;
};

ClTestCompile* CompiledFixture::s_compile = nullptr;
ClCompileResult CompiledFixture::s_result = ClCompileResult::kFailed;
ClCompiledBase* CompiledFixture::s_base = nullptr;
bool CompiledFixture::s_opened = false;

TEST_F(CompiledFixture, BadInputIsLoggedAndSkipped)
{
    const auto& sink = s_compile->m_sink;
    EXPECT_EQ(s_compile->m_figures.m_pages, 4);
    EXPECT_EQ(s_compile->m_figures.m_files, 6) << "the picture and the malformed page are copied too";
    EXPECT_EQ(s_compile->m_figures.m_synonyms, 2) << "книга and zorbaq; море's synonyms are not in the index";
    EXPECT_EQ(sink.Count(kCompileWarning, "broken.html"), 1);
    EXPECT_EQ(sink.Count(kCompileWarning, "ссылка по кругу"), 1);
    EXPECT_EQ(sink.Count(kCompileError, ""), 0);
    EXPECT_EQ(sink.m_ranges, (std::vector<std::pair<int, int>>{{0, 5}}));
    EXPECT_EQ(sink.m_positions, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(fs::exists(s_compile->Target() + "/Files/htmlbase/images/wave.png"));
    EXPECT_FALSE(fs::exists(s_compile->Target() + "/Files/htmlbase/guide/loop"));
}

TEST_F(CompiledFixture, TitlesPathsDatesAndFoldersAsWritten)
{
    const struct {
        const char* m_path;
        const char* m_title;
        const char* m_folders;
    } pages[] = {
        {"index.html", "Книга о море", "Fixture"},
        {"utf8.html", "Справка по настройке", "Fixture"},
        {"guide/manual.html", "Руководство пользователя", "guide"},
        {"guide/deep/lake.html", "Озеро", "deep"},
    };
    ACCESS_FOLDER* classifier = nullptr;
    ASSERT_EQ(s_base->Db()->hGetAccFldr(kBaseAttrRubric, &classifier), S_OK);
    for (const auto& page : pages) {
        SCOPED_TRACE(page.m_path);
        ClDocId id = Page(page.m_path);
        ASSERT_NE(id.GetArtId(), 0u);
        EXPECT_STREQ(s_base->Attributes()->GetAttribByDocId(id, ATTR_ID_TITLE, 0), page.m_title);
        struct stat info {};
        ASSERT_EQ(::stat((htmlbasetest::FixtureFolder() + "/" + page.m_path).c_str(), &info), 0);
        std::tm local{};
        localtime_r(&info.st_mtime, &local);
        char date[16];
        std::strftime(date, sizeof date, "%d.%m.%Y", &local);
        EXPECT_STREQ(s_base->Attributes()->GetAttribByDocId(id, kBaseAttrDate, 0), date);
        EXPECT_STREQ(classifier->GetAllParentNamesByDocId(id), page.m_folders);
        // The classifier's attribute follows the folders a page is attached to.
        EXPECT_STREQ(s_base->Attributes()->GetAttribByDocId(id, kBaseAttrRubric, 0), page.m_folders);
    }
    classifier->Release();
}

// Lists sorted by title (a folder's, a search's found pages) take each
// page's rank from the title's sort file: every page is ranked, so a list
// of pages in the order a search found them comes out in title order.
TEST_F(CompiledFixture, AListOfPagesSortedByTitleComesInTitleOrder)
{
    const char* const found[] = {"guide/manual.html", "utf8.html", "index.html", "guide/deep/lake.html"};
    const std::vector<std::string> byTitle{"index.html", "guide/deep/lake.html", "guide/manual.html", "utf8.html"};
    ACCESS_DOC_ATTRIBUTES* attributes = s_base->Attributes();
    ClDocIdArr ids;
    for (const char* path : found)
        ids.Add(Page(path));
    ClEngItemList list;
    ASSERT_EQ(list.Create(attributes, &ids, nullptr, nullptr, nullptr, 0), S_OK);
    ASSERT_EQ(list.SetIndex(ATTR_ID_TITLE, 0), S_OK);
    std::vector<ClDocId> rows;
    for (int row = 0; row < list.GetSize(); ++row)
        rows.push_back(*list.GetDocId(row));
    EXPECT_EQ(Pages(rows), byTitle);

    ASSERT_TRUE(attributes->SetSortIndex(ATTR_ID_TITLE));
    for (size_t i = 0; i < byTitle.size(); ++i)
        EXPECT_EQ(attributes->GetDocOrder(Page(byTitle[i])), i + 1) << byTitle[i];
}

TEST_F(CompiledFixture, PagesAreKeptInWindows1251)
{
    const std::string files = s_compile->Target() + "/Files/htmlbase/";
    const std::string utf8 = ReadHostFile(files + "utf8.html");
    EXPECT_NE(utf8.find("<meta charset=\"windows-1251\">"), std::string::npos);
    EXPECT_NE(utf8.find("Стрелка &#8594; ведёт"), std::string::npos);
    EXPECT_NE(utf8.find("символ &#945; остаётся"), std::string::npos);
    const std::string manual = ReadHostFile(files + "guide/manual.html");
    EXPECT_EQ(manual.rfind("<?xml version=\"1.0\" encoding=\"windows-1251\"?>", 0), 0u);
    EXPECT_NE(manual.find("charset=windows-1251\" />"), std::string::npos);
    EXPECT_NE(manual.find("<title>Руководство пользователя</title>"), std::string::npos);
    EXPECT_EQ(ReadHostFile(files + "index.html"), ReadHostFile(htmlbasetest::FixtureFolder() + "/index.html"));
}

TEST_F(CompiledFixture, QueriesFindTheirPages)
{
    const struct {
        const char* m_text;
        uint32_t m_refine;
        std::vector<std::string> m_pages;
    } cases[] = {
        // In document order (the walk's): both parts of a page, another
        // form of the word (книгу), a synonym of the thesaurus (фолиант).
        {"книга", 0, {"guide/deep/lake.html", "guide/manual.html", "index.html", "index.html+"}},
        {"книга", 1, {"index.html+"}},
        {"дом", 0, {"guide/deep/lake.html", "guide/manual.html", "guide/manual.html+"}},
        {"дом", 1, {"guide/manual.html+"}},
        {"настройка", 1, {"utf8.html+"}},
        // A word no dictionary knows is indexed as written, and has the
        // synonyms the thesaurus gives it (озеро).
        {"zorbaq", 0, {"guide/deep/lake.html", "utf8.html"}},
        // Words of the title element alone are not indexed.
        {"справка", 0, {}},
        {"окна & стола", 0, {"index.html", "utf8.html"}},
        {"zz", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_text);
        EXPECT_EQ(Pages(s_base->Find(c.m_text, c.m_refine)), c.m_pages);
    }
}

TEST_F(CompiledFixture, PositionsAreTheParsersWordNumbers)
{
    const struct {
        const char* m_page;
        const char* m_text;
        std::set<std::string> m_forms;  // the page's words the query stands for
    } cases[] = {
        {"index.html", "окно", {"окна"}},
        {"index.html", "море", {"море"}},
        {"guide/manual.html", "руководство", {"руководство"}},
        {"guide/deep/lake.html", "озеро", {"озеро", "озера"}},
        {"utf8.html", "zorbaq", {"zorbaq"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_page);
        std::vector<ClPageWord> words;
        std::string why;
        ASSERT_TRUE(ClReadPageWords(ReadHostFile(s_compile->Target() + "/Files/htmlbase/" + c.m_page), &words, &why));
        std::vector<uint32_t> expected;
        for (const ClPageWord& word : words) {
            if (!word.m_inTitle && c.m_forms.count(ClLowerWord(word.m_text)))
                expected.push_back(word.m_number);
        }
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(s_base->Positions(c.m_text, Page(c.m_page)), expected);
    }
}

TEST_F(CompiledFixture, TheWordIndexIsTheSameInTheSmallestMemory)
{
    // A budget of one posting writes a run after every page's part.
    ClTestCompile tiny;
    tiny.m_indexBudget = 1;
    ASSERT_EQ(tiny.Run(), ClCompileResult::kDone);
    for (const char* name : {kMorphVocName, kMorphDi1Name, kMorphDi2Name, kMorphWrdName, kMorphDlsName, kMorphCrdName}) {
        const std::string expected = htmlbasetest::ReadHostFile(s_compile->Target() + "/Morph/" + name);
        ASSERT_FALSE(expected.empty()) << name;
        EXPECT_TRUE(htmlbasetest::ReadHostFile(tiny.Target() + "/Morph/" + name) == expected) << name;
    }
    const auto entries = std::distance(fs::directory_iterator(tiny.Target() + "/Morph"), fs::directory_iterator());
    EXPECT_EQ(entries, 6) << "no run is left beside the index";
}

TEST_F(CompiledFixture, TheCheckAfterTheSwapPasses)
{
    // The check reads the stores' files and opens the base itself: the
    // fixture's open base, whose binders, bookmarks and history are open
    // for editing, lets go of them meanwhile.
    delete s_base;
    s_base = new ClCompiledBase;
    htmlbasetest::ClRecordingSink sink;
    EXPECT_TRUE(ClVerifyBase(s_compile->IniPath(), ClTestCompile::Section(), 10, &sink));
    EXPECT_EQ(sink.Count(kCompileError, ""), 0);
    EXPECT_EQ(sink.Count(kCompileInfo, "проверено страниц поиском: 3"), 1);
    s_opened = s_base->Open(s_compile->IniPath(), ClTestCompile::Section());
    EXPECT_TRUE(s_opened);
}

}  // namespace
