// Writing ini files the Windows way: the text edit as a table of cases
// (add, change and delete a key, delete a section, names in any case,
// comments, blank lines and order kept, CR LF line ends, names refused
// that would not read back), the key list with its buffer rules, and
// WritePrivateProfileStringA over the in-memory test environment: a
// missing file created, deleting from a missing file making none, the
// file replaced by a rename of a synced new file, and every failure
// leaving the old file as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/drives.h"
#include "platform/win/hresult.h"
#include "platform/win/profile.h"
#include "platform/win/testenv.h"

namespace {

TEST(ProfileEdit, Cases)
{
    // The whole text comes out with CR LF, even where nothing was changed. A set line is written
    // as key=value without blanks, keeping the file's spelling of the key. A new key goes after
    // the section's last line that is not blank, so c=3 lands before the empty line ahead of [T].
    // Setting touches only the first match, while deleting takes every line of the key, or every
    // section of that name with its comments.
    struct {
        const char* m_name;
        const char* m_text;
        const char* m_section;
        const char* m_key;
        const char* m_value;
        const char* m_expected;
    } const cases[] = {
        {"change keeps the file's spelling", "[S]\nKey = old\n", "s", "KEY", "new", "[S]\r\nKey=new\r\n"},
        {"add after the last line", "[S]\r\na=1\r\n\r\n[T]\r\nb=2\r\n", "S", "c", "3",
         "[S]\r\na=1\r\nc=3\r\n\r\n[T]\r\nb=2\r\n"},
        {"add after a comment", "[S]\na=1\n; note\n\n", "S", "c", "3", "[S]\r\na=1\r\n; note\r\nc=3\r\n\r\n"},
        {"add to an empty section", "[S]\n[T]\n", "S", "c", "3", "[S]\r\nc=3\r\n[T]\r\n"},
        {"new section at the end", "; head\n[T]\nb=2", "Раздел", "Ключ", "знач",
         "; head\r\n[T]\r\nb=2\r\n[Раздел]\r\nКлюч=знач\r\n"},
        {"empty text", "", "S", "k", "v", "[S]\r\nk=v\r\n"},
        {"empty value", "[S]\nk=v\n", "S", "k", "", "[S]\r\nk=\r\n"},
        {"only the first section", "[S]\na=1\n[s]\nk=x\n", "S", "k", "v", "[S]\r\na=1\r\nk=v\r\n[s]\r\nk=x\r\n"},
        {"only the first line of a key", "[S]\nk=1\nk=2\n", "S", "k", "v", "[S]\r\nk=v\r\nk=2\r\n"},
        {"a key of another section", "[T]\nk=1\n", "S", "k", "v", "[T]\r\nk=1\r\n[S]\r\nk=v\r\n"},
        {"delete a key", "[S]\r\na=1\r\nK=2\r\nb=3\r\n", "s", "k", nullptr, "[S]\r\na=1\r\nb=3\r\n"},
        {"delete every line of a key", "[S]\nk=1\n;k=c\nk=2\n", "S", "k", nullptr, "[S]\r\n;k=c\r\n"},
        {"delete a missing key", "[S]\na=1\n", "S", "k", nullptr, "[S]\r\na=1\r\n"},
        {"delete a section", "; top\n[S]\na=1\n; its note\n[T]\nb=2\n[s]\nc=3\n", "S", nullptr, nullptr,
         "; top\r\n[T]\r\nb=2\r\n"},
        {"delete a missing section", "[T]\rb=2\r", "S", nullptr, nullptr, "[T]\r\nb=2\r\n"},
        {"lines before any section", "x=1\n[S]\n", "S", "x", "2", "x=1\r\n[S]\r\nx=2\r\n"},
        {"blanks around names", "  [ S ]  \n  k  =  v  \n", " S ", " k ", "w", "  [ S ]  \r\nk=w\r\n"},
    };
    for (const auto& c : cases) {
        std::string out = "untouched";
        // Deleting a key or section that is not there also counts as success.
        ASSERT_TRUE(WinProfileEdit(c.m_text, c.m_section, c.m_key, c.m_value, &out)) << c.m_name;
        EXPECT_EQ(out, c.m_expected) << c.m_name;
    }
}

TEST(ProfileEdit, RefusesWhatWouldNotReadBack)
{
    // Each row would read back as something else. A key "a=b" with value "v" would be found as "a"
    // with value "b=v"; a key starting with "[" or ";" would be taken for a section or a comment;
    // a line break would add lines of its own.
    struct {
        const char* m_section;
        const char* m_key;
        const char* m_value;
    } const cases[] = {
        {nullptr, "k", "v"}, {"S]", "k", "v"}, {"S\r\n[T", "k", "v"}, {"S", "", "v"},    {"S", "  ", "v"},
        {"S", "[k", "v"},    {"S", ";k", "v"}, {"S", "a=b", "v"},     {"S", "k\n", "v"}, {"S", "k", "v\r\n[T]"},
    };
    for (const auto& c : cases) {
        std::string out = "untouched";
        EXPECT_FALSE(WinProfileEdit("[S]\nk=1\n", c.m_section, c.m_key, c.m_value, &out))
            << (c.m_section ? c.m_section : "(null)") << "|" << c.m_key << "|" << c.m_value;
        // A refusal leaves the output alone, so a caller cannot pick up half-edited text.
        EXPECT_EQ(out, "untouched");
    }
}

TEST(ProfileKeys, FirstSectionEachNameOnce)
{
    // Only B and A remain: "b" repeats B in another case, ";c" is a comment, "noequals" has no
    // equals sign, and z stands in a second [S], which is not read.
    const std::string text = "[T]\nx=0\n[S]\nB=1\n;c=2\nnoequals\nA=3\nb=4\n[S]\nz=5\n";
    std::vector<std::string> keys;
    ASSERT_TRUE(WinProfileKeys(text.data(), text.data() + text.size(), "s", &keys));
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "A"}));
    EXPECT_FALSE(WinProfileKeys(text.data(), text.data() + text.size(), "U", &keys));
    // The list still held two names from the call before, so a missing section must clear it.
    EXPECT_TRUE(keys.empty());
}

class ProfileWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_scope = std::make_unique<ClTestEnvScope>(&m_env);
        ResetDriveMap();
        ASSERT_EQ(m_env.MakeDir("/w"), 0);
    }
    void TearDown() override { m_scope.reset(); }

    // Reads through the memory environment directly, and gives a marker for a missing file so that
    // it is not mistaken for an empty one.
    std::string File(const std::string& path) const
    {
        std::string bytes;
        return m_env.GetFile(path, &bytes) ? bytes : "<missing>";
    }
    // The names in /w, to see that no new file is left behind.
    std::vector<std::string> Names()
    {
        std::vector<ClOsDirEntry> entries;
        std::vector<std::string> names;
        if (m_env.ListDir("/w", &entries) == 0) {
            for (const auto& entry : entries)
                names.push_back(entry.m_name);
        }
        return names;
    }

    ClTestEnv m_env;
    std::unique_ptr<ClTestEnvScope> m_scope;
};

TEST_F(ProfileWriteTest, MissingFileIsCreatedOnlyToSetAKey)
{
    // Deleting from a missing file has nothing to do and succeeds, but must not leave an empty
    // file behind.
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", nullptr, "C:\\w\\new.ini"));
    EXPECT_TRUE(WritePrivateProfileStringA("S", nullptr, nullptr, "C:\\w\\new.ini"));
    EXPECT_TRUE(Names().empty());
    // "W" resolves to the existing folder /w, while the file, which does not exist yet, gets the
    // spelling given here.
    ASSERT_TRUE(WritePrivateProfileStringA("Orv", "DbName", "База", "C:\\W\\New.ini"));
    EXPECT_EQ(File("/w/New.ini"), "[Orv]\r\nDbName=База\r\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"New.ini"}));
    char value[32];
    // The count is in bytes: 4 for four Cyrillic letters means one byte each.
    EXPECT_EQ(GetPrivateProfileStringA("orv", "dbname", "", value, sizeof value, "C:\\w\\new.ini"), 4u);
    EXPECT_STREQ(value, "База");
}

TEST_F(ProfileWriteTest, ReplacesTheFileByARenameOfASyncedCopy)
{
    ASSERT_TRUE(m_env.PutFile("/w/a.ini", "[S]\nk=1\n"));
    // Drops the entries from setting up the file, so that the log holds only what the call under
    // test does.
    m_env.ClearLog();
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "2", "C:\\w\\a.ini"));
    EXPECT_EQ(File("/w/a.ini"), "[S]\r\nk=2\r\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.ini"}));
    bool synced = false;
    bool renamed = false;
    // The order is checked with two flags: a sync counts only before the rename, and the rename
    // takes over whatever synced holds by then. A rename without an earlier sync therefore leaves
    // renamed false.
    for (const auto& entry : m_env.Log()) {
        if (entry.m_kind == ClTestLogEntry::kSync && !renamed)
            synced = true;
        if (entry.m_kind == ClTestLogEntry::kRename && entry.m_to == "/w/a.ini")
            renamed = synced;
        // Entries other than writes are compared as an empty string, so only a write to the ini
        // file's own path fails here.
        EXPECT_NE(entry.m_kind == ClTestLogEntry::kWrite ? entry.m_path : std::string(), "/w/a.ini")
            << "the ini file itself is never written in place";
    }
    EXPECT_TRUE(renamed) << "a synced new file renamed over the old one";
}

TEST_F(ProfileWriteTest, AFailureLeavesTheFileAsItWas)
{
    const std::string before = "[S]\nk=1\n";
    // One fault for each kind of operation on the way from the new file to the rename, so each
    // possible stopping point is tried.
    struct {
        const char* m_name;
        unsigned m_ops;
    } const faults[] = {
        {"new file", kTestOpOpen},
        {"write", kTestOpWrite},
        {"mode", kTestOpSetAttr},
        {"sync", kTestOpSync},
        {"rename", kTestOpRename},
    };
    for (const auto& fault : faults) {
        ASSERT_TRUE(m_env.PutFile("/w/a.ini", before));
        // The first open is the read of the old file.
        m_env.FailCall(fault.m_ops, fault.m_ops == kTestOpOpen ? 2 : 1, EIO);
        EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "2", "C:\\w\\a.ini")) << fault.m_name;
        // The fault is lifted before the results are looked at, so that it cannot hit the checks
        // or the next round.
        m_env.ClearFault();
        EXPECT_EQ(File("/w/a.ini"), before) << fault.m_name;
        // The half-made new file has to be removed again on each of these failures.
        EXPECT_EQ(Names(), (std::vector<std::string>{"a.ini"})) << fault.m_name;
    }
}

TEST_F(ProfileWriteTest, RefusedFilesAreNotTouched)
{
    ASSERT_TRUE(m_env.PutFile("/w/ro.ini", "[S]\nk=1\n"));
    // A rename needs write permission for the folder only and would replace a read-only file
    // without complaint, so the refusal has to come from a check of the file itself.
    ASSERT_EQ(m_env.SetReadOnly("/w/ro.ini", true), 0);
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "2", "C:\\w\\ro.ini"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(File("/w/ro.ini"), "[S]\nk=1\n");

    // One byte over the limit. The contents are a single comment line, so it is the size and not
    // the text that gets the file refused.
    ASSERT_TRUE(m_env.PutFile("/w/big.ini", std::string(kMaxProfileFileSize + 1, ';')));
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "2", "C:\\w\\big.ini"));
    EXPECT_EQ(File("/w/big.ini").size(), kMaxProfileFileSize + 1);

    // The value is refused before any file is made, as the last check of this test shows.
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "line\r\n[T]", "C:\\w\\ro2.ini"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(WritePrivateProfileStringA(nullptr, "k", "v", "C:\\w\\ro2.ini"));
    EXPECT_EQ(File("/w/ro2.ini"), "<missing>");
}

TEST_F(ProfileWriteTest, KeyListFillsTheBufferTheWindowsWay)
{
    ASSERT_TRUE(m_env.PutFile("/w/v.ini", "[LatestVersions]\n{A}=1,,A.lst\n{B}=2,,B.lst\n[Other]\nx=1\n"));
    // Each name is followed by a NUL and the list by one more: 4 + 4 + 1 = 9 bytes, and the result
    // 8 leaves out the last NUL. With size 8 the list is cut so that two NULs still end it, and
    // the result is 8 - 2 = 6. Sizes 2 and 1 have room for NULs only.
    struct {
        DWORD m_size;
        DWORD m_result;
        std::string m_bytes;  // the buffer's first m_result + 2 bytes (or all of it when smaller)
    } const cases[] = {
        {64, 8, std::string("{A}\0{B}\0\0", 9)},
        {9, 8, std::string("{A}\0{B}\0\0", 9)},
        {8, 6, std::string("{A}\0{B\0\0", 8)},
        {2, 0, std::string("\0\0", 2)},
        {1, 0, std::string("\0", 1)},
    };
    for (const auto& c : cases) {
        // The buffer has exactly the size passed on, so a write past it leaves the allocation,
        // where a memory checker can see it.
        std::vector<char> buffer(c.m_size, 'x');
        EXPECT_EQ(GetPrivateProfileStringA("latestversions", nullptr, "def", buffer.data(), c.m_size, "C:\\w\\v.ini"),
                  c.m_result)
            << c.m_size;
        EXPECT_EQ(std::string(buffer.data(), c.m_bytes.size()), c.m_bytes) << c.m_size;
    }
    char buffer[16] = "x";
    // When the section is missing, the key list is empty and the default is not used, unlike the
    // lookup of a single key.
    EXPECT_EQ(GetPrivateProfileStringA("Missing", nullptr, "def", buffer, sizeof buffer, "C:\\w\\v.ini"), 0u);
    EXPECT_EQ(buffer[0], '\0');
}

}  // namespace
