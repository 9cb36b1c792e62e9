// The date reminder's dialog on a display (run under xvfb-run; skipped
// without one), reached as the storage reaches it: through the reminder's
// rules, whose hook this library installed when it loaded. Today is 15
// March 2024 and a stamp file was changed four months before. A table of
// values shows which open the dialog, with what text and whether the check
// box shows; ticking it and pressing OK clears the base's "DateOverdue",
// so the next start shows nothing. A screenshot goes to
// $ORV_SCREENSHOT_DIR.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include <wx/window.h>

#include "classlib/services/sfcdate.h"
#include "classlib/services/msgboxhook.h"
#include "common/gui/orvdatecheckdlg.h"
#include "common/model/orvdatecheck.h"
#include "common/model/tests/orvparamtestini.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uidlgctrl.h"

namespace {

namespace fs = std::filesystem;

// What one start showed.
struct Shown {
    bool m_shown = false;
    std::string m_text;
    bool m_checkBox = false;
    bool m_icon = false;
};

class DateCheckWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
        clDATE::TestSetCurrentDate(clDATE(2024, 3, 15).GetBufDate());
        m_dir = fs::temp_directory_path() / ("orvdatewnd_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        std::tm noon{};
        noon.tm_year = 2023 - 1900;
        noon.tm_mon = 10;  // 15 November 2023
        noon.tm_mday = 15;
        noon.tm_hour = 12;
        noon.tm_isdst = -1;
        const std::time_t when = std::mktime(&noon);
        std::ofstream(m_dir / "stamp.txt") << "x";
        const timespec times[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (m_dir / "stamp.txt").c_str(), times, 0), 0);
    }
    void TearDown() override
    {
        UiSetModalRunner(nullptr);
        clDATE::TestSetCurrentDate(0);
        fs::remove_all(m_dir);
        UiTestRunFor(20);
    }
    // Starts the reminder; the dialog, when it opens, is read and then
    // ended by then (OK without it).
    Shown Start(LPCSTR value, ISrvIniData* ini, const std::function<void(CDialog&)>& then = nullptr)
    {
        Shown shown;
        UiSetModalRunner([&](CDialog& running) {
            wxWindow* window = running.GetWxWindow();
            shown.m_shown = true;
            std::string text;
            UiGetControlText(window, ClOrvDateCheckDlg::IDC_TEXT, &text);
            shown.m_text = text;
            shown.m_checkBox = UiFindControl(window, ClOrvDateCheckDlg::IDC_CHECK)->IsShown();
            shown.m_icon = UiFindControl(window, ClOrvDateCheckDlg::IDC_ICON) != nullptr;
            EXPECT_EQ(UiFindControl(window, ClOrvDateCheckDlg::IDC_LINE)->IsShown(), shown.m_checkBox);
            EXPECT_EQ(window->GetLabel(), wxTheApp->GetAppDisplayName());
            if (then)
                then(running);
            else
                running.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        });
        ClOrvDateCheckDialog::Start(value, ini);
        UiSetModalRunner(nullptr);
        return shown;
    }

    static bool s_ready;
    fs::path m_dir;
};

bool DateCheckWindowTest::s_ready = false;

TEST_F(DateCheckWindowTest, DueRemindersOpenTheDialog)
{
    const std::string stamp = (m_dir / "stamp.txt").string();
    const std::string missing = (m_dir / "missing.file").string();
    struct Case {
        std::string m_value;
        bool m_shown;
        std::string m_text;
        bool m_checkBox;
    };
    const Case cases[] = {
        {"Check!#14.03.2024#1", true, "Check!", true},
        {"Сегодня#15.03.2024#1", true, "Сегодня", true},
        {"Later#16.03.2024#1", false, "", false},
        {"msg#3#1#" + missing, false, "", false},
        {"msg#3#1#" + stamp, true, "msg", true},
        {"msg#5#1#" + stamp, false, "", false},
        {"Quiet#01.01.2024#0", true, "Quiet", false},
        {"a\\nb#01.01.2024", true, "a\nb", true},
        {"#01.01.2024#1", false, "", false},
    };
    for (const Case& c : cases) {
        const Shown shown = Start(c.m_value.c_str(), nullptr);
        EXPECT_EQ(shown.m_shown, c.m_shown) << c.m_value;
        if (!c.m_shown)
            continue;
        EXPECT_EQ(shown.m_text, c.m_text) << c.m_value;
        EXPECT_EQ(shown.m_checkBox, c.m_checkBox) << c.m_value;
        EXPECT_TRUE(shown.m_icon) << c.m_value;
    }
}

// In silent mode the program shows no box: a due reminder waits for a
// run that may show it.
TEST_F(DateCheckWindowTest, SilentModeShowsNoReminder)
{
    const BOOL wasSilent = SfcSetSilentMode(TRUE);
    const Shown shown = Start("Check!#14.03.2024#1", nullptr);
    SfcSetSilentMode(wasSilent);
    EXPECT_FALSE(shown.m_shown);
}

TEST_F(DateCheckWindowTest, TickingTheBoxAndOkStopsTheReminder)
{
    OrvParamTestIni base("Base", "[Base]\nDateOverdue = Обновите базу\\nсегодня#01.03.2024\n");
    // The test ini keeps configuration boxes silent; the reminder is wanted.
    const BOOL wasSilent = SfcSetSilentMode(FALSE);
    // Untick and OK: the reminder stays.
    EXPECT_TRUE(Start(nullptr, base.Get()).m_shown);
    const Shown shown = Start(nullptr, base.Get(), [](CDialog& running) {
        UiTestRunFor(200);
        UiTestScreenshot("datecheck.png");
        running.CheckDlgButton(ClOrvDateCheckDlg::IDC_CHECK, 1);
        running.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    EXPECT_TRUE(shown.m_shown);
    EXPECT_EQ(shown.m_text, "Обновите базу\nсегодня");
    LPCSTR value = nullptr;
    ASSERT_EQ(base.Get()->GetKeyValue("DateOverdue", &value, "<missing>"), S_OK);
    EXPECT_STREQ(value, "");
    EXPECT_FALSE(Start(nullptr, base.Get()).m_shown);

    // A value given by the caller has no key to clear.
    const Shown given = Start("Given#01.01.2020", base.Get(), [](CDialog& running) {
        running.CheckDlgButton(ClOrvDateCheckDlg::IDC_CHECK, 1);
        running.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    EXPECT_TRUE(given.m_shown);
    SfcSetSilentMode(wasSilent);
}

}  // namespace
