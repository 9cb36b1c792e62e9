// window.external's members against a recording events sink: parameters
// read and set (a null answer for what the host does not know, the flag
// only from a boolean), the window closed, OrvDebug and unknown members
// doing nothing, nothing at all without a sink; OrvSaveAs through the
// Save dialog (answered through the file dialog's seam) writing exactly
// the content's Windows-1251 bytes, false when there is no content, when
// cancelled and when the write fails, which leaves the file that was
// there as it was (the OS seam's test environment fails the write).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "htmlview/mshtmlexternal.h"
#include "htmlview/tests/mshtmlrecordingevents.h"
#include "classlib/services/msgboxhook.h"
#include "platform/ui/uifiledlg.h"
#include "platform/win/testenv.h"

namespace {

using Value = HtmlChannelValue;

TEST(MsHtmlExternal, MembersAnswerThroughTheEventsSink)
{
    struct Case {
        const char* member;
        std::vector<Value> args;
        bool known;
        Value answer;
        const char* call;  // what the sink saw, or null
    };
    const Case cases[] = {
        {"OrvGetParam", {Value::Text("unknown")}, true, Value::Null(), "get unknown"},
        {"OrvGetParam", {Value::Text("Color")}, true, Value::Text("красный"), "get Color"},
        {"OrvGetParam", {}, true, Value::Null(), "get "},
        {"OrvSetParam", {Value::Text("a"), Value::Text("b"), Value::Bool(true)}, true, Value::Null(), "set a=b 1"},
        {"OrvSetParam", {Value::Text("a"), Value::Text("b"), Value::Bool(false)}, true, Value::Null(), "set a=b 0"},
        {"OrvSetParam", {Value::Text("a"), Value::Text("b"), Value::Text("1")}, true, Value::Null(), "set a=b 0"},
        {"OrvSetParam", {Value::Text("a"), Value::Null()}, true, Value::Null(), "set a= 0"},
        {"OrvCloseWindow", {}, true, Value::Null(), "close"},
        {"OrvDebug", {Value::Text("x")}, true, Value::Null(), nullptr},
        {"OrvGetParamX", {Value::Text("Color")}, false, Value::Null(), nullptr},
        {"orvgetparam", {Value::Text("Color")}, false, Value::Null(), nullptr},
    };
    for (const Case& c : cases) {
        ClRecordingEvents events;
        ClMsHtmlExternal external(&events, nullptr);
        Value answer = Value::Text("old");
        EXPECT_EQ(external.Call(HtmlChannelCall{c.member, c.args}, answer), c.known) << c.member;
        EXPECT_EQ(answer, c.answer) << c.member;
        EXPECT_EQ(events.m_calls, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{}) << c.member;

        // Without a sink: nothing, and null.
        ClMsHtmlExternal alone(nullptr, nullptr);
        EXPECT_EQ(alone.Call(HtmlChannelCall{c.member, c.args}, answer), c.known) << c.member;
        EXPECT_EQ(answer, Value::Null()) << c.member;
    }
}

class MsHtmlSaveAs : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiSetFileDialogRunner([this](CFileDialog& dialog) -> INT_PTR {
            m_offered.push_back(std::string(dialog.GetInitialName()) + "|" + std::string(dialog.m_strTitle) + "|" +
                                std::string(dialog.GetFilter()));
            m_overwritePrompt = (dialog.m_dwFlags & OFN_OVERWRITEPROMPT) != 0;
            if (m_chosen.empty())
                return IDCANCEL;
            dialog.TestSetPathName(m_chosen.c_str());
            return IDOK;
        });
        ASSERT_TRUE(m_env.PutFile("/save/old.txt", "прежний"));
    }
    void TearDown() override { UiSetFileDialogRunner(nullptr); }

    bool SaveAs(const Value& name, const Value& content)
    {
        return ClMsHtmlExternal(nullptr, nullptr).OrvSaveAs(name, content);
    }
    std::vector<std::string> Folder()
    {
        std::vector<ClOsDirEntry> entries;
        m_env.ListDir("/save", &entries);
        std::vector<std::string> names;
        for (const ClOsDirEntry& entry : entries)
            names.push_back(entry.m_name);
        std::sort(names.begin(), names.end());
        return names;
    }

    ClTestEnv m_env;
    ClTestEnvScope m_scope{&m_env};
    std::string m_chosen;
    std::vector<std::string> m_offered;
    bool m_overwritePrompt = false;
};

TEST_F(MsHtmlSaveAs, WritesExactlyTheContentIntoTheChosenFile)
{
    m_chosen = "/save/new.txt";
    EXPECT_TRUE(SaveAs(Value::Text("отчёт.txt"), Value::Text("Текст\r\nдва")));
    std::string bytes;
    ASSERT_TRUE(m_env.GetFile("/save/new.txt", &bytes));
    EXPECT_EQ(bytes, "Текст\r\nдва");
    // The dialog offered the page's name, with no title or filter of its
    // own, and asks before replacing a file.
    EXPECT_EQ(m_offered, std::vector<std::string>{"отчёт.txt||"});
    EXPECT_TRUE(m_overwritePrompt);

    // An existing file is replaced whole; an empty content makes an empty
    // file; no name offered leaves the name field empty.
    m_chosen = "/save/old.txt";
    EXPECT_TRUE(SaveAs(Value::Null(), Value::Text("")));
    ASSERT_TRUE(m_env.GetFile("/save/old.txt", &bytes));
    EXPECT_EQ(bytes, "");
    EXPECT_EQ(m_offered.back(), "||");
    EXPECT_EQ(Folder(), (std::vector<std::string>{"new.txt", "old.txt"}));
}

TEST_F(MsHtmlSaveAs, NoContentOrCancelledIsFalse)
{
    EXPECT_FALSE(SaveAs(Value::Text("x.htm"), Value::Null()));
    EXPECT_TRUE(m_offered.empty());  // no dialog for nothing to save
    EXPECT_FALSE(SaveAs(Value::Text(""), Value::Text("a")));
    EXPECT_EQ(m_offered, std::vector<std::string>{"||"});
    EXPECT_EQ(Folder(), std::vector<std::string>{"old.txt"});
}

TEST_F(MsHtmlSaveAs, AFailedWriteLeavesTheExistingFileAndNoOther)
{
    m_chosen = "/save/old.txt";
    m_env.FailCall(kTestOpWrite, 1, ENOSPC);
    EXPECT_FALSE(SaveAs(Value::Text("x"), Value::Text("новый")));
    std::string bytes;
    ASSERT_TRUE(m_env.GetFile("/save/old.txt", &bytes));
    EXPECT_EQ(bytes, "прежний");
    EXPECT_EQ(Folder(), std::vector<std::string>{"old.txt"});

    // A failed rename too.
    m_env.FailCall(kTestOpRename, 1, EACCES);
    EXPECT_FALSE(SaveAs(Value::Text("x"), Value::Text("новый")));
    ASSERT_TRUE(m_env.GetFile("/save/old.txt", &bytes));
    EXPECT_EQ(bytes, "прежний");
    EXPECT_EQ(Folder(), std::vector<std::string>{"old.txt"});

    // A folder that is not there.
    m_chosen = "/nowhere/a.txt";
    EXPECT_FALSE(SaveAs(Value::Text("x"), Value::Text("новый")));
}

}  // namespace
