// Opening and closing the kit's dictionaries and handles. The main
// dictionary path must exist: a hunspell pair named by its ".dic" or ".aff"
// is used as it is, any other existing file stands for the configured pair
// (ORV_HUNSPELL_DICT); a missing path, a missing configured pair or an
// encoding the kit cannot read is refused. A user ".dic" adds words with
// the main affix rules until it is closed. Calls before opening, on
// unknown or ended handles, or with kind 3's mode other than 1 are refused.
// The small dictionary written by the tests tells which dictionary answered:
// it knows "столов" but not "красного".
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>

#include "platform/wordforms/tests/kitmodule.h"

namespace {

class KitDictionaries : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_kit.IsLoaded());
        m_stem = TestWriteDictionary(m_folder, "small", "UTF-8", "UTF-8", kTestDicLines);
        m_otherFile = m_folder.Write("base.mdt", "not a hunspell file");
        setenv("ORV_HUNSPELL_DICT", m_stem.c_str(), 1);
        ASSERT_EQ(m_kit.m_init(&m_handle), WF_OK);
    }
    void TearDown() override
    {
        m_kit.m_terminate(m_handle);
        unsetenv("ORV_HUNSPELL_DICT");
    }

    int Lookup(const char* word) const { return TestLexemes(m_kit, m_handle, word).first; }

    ClTestKitModule m_kit{"InWF32ML.so"};
    ClTestFolder m_folder;
    std::string m_stem;
    std::string m_otherFile;
    int m_handle = 0;
};

TEST_F(KitDictionaries, MainDictionaryPaths)
{
    const std::string backslashed = [&] {
        std::string p = m_otherFile;
        for (char& c : p)
            c = c == '/' ? '\\' : c;
        return p;
    }();
    const struct {
        const char* m_what;
        std::string m_configured;  // ORV_HUNSPELL_DICT, "" for unset
        std::string m_path;
        int m_expected;
        bool m_debian;  // the Debian dictionary answers
    } cases[] = {
        {"other file: configured pair", m_stem, m_otherFile, WF_OK, false},
        {"backslashes", m_stem, backslashed, WF_OK, false},
        // As a base's configuration names it: a Windows path on drive C:.
        {"drive letter", m_stem, "C:" + backslashed, WF_OK, false},
        {"configured with extension", m_stem + ".dic", m_otherFile, WF_OK, false},
        {"other file: default pair", "", m_otherFile, WF_OK, true},
        {"pair named by .dic", "", m_stem + ".dic", WF_OK, false},
        {"pair named by .aff", "", m_stem + ".aff", WF_OK, false},
        {"missing path", m_stem, m_folder.Path() + "/none.mdt", WF_ERR_DICTIONARY, false},
        {"folder", m_stem, m_folder.Path(), WF_ERR_DICTIONARY, false},
        {"configured pair missing", m_folder.Path() + "/none", m_otherFile, WF_ERR_DICTIONARY, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_what);
        if (!c.m_configured.empty())
            setenv("ORV_HUNSPELL_DICT", c.m_configured.c_str(), 1);
        else
            unsetenv("ORV_HUNSPELL_DICT");
        int handle = 0;
        ASSERT_EQ(m_kit.m_init(&handle), WF_OK);
        EXPECT_EQ(m_kit.m_openMdt(handle, c.m_path.c_str()), c.m_expected);
        if (c.m_expected == WF_OK) {
            EXPECT_EQ(TestLexemes(m_kit, handle, "столов").first, WF_OK);
            EXPECT_EQ(TestLexemes(m_kit, handle, "красного").first, c.m_debian ? WF_OK : WF_NO_LEXEME);
        }
        EXPECT_EQ(m_kit.m_terminate(handle), WF_OK);
    }
}

TEST_F(KitDictionaries, UnreadableEncodingIsRefused)
{
    m_folder.Write("latin.aff", "SET ISO8859-5\n");
    m_folder.Write("latin.dic", "1\nstol\n");
    m_folder.Write("noset.aff", "SFX K Y 0\n");
    m_folder.Write("noset.dic", "1\nstol\n");
    EXPECT_EQ(m_kit.m_openMdt(m_handle, (m_folder.Path() + "/latin.dic").c_str()), WF_ERR_DICTIONARY);
    EXPECT_EQ(m_kit.m_openMdt(m_handle, (m_folder.Path() + "/noset.dic").c_str()), WF_ERR_DICTIONARY);
    EXPECT_EQ(Lookup("столов"), WF_ERR_NOT_OPEN);
}

TEST_F(KitDictionaries, UserDictionaryAddsWordsUntilClosed)
{
    const std::string user = m_folder.Write("user.dic", TestIconv("1\nшкаф/K\n", "CP1251", "UTF-8"));
    EXPECT_EQ(m_kit.m_openUdr(m_handle, user.c_str()), WF_ERR_NOT_OPEN);
    ASSERT_EQ(m_kit.m_openMdt(m_handle, m_otherFile.c_str()), WF_OK);
    EXPECT_EQ(m_kit.m_openUdr(m_handle, (m_folder.Path() + "/none.dic").c_str()), WF_ERR_DICTIONARY);
    EXPECT_EQ(Lookup("шкафов"), WF_NO_LEXEME);

    ASSERT_EQ(m_kit.m_openUdr(m_handle, user.c_str()), WF_OK);
    const auto [rc, found] = TestLexemes(m_kit, m_handle, "шкафов");
    ASSERT_EQ(rc, WF_OK);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].m_lemma, "шкаф");
    EXPECT_EQ(found[0].m_pos, WFPOS_NOUN);
    EXPECT_EQ(Lookup("столов"), WF_OK) << "the main dictionary still answers";

    EXPECT_EQ(m_kit.m_closeUdr(m_handle), WF_OK);
    EXPECT_EQ(Lookup("шкафов"), WF_NO_LEXEME);

    // A user file that is no word file is accepted and adds nothing.
    EXPECT_EQ(m_kit.m_openUdr(m_handle, m_otherFile.c_str()), WF_OK);
    EXPECT_EQ(Lookup("шкафов"), WF_NO_LEXEME);

    // Reopening the main dictionary drops the user dictionary.
    ASSERT_EQ(m_kit.m_openUdr(m_handle, user.c_str()), WF_OK);
    ASSERT_EQ(m_kit.m_openMdt(m_handle, m_otherFile.c_str()), WF_OK);
    EXPECT_EQ(Lookup("шкафов"), WF_NO_LEXEME);
}

TEST_F(KitDictionaries, CallsOutsideAnOpenDictionaryOrHandle)
{
    char output[64];
    EXPECT_EQ(Lookup("столов"), WF_ERR_NOT_OPEN);
    EXPECT_EQ(m_kit.m_allForms(m_handle, "стол", WFPOS_NOUN, output, sizeof output), WF_ERR_NOT_OPEN);
    ASSERT_EQ(m_kit.m_openMdt(m_handle, m_otherFile.c_str()), WF_OK);
    EXPECT_EQ(Lookup("столов"), WF_OK);
    EXPECT_EQ(m_kit.m_closeMdt(m_handle), WF_OK);
    EXPECT_EQ(Lookup("столов"), WF_ERR_NOT_OPEN);
    EXPECT_EQ(m_kit.m_openMdt(m_handle, nullptr), WF_ERR_ARGUMENT);

    // Handles: never 0, distinct, refused once ended.
    int other = 0;
    ASSERT_EQ(m_kit.m_init(&other), WF_OK);
    EXPECT_NE(other, 0);
    EXPECT_NE(other, m_handle);
    EXPECT_EQ(m_kit.m_terminate(other), WF_OK);
    EXPECT_EQ(m_kit.m_terminate(other), WF_ERR_ARGUMENT);
    for (const int bad : {0, -1, other}) {
        EXPECT_EQ(m_kit.m_openMdt(bad, m_otherFile.c_str()), WF_ERR_ARGUMENT);
        EXPECT_EQ(m_kit.m_openUdr(bad, m_otherFile.c_str()), WF_ERR_ARGUMENT);
        EXPECT_EQ(TestLexemes(m_kit, bad, "столов").first, WF_ERR_ARGUMENT);
        EXPECT_EQ(m_kit.m_allForms(bad, "стол", WFPOS_NOUN, output, sizeof output), WF_ERR_ARGUMENT);
        EXPECT_EQ(m_kit.m_closeMdt(bad), WF_ERR_ARGUMENT);
        EXPECT_EQ(m_kit.m_closeUdr(bad), WF_ERR_ARGUMENT);
    }
    EXPECT_EQ(m_kit.m_init(nullptr), WF_ERR_ARGUMENT);
}

TEST(KitModeShape, KindThreeTakesModeOne)
{
    setenv("ORV_HUNSPELL_DICT", "/usr/share/hunspell/ru_RU", 1);
    ClTestKitModule kit("InWF32ML_16.so");
    ASSERT_TRUE(kit.HasModeShape());
    int handle = 0;
    ASSERT_EQ(kit.m_init(&handle), WF_OK);
    ASSERT_EQ(kit.m_openMdt(handle, "/usr/share/hunspell/ru_RU.dic"), WF_OK);
    ClTestEntries entries;
    for (const auto& [mode, expected, filled] : {std::tuple{1, WF_OK, 2}, {0, WF_ERR_ARGUMENT, 0},
                                                 {2, WF_ERR_ARGUMENT, 0}}) {
        int m = mode;
        unsigned short count = WF_MAX_ENTRIES;
        EXPECT_EQ(kit.m_lexForm3(handle, "стали", &m, &count, entries.Get()), expected) << mode;
        EXPECT_EQ(count, filled) << mode;
    }
    unsigned short count = WF_MAX_ENTRIES;
    EXPECT_EQ(kit.m_lexForm3(handle, "стали", nullptr, &count, entries.Get()), WF_ERR_ARGUMENT);
    EXPECT_EQ(count, 0);
    kit.m_terminate(handle);
    unsetenv("ORV_HUNSPELL_DICT");
}

}  // namespace
