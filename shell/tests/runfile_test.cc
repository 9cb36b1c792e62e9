// Files and programs of a base (OID_RunFile) without a window: an entry of
// the base's storages or of a cabinet is copied into a new private file of
// the run's temporary folder and opened; files and cabinets come only from
// inside the base's folder for files (or its root), programs only from
// inside its "DbBinPath", with the address's query as their argument vector; a
// base's viewer gets its parameters, the file and the arguments; and the
// desktop opener's answers (a stand-in xdg-open on PATH, or a recording
// opener) become the user's messages.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "base/tests/cabtestkit.h"
#include "common/model/orvhelpers.h"
#include "common/model/tests/fakefilestorage.h"
#include "platform/win/errortext.h"
#include "platform/win/hresult.h"
#include "platform/win/winpath.h"
#include "shell/app/guinavigate.h"
#include "shell/app/guiruntarget.h"
#include "shell/tests/openerdouble.h"
#include "shell/tests/shelltestkit.h"

namespace {

namespace fs = std::filesystem;
using shelltest::BaseId;
using shelltest::ShellTest;

// The command part of the addresses that Run builds. It is written in upper case here, while the
// address shown in the messages has it in lower case, so the expected texts spell it out again.
const std::string kRunFile = "{2C0C3140-1958-11D4-866F-444553540000}";
const char kDocUnavailable[] = "Документ недоступен.";

// A file that cannot be opened reads as an empty string, so a caller that must tell the two apart
// checks for the file first.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file's text once it is there (a program runs on its own), or "(none)".
std::string AwaitText(const fs::path& path)
{
    // Waits at most 500 times 10 ms, about five seconds, and stops as soon as the file exists.
    for (int i = 0; i < 500 && !fs::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // A little time for a writer that creates the file before it fills it. The scripts read
    // through this function write a ".tmp" file and rename it, so their file appears complete.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return fs::exists(path) ? ReadText(path) : "(none)";
}

// The permissions are a parameter so that a test can make a program that exists but may not be
// executed.
void WriteScript(const fs::path& path, const std::string& body, fs::perms perms = fs::perms::owner_all)
{
    // The stream is a temporary and closes at the end of this statement. That matters, because
    // Linux refuses to execute a file that is still open for writing.
    std::ofstream(path, std::ios::binary) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, perms);
}

// The Windows form a base's folder joins a path into.
std::string Windows(const fs::path& path)
{
    // Just the separators change; no drive letter is added, because the base's folders are
    // configured as host paths.
    std::string text = path.string();
    for (char& c : text) {
        if (c == '/')
            c = '\\';
    }
    return text;
}

// Sets up base 1 with a folder for programs and one for files, and runs addresses against it. The
// order in a test matters: files and keys in m_baseKeys first, then WriteConfiguration, then
// Start, then Run. What happened is read from the recorded message boxes, from a recording opener,
// or from a file that a started script writes.
class RunFileTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        GuiApp().InitLibrary();  // the run's temporary folder, which an earlier end removed
        fs::create_directories(m_dir / "bin" / "sub");
        fs::create_directories(m_dir / "files");
        // Has to be set before the test calls WriteConfiguration; a test may still append keys to
        // it or add another base.
        m_baseKeys[1] = "DbBinPath = " + (m_dir / "bin").string() + "\nDbFilePath = " + (m_dir / "files").string() +
                        "\n";
    }
    void TearDown() override
    {
        // The fake storages are locals of the test bodies. When an ASSERT ends a test early, its
        // own reset is skipped and the pointer would still name a destroyed object during the base
        // class's teardown.
        if (GuiApp().StorageMaster() != nullptr)
            GuiApp().StorageMaster()->m_pFileStorage = nullptr;
        ShellTest::TearDown();
    }
    // Navigates "OrvP://<base 1>/<OID_RunFile><rest>".
    static BOOL Run(const std::string& rest, const std::string& base = BaseId(1))
    {
        return GuiNavigateText(("OrvP://" + base + "/" + kRunFile + rest).c_str());
    }
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const ClBoxCall& call : m_boxes.m_calls) {
            // Every box is also checked for its icon here, so the tests that compare the texts
            // need not do so.
            EXPECT_EQ(call.m_type, MB_ICONEXCLAMATION) << call.m_text;
            texts.push_back(call.m_text);
        }
        return texts;
    }
    // "document unavailable" was the last box, after at most the box of a
    // path that does not exist.
    void ExpectUnavailable() const
    {
        const std::vector<std::string> texts = BoxTexts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back(), kDocUnavailable);
        EXPECT_LE(texts.size(), 2u);
        if (texts.size() == 2) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            EXPECT_EQ(texts[0].rfind("Путь ", 0), 0u) << texts[0];
        }
    }
    // The program knows its temporary folder by a Windows path; the tests look into it with
    // std::filesystem and need the host's path.
    static fs::path TempFolder()
    {
        std::string host;
        EXPECT_EQ(WinResolvePath(OvcGetTemporaryDirectory(), &host), 0u);
        return fs::path(host);
    }
};

// The text before "::" gives the working part, the text after it the file, and a "|" parts a
// cabinet from its entry. The split works on the address alone, without a configuration or files,
// so this is a plain TEST.
TEST(GuiSplitRunTarget, TheAddressGivesPathWorkingPartExtensionAndEntry)
{
    struct Case {
        const char* address;
        const char* working;
        const char* extension;
        const char* cabinet;
        const char* entry;
    };
    // In "/tools/x::prog.EXE?a b" the working part is "tools/x" and the extension ".EXE": case is
    // kept and the query does not count. Without an extension the result is "." and not empty. In
    // "x.cab|a.b/c" the dot belongs to a folder name, so that gives "." too.
    const Case cases[] = {
        {"orvp://db/{r}::a.doc", "", ".doc", "", ""},
        {"orvp://db/{r}/tools/x::prog.EXE?a b", "tools/x", ".EXE", "", ""},
        {"orvp://db/{r}\\w::noext", "w", ".", "", ""},
        {"orvp://db/{r}::|doc\\a.doc", "", ".doc", "", "doc\\a.doc"},
        {"orvp://db/{r}::x.cab|a.txt", "", ".txt", "x.cab", "a.txt"},
        {"orvp://db/{r}::x.cab|a.b/c", "", ".", "x.cab", "a.b/c"},
        {"orvp://db/{r}::a.doc|", "", ".", "", ""},  // nothing after "|": the path as it is
        {"orvp://db/{r}::d.x/y", "", ".", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        ClOrvURL address(c.address);
        SGuiRunTarget target;
        ASSERT_TRUE(GuiSplitRunTarget(address, &target));
        EXPECT_STREQ(target.m_strWorking, c.working);
        EXPECT_STREQ(target.m_strExtension, c.extension);
        EXPECT_STREQ(target.m_strCabinet, c.cabinet);
        EXPECT_STREQ(target.m_strEntry, c.entry);
    }
    SGuiRunTarget target;
    // Without "::" there is no path to split, and the function says so by its result.
    EXPECT_FALSE(GuiSplitRunTarget(ClOrvURL("orvp://db/{r}"), &target));
}

// Covers both sources of an entry: with nothing before "|" it comes from the base's storages,
// otherwise from the cabinet named there. The opener only records paths, so the copies are still
// there to be examined.
TEST_F(RunFileTest, EntriesAreCopiedIntoNewPrivateFilesOfTheRunsFolder)
{
    const std::vector<std::pair<std::string, cabtest::Bytes>> packed = {
        {"a.txt", cabtest::Bytes{'c', 'a', 'b'}}};
    const cabtest::Bytes cabinet = cabtest::MakeGcabCabinet(packed, true);
    ASSERT_FALSE(cabinet.empty()) << "gcab made no cabinet";
    std::ofstream(m_dir / "files" / "x.cab", std::ios::binary)
        .write(reinterpret_cast<const char*>(cabinet.data()), static_cast<std::streamsize>(cabinet.size()));
    WriteConfiguration("");
    Start();
    ClFakeFileStorage storage;
    storage.Add("doc\\a.doc", "stored");
    storage.Add("a.b/c", "odd");
    // The test keeps a reference of its own, since the object is a local and its life must not
    // depend on the program's releases.
    storage.AddRef();
    GuiApp().StorageMaster()->m_pFileStorage = &storage;
    ClRecordingOpener opener;

    struct Case {
        std::string rest;
        std::string extension;
        std::string bytes;
    };
    // The entry "a.b/c" has no extension, so its copy's name ends in a bare ".", as the split test
    // expects.
    const Case cases[] = {
        {"::|doc\\a.doc", ".doc", "stored"},
        {"::x.cab|a.txt", ".txt", "cab"},
        {"::|a.b/c", ".", "odd"},
    };
    const fs::path temp = TempFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rest);
        opener.m_targets.clear();
        EXPECT_TRUE(Run(c.rest));
        ASSERT_EQ(opener.m_targets.size(), 1u);
        const fs::path file = opener.m_targets[0];
        // Both sides are made canonical, because the temporary folder may be reached through a
        // symbolic link.
        EXPECT_EQ(fs::canonical(file.parent_path()), fs::canonical(temp));
        const std::string name = file.filename().string();
        EXPECT_EQ(name.rfind("~Orv", 0), 0u) << name;
        EXPECT_EQ(name.substr(name.size() - c.extension.size()), c.extension) << name;
        // The 4 is the length of "~Orv". For ".doc" the name must be longer than 8 characters, so
        // something stands between prefix and extension.
        EXPECT_GT(name.size(), 4 + c.extension.size()) << "a unique part";
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        // Masked to the permission bits; 0600 lets the owner alone read and write the copy.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(ReadText(file), c.bytes);
    }
    // The same entry again: a new file, the first one left alone.
    opener.m_targets.clear();
    EXPECT_TRUE(Run("::|doc\\a.doc"));
    EXPECT_TRUE(Run("::|doc\\a.doc"));
    ASSERT_EQ(opener.m_targets.size(), 2u);
    // Opening an entry twice must not reuse the name, or the second copy would overwrite a file
    // that a program may still have open.
    EXPECT_NE(opener.m_targets[0], opener.m_targets[1]);
    EXPECT_TRUE(m_boxes.m_calls.empty());
    // Detached before the storage goes out of scope at the end of the test.
    GuiApp().StorageMaster()->m_pFileStorage = nullptr;
}

// Each address fails for a different reason, yet the user gets the same final message. The entry
// "prog.exe" does exist in the storage, so it is its being a program that is refused and not a
// failed lookup.
TEST_F(RunFileTest, WhatCannotBeMadeAvailableIsADocumentUnavailable)
{
    WriteConfiguration("");
    Start();
    ClFakeFileStorage storage;
    storage.Add("prog.exe", "#!/bin/sh\n");
    storage.AddRef();
    GuiApp().StorageMaster()->m_pFileStorage = &storage;
    ClRecordingOpener opener;
    const std::string cases[] = {
        "",                                  // no path
        "::|missing.doc",                    // no such entry
        "::" + m_dir.string() + "/none.cab|a.txt",  // no such cabinet
        "::missing.txt",                     // no such file of the base
        "::|prog.exe",                       // an entry never runs
    };
    for (const std::string& rest : cases) {
        SCOPED_TRACE(rest);
        m_boxes.m_calls.clear();
        EXPECT_FALSE(Run(rest));
        ExpectUnavailable();
    }
    EXPECT_TRUE(opener.m_targets.empty());
    // A copy that was begun for an entry must be gone again after the failure.
    EXPECT_TRUE(fs::is_empty(TempFolder())) << "no file is left behind";
    // The missing path is shown, then the address follows with the system key.
    _bOrvSystemKey = 1;
    m_boxes.m_calls.clear();
    EXPECT_FALSE(Run("::missing.txt"));
    // The key's state is a global, so it is put back right after the call, before a failing check
    // could matter to later tests.
    _bOrvSystemKey = 0;
    // The first box gives the joined host path, the second the address as the program holds it,
    // with both the scheme and the ids in lower case.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Путь " + (m_dir / "files" / "missing.txt").string() +
                                                        " отсутствует",
                                                    std::string(kDocUnavailable) + "\nUrl = orvp://" +
                                                        "{22222222-0000-0000-0000-000000000001}/" +
                                                        "{2c0c3140-1958-11d4-866f-444553540000}::missing.txt"}));
    GuiApp().StorageMaster()->m_pFileStorage = nullptr;
}

TEST_F(RunFileTest, FilesOfABaseStayInsideItsFileFolder)
{
    std::ofstream(m_dir / "files" / "a.txt") << "a";
    fs::create_directories(m_dir / "files" / "w");
    std::ofstream(m_dir / "files" / "w" / "b.txt") << "b";
    std::ofstream(m_dir / "outside.txt") << "out";
    // The link lies inside the folder but leads outside, so a check of the path's text alone would
    // let it through.
    fs::create_symlink(m_dir / "outside.txt", m_dir / "files" / "link.txt");
    WriteScript(m_dir / "files" / "tool.txt", "exit 0");
    WriteConfiguration("");
    Start();
    ClRecordingOpener opener;
    const std::string files = (m_dir / "files").string();
    struct Case {
        std::string rest;
        std::string opened;  // the host path handed over; empty: none
        std::string shown;   // the box before "document unavailable"; empty: none
    };
    // An absolute path is appended to the folder and not used as it stands. With the folder
    // "/d/files", the request "/d/outside.txt" becomes "/d/files/d/outside.txt", which does not
    // exist, hence the box about a missing path.
    const std::string missing = "Путь " + files;
    // "w/../a.txt" is allowed because it ends inside the folder, and it is handed over in its
    // reduced form. "../outside.txt" and the link name existing files, so there is no box about a
    // missing path, just the refusal.
    const Case cases[] = {
        {"::a.txt", files + "/a.txt", ""},
        {"/w::b.txt", files + "/w/b.txt", ""},
        {"::w/../a.txt", files + "/a.txt", ""},
        {"::../outside.txt", "", ""},
        {"::" + m_dir.string() + "/outside.txt", "", missing + m_dir.string() + "/outside.txt отсутствует"},
        {"::link.txt", "", ""},
        // Inside, but the desktop never opens an executable file.
        {"::tool.txt", "", "Ошибка открытия файла \"" + Windows(m_dir / "files" / "tool.txt") + "\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rest);
        opener.m_targets.clear();
        m_boxes.m_calls.clear();
        EXPECT_EQ(Run(c.rest), !c.opened.empty());
        EXPECT_EQ(opener.m_targets, c.opened.empty() ? std::vector<std::string>{}
                                                     : std::vector<std::string>{c.opened});
        // Rebuilds the expected boxes in order: the specific one if there is one, then "document
        // unavailable" whenever nothing was opened.
        std::vector<std::string> boxes;
        if (!c.shown.empty())
            boxes.push_back(c.shown);
        if (c.opened.empty())
            boxes.push_back(kDocUnavailable);
        EXPECT_EQ(BoxTexts(), boxes);
    }
}

// Pages come from discs and downloads: a file or a cabinet is taken only
// from inside its base's folder for files, its root when it has none, and
// never without a known base.
TEST_F(RunFileTest, FilesAndCabinetsComeOnlyFromInsideTheirBase)
{
    const cabtest::Bytes cabinet = cabtest::MakeGcabCabinet({{"a.txt", cabtest::Bytes{'c', 'a', 'b'}}}, true);
    ASSERT_FALSE(cabinet.empty()) << "gcab made no cabinet";
    const fs::path root = m_dir / "Bases" / "2";
    fs::create_directories(root / "doc");
    // The same bytes go to both places, so a refused cabinet cannot be explained by its contents;
    // the inside one opens.
    for (const fs::path& place : {m_dir / "outside.cab", root / "doc" / "in.cab"})
        std::ofstream(place, std::ios::binary)
            .write(reinterpret_cast<const char*>(cabinet.data()), static_cast<std::streamsize>(cabinet.size()));
    std::ofstream(m_dir / "outside.txt") << "out";
    std::ofstream(root / "doc" / "a.txt") << "a";
    WriteConfiguration("", 2);
    Start();
    ClRecordingOpener opener;
    const std::string none = "{00000000-0000-0000-0000-000000000000}";
    const std::string outside = m_dir.string() + "/outside";
    struct Case {
        std::string rest;
        std::string base;
        bool opened;
    };
    // From the root "Bases/2", "../../outside.txt" is exactly the file in m_dir, so these cases
    // aim at files that exist. The last case names a file that base 2 may open, under the id of a
    // base that is not configured.
    const Case cases[] = {
        // Base 2 has no folder for files: its root stands for it.
        {"::doc/a.txt", BaseId(2), true},
        {"::doc/in.cab|a.txt", BaseId(2), true},
        {"::../../outside.txt", BaseId(2), false},
        {"::../../outside.cab|a.txt", BaseId(2), false},
        {"::" + outside + ".txt", BaseId(2), false},
        {"::" + outside + ".cab|a.txt", BaseId(2), false},
        // Base 1's folder for files.
        {"::" + outside + ".cab|a.txt", BaseId(1), false},
        {"::../outside.cab|a.txt", BaseId(1), false},
        // No base, or one the program does not know.
        {"::" + outside + ".txt", none, false},
        {"::" + outside + ".cab|a.txt", none, false},
        {"::" + (root / "doc" / "a.txt").string(), "{22222222-0000-0000-0000-000000000009}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rest + " of " + c.base);
        opener.m_targets.clear();
        m_boxes.m_calls.clear();
        EXPECT_EQ(Run(c.rest, c.base), c.opened);
        ASSERT_EQ(opener.m_targets.size(), c.opened ? 1u : 0u);
        // Only the outside file holds "out"; the permitted ones give "a" or "cab".
        if (c.opened)
            EXPECT_NE(ReadText(opener.m_targets[0]), "out");
        else
            ExpectUnavailable();
    }
    // Only the inside cabinet's entry was extracted.
    EXPECT_EQ(std::distance(fs::directory_iterator(TempFolder()), fs::directory_iterator()), 1);
}

// No recording opener is made here, so the program really starts "xdg-open", which is found on
// PATH. The exit status is part of the answer, and so the call must wait for the script to end.
TEST_F(RunFileTest, TheDesktopsAnswersBecomeTheUsersMessages)
{
    std::ofstream(m_dir / "files" / "x.xyz") << "x";
    fs::create_directories(m_dir / "stand-in");
    // Kept because the variable belongs to the whole process and later tests need it back.
    const char* path = std::getenv("PATH");
    const std::string savedPath = path != nullptr ? path : "";
    ::setenv("PATH", (m_dir / "stand-in").c_str(), 1);
    WriteConfiguration("");
    Start();
    const std::string shown = Windows(m_dir / "files" / "x.xyz");
    const std::string unavailable = std::string(kDocUnavailable) + "\nUrl = orvp://" +
                                    "{22222222-0000-0000-0000-000000000001}/" +
                                    "{2c0c3140-1958-11d4-866f-444553540000}::x.xyz?a";
    struct Case {
        int status;
        int systemKey;
        BOOL result;
        std::vector<std::string> debug;
        std::vector<std::string> boxes;
    };
    // Status 3 becomes "no application for this type", naming the extension; status 2 becomes a
    // general error that names the file. With the system key the same status 2 also gives a debug
    // text with the command and its parameters, and the address is added to the last box.
    const Case cases[] = {
        {0, 0, TRUE, {}, {}},
        {3, 0, FALSE, {}, {"Не найдено приложение, необходимое для просмотра файла типа \".xyz\"", kDocUnavailable}},
        {2, 0, FALSE, {}, {"Ошибка открытия файла \"" + shown + "\"", kDocUnavailable}},
        {2, 1, FALSE,
         {"Ошибка выполнения ShellExecute (2)\r\nРабочая директория:\r\n\r\n\r\nКоманда:\r\n" + shown +
          "\r\n\r\nПараметры:\r\na"},
         {"Ошибка открытия файла \"" + shown + "\"", unavailable}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        WriteScript(m_dir / "stand-in" / "xdg-open",
                    "printf '%s\\n' \"$@\" > '" + (m_dir / "opened").string() + "'\nexit " + std::to_string(c.status));
        _bOrvSystemKey = c.systemKey;
        m_boxes.m_calls.clear();
        m_windows.m_debugTexts.clear();
        EXPECT_EQ(Run("::x.xyz?a"), c.result);
        _bOrvSystemKey = 0;
        // The desktop gets the file alone. The query "a" is not passed on; it appears only in the
        // debug text and in the address.
        EXPECT_EQ(ReadText(m_dir / "opened"), (m_dir / "files" / "x.xyz").string() + "\n");
        EXPECT_EQ(m_windows.m_debugTexts, c.debug);
        EXPECT_EQ(BoxTexts(), c.boxes);
    }
    ::setenv("PATH", savedPath.c_str(), 1);
}

TEST_F(RunFileTest, ABasesProgramRunsFromItsBinFolderWithItsArgumentVector)
{
    const fs::path args = m_dir / "args";
    // Records the working folder and then one argument per line. The record is written under
    // another name and renamed, so AwaitText never sees half of it.
    const std::string record = "{ pwd; printf '%s\\n' \"$@\"; } > '" + args.string() + ".tmp'; mv '" +
                               args.string() + ".tmp' '" + args.string() + "'";
    WriteScript(m_dir / "bin" / "tool", record);
    WriteScript(m_dir / "bin" / "sub" / "tool", record);
    WriteScript(m_dir / "bin" / "win.exe", record);
    WriteConfiguration("");
    Start();
    // Made canonical because "pwd" in the script may report the folder with links resolved.
    const std::string bin = fs::canonical(m_dir / "bin").string();
    // Without a working part a program starts in the folder of the test process, not in its bin
    // folder.
    const std::string pwd = fs::current_path().string();
    struct Case {
        std::string rest;
        std::string recorded;
    };
    // The ".exe" is dropped when a program of that name without it exists, and case does not
    // matter, so "TOOL.EXE" runs "tool". Quotes keep "b c" as one argument. In "$(touch x);rm" the
    // text is split at the space and nothing else happens to it: the program receives "$(touch"
    // and "x);rm" as they are, which shows that no shell reads them.
    const Case cases[] = {
        {"::tool.exe?a \"b c\"", pwd + "\na\nb c\n"},
        {"::TOOL.EXE", pwd + "\n\n"},  // printf prints its format once without arguments
        {"/sub::tool.exe?$(touch x);rm", bin + "/sub\n$(touch\nx);rm\n"},
        {"::win.exe?x", pwd + "\nx\n"},  // no "win" beside it: the name as written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rest);
        // Otherwise AwaitText would return at once with the record of the case before.
        fs::remove(args);
        EXPECT_TRUE(Run(c.rest));
        EXPECT_EQ(AwaitText(args), c.recorded);
    }
    EXPECT_FALSE(fs::exists(fs::path(pwd) / "x"));
    EXPECT_TRUE(m_boxes.m_calls.empty());
}

// Both scripts leave the same mark when they run, so a refusal is checked by its effect as well as
// by its message. "/bin/true" leaves no mark; for it the result and the boxes have to tell.
TEST_F(RunFileTest, ProgramsOutsideTheBinFolderOrOfNoKnownBaseAreRefused)
{
    const fs::path ran = m_dir / "ran";
    WriteScript(m_dir / "bin" / "tool", "touch '" + ran.string() + "'");
    WriteScript(m_dir / "outside", "touch '" + ran.string() + "'");
    fs::create_symlink(m_dir / "outside", m_dir / "bin" / "link");
    // Base 2 has a folder for files but none for programs, and the one must not stand in for the
    // other.
    m_baseKeys[2] = "DbFilePath = " + (m_dir / "files").string() + "\n";  // no bin folder
    WriteConfiguration("", 2);
    Start();
    struct Case {
        std::string base;
        std::string rest;
    };
    // Paths that climb out with either separator, absolute paths, a link leading outside, a
    // working part outside, unknown bases, and a base without a bin folder.
    const Case cases[] = {
        {BaseId(1), "::..\\..\\bin\\true.exe"},
        {BaseId(1), "::../outside.exe"},
        {BaseId(1), "::" + m_dir.string() + "/outside.exe"},
        {BaseId(1), "::/bin/true.exe"},
        {BaseId(1), "::link.exe"},
        {BaseId(1), "/..::bin/tool.exe"},  // the program is inside, its working folder is not
        {"{00000000-0000-0000-0000-000000000000}", "::tool.exe"},
        {"{99999999-0000-0000-0000-000000000000}", "::tool.exe"},
        {BaseId(2), "::tool.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base + c.rest);
        m_boxes.m_calls.clear();
        EXPECT_FALSE(Run(c.rest, c.base));
        ExpectUnavailable();
    }
    // A started program runs on its own, so its mark could appear after Run has returned.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(ran));
}

TEST_F(RunFileTest, AProgramThatDoesNotStartIsToldAndCountsAsDone)
{
    // Readable and writable but not executable, so the file is found and the start itself fails.
    WriteScript(m_dir / "bin" / "plain", "exit 0", fs::perms::owner_read | fs::perms::owner_write);
    WriteConfiguration("");
    Start();
    // True in spite of the failure: the address was dealt with, and so the user sees the start
    // error without "document unavailable" after it.
    EXPECT_TRUE(Run("::plain.exe?a b"));
    const std::string program = Windows(m_dir / "bin" / "plain");
    // Error 5 is the Windows code for access denied. The working folder is blank because the
    // address has no working part, and the command shows the quoted program without ".exe", then
    // the arguments as written.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Ошибка запуска (5):\r\n" + WinSystemErrorText(5) +
                                                   "\r\nРабочая директория:\r\n\r\n\r\nКоманда:\r\n\"" + program +
                                                   "\" a b"});
}

TEST_F(RunFileTest, ABasesViewerGetsItsParametersTheFileAndTheArguments)
{
    fs::create_directories(m_dir / "viewers");
    const fs::path args = m_dir / "viewed";
    WriteScript(m_dir / "viewers" / "textviewer",
                "printf '%s\\n' \"$@\" > '" + args.string() + ".tmp'; mv '" + args.string() + ".tmp' '" +
                    args.string() + "'");
    // The call gets the fake servers' folder again along with the new one, so that both are
    // searched. The configuration gives the viewer as a bare name, which is looked up there.
    CoSetComponentFolders({mastertest::FakeServerDir().string(), (m_dir / "viewers").string()});
    std::ofstream(m_dir / "files" / "a.txt") << "a";
    // Appended to the keys from SetUp, so the base keeps its folder for files; the value names the
    // section that describes the viewer.
    m_baseKeys[1] += "_ExtViewers1 = [TextViewer]\n";
    WriteConfiguration("", 1, "\n[TextViewer]\nFileExtensions = txt\nViewerPath = textviewer\n"
                              "ViewerParam = -ro \"two words\"\n");
    Start();
    ClRecordingOpener opener;
    EXPECT_TRUE(Run("::a.txt?x \"y z\""));
    // The order is fixed: the viewer's own parameters, the file as a host path, then the address's
    // arguments. Quoted words stay together in both lists, which makes five arguments.
    EXPECT_EQ(AwaitText(args), "-ro\ntwo words\n" + (m_dir / "files" / "a.txt").string() + "\nx\ny z\n");
    EXPECT_TRUE(opener.m_targets.empty()) << "the viewer, not the desktop";
    EXPECT_TRUE(m_boxes.m_calls.empty());
}

}  // namespace
