// The reference dialog and the folder writer's Save dialog on a display
// (run under xvfb-run; skipped without one). The reference dialog lists
// two bases with the address's one chosen, copies the address to the
// clipboard (read back) and stays open, then saves the typed identifier
// into the base's reference file and closes. The Save dialog is the
// toolkit's, with the four options below its file list; closed, it is a
// cancel without a message. Screenshots of both go to $ORV_SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/timer.h>

#include "classlib/services/tests/boxdouble.h"
#include "common/gui/orvrefdlg.h"
#include "common/gui/orvsavefolder.h"
#include "common/gui/tests/kit/guikitviews.h"
#include "common/model/nfdatabase.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/storagemaster.h"
#include "common/model/tests/orvparamtestini.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uidlgctrl.h"
#include "platform/ui/uifiledlg.h"
#include "platform/win/fileapi.h"

namespace {

// Opens two dialogs for real and acts on them from inside. The reference dialog runs through a
// callback given to UiSetModalRunner, which sends it command messages; the file dialog runs its
// own loop, where a timer finds and closes it. The fixture supplies a temporary directory, a
// storage master that AddBase fills, and the silent mode to put back. Whatever acts inside a
// dialog is set up before the call that opens it, because the checks after that call need the
// dialog to be done.
constexpr char kTax[] = "{22222222-2222-3333-4444-555555555555}";
constexpr char kLaw[] = "{11111111-2222-3333-4444-555555555555}";

class RefWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
        // The process id keeps runs that go on at the same time out of each other's directory.
        m_dir = std::filesystem::temp_directory_path() / ("orvrefwin_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_dir);
        m_wasSilent = SfcSetSilentMode(FALSE);
    }
    void TearDown() override
    {
        // The runner is a lambda that holds references to the finished test's locals, so it must
        // not outlive the test.
        UiSetModalRunner(nullptr);
        SfcSetSilentMode(m_wasSilent);
        m_inis.clear();
        std::filesystem::remove_all(m_dir);
        UiTestRunFor(20);
    }
    // Makes one storage with one base in it, so a base's index in the dialog is the order of the
    // AddBase calls. The extra lines in more go into the same [Base] section.
    void AddBase(const std::string& name, const char* dbid, const std::string& more)
    {
        m_inis.push_back(std::make_unique<OrvParamTestIni>(
            "Base", "[Base]\nDBName = " + name + "\nDBID = " + dbid + "\n" + more));
        // Set again after the ini object is built, so that Init runs with silent mode off whatever
        // that constructor did to it.
        SfcSetSilentMode(FALSE);
        auto* storage = new ClNfStorageInfo(&m_master);
        m_master.m_arrStorages.Add(storage);
        auto* base = new ClNfDataBase;
        ClSrvIniSection section;
        m_inis.back()->Get()->GetCurrentSection(&section);
        ASSERT_EQ(base->Init(&section, m_inis.back()->Get()), 1);
        m_inis.back()->Get()->CloseSection(&section);
        storage->m_arrDataBases.Add(base);
    }

    static bool s_ready;
    std::filesystem::path m_dir;
    std::vector<std::unique_ptr<OrvParamTestIni>> m_inis;
    ClNfStorageMaster m_master;
    // The starting value counts when SetUp skips: TearDown still runs then and passes it on.
    BOOL m_wasSilent = FALSE;
};

bool RefWindowTest::s_ready = false;

// Gives an empty string when the clipboard can't be opened or holds no text.
std::string ClipboardText()
{
    std::string text;
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data))
            text = UiAnsiText(data.GetText());
        wxTheClipboard->Close();
    }
    return text;
}

TEST_F(RefWindowTest, TheDialogCopiesTheAddressAndSavesTheReference)
{
    const std::string refs = (m_dir / "refs.txt").string();
    AddBase("Налоги", kTax, "");
    AddBase("Право", kLaw, "ReferFile = " + refs + "\n");
    const std::string shown = std::string("Orvp://") + kLaw + "/{A}::Статья 5";
    bool ran = false;
    // An ASSERT in here leaves only the lambda, and the test goes on after StartDlg; ran shows
    // that the callback was entered at all.
    UiSetModalRunner([&](CDialog& dialog) {
        ran = true;
        wxWindow* window = dialog.GetWxWindow();
        ASSERT_TRUE(UiTestWaitForSize(window, wxSize(200, 80), 5000));
        EXPECT_STREQ(dialog.GetWindowText(), "Создание ссылки");
        auto* combo = dynamic_cast<wxComboBox*>(UiFindControl(window, ClOrvRefDlg::kBaseCombo));
        ASSERT_NE(combo, nullptr);
        ASSERT_EQ(combo->GetCount(), 2u);
        EXPECT_EQ(UiAnsiText(combo->GetString(0)), "Налоги");
        // kLaw was added second, so its index is 1.
        EXPECT_EQ(combo->GetSelection(), 1) << "the address's base";
        std::string url;
        ASSERT_TRUE(UiGetControlText(window, ClOrvRefDlg::kUrlEdit, &url));
        EXPECT_EQ(url, shown) << "the protocol filled in";
        ASSERT_TRUE(UiSetControlText(window, ClOrvRefDlg::kIdEdit, "ст5"));
        UiTestShot("orvrefdlg.png");

        // SendMessage returns after the command is handled, so the clipboard can be read on the
        // next line.
        dialog.SendMessage(WM_COMMAND, ClOrvRefDlg::kCopyButton, 0);
        EXPECT_EQ(ClipboardText(), shown);
        EXPECT_FALSE(dialog.IsEnded()) << "copying leaves the dialog open";

        dialog.SendMessage(WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(dialog.IsEnded());
        EXPECT_EQ(dialog.GetEndResult(), IDOK);
    });
    ClScriptedBoxes boxes;
    ClOrvRefDlg::StartDlg(&m_master, (std::string("//") + kLaw + "/{A}::Статья 5").c_str(), nullptr);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(boxes.m_calls.empty());
    EXPECT_EQ(ClOrvRefDlg::m_nCurStor, 1);
    // Binary mode keeps the "\r\n" that the last check expects.
    std::ifstream in(refs, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), "ст5 " + shown + "\r\n");
}

TEST_F(RefWindowTest, TheSaveDialogIsTheToolkitsWithTheOptions)
{
    OrvParamTestIni ini("Doc", "[Doc]\n_SaveAs = [SaveAs]\n[SaveAs]\n");
    SfcSetSilentMode(FALSE);
    auto* writer = static_cast<ClOrvSaveFolderToFile*>(RUNTIME_CLASS(ClOrvSaveFolderToFile)->CreateObject());
    ASSERT_EQ(writer->Init(reinterpret_cast<LPBYTE>(ini.Get()), 0), S_OK);
    auto* view = new ClGuiKitFolderView;
    ASSERT_EQ(writer->SetParam(static_cast<TavFolderView*>(view)), S_OK);

    // Inside the dialog's own loop: once it has been on screen a while,
    // the picture is taken and the dialog closed as a user's cancel.
    bool seen = false;
    // Counts only the ticks that find the dialog showing; at 100 ms each, the tenth comes about a
    // second after it appears.
    int ticks = 0;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxDialog* dialog = UiTestShowingFileDialog();
        if (!dialog || seen || ++ticks < 10)
            return;
        seen = true;
        timer.Stop();
        UiTestShot("orvsavefolder.png");
        dialog->EndModal(wxID_CANCEL);
    });
    timer.Start(100);
    ClScriptedBoxes boxes;
    EXPECT_EQ(writer->OpenFile(0, nullptr, INVALID_HANDLE_VALUE), E_FAIL);
    // Needed when the dialog never showed, since the handler then never stopped the timer.
    timer.Stop();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(boxes.m_calls.empty());
    EXPECT_EQ(writer->GetPanel().size(), 4u);
    // The writer goes before the view that SetParam gave it.
    writer->InternalRelease();
    view->Release();
}

}  // namespace
