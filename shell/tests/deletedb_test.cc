// Deleting a base from a publication folder made in a temporary folder:
// the base list loses exactly the base's include line (named relative to
// the folder or in full, in any case), the base's folder goes without
// following a link out of it, the base leaves the configuration and its
// windows close; paths that do not lie strictly inside the publication
// folder, a missing key or a No change nothing. The list scanner alone
// runs on a table of texts.
#include <fstream>
#include <sstream>

#include "platform/win/winpath.h"
#include "shell/admin/ovideletedb.h"
#include "shell/tests/navtestkit.h"

using navtest::DocLog;
using navtest::NavTest;

namespace {

namespace fs = std::filesystem;

using navtest::kTextDoc;
// Shown as the second box, after the question has been answered with Yes.
const char kFailed[] = "Ошибка !!!\rБаза данных не удалена.";

using mastertest::ReadBytes;

// Gives the full Windows spelling of a host path, the form an include line uses when it names the
// ini in full.
std::string WinForm(const fs::path& path)
{
    std::string full;
    EXPECT_EQ(WinFullPath(path.string().c_str(), &full), 0u);
    return full;
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Each test calls MakeFolder to lay out the files and start the application, DeleteFromWindow to
// run the command, and then checks the result. The keys passed to MakeFolder decide which root and
// ini the deletion sees.
class DeleteDbTest : public NavTest {
protected:
    // Base 1 in <dir>/Bases/1 with a file, a sub-folder and a link to a
    // folder outside; the list of <dir>/Bases holds list.
    void MakeFolder(const std::string& rootKeys, const std::string& list)
    {
        m_pub = m_dir / "Bases";
        m_base = m_pub / "1";
        fs::create_directories(m_base / "Sub");
        std::ofstream(m_base / "Base1.ini") << "[St]\n";
        std::ofstream(m_base / "Sub" / "b.txt") << "b";
        fs::create_directories(m_dir / "Outside");
        std::ofstream(m_dir / "Outside" / "keep.txt") << "keep";
        // A recursive delete that followed this link would remove Outside/keep.txt, the file the
        // success test reads back.
        fs::create_directory_symlink(m_dir / "Outside", m_base / "Link");
        // Binary mode keeps the list's line breaks as given, since the tests compare the file byte
        // by byte.
        std::ofstream(m_pub / "OrvDbLst.ini", std::ios::binary) << list;
        // Must be set before the configuration is written, so that the base carries these keys
        // when the application starts.
        m_baseKeys[1] = rootKeys;
        WriteConfiguration("");
        StartNav();
    }
    // Delete asked in a window of base 1, answered with answer.
    void DeleteFromWindow(int answer)
    {
        // The question is asked while the command runs, so the answer has to be in place first.
        // Clearing the calls makes the box counts cover this one deletion.
        m_boxes.m_answer = answer;
        m_boxes.m_calls.clear();
        auto* doc = new navtest::ClTestTakingDoc;
        ClOrvParam param;
        param.ClOrvURL::Parse(("OrvP://" + shelltest::BaseId(1) + "/" + kTextDoc + "::a.htm").c_str(), 1);
        ASSERT_TRUE(doc->OpenParam(&param));
        navtest::HostTemplateOf(338)->AddDocument(doc);
        doc->OnCmdMsg(ID_DELETE_DB, CN_COMMAND, nullptr, nullptr);
    }
    // Nothing changed: the base, its folder, its window and the list.
    void ExpectUnchanged(const std::string& list)
    {
        EXPECT_NE(Base(1), nullptr);
        EXPECT_TRUE(fs::exists(m_base / "Sub" / "b.txt"));
        // The one window is the document that DeleteFromWindow opened; a refused deletion must
        // leave it open.
        EXPECT_EQ(OpenWindows().size(), 1u);
        EXPECT_EQ(ReadBytes(m_pub / "OrvDbLst.ini"), list);
        EXPECT_FALSE(fs::exists(m_pub / "OrvDbLst.ini.tmp"));
    }

    // A case after the first starts on a fresh configuration and library.
    void NextCase(bool* first)
    {
        // The test framework sets the fixture up once per test, not per table row, so later rows
        // tear it down and set it up by hand. The first row uses the set-up that has already run.
        if (!*first) {
            TearDown();
            SetUp();
        }
        *first = false;
    }

    fs::path m_pub;
    fs::path m_base;
};

TEST_F(DeleteDbTest, TheBaseGoesWithItsListLineFolderAndWindows)
{
    struct Case {
        const char* name;
        std::string line;  // the base's include line
    };
    // The neighbours are include lines of other bases in the same storage, and the text ends
    // without a line break, so removing too much or adding a final break would show.
    const std::string before = "; bases\r\n#include = [St,Other\\o.ini]\r\n";
    const std::string after = "#include=[St,x]\r\ntail";
    const Case cases[] = {
        {"relative", "#INCLUDE\t= \t[st,1\\BASE1.INI]\r\n"},
        {"absolute", "#Include =[ST,%FULL%]\r\n"},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase(&first);
        std::string line = c.line;
        // Worked out after NextCase, because m_dir belongs to the fixture that was just set up
        // again. Upper case makes the spelling differ from the file on disk.
        const std::string full = Upper(WinForm(m_dir / "Bases" / "1" / "Base1.ini"));
        if (const size_t at = line.find("%FULL%"); at != std::string::npos)
            line.replace(at, 6, full);
        // Blanks before the "#" stay.
        MakeFolder("SrcRootDir = <MainDir>/Bases\\\nDbIni = <MainDir>/Bases/1/Base1.ini\n",
                   before + "  " + line + after);
        // The log is a running count, so the difference is checked and not the value itself.
        const int deleted = DocLog().m_deleted;
        DeleteFromWindow(IDYES);
        ASSERT_EQ(m_boxes.m_calls.size(), 1u);
        EXPECT_EQ(m_boxes.m_calls[0].m_text,
                  "ВНИМАНИЕ !\rБаза данных \"Base 1\" будет безвозвратна уничтожена.\r\rПродолжить ?");
        // MB_DEFBUTTON2 makes No the default button, so pressing Enter by habit does not delete
        // the base.
        EXPECT_EQ(m_boxes.m_calls[0].m_type, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
        // The line goes together with its break, but the two blanks in front stay and now stand
        // before the next include line.
        EXPECT_EQ(ReadBytes(m_pub / "OrvDbLst.ini"), before + "  " + after);
        EXPECT_FALSE(fs::exists(m_pub / "OrvDbLst.ini.tmp"));
        // symlink_status looks at the entry itself, so even a dangling link left under this name
        // would count as still there.
        EXPECT_FALSE(fs::exists(fs::symlink_status(m_base)));
        EXPECT_EQ(ReadBytes(m_dir / "Outside" / "keep.txt"), "keep");
        EXPECT_EQ(Base(1), nullptr);
        EXPECT_TRUE(OpenWindows().empty());
        EXPECT_EQ(DocLog().m_deleted, deleted + 1);
    }
}

TEST_F(DeleteDbTest, PathsOutsideTheFolderOrAMissingKeyChangeNothing)
{
    const std::string list = "#include = [St,1\\Base1.ini]\r\n";
    struct Case {
        const char* name;
        std::string keys;
    };
    // Each row breaks one condition: the ini outside the root, a base folder equal to the root, a
    // root that is only a textual prefix, and a missing or empty key.
    const Case cases[] = {
        {"ini outside", "SrcRootDir = <MainDir>/Bases\nDbIni = <MainDir>/Outside/Base1.ini\n"},
        {"root is the base", "SrcRootDir = <MainDir>/Bases/1\nDbIni = <MainDir>/Bases/1/Base1.ini\n"},
        // "<dir>/Base" begins the text of the base folder "<dir>/Bases/1".
        {"root a prefix of a sibling", "SrcRootDir = <MainDir>/Base\nDbIni = <MainDir>/Bases/1/Base1.ini\n"},
        {"no ini", "SrcRootDir = <MainDir>/Bases\n"},
        {"empty root", "SrcRootDir =\nDbIni = <MainDir>/Bases/1/Base1.ini\n"},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase(&first);
        // The prefix case needs a real list in Base. If the text "Base" were accepted as the
        // parent of "Bases/1", this list would be found and changed, and the last check would
        // notice.
        fs::create_directories(m_dir / "Base");
        std::ofstream(m_dir / "Base" / "OrvDbLst.ini", std::ios::binary) << list;
        MakeFolder(c.keys, list);
        DeleteFromWindow(IDYES);
        // The question still comes first; the paths lead to the failure box only after a Yes.
        ASSERT_EQ(m_boxes.m_calls.size(), 2u);
        EXPECT_EQ(m_boxes.m_calls[1].m_text, kFailed);
        EXPECT_EQ(m_boxes.m_calls[1].m_type, MB_ICONERROR);
        ExpectUnchanged(list);
        EXPECT_EQ(ReadBytes(m_dir / "Base" / "OrvDbLst.ini"), list);
    }
}

TEST_F(DeleteDbTest, NoKeepsTheBase)
{
    const std::string list = "#include = [St,1\\Base1.ini]\r\n";
    MakeFolder("SrcRootDir = <MainDir>/Bases\nDbIni = <MainDir>/Bases/1/Base1.ini\n", list);
    DeleteFromWindow(IDNO);
    // One box means that No ends the command quietly, without the failure message.
    EXPECT_EQ(m_boxes.m_calls.size(), 1u);
    ExpectUnchanged(list);
}

TEST(BaseList, OnlyTheBasesIncludeLinesGo)
{
    struct Case {
        std::string text;
        std::string kept;
    };
    // A match needs "#include", "=" and the closing bracket right after the path, so ".ini.old"
    // and ".in" stay. It may start in mid-line: "a#include..." leaves "a" joined to the next line,
    // and "##include" leaves one "#". A note behind the bracket goes too, but only one line break
    // does.
    const Case cases[] = {
        {"#include = [St,a\\b.ini]\r\n", ""},
        {"x\r\n#include=[St,a\\b.ini]", "x\r\n"},
        {"#include = [St,C:\\P\\a\\b.ini] ; note\r\nnext", "next"},
        {"#include = [St,a\\b.ini.old]\r\n", "#include = [St,a\\b.ini.old]\r\n"},
        {"#include = [St,a\\b.in]\r\n", "#include = [St,a\\b.in]\r\n"},
        {"# include = [St,a\\b.ini]\r\n", "# include = [St,a\\b.ini]\r\n"},
        {"#include : [St,a\\b.ini]\r\n", "#include : [St,a\\b.ini]\r\n"},
        {"#includ", "#includ"},
        {"##include = [St,A\\B.INI]\r\n\n\r\n", "#\n\r\n"},
        {"a#include = [St,a\\b.ini]\r\nb\r\n#include = [St,a\\b.ini]\r\n", "ab\r\n"},
        {std::string("\0#include = [St,a\\b.ini]\r\n\0", 27), std::string("\0\0", 2)},
    };
    for (const Case& c : cases) {
        std::string out = "stale";
        // The text is passed with its length, so zero bytes are ordinary content: in the last row
        // 27 bytes shrink to the 2 zeros around the line. Both spellings of the ini, relative and
        // full, are looked for, and the old content of the output is replaced.
        OviDropIncludeLines(c.text.data(), c.text.size(), "a\\b.ini", "C:\\P\\a\\b.ini", &out);
        EXPECT_EQ(out, c.kept) << c.text;
    }
}

TEST(BaseList, PathsMustLieStrictlyInsideTheFolder)
{
    struct Case {
        const char* root;
        const char* folder;
        const char* ini;
        BOOL inside;
    };
    // The folder must lie below the root, and the ini too, but the ini need not be in the base's
    // own folder, as the second row shows. "A\\.." is resolved first and then equals the root,
    // which is refused.
    const Case cases[] = {
        {"C:\\Pub", "C:\\Pub\\A", "C:\\Pub\\A\\a.ini", TRUE},
        {"c:/pub/", "C:\\PUB\\A\\", "C:\\Pub\\a.ini", TRUE},
        {"C:\\Pub\\A", "C:\\Pub\\AB", "C:\\Pub\\A\\a.ini", FALSE},
        {"C:\\Pub", "C:\\Pub", "C:\\Pub\\a.ini", FALSE},
        {"C:\\Pub", "C:\\Pub\\A\\..", "C:\\Pub\\a.ini", FALSE},
        {"C:\\Pub", "C:\\Pub\\A", "C:\\Other\\a.ini", FALSE},
        {"C:\\Pub", "C:\\Pub\\A", "", FALSE},
    };
    for (const Case& c : cases) {
        SOviBasePaths paths;
        EXPECT_EQ(OviGetBasePaths(c.root, c.folder, c.ini, &paths), c.inside) << c.root << " " << c.folder;
    }
    SOviBasePaths paths;
    ASSERT_TRUE(OviGetBasePaths("c:/pub/", "C:\\PUB\\A\\", "C:\\Pub\\a.ini", &paths));
    // The stored paths have backslashes, no trailing separator and a capital drive letter; the
    // other letters keep the case they were given in.
    EXPECT_EQ(paths.m_strRoot, "C:\\pub");
    EXPECT_EQ(paths.m_strFolder, "C:\\PUB\\A");
}

}  // namespace
