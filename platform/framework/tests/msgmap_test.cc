// Message maps and command routing without windows: three classes chained
// (the derived entry wins, the base entry is still reached, window message
// entries are never taken for commands), commands and ranges, updates of a
// command's user interface (enabling, disabling a command nobody handles,
// continued routing), notifications by message and code with the 16-bit
// negative codes, a 0x9000 notification over a range of view ids whose
// handler's result is what the caller reads, reflected notifications, and
// handler information that finds a handler without calling it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/cmdtarget.h"
#include "platform/framework/cmdui.h"
#include "platform/framework/tests/recordingcmdui.h"

namespace {

std::vector<std::string> g_calls;

class ClBase : public CCmdTarget {
public:
    void OnOpen() { g_calls.push_back("base open"); }
    void OnClose() { g_calls.push_back("base close"); }
    void OnUpdateClose(CCmdUI* ui) { ui->Enable(FALSE); }
    LRESULT OnPrivate(WPARAM, LPARAM) { return 7; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClBase, CCmdTarget)
ON_COMMAND(ID_FILE_OPEN, OnOpen)
ON_COMMAND(ID_FILE_CLOSE, OnClose)
ON_UPDATE_COMMAND_UI(ID_FILE_CLOSE, OnUpdateClose)
ON_MESSAGE(WM_USER + 5, OnPrivate)
END_MESSAGE_MAP()

class ClMiddle : public ClBase {
public:
    void OnRange(UINT id) { g_calls.push_back("middle range " + std::to_string(id)); }
    void OnUpdateSave(CCmdUI* ui) { ui->Enable(TRUE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClMiddle, ClBase)
ON_COMMAND_RANGE(100, 110, OnRange)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateSave)
END_MESSAGE_MAP()

// Adds nothing of its own map: it is found through ClMiddle's.
class ClEmpty : public ClMiddle {};

class ClDerived : public ClEmpty {
public:
    void OnClose2() { g_calls.push_back("derived close"); }
    void OnUpdatePass(CCmdUI* ui) { ui->ContinueRouting(); }
    void OnKeyDown(NMHDR* header, LRESULT* result)
    {
        g_calls.push_back("keydown " + std::to_string(header->idFrom));
        *result = 3;
    }
    void OnUserNotify(UINT id, NMHDR* header, LRESULT* result)
    {
        g_calls.push_back("user " + std::to_string(id));
        *result = reinterpret_cast<LRESULT>(header) + 1;
    }
    void OnReflected(NMHDR*, LRESULT* result) { *result = 11; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClDerived, ClEmpty)
ON_COMMAND(ID_FILE_CLOSE, OnClose2)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdatePass)
ON_NOTIFY(NM_KEYDOWN, 42, OnKeyDown)
ON_NOTIFY_MESSAGE_RANGE(WM_SFC_USERNOTIFY, 7, AFX_IDW_PANE_FIRST, 0xEA00, OnUserNotify)
ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnReflected)
END_MESSAGE_MAP()

class MessageMapTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
};

}  // namespace

TEST_F(MessageMapTest, CommandsAreFoundUpTheChainAndTheDerivedEntryWins)
{
    ClDerived target;
    const struct {
        UINT m_id;
        BOOL m_handled;
        const char* m_call;
    } cases[] = {
        {ID_FILE_CLOSE, TRUE, "derived close"},  // both define it: the derived one
        {ID_FILE_OPEN, TRUE, "base open"},       // only the base defines it
        {100, TRUE, "middle range 100"},         // through the class without a map
        {110, TRUE, "middle range 110"},
        {111, FALSE, ""},
        {WM_USER + 5, FALSE, ""},  // a window message entry is no command
    };
    for (const auto& c : cases) {
        g_calls.clear();
        EXPECT_EQ(target.OnCmdMsg(c.m_id, CN_COMMAND, nullptr, nullptr), c.m_handled) << c.m_id;
        EXPECT_EQ(g_calls.empty() ? std::string() : g_calls.front(), c.m_call) << c.m_id;
    }
    ClBase base;
    EXPECT_TRUE(base.OnCmdMsg(ID_FILE_CLOSE, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(g_calls.back(), "base close");
}

TEST_F(MessageMapTest, WindowMessagesAreFoundByNumberOnly)
{
    ClDerived target;
    const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(ClDerived::GetThisMessageMap(), WM_USER + 5);
    ASSERT_NE(entry, nullptr);
    AFX_MSGCALL call{WM_USER + 5, 0, 0, 0, 0, nullptr};
    EXPECT_EQ(entry->pfn(&target, &call), 7);
    EXPECT_EQ(AfxFindMessageEntry(ClDerived::GetThisMessageMap(), WM_COMMAND), nullptr)
        << "command entries are not window message entries";
}

TEST_F(MessageMapTest, UpdateUiEnablesDisablesAndContinues)
{
    ClDerived target;
    const struct {
        UINT m_id;
        BOOL m_disableIfNoHandler;
        BOOL m_updated;
        int m_enabled;
    } cases[] = {
        {ID_FILE_SAVE, TRUE, TRUE, TRUE},    // the middle class enables it
        {ID_FILE_CLOSE, TRUE, TRUE, FALSE},  // the base class disables it
        {ID_FILE_OPEN, TRUE, FALSE, TRUE},   // no update handler, but a command handler: enabled
        {999, TRUE, FALSE, FALSE},           // nobody handles it: disabled
        {999, FALSE, FALSE, -1},             // unless asked not to
        {ID_EDIT_COPY, TRUE, FALSE, FALSE},  // the handler passes it on; nobody else handles it
    };
    for (const auto& c : cases) {
        ClRecordingCmdUI ui;
        ui.m_nID = c.m_id;
        EXPECT_EQ(ui.DoUpdate(&target, c.m_disableIfNoHandler), c.m_updated) << c.m_id;
        EXPECT_EQ(ui.m_enabled, c.m_enabled) << c.m_id;
    }
    EXPECT_TRUE(g_calls.empty()) << "an update never runs the command";
    EXPECT_FALSE(target.OnCmdMsg(ID_FILE_SAVE, CN_UPDATE_COMMAND_UI, nullptr, nullptr))
        << "an update without its user interface is not routed";
}

TEST_F(MessageMapTest, NotificationsByMessageCodeAndRange)
{
    ClDerived target;
    NMHDR header{nullptr, 42, NM_KEYDOWN};
    LRESULT result = 0;
    AFX_NOTIFY notify{&result, &header};
    EXPECT_TRUE(target.OnCmdMsg(42, AfxNotifyCode(WM_NOTIFY, NM_KEYDOWN), &notify, nullptr));
    EXPECT_EQ(result, 3);
    EXPECT_EQ(g_calls.back(), "keydown 42");
    EXPECT_FALSE(target.OnCmdMsg(43, AfxNotifyCode(WM_NOTIFY, NM_KEYDOWN), &notify, nullptr)) << "another id";
    EXPECT_FALSE(target.OnCmdMsg(42, AfxNotifyCode(WM_NOTIFY, NM_CUSTOMDRAW), &notify, nullptr)) << "another code";

    // 0x9000 with the code in the low word, over the host views' ids; the
    // handler's result is the answer the sender reads.
    const struct {
        UINT m_id;
        WPARAM m_code;
        BOOL m_handled;
    } cases[] = {{AFX_IDW_PANE_FIRST, 7, TRUE}, {0xEA00, 0x10007, TRUE}, {0xEA01, 7, FALSE}, {0xE900, 8, FALSE}};
    for (const auto& c : cases) {
        result = 0;
        EXPECT_EQ(target.OnCmdMsg(c.m_id, AfxNotifyCode(WM_SFC_USERNOTIFY, static_cast<UINT>(c.m_code & 0xFFFF)),
                                  &notify, nullptr),
                  c.m_handled)
            << c.m_id;
        EXPECT_EQ(result, c.m_handled ? reinterpret_cast<LRESULT>(&header) + 1 : 0);
    }

    result = 0;
    EXPECT_TRUE(target.OnCmdMsg(0, AfxNotifyCode(WM_REFLECT_BASE + WM_NOTIFY, NM_CUSTOMDRAW), &notify, nullptr));
    EXPECT_EQ(result, 11);
    EXPECT_EQ(AfxNotifyCode(WM_REFLECT_BASE + WM_NOTIFY, NM_CUSTOMDRAW), static_cast<int>(0xBC4EFFF4));
}

TEST_F(MessageMapTest, HandlerInfoFindsWithoutCalling)
{
    ClDerived target;
    AFX_CMDHANDLERINFO info{nullptr, nullptr};
    EXPECT_TRUE(target.OnCmdMsg(105, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &target);
    ASSERT_NE(info.pEntry, nullptr);
    EXPECT_EQ(info.pEntry->nID, 100u);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(target.OnCmdMsg(5, CN_COMMAND, nullptr, &info));
}
