// KitCom's hooks for the window layer: trace lines reach an installed hook
// formatted and cut to 1023 characters, and go nowhere without one; plain
// message boxes reach an installed hook with their arguments and answer 0
// without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/srvbox.h"
#include "base/tracehook.h"

namespace {

std::vector<std::string> g_lines;

void RecordLine(const char* line)
{
    g_lines.push_back(line);
}

int AnswerYes(HWND, const char* text, const char* caption, UINT type)
{
    g_lines.push_back(std::string(caption) + "|" + text + "|" + std::to_string(type));
    return 6;
}

}  // namespace

TEST(TraceHook, FormatsCutsAndReportsPresence)
{
    g_lines.clear();
    SRV_TRACE_HOOK previous = SrvSetTraceHook(nullptr);
    EXPECT_EQ(SrvIsTracePresent(), 0);
    EXPECT_EQ(SrvTraceF("lost %d", 1), 0);
    EXPECT_TRUE(g_lines.empty());

    EXPECT_EQ(SrvSetTraceHook(RecordLine), nullptr);
    EXPECT_EQ(SrvIsTracePresent(), 1);
    EXPECT_EQ(SrvTraceF("%s - попытка %u", "a.txt", 3u), 1);
    EXPECT_EQ(SrvTraceF("%s", std::string(2000, 'x').c_str()), 1);
    ASSERT_EQ(g_lines.size(), 2u);
    EXPECT_EQ(g_lines[0], "a.txt - попытка 3");
    EXPECT_EQ(g_lines[1], std::string(1023, 'x'));
    EXPECT_EQ(SrvSetTraceHook(previous), RecordLine);
}

TEST(SrvBox, HookReceivesTheBoxAndNoHookAnswersZero)
{
    g_lines.clear();
    SRV_MESSAGEBOX_HOOK previous = SrvSetMessageBoxHook(AnswerYes);
    EXPECT_EQ(SrvMessageBox(nullptr, "text", "caption", MB_ICONWARNING), 6);
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_EQ(g_lines[0], "caption|text|48");
    SrvSetMessageBoxHook(nullptr);
    EXPECT_EQ(SrvMessageBox(nullptr, "shown on standard error", nullptr, 0), 0);
    EXPECT_EQ(g_lines.size(), 1u);
    SrvSetMessageBoxHook(previous);
}
