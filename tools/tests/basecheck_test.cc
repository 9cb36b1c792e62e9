// The checker of a whole compiled base (tools/htmlbase/basecheck.h) over
// the fixture compiled once: the sound base passes; each row damages a copy
// in one way that a store's own walk does not show, and the checker names
// it: a list of documents that lost an entry, a synonym naming a word the
// index does not hold, synonym records no index entry names, a definition the engine cannot read, a zeroed name
// file. The copy lies in another folder than the one its configuration
// names: the checker opens the copy all the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tools/htmlbase/basecheck.h"
#include "tools/tests/htmlbasekit.h"

namespace fs = std::filesystem;

namespace {

using htmlbasetest::ClTestCompile;

void WriteHostFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class BaseCheck : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_compile = new ClTestCompile;
        s_compiled = s_compile->Run() == ClCompileResult::kDone;
    }
    static void TearDownTestSuite() { delete s_compile; }
    void SetUp() override { ASSERT_TRUE(s_compiled); }

    // A copy of the compiled base in a folder of its own, "<temp>/base".
    fs::path Copy()
    {
        const fs::path copy = fs::path(m_folder.Path()) / "base";
        fs::copy(s_compile->Target(), copy, fs::copy_options::recursive);
        return copy;
    }
    static std::string Problems(const fs::path& base, bool* sound)
    {
        std::vector<std::string> problems;
        *sound = ClCheckBase(base.string(), &problems);
        std::string all;
        for (const std::string& line : problems)
            all += line + "\n";
        return all;
    }

    static ClTestCompile* s_compile;
    static bool s_compiled;
    containertest::TempFolder m_folder;
};

ClTestCompile* BaseCheck::s_compile = nullptr;
bool BaseCheck::s_compiled = false;

TEST_F(BaseCheck, TheSoundBasePassesWhereverItLies)
{
    bool sound = false;
    const std::string problems = Problems(Copy(), &sound);
    EXPECT_TRUE(sound) << problems;
    EXPECT_EQ(problems, "");
}

TEST_F(BaseCheck, DamageOnlyTheWholeBaseShowsIsReported)
{
    const struct {
        const char* m_name;
        std::function<void(const fs::path&)> m_damage;
        const char* m_expected;
    } cases[] = {
        {"the list of documents cut by one entry",
         [](const fs::path& base) {
             const std::string list = htmlbasetest::ReadHostFile((base / "Attrib/Docid.dat").string());
             WriteHostFile(base / "Attrib/Docid.dat", list.substr(0, list.size() - 8));
         },
         "Docid.dat: lists"},
        {"a synonym naming a word the index does not hold",
         [](const fs::path& base) {
             std::string data = htmlbasetest::ReadHostFile((base / "Syn/Synonym.dat").string());
             // The first record's first leaf, behind the operators before it.
             size_t at = 2;
             while (at < data.size() && data[at] != 0 && data[at] != 1)
                 ++at;
             ASSERT_LT(at + 4, data.size());
             data.replace(at + 1, 4, "\xF0\xFF\xFF\x0F", 4);
             WriteHostFile(base / "Syn/Synonym.dat", data);
         },
         "not in the word index"},
        // A word index of synonyms that lost entries still opens (what is
        // left is in order and names records), and the query path finds
        // fewer synonyms: only the records no entry names show it.
        {"the synonyms' word index emptied",
         [](const fs::path& base) { WriteHostFile(base / "Syn/SynDict.ind", ""); },
         "named by no entry"},
        {"the synonyms' word index cut by its last entry",
         [](const fs::path& base) {
             const std::string index = htmlbasetest::ReadHostFile((base / "Syn/SynDict.ind").string());
             ASSERT_GE(index.size(), 8u);
             WriteHostFile(base / "Syn/SynDict.ind", index.substr(0, index.size() - 8));
         },
         "named by no entry"},
        {"a definition that names a reference book of no kind",
         [](const fs::path& base) {
             std::string def = htmlbasetest::ReadHostFile((base / "base.def").string());
             const size_t at = def.find("TypeRefBook = 1");
             ASSERT_NE(at, std::string::npos);
             def.replace(at, 15, "TypeRefBook = 9");
             WriteHostFile(base / "base.def", def);
         },
         "the engine does not open the base"},
        {"a zeroed name file of the classifier",
         [](const fs::path& base) {
             const std::string dbv = htmlbasetest::ReadHostFile((base / "Rub/REFBOOK.DBV").string());
             WriteHostFile(base / "Rub/REFBOOK.DBV", std::string(dbv.size(), '\0'));
         },
         "has no name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_name);
        const fs::path base = Copy();
        c.m_damage(base);
        bool sound = true;
        const std::string problems = Problems(base, &sound);
        EXPECT_FALSE(sound);
        EXPECT_NE(problems.find(c.m_expected), std::string::npos) << problems;
        fs::remove_all(base);
    }
}

}  // namespace
