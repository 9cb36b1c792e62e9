// Reading ini files the Windows way: the text lookup as a table of cases
// (case-insensitive names, blanks, quotes, first section and key winning,
// line ends), and GetPrivateProfileStringA over the in-memory test
// environment: the default for anything missing, and the buffer's size.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win/drives.h"
#include "platform/win/profile.h"
#include "platform/win/testenv.h"

namespace {

TEST(ProfileFind, Cases)
{
    // Some rows fix less obvious rules. Quotes are dropped only in pairs, so a lone opening quote
    // stays in the value. A section header without its closing bracket still counts. A lone CR
    // ends a line. When a section appears twice, only the first is searched, so a key in the
    // second is not found.
    struct {
        const char* m_text;
        const char* m_section;
        const char* m_key;
        const char* m_value;  // null: not found
    } const cases[] = {
        {"[S]\nk=v\n", "S", "k", "v"},
        {"[HKLM\\Software\\Z9\\orv]\r\nImage=x.dll\r\n", "hklm\\SOFTWARE\\z9\\ORV", "IMAGE", "x.dll"},
        {"[Раздел]\nКлюч=значение\n", "РАЗДЕЛ", "ключ", "значение"},
        {"  [ S ]  \n  k  =  v w  \n", "S", "k", "v w"},
        {"[S]\nk=\"  quoted  \"\n", "S", "k", "  quoted  "},
        {"[S]\nk='x'\n", "S", "k", "x"},
        {"[S]\nk=\"half\n", "S", "k", "\"half"},
        {"[S]\nk=\n", "S", "k", ""},
        {"[S]\nk=a=b\n", "S", "k", "a=b"},
        {"[S]\nk=first\nk=second\n", "S", "k", "first"},
        {"[S]\na=1\n[S]\nk=late\n", "S", "k", nullptr},
        {"[T]\nk=v\n", "S", "k", nullptr},
        {"k=v\n[S]\n", "S", "k", nullptr},
        {"[S]\n;k=v\n", "S", "k", nullptr},
        {"[S]\nkey=v\n", "S", "k", nullptr},
        {"[S]\rk=v\r", "S", "k", "v"},
        {"[S\nk=v", "S", "k", "v"},
        {"", "S", "k", nullptr},
    };
    for (const auto& c : cases) {
        const std::string text = c.m_text;
        std::string value = "untouched";
        // The text is passed as a begin and end pointer, so its length comes from the range and
        // not from a closing NUL.
        const bool found = WinProfileFind(text.data(), text.data() + text.size(), c.m_section, c.m_key, &value);
        EXPECT_EQ(found, c.m_value != nullptr) << c.m_text;
        if (c.m_value != nullptr && found) {
            EXPECT_EQ(value, c.m_value) << c.m_text;
        }
    }
}

class PrivateProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The environment is installed before the drive map is reset, so that "C:" is worked out
        // afresh against this one and nothing stays from an earlier test.
        m_scope = std::make_unique<ClTestEnvScope>(&m_env);
        ResetDriveMap();
        ASSERT_EQ(m_env.MakeDir("/w"), 0);
        ASSERT_TRUE(m_env.PutFile("/w/orv.ini", "[HKLM\\Software\\Z9\\orv]\nImage=C:\\w\\Gui.dll\n"));
    }
    void TearDown() override { m_scope.reset(); }

    // Declared before m_scope and so destroyed after it, which keeps the environment alive for as
    // long as it is installed.
    ClTestEnv m_env;
    std::unique_ptr<ClTestEnvScope> m_scope;
};

TEST_F(PrivateProfileTest, ValueOrDefault)
{
    // The path is matched in any case, like the names. The default loses its trailing blanks, so
    // "def  " gives "def"; a null default gives an empty string, and a null file name gives the
    // default.
    struct {
        const char* m_key;
        const char* m_default;
        const char* m_file;
        const char* m_expected;
    } const cases[] = {
        {"image", "def", "C:\\w\\orv.ini", "C:\\w\\Gui.dll"},
        {"image", "def", "C:\\W\\ORV.INI", "C:\\w\\Gui.dll"},
        {"IniData", "***###***###", "C:\\w\\orv.ini", "***###***###"},
        {"IniData", "def  ", "C:\\w\\orv.ini", "def"},
        {"IniData", nullptr, "C:\\w\\orv.ini", ""},
        {"Image", "def", "C:\\w\\missing.ini", "def"},
        {"Image", "def", nullptr, "def"},
    };
    for (const auto& c : cases) {
        char buffer[64] = "junk";
        const DWORD n = GetPrivateProfileStringA("HKLM\\Software\\Z9\\orv", c.m_key, c.m_default, buffer,
                                                 sizeof(buffer), c.m_file);
        EXPECT_STREQ(buffer, c.m_expected) << c.m_key;
        // The count leaves out the closing NUL.
        EXPECT_EQ(n, std::string(c.m_expected).size()) << c.m_key;
    }
}

TEST_F(PrivateProfileTest, BufferSizeIsHonoured)
{
    char buffer[8];
    std::memset(buffer, 'x', sizeof(buffer));
    // Room for four characters and the NUL: the value is cut, the rest untouched.
    EXPECT_EQ(GetPrivateProfileStringA("HKLM\\Software\\Z9\\orv", "Image", "", buffer, 5, "C:\\w\\orv.ini"), 4u);
    EXPECT_STREQ(buffer, "C:\\w");
    // A size of 5 covers indexes 0 to 4, so index 5 is the first byte the call must leave alone.
    EXPECT_EQ(buffer[5], 'x');
    // A default is cut by the same rule as a value: size 3 leaves two characters and the NUL.
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "long default", buffer, 3, "C:\\w\\orv.ini"), 2u);
    EXPECT_STREQ(buffer, "lo");
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "d", buffer, 1, "C:\\w\\orv.ini"), 0u);
    EXPECT_STREQ(buffer, "");
    // With size 0 there is no room even for the NUL, and the call still answers 0.
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "d", buffer, 0, "C:\\w\\orv.ini"), 0u);
}

}  // namespace
