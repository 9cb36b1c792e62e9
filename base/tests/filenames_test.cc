// File-name helpers: joining a folder and a name (also with an empty
// folder, and into the folder's own buffer), the ".fil" names, extension
// checks with their case rule, drive numbers, and the parts of paths and
// references with every separator, including in-place use and the null
// rules (null destination: nothing written; null source: empty result).
#include <gtest/gtest.h>

#include <cstring>

#include "base/filenames.h"

namespace {

const char kUntouched[] = "untouched";

}  // namespace

TEST(FileNames, MakeNameJoinsWithOneSeparator)
{
    struct Case { const char* folder; const char* name; const char* want; };
    const Case cases[] = {
        {"C:\\dir", "f.txt", "C:\\dir\\f.txt"},
        {"C:\\dir\\", "f.txt", "C:\\dir\\f.txt"},
        {"C:/dir/", "f.txt", "C:/dir/f.txt"},
        {"C:", "f.txt", "C:\\f.txt"},
        {"", "f.txt", "f.txt"},  // no folder: the name alone
        {"dir", "", "dir\\"},
    };
    for (const Case& c : cases) {
        char dst[64];
        EXPECT_EQ(MakeName(dst, c.folder, c.name), dst);
        EXPECT_STREQ(dst, c.want) << c.folder << " + " << c.name;
    }
    char inPlace[64] = "C:\\dir";
    EXPECT_STREQ(MakeName(inPlace, inPlace, "f"), "C:\\dir\\f");

    char dst[16];
    std::strcpy(dst, kUntouched);
    EXPECT_EQ(MakeName(dst, nullptr, "f"), nullptr);
    EXPECT_STREQ(dst, "");
    std::strcpy(dst, kUntouched);
    EXPECT_EQ(MakeName(dst, "dir", nullptr), nullptr);
    EXPECT_STREQ(dst, "");
    EXPECT_EQ(MakeName(nullptr, "dir", "f"), nullptr);
}

TEST(FileNames, MakeFilNameTakesSixCharacters)
{
    struct Case { const char* src; const char* want; };
    const Case cases[] = {
        {"abcdefgh", "folder\\mabcdef.fil"},
        {"abcdef", "folder\\mabcdef.fil"},
        {"abc", "folder\\mabc"},  // shorter: the name ends after src
        {"", "folder\\m"},
    };
    for (const Case& c : cases) {
        char dst[64];
        EXPECT_EQ(MakeFilName(dst, "folder", c.src), dst);
        EXPECT_STREQ(dst, c.want) << c.src;
    }
    char dst[64];
    std::strcpy(dst, kUntouched);
    EXPECT_EQ(MakeFilName(dst, "folder", nullptr), nullptr);
    EXPECT_STREQ(dst, "");
}

TEST(FileNames, CompareExtension)
{
    struct Case { const char* name; const char* ext; int want; };
    const Case cases[] = {
        {"page.htm", "htm", 0},
        {"PAGE.HTM", "htm", 0},      // Latin letters ignore case
        {"список.ТХТ", "тхт", 0},    // and so do Russian ones
        {"page.html", "htm", 1},
        {"pagehtm", "htm", 1},       // no dot before the extension
        {"htm", "htm", 1},           // not longer than the extension
        {".htm", "htm", 0},
        {"a.b.htm", "b.htm", 0},
        {nullptr, "htm", 1},
        {"page.htm", nullptr, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareExtension(c.name, c.ext), c.want) << (c.name ? c.name : "null") << " / " << (c.ext ? c.ext : "null");
}

TEST(FileNames, GetDriverNum)
{
    EXPECT_EQ(GetDriverNum('A'), 0);
    EXPECT_EQ(GetDriverNum('c'), 2);
    EXPECT_EQ(GetDriverNum('Z'), 25);
    EXPECT_EQ(GetDriverNum('z'), 25);
    EXPECT_EQ(GetDriverNum('1'), -1);
    EXPECT_EQ(GetDriverNum('@'), -1);
    EXPECT_EQ(GetDriverNum(0xC0), -1);  // А
}

TEST(FileNames, PartsOfAPath)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        const char* onlyName;
        const char* extension;
    };
    const Case cases[] = {
        {"C:\\dir\\file.txt", "C:\\dir\\", "file.txt", "file", "txt"},
        {"C:/dir/sub/file.tar.gz", "C:/dir/sub/", "file.tar.gz", "file.tar", "gz"},
        {"C:file.txt", "C:", "file.txt", "file", "txt"},
        {"file", "", "file", "file", ""},
        {"dir\\", "dir\\", "", "", ""},
        {"C:\\dir.d\\file", "C:\\dir.d\\", "file", "file", "d\\file"},  // the last dot wherever it is
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        char dst[64];
        EXPECT_EQ(GetFilePath(c.path, dst), dst);
        EXPECT_STREQ(dst, c.folder) << c.path;
        EXPECT_EQ(GetFileNameFromPath(c.path, dst), dst);
        EXPECT_STREQ(dst, c.name) << c.path;
        EXPECT_EQ(GetOnlyFileName(c.path, dst), dst);
        EXPECT_STREQ(dst, c.onlyName) << c.path;
        EXPECT_EQ(GetFileExtention(c.path, dst), dst);
        EXPECT_STREQ(dst, c.extension) << c.path;
    }
}

TEST(FileNames, PartsInPlaceAndNullRules)
{
    char text[64] = "C:\\dir\\file.txt";
    EXPECT_STREQ(GetFileNameFromPath(text, text), "file.txt");
    std::strcpy(text, "C:\\dir\\file.txt");
    EXPECT_STREQ(GetFilePath(text, text), "C:\\dir\\");
    std::strcpy(text, "C:\\dir\\file.txt");
    EXPECT_STREQ(GetFileExtention(text, text), "txt");

    char* (*const helpers[])(const char*, char*) = {GetFilePath, GetFileNameFromPath, GetOnlyFileName,
                                                     GetFileExtention};
    for (auto helper : helpers) {
        char dst[16];
        std::strcpy(dst, kUntouched);
        EXPECT_EQ(helper(nullptr, dst), nullptr);
        EXPECT_STREQ(dst, "");
        EXPECT_EQ(helper("C:\\a.b", nullptr), nullptr);
    }
}

TEST(FileNames, GetRefFileName)
{
    struct Case { const char* reference; const char* want; };
    const Case cases[] = {
        {"a/b/page.htm#x/y", "page.htm"},
        {"page.htm#top", "page.htm"},
        {"C:\\dir\\page.htm", "page.htm"},
        {"http://host/dir/page.htm#a#b", "page.htm"},
        {"#only", ""},
        {"dir/", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        char dst[64];
        std::strcpy(dst, kUntouched);
        EXPECT_EQ(GetRefFileName(c.reference, dst), dst);
        EXPECT_STREQ(dst, c.want) << c.reference;
    }
    char dst[16];
    std::strcpy(dst, kUntouched);
    EXPECT_EQ(GetRefFileName(nullptr, dst), dst);
    EXPECT_STREQ(dst, "");
    EXPECT_EQ(GetRefFileName("a#b", nullptr), nullptr);
}
