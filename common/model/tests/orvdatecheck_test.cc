// The date reminder's rules as a table: dates given directly, a file's
// modification date plus months, the due boundary (today is due, tomorrow
// is not), the message's line breaks and check-box flag, and every
// unreadable form showing nothing. Then Start reading the base's key and
// showing the due message through the message-box hook.
#include "common/model/orvdatecheck.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "classlib/services/sfcdate.h"
#include "classlib/services/tests/boxdouble.h"
#include "common/model/tests/orvparamtestini.h"
#include "platform/win/winpath.h"

namespace {

namespace fs = std::filesystem;

// Today is 15 March 2024 for every case.
class DateCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clDATE::TestSetCurrentDate(clDATE(2024, 3, 15).GetBufDate());
        m_dir = fs::temp_directory_path() / ("datecheck_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        // Modified at noon local time on 20 December 2023.
        std::tm noon{};
        noon.tm_year = 2023 - 1900;
        noon.tm_mon = 11;
        noon.tm_mday = 20;
        noon.tm_hour = 12;
        noon.tm_isdst = -1;
        const std::time_t when = std::mktime(&noon);
        std::ofstream(m_dir / "Stamp.txt") << "x";
        const timespec times[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (m_dir / "Stamp.txt").c_str(), times, 0), 0);
    }
    void TearDown() override
    {
        clDATE::TestSetCurrentDate(0);
        fs::remove_all(m_dir);
    }
    // The stamp file as a Windows path, in another case than on disc.
    std::string StampName() const
    {
        std::string win;
        EXPECT_TRUE(WinPathFromHost(m_dir.string(), &win));
        return win + "\\STAMP.TXT";
    }
    fs::path m_dir;
};

TEST_F(DateCheckTest, Rules)
{
    struct Case {
        std::string m_value;
        bool m_due;
        const char* m_message;
        bool m_checkBox;
    };
    const std::string stamp = StampName();
    const Case cases[] = {
        {"Пора обновить базу#01.03.2024", true, "Пора обновить базу", true},
        {"Today#15.03.2024#1", true, "Today", true},
        {"Tomorrow#16.03.2024", false, "", false},
        {"Long ago#1 января 2000#0", true, "Long ago", false},
        {"Line one\\nline two#01.01.2024", true, "Line one\nline two", true},
        // The file's date plus months: 20.12.2023 + 2 is past, + 3 is to come.
        {"File#2#1#" + stamp, true, "File", true},
        {"File#3#1#" + stamp, false, "", false},
        {"File#0#0#" + stamp, true, "File", false},
        // Unreadable: no message, no date, a bad date or number, a missing file.
        {"", false, "", false},
        {"#01.01.2024", false, "", false},
        {"No date", false, "", false},
        {"No date#", false, "", false},
        {"Bad date#32.13.2024", false, "", false},
        {"Bad months#2x#1#" + stamp, false, "", false},
        {"Empty months##1#" + stamp, false, "", false},
        {"Months as a date#01.01.2024#1#" + stamp, false, "", false},
        {"No file#1#1#" + stamp + ".missing", false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_value);
        CString message = "untouched";
        BOOL checkBox = 2;
        EXPECT_EQ(ClOrvDateCheckDialog::IsDue(c.m_value.c_str(), &message, &checkBox) != 0, c.m_due);
        if (c.m_due) {
            EXPECT_STREQ(message, c.m_message);
            EXPECT_EQ(checkBox != 0, c.m_checkBox);
        } else {
            EXPECT_STREQ(message, "untouched");
        }
    }
    CString message;
    BOOL checkBox = FALSE;
    EXPECT_FALSE(ClOrvDateCheckDialog::IsDue(nullptr, &message, &checkBox));
}

TEST_F(DateCheckTest, StartReadsTheBaseKeyAndShowsTheDueMessage)
{
    OrvParamTestIni due("Base", "[Base]\nDateOverdue = Обновите базу\\nсегодня#01.03.2024\n");
    OrvParamTestIni later("Base", "[Base]\nDateOverdue = Later#01.01.2030\n");
    OrvParamTestIni none("Base", "[Base]\nDBName = x\n");
    const BOOL wasSilent = SfcSetSilentMode(FALSE);
    ClScriptedBoxes boxes;

    ClOrvDateCheckDialog::Start(nullptr, due.Get());
    ClOrvDateCheckDialog::Start(nullptr, later.Get());
    ClOrvDateCheckDialog::Start(nullptr, none.Get());
    ClOrvDateCheckDialog::Start(nullptr, nullptr);
    ClOrvDateCheckDialog::Start("Given#01.01.2020", nullptr);
    SfcSetSilentMode(wasSilent);

    ASSERT_EQ(boxes.m_calls.size(), 2u);
    EXPECT_EQ(boxes.m_calls[0].m_text, "Обновите базу\nсегодня");
    EXPECT_EQ(boxes.m_calls[0].m_caption, "<null>");
    EXPECT_EQ(boxes.m_calls[1].m_text, "Given");
}

}  // namespace
