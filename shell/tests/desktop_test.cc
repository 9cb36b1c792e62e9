// Addresses of other schemes: the web's and mail's go to the desktop
// without a question, any other only after the user said yes to a question
// showing the whole address, and an executable file or a desktop entry is
// refused whatever the answer would be. The desktop is a recording opener.
#include <sys/stat.h>

#include "shell/app/guidesktop.h"
#include "shell/app/guinavigate.h"
#include "shell/tests/openerdouble.h"
#include "shell/tests/shelltestkit.h"

namespace {

using shelltest::ShellTest;

class DesktopTest : public ShellTest {
protected:
    ClRecordingOpener m_opener;
};

TEST_F(DesktopTest, OtherSchemesAreOpenedOnlyAfterAYes)
{
    std::ofstream(m_dir / "a.txt") << "text";
    std::ofstream(m_dir / "tool") << "#!/bin/sh\n";
    ::chmod((m_dir / "tool").c_str(), 0700);
    std::ofstream(m_dir / "x.desktop") << "[Desktop Entry]\n";
    const std::string dir = m_dir.string();
    struct Case {
        std::string address;
        bool asked;
        int answer;  // of the question
        BOOL result;
    };
    const Case cases[] = {
        {"http://example.org/a", false, IDNO, TRUE},
        {"HTTPS://example.org/a", false, IDNO, TRUE},
        {"ftp://example.org/a", false, IDNO, TRUE},
        {"mailto:a@example.org", false, IDNO, TRUE},
        {"news:comp.lang", false, IDNO, TRUE},
        {"file://" + dir + "/a.txt", true, IDYES, TRUE},
        {"file://" + dir + "/a.txt", true, IDNO, FALSE},
        {"foo:bar", true, IDYES, TRUE},
        {"foo:bar", true, IDNO, FALSE},
        {"file://" + dir + "/tool", false, IDYES, FALSE},
        {"file://" + dir + "/x.desktop", false, IDYES, FALSE},
        {"", false, IDYES, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address + (c.answer == IDYES ? " yes" : " no"));
        m_boxes.m_calls.clear();
        m_boxes.m_answer = c.answer;
        m_opener.m_targets.clear();
        EXPECT_EQ(GuiOpenAddressWithDesktop(c.address.c_str()), c.result);
        ASSERT_EQ(m_boxes.m_calls.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(m_boxes.m_calls[0].m_text,
                      "Открыть адрес программой рабочего стола?\r\n\r\n" + c.address);
            EXPECT_EQ(m_boxes.m_calls[0].m_type, MB_YESNO | MB_ICONQUESTION);
        }
        EXPECT_EQ(m_opener.m_targets,
                  c.result ? std::vector<std::string>{c.address} : std::vector<std::string>{});
    }
}

TEST_F(DesktopTest, NavigationHandsTheWholeAddressOverAndReportsTheAnswer)
{
    Start();
    EXPECT_TRUE(GuiNavigateText("HTTP://Example.org/a/b.htm?q=1#top"));
    m_opener.m_answer = SE_ERR_NOASSOC;
    EXPECT_FALSE(GuiNavigateText("news:comp.lang"));
    EXPECT_EQ(m_opener.m_targets, (std::vector<std::string>{"HTTP://Example.org/a/b.htm?q=1#top", "news:comp.lang"}))
        << "the address goes as it was given";
    EXPECT_TRUE(m_boxes.m_calls.empty()) << "no message either way";
}

}  // namespace
