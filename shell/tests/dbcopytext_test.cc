// The texts a base copy computes and rewrites, without files: paths moved
// from the installation to the destination (with the separator boundary
// and no climbing out), setup values, the editable ini and setup names,
// overlapping folders, one "key = value" taken out of an ini text, and
// the installed names and attribute bits of the CD's file lists. The
// files these work on are covered in the in-memory test environment.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "classlib/services/tests/boxdouble.h"
#include "platform/win/drives.h"
#include "platform/win/testenv.h"
#include "shell/admin/dbcopyfilelist.h"
#include "shell/admin/dbcopykeyvalue.h"
#include "shell/admin/dbcopypaths.h"

namespace {

// The root matches without regard to case or to the kind of slash, and only when the value ends
// there or a separator follows. The rest of the value is kept as written, so "c:/src/Db/x" becomes
// "D:\\dst/Db/x" with mixed slashes.
TEST(DbCopyText, SetupValuesNamingTheSourceRoot)
{
    struct Case {
        const char* m_value;
        const char* m_cd;      // null: unchanged
        const char* m_export;
    };
    const Case cases[] = {
        {"c:\\src\\Db\\x", "<StpSrc>\\Db\\x", "D:\\dst\\Db\\x"},
        {"c:/src/Db/x", "<StpSrc>/Db/x", "D:\\dst/Db/x"},
        {"C:\\SRC", "<StpSrc>", "D:\\dst"},
        {"D:\\other", nullptr, nullptr},
        {"C:\\Src2\\x", nullptr, nullptr},
        {"C:\\Sr", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        for (bool cd : {true, false}) {
            // The marker shows that a value which does not name the root leaves the output alone,
            // so a caller may preset it.
            CString out = "untouched";
            // The same value is tried with both replacements: the placeholder for a CD and the
            // real destination folder for an export.
            const BOOL moved = OrvRewriteSetupValue(c.m_value, "C:\\SRC", cd ? "<StpSrc>" : "D:\\dst", &out);
            const char* expected = cd ? c.m_cd : c.m_export;
            EXPECT_EQ(moved != FALSE, expected != nullptr) << c.m_value;
            EXPECT_STREQ(out, expected != nullptr ? expected : "untouched") << c.m_value;
        }
    }
}

// Unlike a setup value, a path equal to the root is refused here, with or without a trailing
// separator. A part that is exactly "." or ".." refuses the path wherever it stands, while "Db.."
// is an ordinary name.
TEST(DbCopyText, PathsMovedIntoTheDestination)
{
    struct Case {
        const char* m_path;
        const char* m_moved;  // null: not moved
    };
    const Case cases[] = {
        {"C:\\Src\\Database\\Db", "E:\\Cd\\Database\\Db"},
        {"c:/src/Database/Db.ini", "E:\\Cd/Database/Db.ini"},
        {"C:\\Src", nullptr},                   // the root itself is no base folder
        {"C:\\Src\\", nullptr},
        {"C:\\Src2\\Database", nullptr},
        {"C:\\Src\\..\\Windows", nullptr},     // would climb out of the destination
        {"C:\\Src\\Db\\.\\x", nullptr},
        {"C:\\Src\\Db\\..", nullptr},
        {"C:\\Src\\Db..\\x", "E:\\Cd\\Db..\\x"},  // a name with dots is a name
    };
    for (const Case& c : cases) {
        CString out;
        EXPECT_EQ(OrvMovePath(c.m_path, "C:\\Src", "E:\\Cd", &out) != FALSE, c.m_moved != nullptr) << c.m_path;
        // The output is compared only after a move; nothing is promised here about its content on
        // a refusal.
        if (c.m_moved != nullptr) {
            EXPECT_STREQ(out, c.m_moved);
        }
    }
    // Forward slashes are turned and the trailing separator is dropped, so a part can be appended
    // with one backslash. The last part is found after either kind of separator.
    EXPECT_STREQ(OrvBackslashed("E:/Cd/"), "E:\\Cd");
    EXPECT_STREQ(OrvLastPart("C:\\Src\\Database/Db"), "Db");
}

TEST(DbCopyText, IniNamesAndOverlaps)
{
    CString out;
    // The letter E goes in front of the extension's dot, so Db.ini gives DbE.ini in the same
    // folder.
    EXPECT_TRUE(OrvEditableIniPath("E:\\Cd\\Db\\Db.ini", &out));
    EXPECT_STREQ(out, "E:\\Cd\\Db\\DbE.ini");
    EXPECT_TRUE(OrvReplaceExtension("E:\\Cd\\Db\\Db.ini", ".stp", &out));
    EXPECT_STREQ(out, "E:\\Cd\\Db\\Db.stp");
    // A dot in a folder is no extension of the file.
    EXPECT_FALSE(OrvEditableIniPath("E:\\Cd.1\\Db\\DbIni", &out));
    // Here the last dot is in "Cd.1" and forward slashes follow it. Looking for backslashes alone
    // would take "1/Db/DbIni" as the extension.
    EXPECT_FALSE(OrvReplaceExtension("E:\\Cd.1/Db/DbIni", ".stp", &out));

    // Overlap holds in both directions, for equal folders and for either one inside the other,
    // after case, slashes and ".." are evened out. Db and Db2 share only the beginning of a name
    // and are separate.
    EXPECT_TRUE(OrvFoldersOverlap("C:\\Src\\Db", "c:/src/db/"));
    EXPECT_TRUE(OrvFoldersOverlap("C:\\Src\\Db", "C:\\Src\\Db\\Cd\\Db"));
    EXPECT_TRUE(OrvFoldersOverlap("C:\\Src\\Db\\Cd", "C:\\Src\\Db"));
    EXPECT_TRUE(OrvFoldersOverlap("C:\\Src\\x\\..\\Db", "C:\\Src\\Db"));
    EXPECT_FALSE(OrvFoldersOverlap("C:\\Src\\Db", "C:\\Src\\Db2"));
    EXPECT_FALSE(OrvFoldersOverlap("C:\\Src\\Db", "E:\\Cd\\Db"));
    EXPECT_TRUE(OrvFoldersOverlap("", "E:\\Cd\\Db")) << "no full form: taken as overlapping";
}

// What goes is the text from the key's first letter to the end of the value; blanks around it and
// the line break stay. In the second case two blanks before and two after the pair leave four. The
// key must be the first thing on its line, and the value must match as a whole, so G10 is not G1.
TEST(DbCopyText, KeyValueRemoval)
{
    struct Case {
        const char* m_text;
        const char* m_key;
        const char* m_value;
        const char* m_after;  // null: no such pair
    };
    // Letter case counts for the key's first character only: "GROUP" matches "Group" but "group"
    // does not. The value ignores case throughout. One call removes one pair, so the second "Group
    // = G1" line remains.
    const Case cases[] = {
        {"Name=x\r\nGroup = G1\r\nY=1\r\n", "Group", "G1", "Name=x\r\n\r\nY=1\r\n"},
        {"Name=x\r\n  Group\t=\tg1  \r\n", "Group", "G1", "Name=x\r\n    \r\n"},
        {"Group=G1", "Group", "G1", ""},
        {"SubGroup = G1\r\n", "Group", "G1", nullptr},
        {"Name = Group = G1\r\n", "Group", "G1", nullptr},
        {"Group = G10\r\n", "Group", "G1", nullptr},
        {"group = G1\r\n", "Group", "G1", nullptr},  // the first character as given
        {"GROUP = G1\r\nGroup = G1\r\n", "Group", "G1", "\r\nGroup = G1\r\n"},
        {"[St]\r\n#include = [,DbE.ini]\r\n#include = [,Other.ini]\r\n", "#include", "[,dbe.INI]",
         "[St]\r\n\r\n#include = [,Other.ini]\r\n"},
        {"Group", "Group", "G1", nullptr},
        {"Group =", "Group", "", ""},
        {"", "Group", "G1", nullptr},
    };
    for (const Case& c : cases) {
        std::string out = "untouched";
        // The result tells whether a pair was found; without one the output keeps its earlier
        // content.
        EXPECT_EQ(OrvRemoveKeyValueText(c.m_text, c.m_key, c.m_value, &out), c.m_after != nullptr) << c.m_text;
        EXPECT_EQ(out, c.m_after != nullptr ? c.m_after : "untouched") << c.m_text;
    }
}

// There is no TearDown because members are destroyed in reverse order: m_scope goes before m_env,
// the environment it was given.
class DbCopyFileTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_scope = std::make_unique<ClTestEnvScope>(&m_env);
        ResetDriveMap();
    }
    ClTestEnv m_env;
    std::unique_ptr<ClTestEnvScope> m_scope;
    ClScriptedBoxes m_boxes;
};

TEST_F(DbCopyFileTextTest, KeyValueRemovalRewritesTheFile)
{
    m_env.PutFile("/d/Db.ini", "Name=x\r\nGroup = G1\r\nY=1\r\n");
    m_env.PutFile("/d/Same.ini", "Name=x\r\n");
    EXPECT_TRUE(OrvRemoveKeyValue("C:\\d\\Db.ini", "Group", "G1", nullptr));
    // A file without the pair counts as success, since the state asked for is already there, and
    // no box appears.
    EXPECT_TRUE(OrvRemoveKeyValue("C:\\d\\Same.ini", "Group", "G1", nullptr));
    std::string text;
    ASSERT_TRUE(m_env.GetFile("/d/Db.ini", &text));
    EXPECT_EQ(text, "Name=x\r\n\r\nY=1\r\n");
    ASSERT_TRUE(m_env.GetFile("/d/Same.ini", &text));
    EXPECT_EQ(text, "Name=x\r\n");
    // The new text is written to a neighbouring ".tmp" file that then takes the old name, so none
    // may remain after success.
    EXPECT_FALSE(m_env.GetFile("/d/Db.ini.tmp", &text));
    EXPECT_TRUE(m_boxes.m_calls.empty());

    // A missing file, in contrast to a missing pair, is a failure with its own box; error 2 is
    // "file not found".
    EXPECT_FALSE(OrvRemoveKeyValue("C:\\d\\None.ini", "Group", "G1", nullptr));
    ASSERT_EQ(m_boxes.m_calls.size(), 1u);
    EXPECT_EQ(m_boxes.m_calls[0].m_text, "Ошибка OvcMapFile\rFile: C:\\d\\None.ini\rError 2");
}

TEST_F(DbCopyFileTextTest, KeyValueRemovalThatCannotWriteLeavesTheFile)
{
    m_env.PutFile("/d/Db.ini", "Group = G1\r\n");
    m_env.FailCall(kTestOpOpen, 2, EACCES);  // the map's open, then the temporary file's
    EXPECT_FALSE(OrvRemoveKeyValue("C:\\d\\Db.ini", "Group", "G1", nullptr));
    ASSERT_EQ(m_boxes.m_calls.size(), 1u);
    EXPECT_EQ(m_boxes.m_calls[0].m_text, "Ошибка CreateFile\rFile: C:\\d\\Db.ini.tmp\rError 5");
    // This time the temporary file has been written when the last step fails. It must be deleted
    // again, and the ini must still hold its old text.
    m_env.FailCall(kTestOpRename, 1, EIO);
    EXPECT_FALSE(OrvRemoveKeyValue("C:\\d\\Db.ini", "Group", "G1", nullptr));
    std::string text;
    ASSERT_TRUE(m_env.GetFile("/d/Db.ini", &text));
    EXPECT_EQ(text, "Group = G1\r\n");
    EXPECT_FALSE(m_env.GetFile("/d/Db.ini.tmp", &text));
}

// Only a name ending in ".ex_", in any case, changes, and the last letter follows the case of the
// x: "a.eX_" gives "a.eXE" but "a.Ex_" gives "a.Exe". "ex_" has no dot and "a.dl_" another
// extension, so both stay.
TEST(DbCopyText, InstalledNamesKeepTheLetterCase)
{
    const std::pair<const char*, const char*> cases[] = {
        {"a.ex_", "a.exe"}, {"a.eX_", "a.eXE"}, {"a.Ex_", "a.Exe"}, {"a.EX_", "a.EXE"},
        {"a.exe", "a.exe"}, {"a.dl_", "a.dl_"}, {"ex_", "ex_"},     {".ex_", ".exe"},
    };
    for (const auto& [name, installed] : cases)
        EXPECT_STREQ(OrvInstalledName(name), installed) << name;
}

TEST(DbCopyText, AttributeBits)
{
    struct Case {
        DWORD m_found;
        const char* m_name;
        DWORD m_bits;
    };
    // The archive bit is dropped, and 0x80 stands alone when no other bit is left. The hidden bit
    // 0x02 comes from a leading dot in the name, not from the attributes found, so a read-only
    // ".a" gives 0x01 + 0x02 = 0x03.
    const Case cases[] = {
        {FILE_ATTRIBUTE_NORMAL, "a", 0x80},
        {FILE_ATTRIBUTE_ARCHIVE, "a", 0x80},
        {FILE_ATTRIBUTE_READONLY, "a", 0x01},
        {FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE, "a", 0x01},
        {FILE_ATTRIBUTE_NORMAL, ".a", 0x02},
        {FILE_ATTRIBUTE_READONLY, ".a", 0x03},
    };
    for (const Case& c : cases) {
        WIN32_FIND_DATAA found{};
        found.dwFileAttributes = c.m_found;
        std::strcpy(found.cFileName, c.m_name);
        EXPECT_EQ(OrvFileListAttributes(found), c.m_bits) << c.m_name << " " << c.m_found;
    }
}

}  // namespace
