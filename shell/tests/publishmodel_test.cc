// The publication manager's bases without a window, on publication folders
// made in the in-memory test environment: loading (include lines in any
// spelling, the common base, the id macros), the five problems with their
// row texts, images and tips, a folder without a base list, saving the
// order (exact bytes, other sections and middle fields kept, no leftovers),
// and removing a base (its line, entry, list file and folder gone; a
// description pointing outside the folder refused; a base list that cannot
// be rewritten changing nothing); paths read from the folder never leave it.
#include <gtest/gtest.h>

#include "platform/win/drives.h"
#include "shell/admin/publishmodel.h"
#include "shell/tests/publishfolder.h"

namespace {

using publishtest::BaseSpec;
using publishtest::MakePublication;
using publishtest::Snapshot;

// Drives the model with Windows paths ("C:\p") and checks the outcome through the environment's
// own paths ("/p"), so a test sees both what the model reports and the bytes it left. googletest
// builds a new fixture object for each test, so the environment and the model start empty. A test
// writes a publication, calls Load, changes the model, and then compares files or snapshots; where
// it loads again, the rows come from what was saved and not from memory.
class PublishModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The scope goes in before the drive map is reset, so that a mapping kept from an earlier
        // test cannot decide what "C:" means in this one.
        m_scope = std::make_unique<ClTestEnvScope>(&m_env);
        ResetDriveMap();
    }
    // Ends the scope while the environment it points to still exists; members are destroyed only
    // after TearDown.
    void TearDown() override { m_scope.reset(); }

    std::string File(const std::string& path) const
    {
        // A file that cannot be read gives "<missing>", so a deleted file and one that was emptied
        // compare differently.
        std::string bytes;
        return m_env.GetFile("/p/" + path, &bytes) ? bytes : "<missing>";
    }
    // The row of the base shown under name.
    int RowOf(const char* name) const
    {
        // Looks at column 0, the name shown, and gives the first match. Callers must check for -1
        // before they pass the result on as a row.
        for (int row = 0; row < m_model.GetCount(); ++row) {
            if (m_model.RowText(row, 0) == name)
                return row;
        }
        return -1;
    }

    // Declared before the scope that holds its address, and so destroyed after it.
    ClTestEnv m_env;
    std::unique_ptr<ClTestEnvScope> m_scope;
    ClOrvPublishModel m_model;
};

// Five bases cover the problem flags, alone and combined. "Alpha" against "ALPHA" and "{B}"
// against "{b}" are no problem, since names and ids compare without case. E collects three flags
// at once: version 2 against 5, "{E}" against "{other}", and an empty name against "Eps".
TEST_F(PublishModelTest, RowsShowEachBaseAndItsProblems)
{
    MakePublication(m_env,
                    {
                        {.m_name = "A", .m_iniName = "Alpha", .m_lstName = "ALPHA", .m_include = "#INCLUDE=[st,Database/A/A.ini]",
                         .m_system = true},
                        {.m_name = "B", .m_iniName = "A", .m_lstName = "B", .m_lstId = "{b}",
                         .m_include = "#include \t=  [St,Database\\B\\B.ini] trailing"},
                        {.m_name = "C", .m_iniName = "Gamma", .m_lstName = "Other", .m_version = -1,
                         .m_lstVersion = 7},
                        {.m_name = "D", .m_iniName = "Delta", .m_lstName = "Delta", .m_version = 3,
                         .m_lstVersion = -1},
                        {.m_name = "E", .m_iniName = "", .m_lstName = "Eps", .m_version = 2, .m_lstVersion = 5,
                         .m_lstId = "{other}"},
                    });
    // The folder is given in upper case with a trailing backslash although the files lie under
    // "/p". The model drops the backslash, keeps the spelling it was given, and still finds the
    // files.
    ASSERT_TRUE(m_model.Load("C:\\P\\"));
    EXPECT_EQ(std::string(m_model.Folder()), "C:\\P");
    // The expected rows show which source wins. The name comes from the base file, so B appears as
    // "A", and from the list file when the base file has none, as with "Eps". The version is the
    // published one, so E shows 2 and not 5. C has a list file with version 7 and a title, but no
    // entry leads to it, hence "?" and no title.
    struct {
        const char* m_name;
        const char* m_system;
        const char* m_version;
        const char* m_title;
        int m_image;
        int m_problems;
        const char* m_tip;
    } const rows[] = {
        {"Alpha", "*", "1", "CD", 0, 0, ""},
        {"A", "", "1", "CD", 1, kPublishNameDiffers, "Не совпадает имя БД\r   ini: \"A\"\r   lst: \"B\""},
        {"Gamma", "", "?", "", 1, kPublishNotInVersions, "Не присутствует в Versions.ini"},
        {"Delta", "", "3", "", 1, kPublishNoListFile, "Нет файла *.lst"},
        {"Eps", "", "2", "CD", 1, kPublishVersionDiffers | kPublishIdDiffers | kPublishNameDiffers,
         "Не совпадает Version в Versions.ini и *.lst\rНе совпадает DBID в Versions.ini и *.lst\r"
         "Не совпадает имя БД\r   ini: \"\"\r   lst: \"Eps\""},
    };
    ASSERT_EQ(m_model.GetCount(), 5);
    for (const auto& r : rows) {
        // Rows are found by name, so this loop says nothing about their order.
        const int row = RowOf(r.m_name);
        ASSERT_GE(row, 0) << r.m_name;
        EXPECT_EQ(std::string(m_model.RowText(row, 1)), r.m_system) << r.m_name;
        EXPECT_EQ(std::string(m_model.RowText(row, 2)), r.m_version) << r.m_name;
        EXPECT_EQ(std::string(m_model.RowText(row, 3)), r.m_title) << r.m_name;
        EXPECT_EQ(m_model.RowImage(row), r.m_image) << r.m_name;
        EXPECT_EQ(m_model.GetAt(row).m_nProblems, r.m_problems) << r.m_name;
        // A tip has one part for each problem, parted by "\r", in the order version, id, name,
        // whatever order the problems were found in.
        EXPECT_EQ(std::string(m_model.RowTip(row)), r.m_tip) << r.m_name;
    }
    // The include line spelled this path "Database/A/A.ini"; the model gives it back with
    // backslashes, below the folder as it was passed to Load.
    EXPECT_EQ(std::string(m_model.GetAt(0).m_strIniFile), "C:\\P\\Database\\A\\A.ini");
    EXPECT_EQ(std::string(m_model.GetAt(0).m_strLstFile), "C:\\P\\DbInfo\\A.lst");
    EXPECT_EQ(std::string(m_model.GetAt(RowOf("Gamma")).m_strSubDir), "C") << "the folder holding the base file";
}

// The further files are written last, so this "OrvDbLst.ini" replaces the generated one. Five of
// its seven lines name A in a form that does not count: commented out, "#includes", no "=", no
// brackets, a leading space. A has no "LatestVersions" entry either, so accepting any of them
// would show as a third row.
TEST_F(PublishModelTest, OnlyIncludeLinesNameBases)
{
    MakePublication(m_env, {{.m_name = "A", .m_iniName = "A", .m_lstName = "A", .m_version = -1, .m_lstVersion = -1,
                             .m_include = "; #include = [St,Database\\A\\A.ini]"}},
                    {{"Database/X/X.ini", "[St\\X\\X]\r\nDBID=<DBID_Help>\r\nDBName=Help\r\n"},
                     {"Database/Y/Y.ini", "[St\\Y\\Y]\r\nDBID=<DBID_CommonDb>\r\nDBName=Common\r\n"},
                     {"OrvDbLst.ini", "; #include = [St,Database\\A\\A.ini]\r\n#includes = [St,Database\\A\\A.ini]\r\n"
                                      "#include [St,Database\\A\\A.ini]\r\n#include = St,Database\\A\\A.ini\r\n"
                                      " #include = [St,Database\\A\\A.ini]\r\n#include = [St,Database\\X\\X.ini]\r\n"
                                      "#include=[ST,Database\\Y\\Y.ini]\r\n"}});
    ASSERT_TRUE(m_model.Load("C:\\p"));
    ASSERT_EQ(m_model.GetCount(), 2);
    // The base file says "<DBID_Help>", and "Orv.ini" gives that key the value "{Help}". The next
    // id also shows that the key is found without regard to case: "DBID_CommonDb" is asked for,
    // "DBID_CommonDB" is written.
    EXPECT_EQ(std::string(m_model.GetAt(0).m_strDbId), "{Help}");
    EXPECT_EQ(std::string(m_model.GetAt(1).m_strDbId), "{Common}");
}

// The folder exists and even holds "Orv.ini"; the missing "OrvDbLst.ini" alone makes Load fail,
// and the model then stays unloaded with no rows.
TEST_F(PublishModelTest, AFolderWithoutABaseListIsRefused)
{
    ASSERT_TRUE(m_env.PutFile("/p/Orv.ini", "[Orv]\r\n"));
    EXPECT_FALSE(m_model.Load("C:\\p"));
    EXPECT_FALSE(m_model.IsLoaded());
    EXPECT_EQ(m_model.GetCount(), 0);
    EXPECT_FALSE(m_model.Load(""));
}

// The old ".bak" and ".tmp" files stand for an earlier save that did not finish. The save has to
// succeed in spite of them and leave none behind.
TEST_F(PublishModelTest, SavingWritesTheOrderExactly)
{
    MakePublication(m_env, {{.m_name = "A", .m_iniName = "A", .m_lstName = "A"},
                            {.m_name = "B", .m_iniName = "B", .m_lstName = "B", .m_version = 2}},
                    {{"OrvDbLst.bak.ini", "old"}, {"DbInfo/Versions.tmp.ini", "old"}});
    ASSERT_TRUE(m_model.Load("C:\\p"));
    // The second argument is the direction: FALSE moves the row up, TRUE down. A move past either
    // end returns false and must not mark the model as changed.
    EXPECT_FALSE(m_model.Move(0, FALSE)) << "nothing above the first row";
    EXPECT_FALSE(m_model.Move(1, TRUE)) << "nothing below the last row";
    EXPECT_FALSE(m_model.IsChanged());
    ASSERT_TRUE(m_model.Move(1, FALSE));
    EXPECT_TRUE(m_model.IsChanged());
    ASSERT_TRUE(m_model.SaveOrder());
    EXPECT_FALSE(m_model.IsChanged());
    // One save reorders both files: the include lines and the "LatestVersions" entries now put B
    // before A.
    EXPECT_EQ(File("OrvDbLst.ini"), "#include = [St,Database\\B\\B.ini]\r\n#include = [St,Database\\A\\A.ini]\r\n");
    EXPECT_EQ(File("DbInfo/Versions.ini"), "[LatestVersions]\r\n{B}=2,,B.lst\r\n{A}=1,,A.lst\r\n");
    for (const auto& [path, bytes] : Snapshot(m_env, "/p")) {
        EXPECT_EQ(path.find(".tmp"), std::string::npos) << path;
        EXPECT_EQ(path.find(".bak"), std::string::npos) << path;
    }
    // Loading again proves that the order comes from the files and not from the rows still in
    // memory.
    ASSERT_TRUE(m_model.Load("C:\\p"));
    EXPECT_EQ(std::string(m_model.RowText(0, 0)), "B");
}

// Entries change places inside their section while the comment, the sections around it and the
// field "mid" stay. The last two lines are written with a bare "\n" and come back with "\r\n", so
// line ends are made uniform.
TEST_F(PublishModelTest, SavingKeepsOtherSectionsAndMiddleFields)
{
    MakePublication(m_env, {{.m_name = "A", .m_iniName = "A", .m_lstName = "A"},
                            {.m_name = "B", .m_iniName = "B", .m_lstName = "B"}},
                    {{"DbInfo/Versions.ini", "; installers read this\r\n[Setup]\r\nKey=1\r\n\r\n[LatestVersions]\r\n"
                                             "{A}=1,mid,A.lst\r\n{B}=1,,B.lst\r\n[Other]\nX=2\n"}});
    ASSERT_TRUE(m_model.Load("C:\\p"));
    ASSERT_TRUE(m_model.Move(0, TRUE));
    ASSERT_TRUE(m_model.SaveOrder());
    EXPECT_EQ(File("DbInfo/Versions.ini"), "; installers read this\r\n[Setup]\r\nKey=1\r\n\r\n[LatestVersions]\r\n"
                                           "{B}=1,,B.lst\r\n{A}=1,mid,A.lst\r\n[Other]\r\nX=2\r\n");
}

// Only A has an include line and an entry, yet the common base in the folder becomes the second
// row, marked as not in "Versions.ini". Saving without any move then writes the include line it
// lacked.
TEST_F(PublishModelTest, TheCommonBaseIsListedAndSavedWithItsInclude)
{
    MakePublication(m_env, {{.m_name = "A", .m_iniName = "A", .m_lstName = "A"}},
                    {{"Database/Common/Common.ini", "[St\\Common\\Common]\r\nDBID=<DBID_CommonDb>\r\nDBName=Общая\r\n"}});
    ASSERT_TRUE(m_model.Load("C:\\p"));
    ASSERT_EQ(m_model.GetCount(), 2);
    EXPECT_EQ(std::string(m_model.RowText(1, 0)), "Общая");
    EXPECT_EQ(m_model.GetAt(1).m_nProblems, kPublishNotInVersions);
    ASSERT_TRUE(m_model.SaveOrder());
    EXPECT_EQ(File("OrvDbLst.ini"),
              "#include = [St,Database\\A\\A.ini]\r\n#include = [St,Database\\Common\\Common.ini]\r\n");
}

// A's include line is written in another case and with slashes, so removal has to recognise the
// line by what it names and not by comparing it with the usual spelling.
TEST_F(PublishModelTest, RemovingTakesTheBaseOutOfThePublication)
{
    MakePublication(m_env, {{.m_name = "A", .m_iniName = "A", .m_lstName = "A",
                             .m_include = "#INCLUDE=[st,Database/A/A.ini]"},
                            {.m_name = "B", .m_iniName = "B", .m_lstName = "B"}});
    ASSERT_TRUE(m_model.Load("C:\\p"));
    ASSERT_TRUE(m_model.CanRemove(0));
    ASSERT_TRUE(m_model.Remove(0));
    EXPECT_EQ(File("OrvDbLst.ini"), "#include = [St,Database\\B\\B.ini]\r\n");
    EXPECT_EQ(File("DbInfo/Versions.ini"), "[LatestVersions]\r\n{B}=1,,B.lst\r\n");
    EXPECT_EQ(File("DbInfo/A.lst"), "<missing>");
    // Snapshot gives an empty map both for an empty folder and for one that cannot be listed, so
    // this shows that no file is left, "data.bin" included.
    EXPECT_TRUE(Snapshot(m_env, "/p/Database/A").empty());
    EXPECT_NE(File("Database/B/B.ini"), "<missing>");
    ASSERT_EQ(m_model.GetCount(), 1) << "loaded again";
    EXPECT_EQ(std::string(m_model.RowText(0, 0)), "B");
}

// The base list has no include line at all, so A is known through its "LatestVersions" entry.
// Removal must not stop at the line it cannot find, and it leaves the base list's bytes as they
// were.
TEST_F(PublishModelTest, ABaseWithoutItsLineIsStillRemoved)
{
    MakePublication(m_env, {{.m_name = "A", .m_iniName = "A", .m_lstName = "A"}},
                    {{"OrvDbLst.ini", "; nothing here\r\n"}});
    ASSERT_TRUE(m_model.Load("C:\\p"));
    ASSERT_EQ(m_model.GetCount(), 1);
    ASSERT_TRUE(m_model.Remove(0));
    EXPECT_EQ(File("OrvDbLst.ini"), "; nothing here\r\n");
    EXPECT_EQ(File("DbInfo/Versions.ini"), "[LatestVersions]\r\n");
    EXPECT_EQ(File("DbInfo/A.lst"), "<missing>");
    EXPECT_EQ(File("Database/A/A.ini"), "<missing>");
}

TEST_F(PublishModelTest, ADescriptionPointingOutsideIsRefused)
{
    // Besides paths that climb out, the list has forms that would hit too much or are unclear: "."
    // names the folder of all bases, and "A/../B" would end inside but is refused because it
    // contains "..".
    const char* const subDirs[] = {"..\\..", "..", ".", "C:\\Windows", "\\etc", "A\\..\\..", "A/../B", "x:y"};
    for (const char* subDir : subDirs) {
        m_env.PutFile("/outside/keep.txt", "keep");
        MakePublication(m_env, {{.m_name = "A", .m_iniName = "A", .m_lstName = "A", .m_subDir = subDir}});
        // Taken from the root, so "/outside" is covered too, and before Load, so loading may not
        // write anything either.
        const auto before = Snapshot(m_env, "/");
        ASSERT_TRUE(m_model.Load("C:\\p")) << subDir;
        EXPECT_FALSE(m_model.CanRemove(0)) << subDir;
        EXPECT_FALSE(m_model.Remove(0)) << subDir;
        EXPECT_EQ(Snapshot(m_env, "/"), before) << subDir;
    }
}

// Two ways to fail: the base list is read-only, or the first rename reports EIO. Both must be met
// before anything is deleted, since a removed folder could not be brought back; the snapshots
// would show a missing file or a leftover temporary one.
TEST_F(PublishModelTest, ABaseListThatCannotBeRewrittenChangesNothing)
{
    MakePublication(m_env, {{.m_name = "A", .m_iniName = "A", .m_lstName = "A"}});
    ASSERT_TRUE(m_model.Load("C:\\p"));
    ASSERT_EQ(m_env.SetReadOnly("/p/OrvDbLst.ini", true), 0);
    const auto before = Snapshot(m_env, "/p");
    EXPECT_FALSE(m_model.Remove(0));
    EXPECT_EQ(Snapshot(m_env, "/p"), before);

    // Lifted again so that the second attempt gets as far as the rename.
    ASSERT_EQ(m_env.SetReadOnly("/p/OrvDbLst.ini", false), 0);
    m_env.FailCall(kTestOpRename, 1, EIO);
    EXPECT_FALSE(m_model.Remove(0));
    // Cleared before the snapshot, so that the comparison runs without the injected failure.
    m_env.ClearFault();
    EXPECT_EQ(Snapshot(m_env, "/p"), before);
}

TEST_F(PublishModelTest, PathsFromTheFolderNeverLeaveIt)
{
    // Both outside files exist and are well formed, and the relative paths below really reach
    // them: "..\..\secret.lst" from "DbInfo", "..\outside\O.ini" from "/p". Their absence from the
    // rows therefore comes from the refusal and not from a failed read.
    m_env.PutFile("/secret.lst", "[Db]\r\nVersion=1\r\nDBID={S}\r\nDBName=Secret\r\nSubDir=S\r\n");
    m_env.PutFile("/outside/O.ini", "[St\\O\\O]\r\nDBID={O}\r\nDBName=Outside\r\n");
    MakePublication(m_env, {{.m_name = "A", .m_iniName = "A", .m_lstName = "A"}},
                    {{"DbInfo/Versions.ini", "[LatestVersions]\r\n{S}=1,,..\\..\\secret.lst\r\n{A}=1,,A.lst\r\n"},
                     {"OrvDbLst.ini", "#include = [St,..\\outside\\O.ini]\r\n#include = [St,Database\\A\\A.ini]\r\n"}});
    ASSERT_TRUE(m_model.Load("C:\\p"));
    ASSERT_EQ(m_model.GetCount(), 2);
    EXPECT_EQ(std::string(m_model.GetAt(0).m_strDbId), "{S}");
    EXPECT_EQ(m_model.GetAt(0).m_nProblems, kPublishNoListFile) << "the list file outside is not read";
    EXPECT_TRUE(m_model.GetAt(0).m_strLstFile.IsEmpty());
    EXPECT_EQ(RowOf("Outside"), -1);
    // The folder to delete is named by the list file's "SubDir", which was not read here, so there
    // is nothing Remove could act on.
    EXPECT_FALSE(m_model.CanRemove(0)) << "no folder named";

    // Saving keeps the entry whose list file was not read.
    ASSERT_TRUE(m_model.Move(0, TRUE));
    ASSERT_TRUE(m_model.SaveOrder());
    // The entry is written back letter for letter, path included; a refused path is not used, but
    // it is not dropped from the file either.
    EXPECT_EQ(File("DbInfo/Versions.ini"), "[LatestVersions]\r\n{A}=1,,A.lst\r\n{S}=1,,..\\..\\secret.lst\r\n");
    std::string secret;
    EXPECT_TRUE(m_env.GetFile("/secret.lst", &secret));
}

}  // namespace
