// The hive text format: each kind of value is written in its documented
// form, with the escapes the format promises, and reading the written text
// gives back the same tree (the property the fuzz target also checks on
// hostile input).
#include <gtest/gtest.h>

#include <string>

#include "platform/win/registry.h"
#include "platform/win/registrytext.h"

namespace {

struct ValueCase {
    const char* m_what;
    const char* m_name;
    DWORD m_type;
    std::string m_data;
    const char* m_line;
};

class RegistryTextValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(RegistryTextValue, WrittenInItsFormAndReadBack)
{
    const ValueCase& c = GetParam();
    ClRegKey root("");
    ClRegKey* key = root.AddSubKey("K]ey")->AddSubKey("Sub");
    key->SetValue(c.m_name, c.m_type, reinterpret_cast<const uint8_t*>(c.m_data.data()), c.m_data.size());
    std::string text = RegFormatHiveText(root, "HKEY_TEST");
    EXPECT_EQ(text, std::string("; HKEY_TEST\n[K%5dey\\Sub]\n") + c.m_line + "\n") << c.m_what;

    ClRegKey back("");
    RegParseHiveText(reinterpret_cast<const uint8_t*>(text.data()),
                     reinterpret_cast<const uint8_t*>(text.data() + text.size()), &back);
    EXPECT_TRUE(back.SameTree(root)) << c.m_what;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, RegistryTextValue,
    ::testing::Values(
        ValueCase{"plain text", "Name", REG_SZ, std::string("Привет\0", 7), "\"Name\"=\"Привет\""},
        ValueCase{"default value", "", REG_SZ, std::string("x\0", 2), "@=\"x\""},
        ValueCase{"escaped text", "a\"b", REG_SZ, std::string("%[]\n\t\x7f;\0", 8),
                  "\"a%22b\"=\"%25%5b%5d%0a%09%7f;\""},
        ValueCase{"text without its NUL", "t", REG_SZ, "ab", "\"t\"=hex(1):61,62"},
        ValueCase{"text with an inner NUL", "t", REG_SZ, std::string("a\0b\0", 4), "\"t\"=hex(1):61,00,62,00"},
        ValueCase{"dword", "n", REG_DWORD, std::string("\x2a\x00\x00\x80", 4), "\"n\"=dword:8000002a"},
        ValueCase{"short dword", "n", REG_DWORD, "\x01", "\"n\"=hex(4):01"},
        ValueCase{"binary", "b", REG_BINARY, std::string("\x00\xff", 2), "\"b\"=hex:00,ff"},
        ValueCase{"empty binary", "b", REG_BINARY, "", "\"b\"=hex:"},
        ValueCase{"other type", "m", REG_MULTI_SZ, std::string("a\0\0", 3), "\"m\"=hex(7):61,00,00"},
        ValueCase{"largest type", "q", 0xFFFFFFFFu, "z", "\"q\"=hex(4294967295):7a"}));

TEST(RegistryText, KeysWithoutValuesAndTheRoot)
{
    ClRegKey root("");
    root.AddSubKey("Empty");
    root.AddSubKey("Parent")->AddSubKey("Leaf");
    uint8_t one = 1;
    root.SetValue("r", REG_BINARY, &one, 1);
    // The root is "[]"; a key with sub-keys and no values is implied by them;
    // an empty leaf key is a section of its own.
    EXPECT_EQ(RegFormatHiveText(root, "H"), "; H\n[]\n\"r\"=hex:01\n[Empty]\n[Parent\\Leaf]\n");
    EXPECT_EQ(RegFormatHiveText(ClRegKey(""), "H"), "; H\n");
}

TEST(RegistryText, MalformedSectionsAndLinesAreSkipped)
{
    const std::string text =
        "[a\\\\b]\n\"x\"=\"1\"\n"                         // empty component
        "[" + std::string(256, 'k') + "]\n\"x\"=\"1\"\n"  // component too long
        "[a%5cb]\n\"x\"=\"1\"\n"                          // an escaped separator is no key name
        "[bad%zz]\n\"x\"=\"1\"\n"                          // bad escape
        "[ok]\n"
        "\"x\"=hex(99999999999):00\n"                      // type out of range
        "\"y\"=\"unterminated\n"
        "\"%00\"=\"NUL in a name\"\n"
        "@x=\"1\"\n"
        "\"z\"=\"1\"";                                     // the last line needs no newline
    ClRegKey root("");
    RegParseHiveText(reinterpret_cast<const uint8_t*>(text.data()),
                     reinterpret_cast<const uint8_t*>(text.data() + text.size()), &root);
    ASSERT_EQ(root.SubKeys().size(), 1u);
    const ClRegKey& ok = *root.SubKeys()[0];
    EXPECT_EQ(ok.Name(), "ok");
    ASSERT_EQ(ok.Values().size(), 1u);
    EXPECT_EQ(ok.Values()[0].m_name, "z");
}

}  // namespace
