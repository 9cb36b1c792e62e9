// Duplicating a base end to end without a window: an installation in a
// temporary folder (the configuration lists its bases through its
// "OrvDbLst.ini") holds base Db1 with its ini, editable ini, definition,
// setup file, sources and list file. The duplicate is checked file by
// file, then the storage master is rebuilt as the posted code asks and
// lists it. Refusals, the questions and a locked file change nothing they
// should not and post no rebuild.
#include "shell/admin/dupbase.h"

#include <fstream>
#include <sstream>

#include "base/comhelp.h"
#include "platform/win/fileapi.h"
#include "platform/win/hresult.h"
#include "platform/win/profile.h"
#include "shell/admin/dbcopyfiles.h"
#include "shell/app/guidispatch.h"
#include "shell/tests/shelltestkit.h"

namespace {

namespace fs = std::filesystem;

const char kNotCopied[] = "Ошибка !!!\rБаза данных не скопирована.";
const char kFolderUnchanged[] = "Каталог базы должен быть изменен";
const char kCaption[] = "Дублирование БД";
const std::string kOldId = shelltest::BaseId(1);

using mastertest::ReadBytes;

// Makes missing parent folders and replaces an existing file. Binary mode keeps "\r\n" as written,
// which the byte comparisons rely on, and the temporary stream is closed at the end of its
// statement, so the next step sees the whole text.
void Write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Every entry below folder, as relative paths.
std::vector<std::string> Tree(const fs::path& folder)
{
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        entries.push_back(fs::relative(entry.path(), folder).string());
    // The iterator gives entries in no fixed order, so without sorting two equal trees could
    // compare unequal. Only names are listed; changed contents have to be checked separately.
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Counts the rebuilds it would post.
class ClTestDupBase : public ClOrvDupBase {
public:
    using ClOrvDupBase::ClOrvDupBase;
    int m_rebuilds = 0;

protected:
    // Nothing is posted, so the storage master stays as it was until a test dispatches
    // SFC_UCMD_REBUILD itself.
    void PostRebuild() override { ++m_rebuilds; }
};

// The copy of one file: a sharing violation for a file named "locked.dat".
int g_lockedTries = 0;
// Has the signature of CopyFileA so that it can stand in as the copy hook. It carries no state of
// its own, hence the global counter.
BOOL LockedCopy(LPCSTR source, LPCSTR target, BOOL failIfExists)
{
    if (std::string(source).ends_with("locked.dat")) {
        ++g_lockedTries;
        // The error code has to be set as the real call would set it: the message under test ends
        // with its number, 32.
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    return CopyFileA(source, target, failIfExists);
}

// Install has to run before Duplicate, since it connects the storage master and finds m_base.
// Duplicate may then be called several times on the same installation, each time with a new
// object.
class DupBaseTest : public shelltest::ShellTest {
protected:
    // The installation in m_dir with base Db1 whose "SrcPath" is sourceKey.
    void Install(const std::string& sourceKey = "<MainDir>\\Src\\Db1")
    {
        // The configuration reaches the base by a chain of includes: "Orv.ini" names
        // "OrvDbLst.ini", that names "Db1.ini", and that names "Db1E.ini". A duplicate is listed
        // once it has its own line in the second of these.
        std::ofstream(m_dir / "Orv.ini", std::ios::binary)
            << "MainDir = " << m_dir.string() << "\nCommonComponentPath = " << mastertest::FakeServerDir().string()
            << "\n\n[Root]\n\n[Root\\Storages]\n#include = [,OrvDbLst.ini]\n";
        Write(m_dir / "OrvDbLst.ini", "; bases\r\n#include = [St,Database\\Db1\\Db1.ini]\r\n");
        const fs::path base = m_dir / "Database" / "Db1";
        // The folder name Db1 stands in section names, paths, the include and the base's name, so
        // one file shows both what the duplicate must rewrite and what it must leave.
        Write(base / "Db1.ini",
              "[St\\Db1]\r\nCLSID = {3C5D2A41-7E0B-4F19-A6C2-5B8E1D04F7A3},<CommonComponentPath>\\OrvStore.dll\r\n"
              "Name = Db1 base\r\n[St\\Db1\\Db1]\r\nDBName = Db1 base\r\nDBID = " +
                  kOldId +
                  "\r\nDbRootPath = <MainDir>\\Database\\Db1\r\nSrcRootDir = <MainDir>\\\r\nSrcPath = " + sourceKey +
                  "\r\nLspFilePath = <MainDir>\\DbInfo\\Db1.lst\r\nDbPath = <MainDir>\\Database\\Db1\\Attrib\r\n"
                  "#include = [,Db1E.ini]\r\n");
        Write(base / "Db1E.ini", "Edited = Db1\r\n");
        Write(base / "Db1.def", "def Db1");
        Write(base / "Db1.stp", "[Setup]\r\nDbRoot = C:\\Db1\r\n");
        Write(base / "Attrib" / "data.001", "data");
        Write(base / "DocMark" / "m.txt", "mark");
        // This folder is not to be taken over: it is missing from the expected tree of the
        // duplicate and from the expected byte total.
        Write(base / "BackUp" / "old.bak", "old");
        Write(m_dir / "Src" / "Db1" / "page.htm", "<p>Db1</p>");
        Write(m_dir / "DbInfo" / "Db1.lst", "[Db]\r\nVersion = 3\r\n[Db\\Comp]\r\nDir = Db1\r\n");
        // The files must be complete by now, because connecting is what makes the master read
        // them.
        ASSERT_NE(Connect(), nullptr);
        GUID id;
        ASSERT_EQ(SrvChartoCLSID(kOldId.c_str(), &id), S_OK);
        // The base is found by its id, not by name or position, so the test gets Db1 itself.
        // Should the lookup fail, the ASSERT leaves only Install and the test runs on.
        m_base = GuiApp().StorageMaster()->GetDbFromGuid(id);
        ASSERT_NE(m_base, nullptr);
    }
    // A duplicate of Db1 named name in folder folder.
    ClOrvDupBase::EOutcome Duplicate(const char* folder, const char* name, int answer, int* rebuilds = nullptr)
    {
        // Cleared for each attempt, so the counts a test checks are those of its latest Duplicate
        // call. The one answer serves every question asked in that attempt.
        m_boxes.m_calls.clear();
        m_boxes.m_answer = answer;
        ClTestDupBase dup(m_base);
        // Init offers the old name and folder as the new ones. It must come before the assignments
        // below, which play the user's typing; left alone, the folder would be refused as
        // unchanged.
        EXPECT_TRUE(dup.Init());
        EXPECT_EQ(dup.m_strBaseName, "Db1 base");
        EXPECT_EQ(dup.m_strNewName, "Db1 base");
        EXPECT_EQ(dup.m_strNewFolder, "Db1");
        dup.m_strNewFolder = folder;
        dup.m_strNewName = name;
        dup.SetProgressRange([this](DWORD total) { m_range = total; });
        // The positions are collected over all calls and not cleared, so they describe one run
        // only in a test that duplicates once.
        dup.SetProgress([this](DWORD total) { m_positions.push_back(total); });
        const ClOrvDupBase::EOutcome outcome = dup.Duplicate();
        if (rebuilds != nullptr)
            *rebuilds = dup.m_rebuilds;
        EXPECT_EQ(m_windows.m_waitCursors, 0);
        return outcome;
    }
    std::string Value(const fs::path& ini, const char* section, const char* key)
    {
        // The default "(missing)" tells an absent key from an empty one. A value longer than 255
        // characters would be cut.
        char value[256];
        GetPrivateProfileStringA(section, key, "(missing)", value, sizeof value, ini.string().c_str());
        return value;
    }

    // Belongs to the storage master. Each Install looks it up again, and after a rebuild the test
    // asks the master by id instead of using this pointer.
    ClNfDataBase* m_base = nullptr;
    DWORD m_range = 0;
    std::vector<DWORD> m_positions;
};

TEST_F(DupBaseTest, ADuplicateHasItsOwnFilesNameAndIdAndIsListedAfterTheRebuild)
{
    Install();
    int rebuilds = 0;
    // The new name holds the old folder name: it stays as written.
    ASSERT_EQ(Duplicate("Xy", "Db1 copy", IDYES, &rebuilds), ClOrvDupBase::EOutcome::kClose);
    // The text after << is evaluated only when the check fails, and then there is at least one
    // call, so the index is in range.
    EXPECT_TRUE(m_boxes.m_calls.empty()) << m_boxes.m_calls[0].m_text;
    EXPECT_EQ(rebuilds, 1);
    const fs::path v = m_dir / "Database" / "Xy";
    // No "BackUp", and the four base files carry the new folder name. The files inside the
    // subfolders keep theirs.
    EXPECT_EQ(Tree(v), (std::vector<std::string>{"Attrib", "Attrib/data.001", "DocMark", "DocMark/m.txt", "Xy.def",
                                                 "Xy.ini", "Xy.stp", "XyE.ini"}));
    EXPECT_EQ(ReadBytes(v / "Xy.def"), "def Db1");
    EXPECT_EQ(ReadBytes(v / "XyE.ini"), "Edited = Xy\r\n");
    EXPECT_EQ(ReadBytes(v / "Xy.stp"), "[Setup]\r\nDbRoot = C:\\Xy\r\n");
    // The folder name occurs twice in the section name and both have changed: "St\Db1\Db1" is now
    // "St\Xy\Xy".
    const std::string newId = Value(v / "Xy.ini", "St\\Xy\\Xy", "DBID");
    // 32 hexadecimal digits, 4 hyphens and 2 braces make 38.
    EXPECT_EQ(newId.size(), 38u);
    EXPECT_NE(newId, kOldId);
    // The three lines without blanks around "=" are the ones written anew: Name, DBName and DBID.
    // Their "Db1 copy" survived the replacement of Db1, while the paths, section names and include
    // were changed and kept their spacing.
    EXPECT_EQ(ReadBytes(v / "Xy.ini"),
              "[St\\Xy]\r\nCLSID = {3C5D2A41-7E0B-4F19-A6C2-5B8E1D04F7A3},<CommonComponentPath>\\OrvStore.dll\r\n"
              "Name=Db1 copy\r\n[St\\Xy\\Xy]\r\nDBName=Db1 copy\r\nDBID=" +
                  newId +
                  "\r\nDbRootPath = <MainDir>\\Database\\Xy\r\nSrcRootDir = <MainDir>\\\r\n"
                  "SrcPath = <MainDir>\\Src\\Xy\r\nLspFilePath = <MainDir>\\DbInfo\\Xy.lst\r\n"
                  "DbPath = <MainDir>\\Database\\Xy\\Attrib\r\n#include = [,XyE.ini]\r\n");
    // The sources are copied, not rewritten: the page still says Db1 although its folder is now
    // Xy.
    EXPECT_EQ(ReadBytes(m_dir / "Src" / "Xy" / "page.htm"), "<p>Db1</p>");
    // "[Db\Comp]" does not hold "Db1"; "[Db]" would stay even so.
    EXPECT_EQ(ReadBytes(m_dir / "DbInfo" / "Xy.lst"), "[Db]\r\nVersion = 3\r\n[Db\\Comp]\r\nDir = Xy\r\n");
    // The new line goes after the existing ones, with the comment and the old base's line
    // untouched.
    EXPECT_EQ(ReadBytes(m_dir / "OrvDbLst.ini"),
              "; bases\r\n#include = [St,Database\\Db1\\Db1.ini]\r\n#include = [St,Database\\Xy\\Xy.ini]\r\n");
    EXPECT_EQ(ReadBytes(m_dir / "DbInfo" / "Versions.ini"), "[LatestVersions]\r\n" + newId + "=1,,Xy.lst\r\n");
    // The old base is as it was.
    EXPECT_TRUE(fs::exists(m_dir / "Database" / "Db1" / "Db1.ini"));
    EXPECT_EQ(ReadBytes(m_dir / "DbInfo" / "Db1.lst"), "[Db]\r\nVersion = 3\r\n[Db\\Comp]\r\nDir = Db1\r\n");
    // Progress: every byte counted once, the bar moved to the running total.
    DWORD bytes = static_cast<DWORD>(fs::file_size(m_dir / "DbInfo" / "Db1.lst"));
    for (const fs::path& tree : {m_dir / "Database" / "Db1", m_dir / "Src" / "Db1"}) {
        for (const auto& entry : fs::recursive_directory_iterator(tree)) {
            if (entry.is_regular_file() && entry.path().parent_path().filename() != "BackUp")
                bytes += static_cast<DWORD>(entry.file_size());
        }
    }
    EXPECT_EQ(m_range, bytes);
    ASSERT_FALSE(m_positions.empty());
    // The last position equals the announced range, so the bar ends full.
    EXPECT_EQ(m_positions.back(), bytes);

    GUID id;
    ASSERT_EQ(SrvChartoCLSID(newId.c_str(), &id), S_OK);
    // Until the rebuild the running master does not know the new base, although its files and its
    // list line exist. The dispatch below does what the counted post would have led to.
    EXPECT_EQ(GuiApp().StorageMaster()->GetDbFromGuid(id), nullptr);
    GuiDispatch(SFC_UCMD_REBUILD, 0);
    ClNfDataBase* copy = GuiApp().StorageMaster()->GetDbFromGuid(id);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->GetName(), "Db1 copy");
    // The same variable now holds the old id: the old base must be listed beside its copy.
    ASSERT_EQ(SrvChartoCLSID(kOldId.c_str(), &id), S_OK);
    EXPECT_NE(GuiApp().StorageMaster()->GetDbFromGuid(id), nullptr);
}

TEST_F(DupBaseTest, TheSameNameIsAskedAboutAndYesGivesANewId)
{
    Install();
    // Only the case differs from "Db1 base", and that still counts as the same name. Refusing
    // keeps the dialog open and leaves no folder behind.
    EXPECT_EQ(Duplicate("Xy", "DB1 BASE", IDNO), ClOrvDupBase::EOutcome::kStay);
    ASSERT_EQ(m_boxes.m_calls.size(), 1u);
    EXPECT_EQ(m_boxes.m_calls[0].m_text, "Название базы не изменено.\nПродолжить ?");
    EXPECT_EQ(m_boxes.m_calls[0].m_caption, kCaption);
    EXPECT_EQ(m_boxes.m_calls[0].m_type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_FALSE(fs::exists(m_dir / "Database" / "Xy"));

    int rebuilds = 0;
    EXPECT_EQ(Duplicate("Xy", "Db1 base", IDYES, &rebuilds), ClOrvDupBase::EOutcome::kClose);
    EXPECT_EQ(m_boxes.m_calls.size(), 1u);
    EXPECT_EQ(rebuilds, 1);
    const fs::path ini = m_dir / "Database" / "Xy" / "Xy.ini";
    EXPECT_EQ(Value(ini, "St\\Xy\\Xy", "DBName"), "Db1 base");
    // Two bases may share a name but not an id, so the id must be new even when the name is
    // confirmed unchanged.
    EXPECT_NE(Value(ini, "St\\Xy\\Xy", "DBID"), kOldId);
}

TEST_F(DupBaseTest, RefusalsChangeNothing)
{
    struct Case {
        const char* name;
        std::string sourceKey;
        const char* folder;
        const char* message;
        ClOrvDupBase::EOutcome outcome;
    };
    // A bad folder name gives kStay, so the user can correct it. Sources whose path lacks the old
    // folder name give kClose, as typing another folder would not help: with "Src\Common" there is
    // no Db1 to replace by Xy.
    const Case cases[] = {
        {"only the case changed", "<MainDir>\\Src\\Db1", "DB1", kFolderUnchanged, ClOrvDupBase::EOutcome::kStay},
        {"climbing", "<MainDir>\\Src\\Db1", "..\\x", kFolderUnchanged, ClOrvDupBase::EOutcome::kStay},
        {"two elements", "<MainDir>\\Src\\Db1", "a/b", kFolderUnchanged, ClOrvDupBase::EOutcome::kStay},
        // The "new" sources would be the old ones, deleted after the question.
        {"sources without the folder name", "<MainDir>\\Src\\Common", "Xy", kNotCopied,
         ClOrvDupBase::EOutcome::kClose},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) {
            // Each case needs an untouched installation, so the fixture is taken down and set up
            // by hand between cases. The framework itself does the first SetUp and the last
            // TearDown, hence the flag.
            TearDown();
            SetUp();
        }
        first = false;
        Install(c.sourceKey);
        // Written before the tree is listed, so that it is part of the state to be kept.
        Write(m_dir / "Src" / "Common" / "page.htm", "common");
        const std::vector<std::string> before = Tree(m_dir);
        int rebuilds = 0;
        // The answer is yes, so a question would have been agreed to; the single box below shows
        // that none was asked.
        EXPECT_EQ(Duplicate(c.folder, "New", IDYES, &rebuilds), c.outcome);
        ASSERT_EQ(m_boxes.m_calls.size(), 1u);
        EXPECT_EQ(m_boxes.m_calls[0].m_text, c.message);
        EXPECT_EQ(m_boxes.m_calls[0].m_type, static_cast<UINT>(MB_ICONERROR));
        EXPECT_EQ(Tree(m_dir), before);
        // The tree compares names only, so the shared page is read as well: an overwritten file
        // would not show in it.
        EXPECT_EQ(ReadBytes(m_dir / "Src" / "Common" / "page.htm"), "common");
        EXPECT_EQ(rebuilds, 0);
    }
}

TEST_F(DupBaseTest, ARegistryThatCannotTakeTheBaseRefusesBeforeCopying)
{
    Install();
    const fs::path v = m_dir / "Database" / "Xy";
    Write(v / "stale.txt", "stale");
    // Removed only after Install, which needs the file to connect. The stale folder above would
    // normally lead to a question, so its absence shows that the list file is tried first.
    fs::remove(m_dir / "OrvDbLst.ini");
    const std::vector<std::string> before = Tree(m_dir);
    int rebuilds = 0;
    EXPECT_EQ(Duplicate("Xy", "New", IDYES, &rebuilds), ClOrvDupBase::EOutcome::kClose);
    const std::string registry = m_dir.string() + "\\OrvDbLst.ini";  // as the installation's root names it
    ASSERT_EQ(m_boxes.m_calls.size(), 2u) << "no question about the existing folder";
    EXPECT_EQ(m_boxes.m_calls[0].m_text, "Ошибка открытия\rFile: " + registry + "\rError 2");
    EXPECT_EQ(m_boxes.m_calls[1].m_text, kNotCopied);
    EXPECT_EQ(Tree(m_dir), before);
    EXPECT_EQ(rebuilds, 0);
}

TEST_F(DupBaseTest, AnExistingFolderIsReplacedOnlyAfterYes)
{
    Install();
    const fs::path v = m_dir / "Database" / "Xy";
    Write(v / "stale.txt", "stale");
    std::string folder = (m_dir / "Database" / "Xy").string();
    // The message shows the path with backslashes, while the temporary folder's path has slashes.
    std::replace(folder.begin(), folder.end(), '/', '\\');
    const std::string question = "Каталог " + folder + " существует. Вся информация в этом каталоге будет утеряна.\nПродолжить ?";
    EXPECT_EQ(Duplicate("Xy", "New", IDNO), ClOrvDupBase::EOutcome::kStay);
    ASSERT_EQ(m_boxes.m_calls.size(), 1u);
    EXPECT_EQ(m_boxes.m_calls[0].m_text, question);
    EXPECT_EQ(m_boxes.m_calls[0].m_caption, kCaption);
    // With MB_DEFBUTTON2 the No button is the default, so a hasty Enter loses nothing.
    EXPECT_EQ(m_boxes.m_calls[0].m_type, static_cast<UINT>(MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2));
    EXPECT_EQ(ReadBytes(v / "stale.txt"), "stale");
    // After a No the sources have not been copied either: the question comes before any copying.
    EXPECT_FALSE(fs::exists(m_dir / "Src" / "Xy"));

    EXPECT_EQ(Duplicate("Xy", "New", IDYES), ClOrvDupBase::EOutcome::kClose);
    ASSERT_EQ(m_boxes.m_calls.size(), 1u);
    // The old folder is emptied and not merged: a leftover file would otherwise become part of the
    // new base.
    EXPECT_FALSE(fs::exists(v / "stale.txt"));
    EXPECT_TRUE(fs::exists(v / "Xy.ini"));
}

TEST_F(DupBaseTest, ALockedFileFailsAtOnceWithoutARebuild)
{
    Install();
    Write(m_dir / "Database" / "Db1" / "Attrib" / "locked.dat", "x");
    const auto previous = ClOrvDbCopyFiles::TestSetCopyHook(&LockedCopy);
    g_lockedTries = 0;
    int rebuilds = 0;
    const ClOrvDupBase::EOutcome outcome = Duplicate("Xy", "New", IDYES, &rebuilds);
    // Put back before the first ASSERT, which would leave the test on failure and let the hook act
    // on later tests.
    ClOrvDbCopyFiles::TestSetCopyHook(previous);
    EXPECT_EQ(outcome, ClOrvDupBase::EOutcome::kClose);
    ASSERT_EQ(m_boxes.m_calls.size(), 2u);
    std::string dir = m_dir.string();
    std::replace(dir.begin(), dir.end(), '/', '\\');
    EXPECT_EQ(m_boxes.m_calls[0].m_text, "Ошибка копирования\rDst: " + dir + "\\Database\\Xy\\Attrib\\locked.dat\rSrc: " +
                                             dir + "\\Database\\Db1\\Attrib\\locked.dat\rError 32");
    EXPECT_EQ(m_boxes.m_calls[0].m_type, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(g_lockedTries, 1);
    EXPECT_EQ(m_boxes.m_calls[1].m_text, kNotCopied);
    EXPECT_EQ(rebuilds, 0);
    // The first copies stay; the locked file was tried once.
    EXPECT_TRUE(fs::exists(m_dir / "Database" / "Xy" / "Attrib" / "data.001"));
    // The ini never got its new name, so the failed copy cannot pass for a finished base.
    EXPECT_FALSE(fs::exists(m_dir / "Database" / "Xy" / "Xy.ini"));
    // Nor is the half-made copy entered in the list, so a later start does not find it.
    EXPECT_EQ(ReadBytes(m_dir / "OrvDbLst.ini"), "; bases\r\n#include = [St,Database\\Db1\\Db1.ini]\r\n");
}

}  // namespace
