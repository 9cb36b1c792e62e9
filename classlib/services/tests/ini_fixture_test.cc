// The fixture set of testdata/ini read through ClIniData with the init
// text "Orv,%s\Orv.ini,%s\Orv.prm,StpSrc=%s|StpLbl=*": every directive
// ("#default", "#include", "#reginc" through the registry stand-in,
// "#import"), references to keys of the same and other files and to
// sections with extra keys, macros from the init list seen from every file,
// the precedence SecondFile > File > includes, and the trees built when
// SecondFile or File is missing.
#include <gtest/gtest.h>

#include "classlib/services/tests/boxdouble.h"
#include "classlib/services/tests/ini_testutil.h"

using initest::IniObject;
using initest::TempDir;

namespace {

using IniFixture = initest::FixtureSetTest;

TEST_F(IniFixture, EveryFormReadsItsValue)
{
    IniObject ini(m_dir.FixtureInit());
    ASSERT_EQ(ini.InitResult(), S_OK);
    std::string dir = m_dir.Path().string();
    struct {
        const char* key;
        std::string value;
    } cases[] = {
        {"Name", "Orv main"},                       // the file's first line wins over the include's
        {"Src", dir + "\\data"},                    // a list macro
        {"Label", "*"},
        {"Shared", "Hello *"},                      // a key of another file, with a list macro there
        {"SameFile", dir + "\\home"},               // a key of another section, macro at the top level
        {"Enclosing", "same section"},              // a section found from the key's own section
        {"Included", "yes"},                        // "#include"
        {"FromRegistry", dir},                      // "#reginc"
        {"#Include", "an ordinary key"},
        {"Quoted", "a;b"},
        {"Escaped", "a;b"},
        {"Note", "v"},
        {"Spaced Name", "spaced"},
        {"Macro<Name>", "literal"},
        {"Over", "from-prm"},                       // SecondFile first
        {"NewOne", "prm-only"},
        {"Local", "[Paths]"},                       // a section reference reads as its text
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.Value(c.key), c.value) << c.key;
    EXPECT_TRUE(m_boxes.m_calls.empty()) << m_boxes.m_calls[0].m_text;

    LPCSTR name = nullptr;
    LPCSTR defaultValue = nullptr;
    ini->GetSectionInfo(&name, &defaultValue);
    EXPECT_STREQ(name, "Orv");
    EXPECT_STREQ(defaultValue, "orv-default");
}

TEST_F(IniFixture, SectionsFromPathsAndReferences)
{
    IniObject ini(m_dir.FixtureInit());
    ASSERT_EQ(ini->SetSubSection("Sub"), S_OK);
    EXPECT_EQ(ini.Value("Deep"), "Orv main deep");
    EXPECT_EQ(ini.Value("Deep2"), "same section");

    ASSERT_EQ(ini->ResetSection(), S_OK);
    ASSERT_EQ(ini->SetSection("Styles"), S_OK);
    LPCSTR name = nullptr;
    LPCSTR defaultValue = nullptr;
    ini->GetSectionInfo(&name, &defaultValue);
    EXPECT_STREQ(name, "Styles.Styles");
    EXPECT_STREQ(defaultValue, "style-default");
    EXPECT_EQ(ini.Value("Color"), "red");
    EXPECT_EQ(ini.Value("Size"), "12");
    EXPECT_EQ(ini.Value("Font"), "Arial");

    ASSERT_EQ(ini->ResetSection(), S_OK);
    EXPECT_EQ(ini->SetSubSection("..\\Top2"), S_OK);
    EXPECT_EQ(ini.Value("Here"), "top level");
}

TEST_F(IniFixture, SecondFileKeysStartModifiedWithTheFileValueAsBase)
{
    IniObject ini(m_dir.FixtureInit());
    ClIniKeyNode* over = IniFindKey(ini->GetCurrentNode(), "Over");
    ASSERT_NE(over, nullptr);
    EXPECT_TRUE(over->IsModified());
    EXPECT_STREQ(over->m_strBaseValue, "from-ini");
    EXPECT_FALSE(IniFindKey(ini->GetCurrentNode(), "Name")->IsModified());
}

TEST_F(IniFixture, MissingSecondFileLeavesTheFileAlone)
{
    std::string dir = m_dir.Path().string();
    IniObject ini("Orv," + dir + "\\Orv.ini," + dir + "\\absent.prm,StpSrc=" + dir + "|StpLbl=*");
    ASSERT_EQ(ini.InitResult(), S_OK);
    EXPECT_EQ(ini.Value("Over"), "from-ini");
    EXPECT_EQ(ini.Value("NewOne"), "<none>");
}

TEST_F(IniFixture, MissingFileBuildsNoTree)
{
    std::string dir = m_dir.Path().string();
    IniObject ini("Orv," + dir + "\\absent.ini," + dir + "\\Orv.prm,StpSrc=x");
    EXPECT_EQ(ini.InitResult(), E_FAIL);
    IniObject noSection("Nowhere," + dir + "\\Orv.ini");
    EXPECT_EQ(noSection.InitResult(), E_FAIL);
}

TEST_F(IniFixture, SaveWritesTheModifiedKeysOfTheHomeSection)
{
    IniObject ini(m_dir.FixtureInit());
    ASSERT_EQ(ini->SetKeyValue("Label", "changed", TRUE, FALSE), S_OK);
    ASSERT_EQ(ini->Save(nullptr), S_OK);
    EXPECT_EQ(m_dir.Read("Orv.prm"),
              "\n[Orv]\n#default = orv-default\nOver = from-prm\nNewOne = prm-only\nLabel = changed\n");

    // SecondFile keys come first in the section, so they are written first.
    // Read back: the saved values win, and setting a key back to its base
    // value drops it from the next save.
    IniObject again(m_dir.FixtureInit());
    EXPECT_EQ(again.Value("Label"), "changed");
    ASSERT_EQ(again->SetKeyValue("Over", "from-ini", TRUE, FALSE), S_OK);
    ASSERT_EQ(again->Save(nullptr), S_OK);
    EXPECT_EQ(m_dir.Read("Orv.prm"), "\n[Orv]\n#default = orv-default\nNewOne = prm-only\nLabel = changed\n");
}

}  // namespace
