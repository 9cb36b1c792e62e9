// The page-to-host channel's own texts: a prompt is a call only with the
// engine's token and a member name; its arguments are read back as the
// page's script writes them (escaped UTF-8 to Windows-1251, '?' for what
// has no Windows-1251 form); arguments that cannot be read make a call
// with no member; answers are written as the script reads them; and the
// engine's answer to a prompt comes from the sink or is null.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/html/htmlchannel.h"
#include "platform/html/htmlengine.h"

namespace {

const std::string kToken = "0123456789abcdef0123456789abcdef";

using Value = HtmlChannelValue;

TEST(HtmlChannel, PromptsReadAsCalls)
{
    struct Case {
        const char* name;
        std::string message;
        std::string text;
        bool isCall;
        const char* member;
        std::vector<Value> args;
    };
    const std::string call = "orvp-channel:" + kToken + ":";
    const Case cases[] = {
        {"no arguments", call + "OrvCloseWindow", "", true, "OrvCloseWindow", {}},
        {"every kind", call + "OrvSetParam", "sColor,s%D0%BA%D1%80%D0%B0%D1%81%D0%BD%D1%8B%D0%B9,b1,b0,n", true,
         "OrvSetParam",
         {Value::Text("Color"), Value::Text("красный"), Value::Bool(true), Value::Bool(false), Value::Null()}},
        {"empty text and escaped separators", call + "OrvSaveAs", "s,s%2C%25%00x", true, "OrvSaveAs",
         {Value::Text(""), Value::Text(std::string(",%\0x", 4))}},
        {"no Windows-1251 form", call + "OrvGetParam", "s%E4%B8%ADa", true, "OrvGetParam",
         {Value::Text("?a")}},
        {"the page's own prompt", "Ваше имя?", "", false, "", {}},
        {"another token", "orvp-channel:ffffffffffffffffffffffffffffffff:OrvGetParam", "sColor", false, "", {}},
        {"token cut short", "orvp-channel:" + kToken.substr(0, 31) + ":OrvGetParam", "sColor", false, "", {}},
        {"token without member", "orvp-channel:" + kToken, "", false, "", {}},
        {"member not a name", call + "Orv.Get", "sColor", true, "", {}},
        {"empty member", call, "", true, "", {}},
        {"unknown kind", call + "OrvGetParam", "x1", true, "", {}},
        {"empty item", call + "OrvGetParam", "sa,", true, "", {}},
        {"broken escape", call + "OrvGetParam", "s%4", true, "", {}},
        {"escape not hex", call + "OrvGetParam", "s%G1", true, "", {}},
        {"bool out of range", call + "OrvSetParam", "b2", true, "", {}},
    };
    for (const Case& c : cases) {
        HtmlChannelCall read;
        EXPECT_EQ(HtmlChannelReadCall(kToken, c.message, c.text, read), c.isCall) << c.name;
        EXPECT_EQ(read.m_member, c.member) << c.name;
        EXPECT_EQ(read.m_args, c.args) << c.name;
    }
    // An engine without a token answers nothing.
    HtmlChannelCall read;
    EXPECT_FALSE(HtmlChannelReadCall("", "orvp-channel::OrvGetParam", "", read));
}

TEST(HtmlChannel, AnswersAsTheScriptReadsThem)
{
    EXPECT_EQ(HtmlChannelAnswerText(Value::Null()), "n");
    EXPECT_EQ(HtmlChannelAnswerText(Value::Bool(true)), "b1");
    EXPECT_EQ(HtmlChannelAnswerText(Value::Bool(false)), "b0");
    EXPECT_EQ(HtmlChannelAnswerText(Value::Text("")), "s");
    EXPECT_EQ(HtmlChannelAnswerText(Value::Text("красный")), "s\xD0\xBA\xD1\x80\xD0\xB0\xD1\x81\xD0\xBD\xD1\x8B\xD0\xB9");
}

TEST(HtmlChannel, ArgumentsBeyondTheGivenOnesAreNull)
{
    HtmlChannelCall call;
    ASSERT_TRUE(HtmlChannelReadCall(kToken, "orvp-channel:" + kToken + ":OrvSaveAs", "sa", call));
    EXPECT_EQ(call.Arg(0), Value::Text("a"));
    EXPECT_EQ(call.Arg(1), Value::Null());
}

TEST(HtmlChannel, TokensAreFreshHexadecimal)
{
    std::set<std::string> seen;
    for (int i = 0; i < 8; ++i) {
        const std::string token = HtmlChannelNewToken();
        EXPECT_EQ(token.size(), 32u);
        EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
        seen.insert(token);
    }
    EXPECT_EQ(seen.size(), 8u);
    // The page script and the engine's functions carry the token they are
    // made with.
    EXPECT_NE(HtmlChannelPageScript(kToken).find("orvp-channel:" + kToken + ":OrvSaveAs"), std::string::npos);
    EXPECT_NE(HtmlChannelFunction(kToken, "OnAnchorClick").find("orvp-channel:" + kToken + ":OnAnchorClick"),
              std::string::npos);
}

class ClChannelSink : public IHtmlEngineSink {
public:
    void OnReadyState(HtmlReadyState) override {}
    HRESULT OnFollowLink(const std::string&, const std::string&) override { return S_OK; }
    bool OnPageInput(const MSG&) override { return false; }
    bool OnContextMenu() override { return false; }
    bool OnChannelCall(const HtmlChannelCall& call, HtmlChannelValue& answer) override
    {
        m_members.push_back(call.m_member);
        if (call.m_member != "Known")
            return false;
        answer = Value::Text("да");
        return true;
    }
    std::vector<std::string> m_members;
};

TEST(HtmlChannel, PromptsAnsweredByTheSinkOrNull)
{
    ClChannelSink sink;
    std::string answer = "old";
    const std::string call = "orvp-channel:" + kToken + ":";
    ASSERT_TRUE(HtmlChannelAnswerPrompt(kToken, &sink, call + "Known", "", answer));
    EXPECT_EQ(answer, "s\xD0\xB4\xD0\xB0");
    ASSERT_TRUE(HtmlChannelAnswerPrompt(kToken, &sink, call + "Unknown", "", answer));
    EXPECT_EQ(answer, "n");
    // A call that cannot be read never reaches the sink.
    ASSERT_TRUE(HtmlChannelAnswerPrompt(kToken, &sink, call + "Known", "q", answer));
    EXPECT_EQ(answer, "n");
    ASSERT_TRUE(HtmlChannelAnswerPrompt(kToken, nullptr, call + "Known", "", answer));
    EXPECT_EQ(answer, "n");
    EXPECT_FALSE(HtmlChannelAnswerPrompt(kToken, &sink, "Ваше имя?", "", answer));
    EXPECT_EQ(sink.m_members, (std::vector<std::string>{"Known", "Unknown"}));
}

}  // namespace
