// The viewer's page operations and command map without a window, over the
// window-free engine: scroll positions read and set on the element that
// scrolls the page (the root in standards mode, else the body), jumping to
// anchors by name, id or name without case, the anchors of a selection,
// the enable rules of every command, the commands carried out by the
// engine (the title cut before printing and saving), "save as" through
// the save dialog into a file with or without the page's pictures, and the
// export to a registered word processor started on a private file.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "common/model/namespacetable.h"
#include "htmlview/mshtmlcmdids.h"
#include "htmlview/mshtmlexport.h"
#include "htmlview/tests/mshtmldocfixture.h"
#include "htmlview/tests/orvpfakestorage.h"
#include "base/comhelp.h"
#include "htmlview/tests/mshtmlenablerecorder.h"
#include "platform/ui/uifiledlg.h"
#include "platform/win/registry.h"

namespace {

namespace fs = std::filesystem;


// Reads in binary so that pages and pictures compare byte for byte. A missing file gives an empty
// string, the same as an empty file.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives every test a private folder for the registry and the files it writes, and resets the
// process-wide settings that the tests change, so that no test sees what another left.
class MsHtmlCommandsTest : public MsHtmlDocTest {
protected:
    void SetUp() override
    {
        MsHtmlDocTest::SetUp();
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string, and the folder's final name is read back from it.
        std::string pattern = (fs::temp_directory_path() / "orvhtmcmdXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // Canonical because the temporary path may run through a symbolic link, and a test later
        // compares this path as text with one reported by a started program.
        m_temp = fs::canonical(pattern);
        // The registry is moved into the private folder before anything can look up a word
        // processor or register one, which keeps the user's own keys out of the tests.
        RegSetStorageFolder((m_temp / "registry").string());
        MsHtmlTestForgetWordProcessor();
    }
    // Also runs after a test that stopped at an ASSERT, so the process-wide settings are put back
    // here and not at the end of the tests. The dialog runner goes first, as it may hold
    // references to a test's finished locals.
    void TearDown() override
    {
        UiSetFileDialogRunner(nullptr);
        OvcNameSpaceTable.UnRegister("Ns");
        OvcSetTemporaryDirectory(nullptr);
        MsHtmlTestForgetWordProcessor();
        // The registry is pointed away from the folder used by the test before that folder is
        // deleted.
        RegSetStorageFolder((m_temp / "unused").string());
        fs::remove_all(m_temp);
        MsHtmlDocTest::TearDown();
    }
    // The command's state: enabled, or disabled; true also for a command
    // without an update handler (the window leaves it enabled).
    bool Enabled(UINT id)
    {
        ClEnableRecorder ui;
        ui.m_nID = id;
        ui.DoUpdate(Doc(), FALSE);
        return ui.m_enabled;
    }
    // Sends the command straight through the command map without asking its update handler first.
    // A disabled command therefore still reaches its handler, which lets the tests check that the
    // handler itself refuses. The expectation is that a handler was found, not that it succeeded.
    void Run(UINT id) { EXPECT_TRUE(Doc()->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)) << id; }
    std::string Title()
    {
        std::string title;
        g_lastEngine->GetTitle(title);
        return title;
    }

    // The test's private folder, as a canonical path; TearDown deletes it with everything in it.
    fs::path m_temp;
};

// A scroll position is the element's scroll offset as a share of the page's height, scaled so that
// 0x7FFFFFFF stands for the whole height. The same number thus fits pages of different heights.
TEST_F(MsHtmlCommandsTest, ScrollPositionsAreFractionsOfThePagesScroller)
{
    OrvIHtmlBrowser* browser = MakeBrowser();
    // Starts at 7 so that the -1 below can only have been written by the failing call.
    LONG position = 7;
    EXPECT_EQ(browser->GetScrollPos(&position), E_FAIL);  // no page
    EXPECT_EQ(position, -1);
    EXPECT_EQ(browser->GetScrollPos(nullptr), E_FAIL);
    EXPECT_EQ(browser->SetScrollPos(&position), E_FAIL);
    ASSERT_EQ(LoadPage(browser, "p.htm", "<html><body><p>Текст</p></body></html>"), S_OK);
    EXPECT_EQ(browser->SetScrollPos(nullptr), E_FAIL);

    // An empty page: no fraction of it.
    position = 7;
    EXPECT_EQ(browser->GetScrollPos(&position), E_FAIL);
    EXPECT_EQ(position, -1);

    // Standards mode: the root element scrolls.
    g_lastEngine->SetPageMetrics("CSS1Compat", 2000);
    ASSERT_EQ(g_lastEngine->SetScrollTop(HtmlScroller::Root, 500), S_OK);
    EXPECT_EQ(browser->GetScrollPos(&position), S_OK);
    // 500 of 2000 is a quarter, and a quarter of 2147483647 is 536870911.75, whose fraction is cut
    // off.
    EXPECT_EQ(position, 536870911);
    const LONG half = 0x3FFFFFFF;
    EXPECT_EQ(browser->SetScrollPos(&half), S_OK);
    // 1073741823 * 2000 / 2147483647 is just under 1000 and is cut to 999, so setting a position
    // may land one pixel short.
    EXPECT_EQ(g_lastEngine->ScrollTop(HtmlScroller::Root), 999);
    const LONG negative = -5;
    EXPECT_EQ(browser->SetScrollPos(&negative), S_OK);
    // A negative position is taken as the top of the page and still answers S_OK.
    EXPECT_EQ(g_lastEngine->ScrollTop(HtmlScroller::Root), 0);
    EXPECT_EQ(g_lastEngine->ScrollTop(HtmlScroller::Body), 0);

    // Otherwise the body does.
    g_lastEngine->SetPageMetrics("BackCompat", 2000);
    const LONG end = 0x7FFFFFFF;
    EXPECT_EQ(browser->SetScrollPos(&end), S_OK);
    // The largest position maps to the full height of 2000 and reads back unchanged. The root
    // stays at 0, which shows that the mode alone picked the element.
    EXPECT_EQ(g_lastEngine->ScrollTop(HtmlScroller::Body), 2000);
    EXPECT_EQ(g_lastEngine->ScrollTop(HtmlScroller::Root), 0);
    EXPECT_EQ(browser->GetScrollPos(&position), S_OK);
    EXPECT_EQ(position, 0x7FFFFFFF);
}

TEST_F(MsHtmlCommandsTest, AnchorsAreFoundByNameThenNameOrIdThenNameWithoutCase)
{
    OrvIHtmlBrowser* browser = MakeBrowser();
    EXPECT_EQ(browser->ScrollToAnchor("Intro"), E_FAIL);  // no page
    // The div with the id "Intro" stands before the anchor of that name, so a search simply taking
    // the first match in the page would find the wrong one. "CASE" stands before "case" for the
    // same reason: an exact match has to win over an earlier one that differs in case.
    ASSERT_EQ(LoadPage(browser, "p.htm",
                       "<html><body><div id=\"Intro\">d</div><a name=\"Intro\">i</a><div id=\"part2\">p</div>"
                       "<p name=\"para\">x</p><a name=\"CASE\">c</a><a name=\"case\">c2</a></body></html>"),
              S_OK);
    struct Case {
        const char* m_name;
        HRESULT m_hr;
        const char* m_target;
    };
    const Case cases[] = {
        {"", S_OK, ""},                    // the top-left corner
        {"Intro", S_OK, "a:Intro"},        // the anchor before the element with that id
        {"part2", S_OK, "div:part2"},      // an element's id
        {"para", S_OK, "p:para"},          // an element's name
        {"case", S_OK, "a:case"},          // the exact name first
        {"Case", S_OK, "a:CASE"},          // then the first without case
        {"INTRO", S_OK, "a:Intro"},
        {"missing", E_FAIL, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(browser->ScrollToAnchor(c.m_name), c.m_hr) << c.m_name;
        // The target is compared after failures too: "missing" follows "INTRO", and the target of
        // that row must not still be there.
        EXPECT_EQ(g_lastEngine->ScrolledTo(), c.m_target) << c.m_name;
    }
    EXPECT_EQ(browser->ScrollToAnchor(nullptr), E_FAIL);
}

TEST_F(MsHtmlCommandsTest, SelectionAnchorsComeLowerCasedAndEmptyTheSelection)
{
    OrvIHtmlBrowser* browser = MakeBrowser();
    ASSERT_EQ(LoadPage(browser, "p.htm",
                       "<html><body><p id=\"sel\">Начало <A NAME=\"One\">1</A> и <a name=\"Two\">2</a></p>"
                       "<p id=\"plain\">без якорей</p><a name=\"Three\">3</a></body></html>"),
              S_OK);
    CStringArray names;
    // An old entry shows that the array is emptied even when the call fails.
    names.Add("old");
    EXPECT_EQ(browser->GetSelectionAnchors(&names), E_FAIL);  // nothing selected
    EXPECT_EQ(names.GetSize(), 0);
    EXPECT_EQ(browser->GetSelectionAnchors(nullptr), E_FAIL);

    ASSERT_EQ(g_lastEngine->SelectElementText("p", "sel", 0), S_OK);
    ASSERT_EQ(browser->GetSelectionAnchors(&names), S_OK);
    // "Three" lies outside the selected paragraph and is left out. The other two come in page
    // order, whether the tag was written A or a.
    ASSERT_EQ(names.GetSize(), 2);
    EXPECT_STREQ(names[0], "one");
    EXPECT_STREQ(names[1], "two");
    EXPECT_EQ(g_lastEngine->SelectedText(), "");

    // No anchors in it: nothing found and the selection stays.
    ASSERT_EQ(g_lastEngine->SelectElementText("p", "plain", 0), S_OK);
    // A selection without anchors is a success with no names, unlike the E_FAIL given above when
    // nothing was selected.
    ASSERT_EQ(browser->GetSelectionAnchors(&names), S_OK);
    EXPECT_EQ(names.GetSize(), 0);
    EXPECT_EQ(g_lastEngine->SelectedText(), "без якорей");
}

TEST_F(MsHtmlCommandsTest, CommandsAreEnabledByThePagesState)
{
    OrvIHtmlBrowser* browser = MakeBrowser();
    // The sink is set before the load because a page's completion is watched only when a sink is
    // present at that time, and the states below are those of a completed page.
    ASSERT_EQ(browser->SetEventSink(&m_events), S_OK);
    struct Expect {
        UINT m_id;
        bool m_enabled;
    };
    auto check = [&](const char* state, std::initializer_list<Expect> expected) {
        for (const Expect& e : expected)
            EXPECT_EQ(Enabled(e.m_id), e.m_enabled) << state << ": " << e.m_id;
    };
    // No page: only what needs nothing of it.
    check("no page", {{ID_EDIT_COPY, false},
                      {ID_FILE_SAVE, false},
                      {ID_FILE_SAVE_AS, true},
                      {ID_FILE_PRINT, true},
                      {ID_FILE_PRINT_PREVIEW, false},
                      {ID_EDIT_SELECT_ALL, false},
                      {ID_FONT_BIGGER, false},
                      {ID_FONT_SMALLER, false},
                      {ID_EXPORT_TO_WORD, false}});

    // Loaded writable, so that Save is disabled here just because nothing has changed yet.
    ASSERT_EQ(LoadPage(browser, "p.htm", "<html><body><p id=\"p\">Текст</p></body></html>", STGM_READWRITE), S_OK);
    check("complete, unchanged", {{ID_EDIT_COPY, false},
                                  {ID_FILE_SAVE, false},
                                  {ID_EDIT_SELECT_ALL, true},
                                  {ID_FILE_PRINT_PREVIEW, false},
                                  {ID_FONT_BIGGER, true},
                                  {ID_FONT_SMALLER, true}});
    ASSERT_EQ(g_lastEngine->SelectElementText("p", "p", 0), S_OK);
    // Edit mode has to be on before Type, whose change is what enables Save in the next check.
    // Copy is enabled by the selection made one line earlier.
    ASSERT_EQ(browser->SetEditMode(TRUE), S_OK);
    ASSERT_EQ(g_lastEngine->Type("!"), S_OK);
    check("selected, changed", {{ID_EDIT_COPY, true}, {ID_FILE_SAVE, true}});

    // Bigger up to the largest level, smaller down to the smallest.
    Run(ID_FONT_BIGGER);
    Run(ID_FONT_BIGGER);
    long zoom = 0;
    ASSERT_EQ(g_lastEngine->GetZoom(zoom), S_OK);
    EXPECT_EQ(zoom, 4);
    check("largest", {{ID_FONT_BIGGER, false}, {ID_FONT_SMALLER, true}});
    Run(ID_FONT_BIGGER);  // does nothing
    ASSERT_EQ(g_lastEngine->GetZoom(zoom), S_OK);
    EXPECT_EQ(zoom, 4);
    // Four steps lead from level 4 down to 0; the fifth must leave the level at 0.
    for (int i = 0; i < 5; ++i)
        Run(ID_FONT_SMALLER);
    ASSERT_EQ(g_lastEngine->GetZoom(zoom), S_OK);
    EXPECT_EQ(zoom, 0);
    check("smallest", {{ID_FONT_BIGGER, true}, {ID_FONT_SMALLER, false}});

    // A page that cannot be written is never saved.
    ASSERT_EQ(LoadPage(browser, "p.htm", "<html><body>x</body></html>"), S_OK);
    check("read-only", {{ID_FILE_SAVE, false}});
}

TEST_F(MsHtmlCommandsTest, EngineCommandsAndTheTitleCutBeforePrintingAndSaving)
{
    OrvIHtmlBrowser* browser = MakeBrowser();
    ASSERT_EQ(browser->SetEventSink(&m_events), S_OK);
    // 100 letters, well past the 80 at which printing and saving cut the title. Each is one byte
    // in Windows-1251, so characters and bytes count the same.
    const std::string longTitle(100, 'Т');
    auto* stream = new ClPageFile("<html><head><title>" + longTitle + "</title></head><body><p id=\"p\">Текст</p>"
                                  "</body></html>");
    stream->m_mode = STGM_READ;
    ASSERT_EQ(browser->Load("p.htm", "Ns", stream), S_OK);
    // Nothing is selected yet, but the command still goes to the engine; this is the first of the
    // two Copy entries expected below.
    Run(ID_EDIT_COPY);
    ASSERT_EQ(g_lastEngine->SelectElementText("p", "p", 0), S_OK);
    Run(ID_EDIT_COPY);
    EXPECT_EQ(g_lastEngine->Clipboard(), "Текст");
    Run(ID_EDIT_SELECT_ALL);
    Run(ID_FILE_PAGE_SETUP);
    Run(ID_FILE_PRINT_PREVIEW);
    // Page setup and preview leave the title whole. Printing cuts it in the page itself, so it is
    // still short afterwards.
    EXPECT_EQ(Title(), longTitle);
    Run(ID_FILE_PRINT);
    EXPECT_EQ(Title(), std::string(80, 'Т'));
    EXPECT_EQ(g_lastEngine->Commands(),
              (std::vector<HtmlPageCommand>{HtmlPageCommand::Copy, HtmlPageCommand::Copy, HtmlPageCommand::SelectAll,
                                            HtmlPageCommand::PageSetup, HtmlPageCommand::PrintPreview,
                                            HtmlPageCommand::Print}));
    Run(ID_HOST_ANCHOR_CLICK);
    // Sent as a plain command, the anchor click carries no name, and the sink is called with null.
    EXPECT_EQ(m_events.m_calls.back(), "anchor (null)");

    // Save: only a writable page, into its own stream, its title cut.
    Run(ID_FILE_SAVE);
    EXPECT_EQ(browser->Save(nullptr), E_FAIL);
    stream->m_mode = STGM_READWRITE;
    // Loading again takes the writable flag from the stream's new mode. It also brings back the
    // long title from the stream's bytes, so the cut title found after saving is the work of Save
    // and not left over from printing.
    ASSERT_EQ(browser->Load("p.htm", "Ns", stream), S_OK);
    ASSERT_EQ(browser->SetEditMode(TRUE), S_OK);
    ASSERT_EQ(g_lastEngine->Type(" и ещё"), S_OK);
    Run(ID_FILE_SAVE);
    // The closing tag right behind the 80 letters proves that nothing of the rest was written.
    EXPECT_NE(stream->m_bytes.find("<title>" + std::string(80, 'Т') + "</title>"), std::string::npos)
        << stream->m_bytes;
    EXPECT_NE(stream->m_bytes.find(" и ещё"), std::string::npos) << stream->m_bytes;
    EXPECT_EQ(browser->IsDirty(), S_FALSE);
    // The test's own reference, kept until here because m_bytes is read after the save.
    stream->Release();
}

TEST_F(MsHtmlCommandsTest, SaveAsWritesThePageWithOrWithoutItsPictures)
{
    ClOrvpFakeStorage storage;
    // The page is docs\My%20Doc.htm, so its relative "pic.gif" is looked up in the storage as
    // docs/pic.gif.
    storage.m_files["docs/pic.gif"] = "GIF89a";
    ASSERT_EQ(OvcNameSpaceTable.Register("Ns", &storage, 1), S_OK);
    OrvIHtmlBrowser* browser = MakeBrowser();
    ASSERT_EQ(browser->SetEventSink(&m_events), S_OK);
    const std::string page = "<html><body><img src=\"pic.gif\">Текст</body></html>";
    auto* stream = new ClPageFile(page);
    m_events.m_stream = stream;
    ASSERT_EQ(browser->Load("docs\\My%20Doc.htm", "Ns", stream), S_OK);

    struct Case {
        DWORD m_filter;
        const char* m_file;
        bool m_page;
        bool m_pictures;
    };
    // The filter index picks what is written: 1 the page and its pictures, 2 the page alone, 3
    // nothing, although the dialog was answered with OK.
    const Case cases[] = {
        {1, "full.htm", true, true},
        {2, "only.htm", true, false},
        {3, "none.htm", false, false},
    };
    for (const Case& c : cases) {
        std::string offered;
        const fs::path target = m_temp / c.m_file;
        UiSetFileDialogRunner([&](CFileDialog& dialog) -> INT_PTR {
            // Recorded before the path is replaced. The name offered is the last part of the
            // page's path with %20 turned into a space.
            offered = std::string(dialog.m_strTitle) + "|" + std::string(dialog.GetInitialName());
            dialog.TestSetPathName(target.string().c_str());
            dialog.m_nFilterIndex = c.m_filter;
            return IDOK;
        });
        Run(ID_FILE_SAVE_AS);
        EXPECT_EQ(offered, "Сохранение документа|My Doc.htm");
        EXPECT_EQ(fs::exists(target), c.m_page) << c.m_file;
        // Pictures go into a folder beside the page, named after it: full.htm gives
        // full.files/pic.gif.
        const fs::path picture = m_temp / (target.stem().string() + ".files") / "pic.gif";
        EXPECT_EQ(fs::exists(picture), c.m_pictures) << c.m_file;
        if (c.m_pictures) {
            EXPECT_EQ(ReadFile(picture), "GIF89a");
        }
        // The bytes are compared just for the page saved alone, which must equal the original.
        if (c.m_page && !c.m_pictures) {
            EXPECT_EQ(ReadFile(target), page);
        }
    }

    // Cancelled: nothing; without the page's storage: nothing either.
    UiSetFileDialogRunner([](CFileDialog&) -> INT_PTR { return IDCANCEL; });
    Run(ID_FILE_SAVE_AS);
    OvcNameSpaceTable.UnRegister("Ns");
    UiSetFileDialogRunner([&](CFileDialog& dialog) -> INT_PTR {
        dialog.TestSetPathName((m_temp / "lost.htm").string().c_str());
        dialog.m_nFilterIndex = 2;
        return IDOK;
    });
    Run(ID_FILE_SAVE_AS);
    EXPECT_FALSE(fs::exists(m_temp / "lost.htm"));
    // The sink belongs to the fixture and outlives this body, so it must not keep a pointer to the
    // stream released next.
    m_events.m_stream = nullptr;
    stream->Release();
}

// A stand-in word processor: a program that writes its arguments, one a
// line, and a copy of the file it was given, beside itself.
class MsHtmlExportTest : public MsHtmlCommandsTest {
protected:
    void Register()
    {
        // The space in the name means that the program is found only if the quotes in the
        // registered command line are respected.
        const fs::path program = m_temp / "word processor";
        // The arguments are written under a temporary name and renamed last. Once the .args file
        // exists it is therefore complete, and the .file and .mode files are already there.
        std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args.tmp\"\n"
                                  "cp \"$1\" \"$0.file\"\nstat -c %a \"$1\" > \"$0.mode\"\n"
                                  "mv \"$0.args.tmp\" \"$0.args\"\n";
        fs::permissions(program, fs::perms::owner_all);
        const char* clsid = "{3C8D1A52-6E0B-4F7A-9D21-5B4E8C7F0A13}";
        ASSERT_EQ(SrvSetRegKeyAndValue("Word.Application", "CLSID", clsid), 1);
        ASSERT_EQ(SrvSetRegKeyAndValue((std::string("CLSID\\") + clsid + "\\LocalServer32").c_str(), nullptr,
                                       ("\"" + program.string() + "\" /Automation").c_str()),
                  1);
        fs::create_directory(m_temp / "run");
        OvcSetTemporaryDirectory((m_temp / "run").string().c_str());
        m_program = program;
    }
    // The arguments the stand-in was started with, once it has finished.
    std::vector<std::string> StartedWith()
    {
        // Waits up to 500 times 10 ms, about five seconds. If the program was not started, the
        // list comes back empty and the caller's count fails.
        const fs::path args = m_program.string() + ".args";
        for (int i = 0; i < 500 && !fs::exists(args); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::vector<std::string> lines;
        std::ifstream in(args);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        // Removed so that the next call waits for a new start and does not read this one again.
        fs::remove(args);
        return lines;
    }

    fs::path m_program;
};

TEST_F(MsHtmlExportTest, WithoutAWordProcessorExportIsDisabled)
{
    OrvIHtmlBrowser* browser = MakeBrowser();
    ASSERT_EQ(LoadPage(browser, "p.htm", "<html><body>x</body></html>"), S_OK);
    EXPECT_FALSE(Enabled(ID_EXPORT_TO_WORD));
    // Run passes the disabled state by, so this checks that the handler itself does nothing
    // without a word processor.
    Run(ID_EXPORT_TO_WORD);
    EXPECT_TRUE(g_lastEngine->Commands().empty());
    // Resolved once per process: a word processor registered later counts
    // only in a new run.
    Register();
    EXPECT_FALSE(Enabled(ID_EXPORT_TO_WORD));
    MsHtmlTestForgetWordProcessor();
    EXPECT_TRUE(Enabled(ID_EXPORT_TO_WORD));
}

TEST_F(MsHtmlExportTest, TheSelectionOrTheWholePageGoesToAPrivateFile)
{
    Register();
    OrvIHtmlBrowser* browser = MakeBrowser();
    ASSERT_EQ(LoadPage(browser, "p.htm", "<html><body><p id=\"p\">Выделено</p><p>Прочее</p></body></html>"), S_OK);
    ASSERT_TRUE(Enabled(ID_EXPORT_TO_WORD));

    // A selection: only it, and it stays selected.
    ASSERT_EQ(g_lastEngine->SelectElementText("p", "p", 0), S_OK);
    Run(ID_EXPORT_TO_WORD);
    std::vector<std::string> args = StartedWith();
    // The file is the sole argument: the /Automation switch in the registered command line is not
    // passed on.
    ASSERT_EQ(args.size(), 1u);
    const fs::path first = args[0];
    EXPECT_EQ(first.parent_path(), m_temp / "run");
    EXPECT_EQ(first.extension(), ".htm");
    std::string file = ReadFile(m_program.string() + ".file");
    EXPECT_NE(file.find("<body>Выделено</body>"), std::string::npos) << file;
    EXPECT_NE(file.find("charset=windows-1251"), std::string::npos) << file;
    // Mode 600 lets just the file's owner read and write it, which is what makes the exported text
    // private.
    EXPECT_EQ(ReadFile(m_program.string() + ".mode"), "600\n");
    EXPECT_EQ(g_lastEngine->SelectedText(), "Выделено");
    EXPECT_EQ(g_lastEngine->Clipboard(), "Выделено");

    // None: the whole page, and nothing stays selected; a new file.
    g_lastEngine->Exec(HtmlPageCommand::ClearSelection);
    Run(ID_EXPORT_TO_WORD);
    args = StartedWith();
    ASSERT_EQ(args.size(), 1u);
    EXPECT_NE(args[0], first.string());
    file = ReadFile(m_program.string() + ".file");
    // Text from both paragraphs, with the tags between them, shows that the whole page went out.
    EXPECT_NE(file.find("Выделено</p><p>Прочее"), std::string::npos) << file;
    EXPECT_EQ(g_lastEngine->SelectedText(), "");

    // Without a temporary folder nothing is started.
    OvcSetTemporaryDirectory(nullptr);
    Run(ID_EXPORT_TO_WORD);
    // Nothing signals that a program was not started, so the test waits a fixed time. StartedWith
    // removed the earlier .args file, so one found now would mean a new start.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(m_program.string() + ".args"));
}

TEST_F(MsHtmlCommandsTest, FindSearchesThePageForTheFindDialog)
{
    ISrvGuiObj* viewer = Make();
    ASSERT_EQ(Init(viewer, m_ini->Get()), S_OK);
    ISfcLocalSearch* search = nullptr;
    ASSERT_EQ(viewer->QueryInterface(IID_ISfcLocalSearch, reinterpret_cast<void**>(&search)), S_OK);
    EXPECT_EQ(search->Search("текст", 0), E_FAIL);  // no page
    OrvIHtmlBrowser* browser = nullptr;
    ASSERT_EQ(viewer->QueryInterface(IID_OrvIHtmlBrowser, reinterpret_cast<void**>(&browser)), S_OK);
    ASSERT_EQ(LoadPage(browser, "p.htm", "<html><body>Некий Текст</body></html>"), S_OK);
    browser->Release();
    // 0 means found and 1 not found: the page has a capital letter, so the lower-case word matches
    // until case counts.
    EXPECT_EQ(search->Search("текст", 0), 0);
    EXPECT_EQ(search->Search("текст", SFC_LS_MATCHCASE), 1);
    EXPECT_EQ(search->Mark(), E_NOTIMPL);
    RECT rect{};
    EXPECT_EQ(search->GetFoundRect(&rect), E_FAIL);
    search->Release();
}

}  // namespace
