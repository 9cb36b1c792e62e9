// Copying a base of a written configuration into a destination folder on
// real temporary folders, both modes: what lands where (folders left out,
// the editable ini gone, the CD's list file with its file lists, the
// latest version, the cleaned ini, the rewritten setup file, the include,
// the group file), the settings read before and stored after, the
// administrator lock held only while the copy runs, the progress, and the
// refusals that write nothing. The file steps themselves are covered in
// the in-memory environment (dbcopyfiles_test.cc).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include "classlib/services/tests/boxdouble.h"
#include "common/model/nfdatabase.h"
#include "common/model/tests/storagemastertestkit.h"
#include "platform/win/adminlock.h"
#include "shell/admin/dbcopy.h"
#include "shell/admin/dbcopyfilelist.h"
#include "shell/tests/dbcopyfixture.h"

namespace {

using mastertest::ReadBytes;
using namespace dbcopytest;

// Each test gets the written installation from DbCopyInstallation (m_src to copy from, m_dst to
// copy to) and a box double whose m_calls holds the messages shown. An empty m_calls therefore
// means that a copy reported nothing.
class DbCopyTest : public ::testing::Test, public DbCopyInstallation {
protected:
    // The copy hook is static, so one left set would act in later tests of the process. Clearing
    // it here also covers a test that an ASSERT ends early.
    void TearDown() override { ClOrvDbCopyFiles::TestSetCopyHook(nullptr); }

    ClScriptedBoxes m_boxes;
};

TEST_F(DbCopyTest, ACdCopyPreparesTheBaseForADisc)
{
    ClNfDataBase* base = MakeBase();
    ClOrvDbCopy copy(base, FALSE);
    SOrvDbCopySettings settings;
    ASSERT_TRUE(copy.ReadSettings(&settings));
    EXPECT_EQ(settings.m_dwVersion, 16u) << "\"0x10\" read with its base";
    EXPECT_STREQ(settings.m_strTitle, "Диск");
    EXPECT_STREQ(settings.m_strDest, Win(m_dst).c_str());

    // The destination is given with a trailing slash: the files must still land directly below
    // m_dst, while the CDPath key checked further down keeps the text as entered, slash included.
    settings.m_strDest = (m_dst.string() + "/").c_str();
    DWORD range = 0, last = 0;
    // The first callback receives the announced total, the second the running one. Their equality
    // below shows that the progress ends exactly at its range.
    copy.SetProgress([&](DWORD total) { range = total; }, [&](DWORD total) { last = total; });
    ASSERT_TRUE(copy.Copy(settings));
    // The streamed text is evaluated only when the expectation fails, so element 0 is read only if
    // there is one.
    EXPECT_TRUE(m_boxes.m_calls.empty()) << m_boxes.m_calls[0].m_text;

    const fs::path db = m_dst / "Database" / "Db";
    EXPECT_EQ(Listed(db), (std::vector<std::string>{"Db.ini", "Db.stp", "Sub", "Sub/s.dat", "data.bin"}))
        << "no user folders, backups, editable ini or lock file";
    EXPECT_EQ(range, last);
    // The range is made of source sizes: the three named files, 4 bytes for data.bin and 2 for
    // Sub/s.dat. DbE.ini counts although it is absent from the finished copy; the generated files
    // do not count.
    EXPECT_EQ(range, fs::file_size(m_src / "Database/Db/Db.ini") + fs::file_size(m_src / "Database/Db/DbE.ini") +
                         fs::file_size(m_src / "Database/Db/Db.stp") + 4 + 2);
    // The include of DbE.ini, which an export keeps, must be gone, since that file is not on the
    // disc.
    EXPECT_EQ(ReadBytes(db / "Db.ini"), "[St\\Db]\r\n\r\nGroup = G1\r\nName=x\r\n");
    // Only paths really below the source root turn into <StpSrc>. "Near" begins with the same
    // characters, but its folder is the root's name plus "2", so a bare prefix comparison would
    // wrongly rewrite it.
    EXPECT_EQ(ReadBytes(db / "Db.stp"),
              "[Setup]\r\nDocs=<StpSrc>\\Database\\Db\\docs\r\nOther=D:\\other\r\nNear=" + Win(m_src) +
                  "2\\x\r\nCDRomTitle=Диск\r\nCDRomLabel=<StpLbl>\r\nSrcRootDir=<StpSrc>\r\n"
                  "SearBasePathEmpty=<StpSrc>\\Database\\Search\r\n"
                  "DocMarkPathEmpty=<StpSrc>\\Database\\DocMark\r\n");
    // The version is written in decimal, 16, although the base's key says 0x10. The DbInfo folder
    // was not there before; a CD copy makes it itself, an export does not.
    EXPECT_EQ(ReadBytes(m_dst / "DbInfo" / "Versions.ini"),
              std::string("[LatestVersions]\r\n") + kId + "=16,,Db.lst\r\n");
    EXPECT_EQ(ReadBytes(m_dst / "OrvDbLst.ini"),
              "#include = [St,Other\\Other.ini]\r\n#include = [St,Database\\Db\\Db.ini]\r\n");
    EXPECT_EQ(ReadBytes(m_dst / "OrvDbGrp.ini"), "[Groups]\r\n");

    const std::string list = ReadBytes(m_dst / "DbInfo" / "Db.lst");
    const std::string date = R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d)";
    // File times, and the sizes of the rewritten Db.ini and Db.stp, are not fixed, hence a
    // pattern. Sub/s.dat is not listed: DbRoot names only files directly in the base folder. The
    // packed a.ex_ is listed with its installed name a.exe.
    const std::regex expected(
        "\\[Db\\]\r\nVersion=16\r\nCDRomTitle=Диск\r\n\\[Db\\\\Comp\\\\Executables\\]\r\nDir=Bin\r\n"
        "\\[Db\\\\Comp\\\\Executables\\\\Files\\]\r\n"
        "File1=<Src>\\\\a\\.ex_,<Dst>\\\\a\\.exe," + date + ",692,0x80,1\\.2\\.3\\.4\r\n"
        "File2=<Src>\\\\readme\\.txt,<Dst>\\\\readme\\.txt," + date + ",1,0x80,<Version>\r\n"
        "\\[Db\\\\Comp\\\\DbRoot\\\\Files\\]\r\n"
        "File1=<Src>\\\\data\\.bin,<Dst>\\\\data\\.bin," + date + ",4,0x80,<Version>\r\n"
        "File2=<Src>\\\\Db\\.ini,<Dst>\\\\Db\\.ini," + date + ",\\d+,0x80,<Version>\r\n"
        "File3=<Src>\\\\Db\\.stp,<Dst>\\\\Db\\.stp," + date + ",\\d+,0x80,<Version>\r\n");
    // regex_match must cover the whole text, so an extra section or line fails too.
    EXPECT_TRUE(std::regex_match(list, expected)) << list;

    // The copy stores its settings back into the base's keys: CDVer was "0x10" when read and is
    // now decimal.
    EXPECT_EQ(MakeCdKey(base, "CDVer"), "16");
    EXPECT_EQ(MakeCdKey(base, "CDPath"), m_dst.string() + "/");
    EXPECT_EQ(MakeCdKey(base, "CDTitle"), "Диск");

    // Again: the base is listed once.
    ASSERT_TRUE(copy.Copy(settings));
    EXPECT_EQ(ReadBytes(m_dst / "OrvDbLst.ini"),
              "#include = [St,Other\\Other.ini]\r\n#include = [St,Database\\Db\\Db.ini]\r\n");
}

TEST_F(DbCopyTest, AnExportTakesTheSourcesAndMovesTheSetup)
{
    // A leftover in the destination's sources, which must not survive next to the copied page.htm.
    Write(m_dst / "Sources" / "Db" / "stale.htm", "old");
    // An export needs both folders beforehand and refuses without them, as RefusalsWriteNothing
    // shows.
    fs::create_directories(m_dst / "Lists");
    fs::create_directories(m_dst / "DbInfo");
    ClNfDataBase* base = MakeBase();
    ClOrvDbCopy copy(base, TRUE);
    SOrvDbCopySettings settings;
    ASSERT_TRUE(copy.ReadSettings(&settings));
    // The same base yields a CD path and title when read for a CD copy; an export leaves them
    // aside and stores its destination under Adm2Path instead.
    EXPECT_TRUE(settings.m_strDest.IsEmpty()) << "an export remembers its own place";
    EXPECT_TRUE(settings.m_strTitle.IsEmpty());
    settings.m_strDest = Win(m_dst).c_str();
    ASSERT_TRUE(copy.Copy(settings));
    EXPECT_TRUE(m_boxes.m_calls.empty());

    const fs::path db = m_dst / "Database" / "Db";
    // Unlike a CD copy, an export keeps DbE.ini and the DocMark and Search folders.
    EXPECT_EQ(Listed(db), (std::vector<std::string>{"Db.ini", "Db.stp", "DbE.ini", "DocMark", "DocMark/m.dat",
                                                    "Search", "Search/q.dat", "Sub", "Sub/s.dat", "data.bin"}));
    EXPECT_EQ(Listed(m_dst / "Sources" / "Db"), std::vector<std::string>{"page.htm"}) << "emptied first";
    EXPECT_EQ(ReadBytes(m_dst / "Lists" / "Db.lsp"), "list");
    EXPECT_EQ(ReadBytes(db / "Db.ini"), "[St\\Db]\r\n#include = [,DbE.ini]\r\n\r\nName=x\r\n");
    const std::string d = Win(m_dst), s = Win(m_src);
    // Paths below the source root move to the same place below the destination instead of becoming
    // placeholders; "Other" and "Near" lie outside the root and stay as they are.
    EXPECT_EQ(ReadBytes(db / "Db.stp"), "[Setup]\r\nWrkPath=" + d + "\\Wrk\r\nSrcPath=" + d +
                                            "\\Sources\r\nEmptyPath=" + d + "\\Empty\r\nDocs=" + d +
                                            "\\Database\\Db\\docs\r\nOther=D:\\other\r\n"
                                            "Near=" +
                                            s + "2\\x\r\n");
    EXPECT_EQ(ReadBytes(m_dst / "DbInfo" / "Versions.ini"),
              std::string("[LatestVersions]\r\n") + kId + "=16,,Db.lst\r\n");
    EXPECT_FALSE(fs::exists(m_dst / "OrvDbGrp.ini"));
    EXPECT_EQ(MakeCdKey(base, "Adm2Path"), d);
    EXPECT_EQ(MakeCdKey(base, "CDVer"), "0x10") << "an export does not store the version";
}

TEST_F(DbCopyTest, AnExportMakesTheListFilesFolderWhenItCopiesThatFolder)
{
    const std::string s = Win(m_src);
    Write(m_src / "Database" / "Db" / "Lists" / "Db.lsp", "inner list");
    fs::create_directories(m_dst / "DbInfo");
    // Here the list file lies inside the base folder, so its missing destination folder is no
    // reason to refuse: copying the base brings it along.
    ClOrvDbCopy copy(MakeBase("SrcRootDir = " + s + "\nDbRootPath = " + s + "\\Database\\Db\nDbIni = " + s +
                              "\\Database\\Db\\Db.ini\nSrcPath = " + s + "\\Sources\\Db\nLspFilePath = " + s +
                              "\\Database\\Db\\Lists\\Db.lsp\n"),
                     TRUE);
    SOrvDbCopySettings settings;
    settings.m_strDest = Win(m_dst).c_str();
    ASSERT_TRUE(copy.Copy(settings));
    EXPECT_TRUE(m_boxes.m_calls.empty());
    EXPECT_EQ(ReadBytes(m_dst / "Database" / "Db" / "Lists" / "Db.lsp"), "inner list");
}

TEST_F(DbCopyTest, TheDestinationIsLockedOnlyWhileFilesAreWritten)
{
    // Static, so that the hook, a lambda without captures, can reach them. They are assigned
    // separately because a static's initializer runs only once, while m_dst may differ when the
    // test is repeated.
    static fs::path lockFile;
    static int lockedCopies;
    lockFile = m_dst / "Database" / "Db" / "~DbLock.flg";
    lockedCopies = 0;
    // The hook looks at the lock just before each copy, then does the real copy and passes on its
    // result, so the run goes on as usual.
    ClOrvDbCopyFiles::TestSetCopyHook([](LPCSTR source, LPCSTR target, BOOL failIfExists) -> BOOL {
        // What a storage asks before it opens the base.
        lockedCopies += ClAdminLock::IsLocked(lockFile.string()) ? 1 : 0;
        return CopyFileA(source, target, failIfExists);
    });
    ClOrvDbCopy copy(MakeBase(), FALSE);
    SOrvDbCopySettings settings;
    ASSERT_TRUE(copy.ReadSettings(&settings));
    ASSERT_TRUE(copy.Copy(settings));
    EXPECT_EQ(lockedCopies, 7) << "every copy: five base files, the list file and the group file";
    EXPECT_FALSE(fs::exists(lockFile));

    // Another administrator holds the base: nothing is copied.
    fs::remove_all(m_dst / "Database");
    // The base folder was just removed with its parent, and the lock file needs a folder to be
    // created in.
    fs::create_directories(lockFile.parent_path());
    ClAdminLock other;
    ASSERT_EQ(other.Acquire(lockFile.string()), 0);
    EXPECT_FALSE(copy.Copy(settings));
    EXPECT_FALSE(fs::exists(m_dst / "Database" / "Db" / "data.bin"));
    ASSERT_EQ(m_boxes.m_calls.size(), 1u);
    EXPECT_EQ(m_boxes.m_calls[0].m_text, "Ошибка !!!\rБаза данных не скопирована.");
    EXPECT_EQ(other.Release(), 0);
}

TEST_F(DbCopyTest, RefusalsWriteNothing)
{
    const std::string s = Win(m_src);
    // These keys lack DbRootPath: the "no base folder" case uses them as they are, the "outside"
    // case adds a path whose root merely begins like the source's.
    const std::string keys = "SrcRootDir = " + s + "\nDbIni = " + s + "\\Database\\Db\\Db.ini\nSrcPath = " + s +
                             "\\Sources\\Db\nLspFilePath = " + s + "\\Lists\\Db.lsp\n";
    struct Case {
        const char* m_what;
        std::string m_keys;  // empty: the good ones
        std::string m_dest;
        BOOL m_export;
        std::string m_first;  // the message shown before the copy-failed one; empty: none
    };
    // Folders that are no installation to copy into: one without its base
    // registry, one without its info folder (each with the folder an
    // export's list file goes to), one without that folder.
    const fs::path bare = m_dir / "bare";
    // Each folder lacks one particular thing: infoonly has DbInfo and Lists but no OrvDbLst.ini,
    // nolists has DbInfo and OrvDbLst.ini but no Lists. With Lists made below, m_dst lacks only
    // DbInfo, so each export case fails for its own reason.
    const fs::path infoOnly = m_dir / "infoonly";
    const fs::path noLists = m_dir / "nolists";
    fs::create_directories(bare);
    fs::create_directories(infoOnly / "DbInfo");
    fs::create_directories(infoOnly / "Lists");
    fs::create_directories(noLists / "DbInfo");
    Write(noLists / "OrvDbLst.ini", "");
    fs::create_directories(m_dst / "Lists");
    const std::string openFailed = "Ошибка открытия\rFile: ";
    // The path with "..\\.." starts with the base folder's text but resolves to the source root,
    // which contains the base, so paths must be resolved before they are compared. Error 2 is the
    // system's "file not found".
    const Case cases[] = {
        {"destination inside the source", "", s + "\\Database\\Db\\Cd", FALSE},
        {"destination is the source", "", s, FALSE},
        {"source inside the destination", "", s + "\\Database\\Db\\..\\..", FALSE},
        {"export destination inside the sources", "", s + "\\Sources\\Db\\x", TRUE},
        {"base outside the installation", keys + "DbRootPath = " + s + "2\\Database\\Db\n", Win(m_dst), FALSE},
        {"no base folder", keys, Win(m_dst), FALSE},
        {"no list file for an export", "SrcRootDir = " + s + "\nDbRootPath = " + s + "\\Database\\Db\nDbIni = " + s +
                                           "\\Database\\Db\\Db.ini\nSrcPath = " + s + "\\Sources\\Db\n",
         Win(m_dst), TRUE},
        {"a CD copy into a folder without its base registry", "", Win(bare), FALSE,
         openFailed + Win(bare / "OrvDbLst.ini") + "\rError 2"},
        {"an export into a folder without its base registry", "", Win(infoOnly), TRUE,
         openFailed + Win(infoOnly / "OrvDbLst.ini") + "\rError 2"},
        {"an export into a folder without its info folder", "", Win(m_dst), TRUE},
        {"an export into a folder without its list file's folder", "", Win(noLists), TRUE},
    };
    // Called once ahead of the listing, so that whatever it writes is already in "before" and is
    // not taken for output of a refused copy.
    MakeBase();
    const std::vector<std::string> before = Listed(m_dir);
    for (const Case& c : cases) {
        // The previous case's master is let go before MakeBase builds one from this case's keys.
        m_master.reset();
        ClOrvDbCopy copy(MakeBase(c.m_keys), c.m_export);
        SOrvDbCopySettings settings;
        settings.m_strDest = c.m_dest.c_str();
        EXPECT_FALSE(copy.Copy(settings)) << c.m_what;
        EXPECT_EQ(Listed(m_dir), before) << c.m_what;
        std::vector<std::string> shown;
        for (const auto& call : m_boxes.m_calls) {
            shown.push_back(call.m_text);
            EXPECT_EQ(call.m_type, MB_ICONERROR) << c.m_what;
        }
        std::vector<std::string> expected;
        if (!c.m_first.empty())
            expected.push_back(c.m_first);
        expected.push_back("Ошибка !!!\rБаза данных не скопирована.");
        EXPECT_EQ(shown, expected) << c.m_what;
        // Each case must see only its own messages.
        m_boxes.m_calls.clear();
    }
}

TEST_F(DbCopyTest, AHardLinkToTheSourceIsNotCopiedOnto)
{
    const fs::path source = m_src / "Database" / "Db" / "data.bin";
    const fs::path link = m_dst / "data.bin";
    // Two names for one file: comparing paths cannot reveal it, and opening the target for writing
    // would empty the source. The refusal is reported as error 32, a sharing violation.
    fs::create_hard_link(source, link);
    ClOrvDbCopyFiles files;
    EXPECT_FALSE(files.CopyOneFile(Win(source).c_str(), Win(link).c_str()));
    EXPECT_EQ(ReadBytes(source), "data");
    ASSERT_EQ(m_boxes.m_calls.size(), 1u);
    EXPECT_EQ(m_boxes.m_calls[0].m_text,
              "Ошибка копирования\rDst: " + Win(link) + "\rSrc: " + Win(source) + "\rError 32");
}

TEST_F(DbCopyTest, AFileListEntry)
{
    const fs::path file = m_dir / "a.ex_";
    Write(file, std::string(1234, 'x'));
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, so 103 and 1 mean February 2003. With tm_isdst
    // at -1 mktime works out daylight saving itself, and the entry shows 01.02.2003 04:05:06 in
    // whatever zone the test runs.
    local.tm_year = 103;
    local.tm_mon = 1;
    local.tm_mday = 1;
    local.tm_hour = 4;
    local.tm_min = 5;
    local.tm_sec = 6;
    local.tm_isdst = -1;
    const utimbuf times{std::mktime(&local), std::mktime(&local)};
    ASSERT_EQ(::utime(file.c_str(), &times), 0);
    // Without write permission the file is found as read-only, which gives 0x01 in the entry where
    // the CD list's files have 0x80.
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(Win(file).c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    FindClose(find);
    // The file holds only "x" bytes and so no version to read; the entry then ends in the
    // <Version> placeholder.
    EXPECT_STREQ(OrvFileListEntry(found, OrvInstalledName(found.cFileName), Win(file).c_str()),
                 "<Src>\\a.ex_,<Dst>\\a.exe,01.02.2003 04:05:06,1234,0x01,<Version>");
}

}  // namespace
