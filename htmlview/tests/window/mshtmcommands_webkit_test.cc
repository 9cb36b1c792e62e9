// The viewer's commands on WebKit through the server file, as the host
// routes them (ISrvGuiObj OnCmdMsg): copy puts the selected text on the
// clipboard; bigger text makes the page's text larger one level at a time
// until the largest; save writes the page, its title cut, into its stream;
// "save
// as" with a scripted dialog writes the page and its picture's folder;
// ScrollToAnchor brings a named anchor to the top (the page reports where
// it is); the engine's find selects a match; the find dialog and the
// view-source window are kept as screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <wx/clipbrd.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/toplevel.h>

#include "classlib/ui/sfclocalsearch.h"
#include "common/model/namespacetable.h"
#include "htmlview/mshtmlcmdids.h"
#include "htmlview/tests/mshtmlpagefile.h"
#include "htmlview/tests/orvpfakestorage.h"
#include "htmlview/tests/window/mshtmhostedviewer.h"
#include "htmlview/tests/mshtmlenablerecorder.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uifiledlg.h"

namespace {

namespace fs = std::filesystem;


// Puts the question a menu puts before it opens: the update notification goes down the same route
// as a command, with the recorder as its extra pointer, and the answer is what the handler left in
// m_enabled. The result of OnCmdMsg is dropped, so for an id nobody handles the recorder's
// starting value comes back.
bool Enabled(ClHostedViewer& hosted, UINT id)
{
    ClEnableRecorder ui;
    ui.m_nID = id;
    hosted.m_viewer->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui, nullptr, nullptr);
    return ui.m_enabled;
}

// Sends the command without asking Enabled first, so a disabled command is carried out too; the
// save test relies on this. The result tells whether the viewer took the command, which is why the
// tests assert it.
BOOL RunCommand(ClHostedViewer& hosted, UINT id)
{
    return hosted.m_viewer->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr, nullptr);
}

std::string Title(ClHostedViewer& hosted)
{
    CString title;
    hosted.m_browser->GetTitle(&title);
    return title.GetString();
}

// Closes the top-level windows opened since before, other than frames of
// the test's own.
void CloseNewWindows(const wxWindowList& before)
{
    for (wxWindow* window : wxTopLevelWindows) {
        if (!before.Find(window))
            window->Destroy();
    }
    // Destroy on a top-level window only queues it for deletion, so the list can be walked above
    // while windows are being closed. The queue is emptied when the event loop runs, which this
    // wait allows.
    UiTestRunFor(100);
}

TEST_F(MsHtmWebKit, CopyPutsTheSelectedTextOnTheClipboard)
{
    ClHostedViewer hosted;
    ASSERT_NO_FATAL_FAILURE(hosted.Start(m_ini->Get(), 0));
    ASSERT_TRUE(hosted.Show("стр.htm", "База",
                            "<html><body><p id=\"a\">Первый абзац</p><p>Второй</p></body></html>"));
    EXPECT_FALSE(Enabled(hosted, ID_EDIT_COPY));
    EXPECT_TRUE(Enabled(hosted, ID_EDIT_SELECT_ALL));
    ISfcLocalSearch* search = nullptr;
    ASSERT_EQ(hosted.m_viewer->QueryInterface(IID_ISfcLocalSearch, reinterpret_cast<void**>(&search)), S_OK);
    // The search is what makes the selection here: 0 means found, with the match selected, and 1
    // means not found. The failed second search must leave the first match selected, since copy is
    // expected to give that word afterwards.
    EXPECT_EQ(search->Search("абзац", SFC_LS_WRAP), 0);
    EXPECT_EQ(search->Search("нет такого", SFC_LS_WRAP), 1);
    search->Release();
    ASSERT_TRUE(Enabled(hosted, ID_EDIT_COPY));
    ASSERT_TRUE(RunCommand(hosted, ID_EDIT_COPY));
    wxString copied;
    ASSERT_TRUE(UiTestRunUntil(
        [&] {
            // The lock lasts for one try only, so the clipboard is closed again between tries and
            // the copied text can still arrive.
            wxClipboardLocker lock;
            wxTextDataObject text;
            if (!wxTheClipboard->GetData(text))
                return false;
            copied = text.GetText();
            return true;
        },
        5000));
    EXPECT_EQ(UiAnsiText(copied), "абзац");
}

TEST_F(MsHtmWebKit, BiggerTextGrowsTheTextOneLevelUpToTheLargest)
{
    ClHostedViewer hosted;
    ASSERT_NO_FATAL_FAILURE(hosted.Start(m_ini->Get(), 0));
    // The page reports the height of its paragraph in its title.
    ASSERT_TRUE(hosted.Show("стр.htm", "База",
                            "<html><body><p id=\"p\" style=\"font-size:20px\">Текст</p><script>"
                            "setInterval(function () { document.title = String(document.getElementById('p')"
                            ".getBoundingClientRect().height); }, 20);</script></body></html>"));
    // std::stod throws on an empty string, so the first number must be there before any title is
    // converted.
    ASSERT_TRUE(UiTestRunUntil([&] { return !Title(hosted).empty(); }, 5000));
    const double normal = std::stod(Title(hosted));
    EXPECT_TRUE(Enabled(hosted, ID_FONT_BIGGER));
    EXPECT_TRUE(Enabled(hosted, ID_FONT_SMALLER));
    ASSERT_TRUE(RunCommand(hosted, ID_FONT_BIGGER));
    // The title follows the command with a delay, as the page measures itself every 20 ms, so the
    // new height is waited for and not read once.
    ASSERT_TRUE(UiTestRunUntil([&] { return std::stod(Title(hosted)) > normal; }, 5000));
    ASSERT_TRUE(RunCommand(hosted, ID_FONT_BIGGER));
    // Two steps up from the starting level reach the largest. The state is asked at once, without
    // waiting for the page, so the viewer must know its level by itself.
    EXPECT_FALSE(Enabled(hosted, ID_FONT_BIGGER));
    EXPECT_TRUE(Enabled(hosted, ID_FONT_SMALLER));
    // Four steps down from the largest are enough to reach the smallest, passing the starting
    // level on the way; the height must then end below the normal one.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(RunCommand(hosted, ID_FONT_SMALLER));
    EXPECT_FALSE(Enabled(hosted, ID_FONT_SMALLER));
    ASSERT_TRUE(UiTestRunUntil([&] { return std::stod(Title(hosted)) < normal; }, 5000));
}

TEST_F(MsHtmWebKit, SaveCutsTheTitleAndWritesThePageIntoItsStream)
{
    ClHostedViewer hosted;
    ASSERT_NO_FATAL_FAILURE(hosted.Start(m_ini->Get(), 0));
    // Loaded directly and not through Show, because the test needs the stream afterwards to read
    // what was saved. It keeps its own reference until then.
    auto* stream = new ClPageFile("<html><head><title>" + std::string(100, 'Ж') + "</title></head><body>Текст</body></html>");
    // Counted before Load, so that completions from the start of the viewer are not taken for this
    // page's.
    const int before = hosted.m_events.m_completes;
    ASSERT_EQ(hosted.m_browser->Load("стр.htm", "База", stream), S_OK);
    ASSERT_TRUE(UiTestRunUntil([&] { return hosted.m_events.m_completes > before; }, 30000));
    // Unchanged: the command is disabled, but carried out when asked.
    EXPECT_FALSE(Enabled(hosted, ID_FILE_SAVE));
    ASSERT_TRUE(RunCommand(hosted, ID_FILE_SAVE));
    EXPECT_EQ(Title(hosted), std::string(80, 'Ж'));
    // Copied before Release, which may destroy the stream together with its bytes.
    const std::string saved = stream->m_bytes;
    stream->Release();
    EXPECT_NE(saved.find("<title>" + std::string(80, 'Ж') + "</title>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<body>Текст</body>"), std::string::npos) << saved;
}

TEST_F(MsHtmWebKit, SaveAsWritesThePageAndItsPictureFolder)
{
    std::string pattern = (fs::temp_directory_path() / "orvsaveasXXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name only after this
    // call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    ClOrvpFakeStorage storage;
    storage.m_files["docs/pic.gif"] = "GIF89a";
    ASSERT_EQ(OvcNameSpaceTable.Register("Save", &storage, 1), S_OK);
    ClHostedViewer hosted;
    ASSERT_NO_FATAL_FAILURE(hosted.Start(m_ini->Get(), 0));
    const std::string page = "<html><body><img src=\"pic.gif\">Текст</body></html>";
    ClOrvpFakeStorage::ClSizedStream source(page);
    // The stream lives on this test's stack and is destroyed before hosted, so the pointer is set
    // back to null below.
    hosted.m_events.m_stream = &source;
    ASSERT_TRUE(hosted.Show("docs/My%20Page.htm", "Save", page));
    std::string offered;
    // Stands for the user: notes the name offered, picks a path and the first filter (the index
    // counts from 1), and confirms. It captures locals by reference and is therefore removed right
    // after the command.
    UiSetFileDialogRunner([&](CFileDialog& dialog) -> INT_PTR {
        offered = std::string(dialog.GetInitialName());
        dialog.TestSetPathName((folder / "saved.htm").string().c_str());
        dialog.m_nFilterIndex = 1;
        return IDOK;
    });
    ASSERT_TRUE(RunCommand(hosted, ID_FILE_SAVE_AS));
    UiSetFileDialogRunner(nullptr);
    hosted.m_events.m_stream = nullptr;
    OvcNameSpaceTable.UnRegister("Save");
    // The name offered is the page's without its folder and with the escape undone:
    // docs/My%20Page.htm gives "My Page.htm".
    EXPECT_EQ(offered, "My Page.htm");
    EXPECT_TRUE(fs::exists(folder / "saved.htm"));
    // The folder takes its name from the chosen file: saved.htm gives saved.files. If the picture
    // is missing, the stream yields nothing and the comparison below fails.
    std::ifstream picture(folder / "saved.files" / "pic.gif", std::ios::binary);
    std::stringstream bytes;
    bytes << picture.rdbuf();
    EXPECT_EQ(bytes.str(), "GIF89a");
    fs::remove_all(folder);
}

TEST_F(MsHtmWebKit, ScrollToAnchorBringsTheAnchorToTheTop)
{
    ClHostedViewer hosted;
    ASSERT_NO_FATAL_FAILURE(hosted.Start(m_ini->Get(), 0));
    ASSERT_TRUE(UiTestWaitForSize(hosted.m_view, wxSize(kHostWidth / 2, kHostHeight / 2), 10000));
    // The page reports where its anchor is in its title.
    ASSERT_TRUE(hosted.Show("стр.htm", "База",
                            "<!DOCTYPE html><html><body style=\"margin:0\"><div style=\"height:3000px\">Начало</div>"
                            "<a name=\"Цель\">Цель</a><div style=\"height:3000px\"></div><script>"
                            "setInterval(function () { document.title = String(Math.round(document.getElementsByName("
                            "'Цель')[0].getBoundingClientRect().top)); }, 20);</script></body></html>"));
    // With no margin and a 3000 pixel block above it, the anchor starts at exactly 3000. The equal
    // block below gives the page enough length for the anchor to reach the top.
    ASSERT_TRUE(UiTestRunUntil([&] { return Title(hosted) == "3000"; }, 5000)) << Title(hosted);
    LONG position = 0;
    EXPECT_EQ(hosted.m_browser->GetScrollPos(&position), S_OK);
    EXPECT_EQ(position, 0);

    ASSERT_EQ(hosted.m_browser->ScrollToAnchor("цель"), S_OK);  // the name without case
    ASSERT_TRUE(UiTestRunUntil([&] { return Title(hosted) == "0"; }, 5000)) << Title(hosted);
    EXPECT_EQ(hosted.m_browser->GetScrollPos(&position), S_OK);
    // The position is a fraction and not pixels: 3000 pixels down a page of little more than 6000
    // is about half, so a third is passed with room to spare whatever the line height.
    EXPECT_GT(position, 0x7FFFFFFF / 3);
    EXPECT_EQ(hosted.m_browser->ScrollToAnchor("нет"), E_FAIL);

    // A negative position is taken as the start of the page, so the anchor is back at 3000.
    const LONG top = -5;
    ASSERT_EQ(hosted.m_browser->SetScrollPos(&top), S_OK);
    ASSERT_TRUE(UiTestRunUntil([&] { return Title(hosted) == "3000"; }, 5000)) << Title(hosted);
    // Back to the fraction read: both ways truncate, a pixel may go.
    ASSERT_EQ(hosted.m_browser->SetScrollPos(&position), S_OK);
    ASSERT_TRUE(UiTestRunUntil([&] { return Title(hosted) == "0" || Title(hosted) == "1"; }, 5000))
        << Title(hosted);
}

TEST_F(MsHtmWebKit, FindDialogAndSourceWindowScreenshots)
{
    ClHostedViewer hosted;
    ASSERT_NO_FATAL_FAILURE(hosted.Start(m_ini->Get(), 0));
    ASSERT_TRUE(hosted.Show("стр.htm", "База",
                            "<html>\n<head><title>Исходный текст</title></head>\n"
                            "<body>\n<p>Страница с <b>исходным</b> текстом</p>\n</body>\n</html>\n"));
    // A copy, since the global list changes as windows open. It serves both CloseNewWindows calls
    // below.
    wxWindowList before = wxTopLevelWindows;
    ASSERT_TRUE(RunCommand(hosted, ID_FIND_TEXT));
    ASSERT_TRUE(UiTestRunUntil(
        [&] {
            for (wxWindow* window : wxTopLevelWindows) {
                if (!before.Find(window) && dynamic_cast<wxDialog*>(window) && window->IsShown())
                    return true;
            }
            return false;
        },
        5000));
    UiTestShot("htmlfind.png");
    // Closed before the source window opens, so that the dialog does not cover it in the second
    // screenshot.
    CloseNewWindows(before);

    ASSERT_TRUE(RunCommand(hosted, ID_VIEW_HTML_SOURCE));
    wxWindow* source = nullptr;
    ASSERT_TRUE(UiTestRunUntil(
        [&] {
            source = wxWindow::FindWindowByName("OrvHtmlSource");
            return source && source->IsShown();
        },
        5000));
    EXPECT_EQ(UiAnsiText(static_cast<wxFrame*>(source)->GetTitle()), "Orvp://База/стр.htm");
    UiTestShot("htmlsource.png");
    CloseNewWindows(before);
}

}  // namespace

namespace {

// The anchors of a selection are handed over once: taking them clears the
// page's selection, so that a second call finds nothing selected.
TEST_F(MsHtmWebKit, TakingTheSelectionsAnchorsClearsTheSelection)
{
    ClHostedViewer hosted;
    ASSERT_NO_FATAL_FAILURE(hosted.Start(m_ini->Get(), 0));
    ASSERT_TRUE(hosted.Show("стр.htm", "База", "<html><body><p>Начало <a name=\"One\">1</a> конец</p></body></html>"));
    ASSERT_TRUE(RunCommand(hosted, ID_EDIT_SELECT_ALL));
    CStringArray names;
    ASSERT_EQ(hosted.m_browser->GetSelectionAnchors(&names), S_OK);
    ASSERT_EQ(names.GetSize(), 1);
    // The name comes back in lower case although the page writes "One".
    EXPECT_STREQ(names[0], "one");
    EXPECT_FALSE(Enabled(hosted, ID_EDIT_COPY)) << "nothing left to copy";
    // With nothing selected the call fails, and does not succeed with an empty list.
    EXPECT_EQ(hosted.m_browser->GetSelectionAnchors(&names), E_FAIL);
}

}  // namespace
