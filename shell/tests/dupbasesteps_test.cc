// The steps of duplicating a base that need no window and no copy: the
// rewriting of the text files (every occurrence of the old folder name,
// keys, the written name and id and the list file's header kept), the
// paths with their refusals, and the file steps on a temporary folder
// (name and id, renames, the version list).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/comhelp.h"
#include "classlib/services/tests/boxdouble.h"
#include "common/model/tests/storagemastertestkit.h"
#include "platform/win/profile.h"
#include "platform/win/testenv.h"
#include "shell/admin/dupbasefiles.h"
#include "shell/admin/dupbasepaths.h"
#include "shell/admin/dupbasetext.h"

namespace {

namespace fs = std::filesystem;

using mastertest::ReadBytes;

// The buffer holds the 38 characters of the text form and the terminating zero.
std::string GuidText(const GUID& id)
{
    char text[39];
    EXPECT_EQ(SrvCLSIDtoChar(id, text, sizeof text), S_OK);
    return text;
}

// Returns the rewritten text, always with "Xy" as the new name. The old name defaults to "Db",
// which is short enough to turn up inside keys and ids, where a replacement would do harm.
std::string Replaced(const std::string& text, const SOrvDupTextRules& rules, const std::string& oldName = "Db")
{
    std::string out;
    OrvDupReplaceText(text, oldName, "Xy", rules, &out);
    return out;
}

TEST(DupBaseText, OccurrencesChangeKeysWrittenValuesAndTheListHeaderStay)
{
    // The first flag is for a base's ini and protects the written name and id; the second is for
    // the list file and protects its "[Db]" header. With neither, only keys are spared.
    const SOrvDupTextRules ini{TRUE, FALSE};
    const SOrvDupTextRules list{FALSE, TRUE};
    const SOrvDupTextRules plain;
    struct Case {
        const char* name;
        std::string text;
        SOrvDupTextRules rules;
        std::string expected;
    };
    // A match needs the exact first letter and takes the rest in any case, and the search goes on
    // behind it: in "DBdb" the "DB" becomes "Xy", then "db" fails on its small d, giving "Xydb".
    // Text before "=" is a key and stays, so "DBX = 1" is untouched, but a line without "=" is
    // rewritten whole. The id shows why written values need protection: "{0DB0..." contains a
    // match and would be spoiled.
    const Case cases[] = {
        {"a path value", "DbRootPath = C:\\B\\Db\\x\r\n", ini, "DbRootPath = C:\\B\\Xy\\x\r\n"},
        {"written name and id",
         "[St\\Db]\r\nName = Db new\r\n[St\\Db\\Db]\r\nDBName = Db new\r\nDBID = {0DB00000-0000-0000-0000-00000000000D}\r\n",
         ini,
         "[St\\Xy]\r\nName = Db new\r\n[St\\Xy\\Xy]\r\nDBName = Db new\r\nDBID = {0DB00000-0000-0000-0000-00000000000D}\r\n"},
        // Only the written values stay: the same keys elsewhere change.
        {"name in another section", "[Other]\r\nName = Db\r\n", ini, "[Other]\r\nName = Xy\r\n"},
        {"written values outside the base ini", "[St\\Db]\r\nName = Db\r\n", plain, "[St\\Xy]\r\nName = Xy\r\n"},
        {"section names", "[St\\Db\\Db]\n", ini, "[St\\Xy\\Xy]\n"},
        {"the list file's header", "[Db]\r\nVersion = 1\r\n[Db\\Comp]\r\n", list, "[Db]\r\nVersion = 1\r\n[Xy\\Comp]\r\n"},
        {"a header Db outside a list file", "[Db]\r\n", plain, "[Xy]\r\n"},
        {"inside a longer word", "X = DbE.ini\r\n", plain, "X = XyE.ini\r\n"},
        {"adjacent", "X = DbDb1db", plain, "X = XyXy1db"},
        {"the rest in any case", "X = DBdb", plain, "X = Xydb"},
        {"first letter exact", "X = dB\r\n", plain, "X = dB\r\n"},
        {"keys holding the name", "DbPath = Db\r\nDBX = 1\r\n", plain, "DbPath = Xy\r\nDBX = 1\r\n"},
        {"a comment and a line without '='", "; Db here\r\nDb\r\n", plain, "; Xy here\r\nXy\r\n"},
        {"an include", "#include = [St,Db\\DbE.ini]\r\n", ini, "#include = [St,Xy\\XyE.ini]\r\n"},
        {"the last bytes", "A=xDb", plain, "A=xXy"},
        {"one byte", "D", plain, "D"},
        {"exactly the name", "Db", plain, "Db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Replaced(c.text, c.rules), c.expected);
    }
}

TEST(DupBasePaths, NewPathsFollowTheNewFolderName)
{
    SOrvDupPaths paths;
    // Slashes and backslashes are both accepted and come out as backslashes. The last element of
    // the data folder, Db1, is the old name; it is then replaced wherever it stands in the other
    // two paths, be it a folder in the middle or the start of "Db1.lst".
    ASSERT_EQ(OrvDupMakePaths("C:/B/Db1", "C:\\S\\Db1\\src", "C:\\B\\DbInfo\\Db1.lst", "Xy", &paths),
              EOrvDupCheck::kOk);
    EXPECT_EQ(paths.m_strOldName, "Db1");
    EXPECT_EQ(paths.m_strParent, "C:\\B");
    EXPECT_EQ(paths.m_strOldFolder, "C:\\B\\Db1");
    EXPECT_EQ(paths.m_strNewFolder, "C:\\B\\Xy");
    EXPECT_EQ(paths.m_strNewSource, "C:\\S\\Xy\\src");
    EXPECT_EQ(paths.m_strNewList, "C:\\B\\DbInfo\\Xy.lst");
    // The replacement keeps O's exact case: "db1" in another case stays.
    ASSERT_EQ(OrvDupMakePaths("C:\\B\\Db1", "C:\\S\\db1\\Db1", "C:\\L\\Db1.lst", "Xy", &paths), EOrvDupCheck::kOk);
    EXPECT_EQ(paths.m_strNewSource, "C:\\S\\db1\\Xy");
}

// Two kinds of refusal: kSameFolder for a new name that is unchanged or is not one plain folder
// name, kOverlap for paths whose new form would coincide with old data or contain it.
TEST(DupBasePaths, RefusalsBeforeAnythingChanges)
{
    struct Case {
        const char* name;
        const char* source;
        const char* list;
        const char* newName;
        EOrvDupCheck expected;
    };
    // These two are acceptable, so each case below differs from a good call in one argument and
    // that one must cause the refusal.
    const char* src = "C:\\S\\Db1";
    const char* lst = "C:\\L\\Db1.lst";
    const Case cases[] = {
        {"only the case changed", src, lst, "DB1", EOrvDupCheck::kSameFolder},
        {"empty", src, lst, "", EOrvDupCheck::kSameFolder},
        {"parent", src, lst, "..", EOrvDupCheck::kSameFolder},
        {"dot", src, lst, ".", EOrvDupCheck::kSameFolder},
        {"climbing", src, lst, "..\\x", EOrvDupCheck::kSameFolder},
        {"two elements", src, lst, "a/b", EOrvDupCheck::kSameFolder},
        {"a forbidden character", src, lst, "a*b", EOrvDupCheck::kSameFolder},
        {"source without the name", "C:\\S\\src", lst, "Xy", EOrvDupCheck::kOverlap},
        {"source above the name", "C:\\B", lst, "Xy", EOrvDupCheck::kOverlap},
        {"list without the name", src, "C:\\L\\base.lst", "Xy", EOrvDupCheck::kOverlap},
        {"no source", "", lst, "Xy", EOrvDupCheck::kOverlap},
        // "C:\B\Xy\.." is "C:\B", which holds both data folders.
        {"new source holding the old data", "C:\\B\\Db1\\..", lst, "Xy", EOrvDupCheck::kOverlap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SOrvDupPaths paths;
        // A new structure for each case, so nothing is carried over from the one before.
        EXPECT_EQ(OrvDupMakePaths("C:\\B\\Db1", c.source, c.list, c.newName, &paths), c.expected);
    }
    // Folder names that only begin alike do not overlap.
    EXPECT_FALSE(OrvDupPathsOverlap("C:\\B\\Db1", "C:\\B\\Db10"));
    // Here the case, the closing backslash and the further element "x" make no difference: a
    // folder overlaps with whatever lies inside it.
    EXPECT_TRUE(OrvDupPathsOverlap("C:\\B\\DB1\\", "c:\\b\\db1\\x"));
}

// Gives each test a folder of its own in which "B/Xy" plays the already copied data folder, so the
// file steps run without the copying that precedes them.
class DupBaseFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name keep parallel runs apart. What an earlier process
        // with the same id may have left is removed first.
        m_dir = fs::temp_directory_path() / ("dupbase_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "B" / "Xy");
    }
    void TearDown() override { fs::remove_all(m_dir); }
    // Fills just the old name, the new name and the new folder and makes that folder. The
    // remaining paths stay as constructed, so a step that needs them cannot be tested with this.
    SOrvDupPaths Paths(const char* oldName, const char* newName)
    {
        SOrvDupPaths paths;
        paths.m_strOldName = oldName;
        paths.m_strNewName = newName;
        paths.m_strNewFolder = (m_dir / "B" / newName).string().c_str();
        fs::create_directories(m_dir / "B" / newName);
        return paths;
    }
    // Does not make folders: the parent must exist, and without it nothing is written and no error
    // shown.
    void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    fs::path m_dir;
};

TEST_F(DupBaseFilesTest, NameAndIdGoIntoTheOldIniAndTheRenamesMoveFourFiles)
{
    const SOrvDupPaths paths = Paths("Db1", "Xy");
    const fs::path v = m_dir / "B" / "Xy";
    // The sections still carry the old name. OrvDupWriteNameAndId works on the ini under its old
    // file name and old section names, so it must run before the renames and before the text is
    // rewritten.
    Write(v / "Db1.ini", "[St\\Db1]\r\nName = Old\r\n[St\\Db1\\Db1]\r\nDBName = Old\r\nDBID = {old}\r\n");
    Write(v / "Db1E.ini", "e");
    // The length is given because the text holds a zero byte, at which the string would otherwise
    // end. The bytes must come through the rename unchanged.
    Write(v / "Db1.def", std::string("def\0\xff", 5));
    Write(v / "Db1.stp", "s");
    // A file already standing under the new name must give way: "Xy.def" is expected to hold the
    // bytes of "Db1.def".
    Write(v / "Xy.def", "stale");
    const GUID id = OrvDupNewId();
    ASSERT_TRUE(OrvDupWriteNameAndId(paths, "Новая", id));
    ASSERT_TRUE(OrvDupRenameFiles(paths));
    // The file has its new name while the sections still say Db1: renaming does not touch the
    // text, that is a step of its own.
    EXPECT_EQ(ReadBytes(v / "Xy.ini"), "[St\\Db1]\r\nName=Новая\r\n[St\\Db1\\Db1]\r\nDBName=Новая\r\nDBID=" +
                                         GuidText(id) + "\r\n");
    EXPECT_EQ(ReadBytes(v / "XyE.ini"), "e");
    EXPECT_EQ(ReadBytes(v / "Xy.def"), std::string("def\0\xff", 5));
    EXPECT_EQ(ReadBytes(v / "Xy.stp"), "s");
    for (const char* gone : {"Db1.ini", "Db1E.ini", "Db1.def", "Db1.stp"})
        EXPECT_FALSE(fs::exists(v / gone)) << gone;
}

TEST_F(DupBaseFilesTest, NewIdsAreRandomVersionFourIds)
{
    const std::string first = GuidText(OrvDupNewId());
    const std::string second = GuidText(OrvDupNewId());
    EXPECT_NE(first, second);
    ASSERT_EQ(first.size(), 38u);
    EXPECT_EQ(first[0], '{');
    // Index 15 is the version digit: the brace, 8 digits and a hyphen fill 0 to 9, 4 digits and a
    // hyphen fill 10 to 14, and the third group begins there.
    EXPECT_EQ(first[15], '4');
}

TEST_F(DupBaseFilesTest, ANewNameOfTheOldNamePlusEKeepsTheEditableIni)
{
    // The names collide: "Db.ini" is to become "DbE.ini", which is the present name of the
    // editable ini. If that one were not out of the way in time, it would be overwritten.
    const SOrvDupPaths paths = Paths("Db", "DbE");
    const fs::path v = m_dir / "B" / "DbE";
    // Each file contains its own old name, so the checks below can tell which file ended up where.
    for (const char* name : {"Db.ini", "DbE.ini", "Db.def", "Db.stp"})
        Write(v / name, name);
    ASSERT_TRUE(OrvDupRenameFiles(paths));
    EXPECT_EQ(ReadBytes(v / "DbE.ini"), "Db.ini");
    EXPECT_EQ(ReadBytes(v / "DbEE.ini"), "DbE.ini");
    EXPECT_EQ(ReadBytes(v / "DbE.def"), "Db.def");
}

TEST_F(DupBaseFilesTest, AMissingBaseFileStopsTheRenames)
{
    const SOrvDupPaths paths = Paths("Db1", "Xy");
    const fs::path v = m_dir / "B" / "Xy";
    Write(v / "Db1.ini", "i");
    Write(v / "Db1.def", "d");
    // "Db1E.ini" and "Db1.stp" are missing. Renames already made are not undone: "Db1.ini" has its
    // new name by then, while "Db1.def" is still waiting under the old one.
    EXPECT_FALSE(OrvDupRenameFiles(paths));
    EXPECT_EQ(ReadBytes(v / "Xy.ini"), "i");
    EXPECT_TRUE(fs::exists(v / "Db1.def"));
}

TEST_F(DupBaseFilesTest, TheLatestVersionGoesIntoTheVersionList)
{
    const SOrvDupPaths paths = Paths("Db1", "Xy");
    const GUID id = OrvDupNewId();
    // The folder is made; an existing list keeps its other entries.
    ASSERT_TRUE(OrvDupRecordVersion((m_dir.string() + "/").c_str(), id, paths));
    EXPECT_EQ(ReadBytes(m_dir / "DbInfo" / "Versions.ini"), "[LatestVersions]\r\n" + GuidText(id) + "=1,,Xy.lst\r\n");
    const GUID other = OrvDupNewId();
    ASSERT_TRUE(OrvDupRecordVersion(m_dir.string().c_str(), other, paths));
    // The second id is added below the first. Both entries name "Xy.lst", as they are told apart
    // by the id alone.
    EXPECT_EQ(ReadBytes(m_dir / "DbInfo" / "Versions.ini"), "[LatestVersions]\r\n" + GuidText(id) + "=1,,Xy.lst\r\n" +
                                                             GuidText(other) + "=1,,Xy.lst\r\n");
}

TEST_F(DupBaseFilesTest, FilesAreRewrittenInPlace)
{
    // Records the error boxes, so the test can show that the successful calls raise none and the
    // failed one exactly one.
    ClScriptedBoxes boxes;
    const fs::path ini = m_dir / "B" / "Xy" / "Xy.ini";
    Write(ini, "[St\\Db]\r\nName = Db\r\nDbRootPath = C:\\Db\r\n");
    // With the ini flag "Name = Db" in the base's section survives, while the section name and the
    // path change.
    ASSERT_TRUE(OrvDupReplaceInFile(ini.string().c_str(), "Db", "Xy", SOrvDupTextRules{TRUE, FALSE}));
    EXPECT_EQ(ReadBytes(ini), "[St\\Xy]\r\nName = Db\r\nDbRootPath = C:\\Xy\r\n");
    // An empty file has nothing to rewrite.
    Write(ini, "");
    EXPECT_TRUE(OrvDupReplaceInFile(ini.string().c_str(), "Db", "Xy", SOrvDupTextRules{}));
    EXPECT_EQ(ReadBytes(ini), "");
    EXPECT_TRUE(boxes.m_calls.empty());
    // One entry in the folder means that the rewriting leaves no helper file beside the ini.
    EXPECT_EQ(std::distance(fs::directory_iterator(ini.parent_path()), fs::directory_iterator()), 1);

    const std::string missing = (m_dir / "B" / "Xy" / "none.ini").string();
    EXPECT_FALSE(OrvDupReplaceInFile(missing.c_str(), "Db", "Xy", SOrvDupTextRules{}));
    ASSERT_EQ(boxes.m_calls.size(), 1u);
    EXPECT_EQ(boxes.m_calls[0].m_text, "Ошибка OvcMapFile\rFile: " + missing + "\rError 2");
    EXPECT_EQ(boxes.m_calls[0].m_type, static_cast<UINT>(MB_ICONERROR));
    // The failed attempt must not create the file: an empty ini would later look like a real one.
    EXPECT_FALSE(fs::exists(missing));
}

TEST(DupBaseTextFile, AFullDiskKeepsTheFileAsItWas)
{
    ClTestEnv env;
    ClTestEnvScope scope(&env);
    ClScriptedBoxes boxes;
    const std::string before = "DbRootPath = C:\\Db\r\n";
    ASSERT_TRUE(env.PutFile("/b/Xy/Xy.ini", before));
    // The first write fails with ENOSPC, which reaches the message as Windows error 112, disk
    // full.
    env.FailCall(kTestOpWrite, 1, ENOSPC, true);
    EXPECT_FALSE(OrvDupReplaceInFile("/b/Xy/Xy.ini", "Db", "Xy", SOrvDupTextRules{}));
    ASSERT_EQ(boxes.m_calls.size(), 1u);
    EXPECT_EQ(boxes.m_calls[0].m_text, "Ошибка CreateFile\rFile: /b/Xy/Xy.ini\rError 112");
    EXPECT_EQ(boxes.m_calls[0].m_type, static_cast<UINT>(MB_ICONERROR));
    // The fault is lifted before the file is read back, so the checks see the stored state and not
    // the injected failure.
    env.ClearFault();
    std::string after;
    ASSERT_TRUE(env.GetFile("/b/Xy/Xy.ini", &after));
    EXPECT_EQ(after, before);
    std::vector<ClOsDirEntry> entries;
    ASSERT_EQ(env.ListDir("/b/Xy", &entries), 0);
    // Only "Xy.ini" itself is left, so the failed rewriting has cleared up whatever it had begun.
    EXPECT_EQ(entries.size(), 1u);
}

}  // namespace
