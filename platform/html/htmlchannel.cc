/*
 * Lets a page's script call the host through window.prompt. HtmlChannelPageScript builds a
 * window.external whose functions send the prefix, token and member name as the prompt's message
 * and the coded arguments as its default text. HtmlChannelAnswerPrompt reads such a prompt with
 * HtmlChannelReadCall, hands the call to the sink and codes the answer with HtmlChannelAnswerText,
 * which the script decodes again. The script and the reader must be given the same token, and a
 * change to the coding on one side needs the same change on the other.
 */
#include "platform/html/htmlchannel.h"

#include <sys/random.h>

#include <cstdint>

#include "platform/html/htmlengine.h"
#include "platform/win/codepage.h"

namespace {

constexpr std::string_view kPrefix = "orvp-channel:";

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool IsMemberName(std::string_view name)
{
    if (name.empty())
        return false;
    for (char c : name) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letter && !(c >= '0' && c <= '9') && c != '_')
            return false;
    }
    return true;
}

// One argument as the page wrote it; false when it is not one.
bool ReadValue(std::string_view item, HtmlChannelValue& value)
{
    if (item == "n") {
        value = HtmlChannelValue::Null();
        return true;
    }
    if (item == "b0" || item == "b1") {
        value = HtmlChannelValue::Bool(item[1] == '1');
        return true;
    }
    if (item.empty() || item[0] != 's')
        return false;
    std::string utf8;
    utf8.reserve(item.size());
    for (size_t i = 1; i < item.size(); ++i) {
        if (item[i] != '%') {
            utf8 += item[i];
            continue;
        }
        // Both digits must lie inside the item, so a cut escape such as "s%4" is refused; low is
        // read only once high has proved to be a digit.
        const int high = i + 2 < item.size() ? HexDigit(item[i + 1]) : -1;
        const int low = high >= 0 ? HexDigit(item[i + 2]) : -1;
        if (low < 0)
            return false;
        utf8 += static_cast<char>(high * 16 + low);
        i += 2;
    }
    value = HtmlChannelValue::Text(Utf8ToAnsi(utf8));
    return true;
}

}  // namespace

// An index past the list gives a shared default value, so a call with too few arguments can be
// read without checking the count. Otherwise the reference points into m_args and lasts only as
// long as the call keeps its list.
const HtmlChannelValue& HtmlChannelCall::Arg(size_t index) const
{
    static const HtmlChannelValue none;
    return index < m_args.size() ? m_args[index] : none;
}

std::string HtmlChannelNewToken()
{
    uint8_t bytes[16] = {};
    size_t got = 0;
    while (got < sizeof(bytes)) {
        // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
        // goes on from got until all 16 are filled. They make a token of 32 hexadecimal digits.
        const ssize_t n = getrandom(bytes + got, sizeof(bytes) - got, 0);
        if (n > 0)
            got += static_cast<size_t>(n);
    }
    static const char kHex[] = "0123456789abcdef";
    std::string token;
    for (uint8_t byte : bytes) {
        token += kHex[byte >> 4];
        token += kHex[byte & 15];
    }
    return token;
}

// The arguments null, true and "a,b" travel as "n,b1,sa%2Cb": encodeURIComponent escapes commas
// inside a text, so a bare comma only separates items. Token and member are pasted into a quoted
// script string unescaped and must hold no quote or backslash.
std::string HtmlChannelFunction(const std::string& token, const std::string& member)
{
    // The page's prompt is taken when the function is made, so that a page
    // replacing window.prompt later does not see the calls. A surrogate
    // pair (no Windows-1251 form either) becomes one '?', a lone one too,
    // since encodeURIComponent refuses lone ones.
    return "(function (ask) { return function () {"
           " var items = [];"
           " for (var i = 0; i < arguments.length; ++i) {"
           "  var a = arguments[i];"
           "  if (a === null || a === undefined) items.push('n');"
           "  else if (typeof a === 'boolean') items.push(a ? 'b1' : 'b0');"
           "  else items.push('s' + encodeURIComponent(String(a)"
           ".replace(/[\\ud800-\\udbff][\\udc00-\\udfff]/g, '?').replace(/[\\ud800-\\udfff]/g, '?')));"
           " }"
           " var r = ask.call(window, '" +
           std::string(kPrefix) + token + ":" + member +
           "', items.join(','));"
           " if (typeof r !== 'string') return null;"
           " if (r.charAt(0) === 's') return r.substring(1);"
           " return r === 'b1' ? true : r === 'b0' ? false : null;"
           "}; })(window.prompt)";
}

std::string HtmlChannelPageScript(const std::string& token)
{
    std::string script =
        "(function () {"
        " if (String(location.protocol).toLowerCase() !== 'orvp:') return;"
        " var external = {};";
    for (const char* member : {"OrvSetParam", "OrvGetParam", "OrvCloseWindow", "OrvSaveAs", "OrvDebug"})
        script += std::string(" external.") + member + " = " + HtmlChannelFunction(token, member) + ";";
    // The property can be neither replaced nor redefined, and freezing keeps its functions in
    // place. If window already has an external that cannot be redefined, defineProperty throws and
    // the catch leaves that one standing.
    script +=
        " try { Object.defineProperty(window, 'external',"
        " { value: Object.freeze(external), enumerable: true, configurable: false, writable: false }); }"
        " catch (e) {}"
        "})();";
    return script;
}

// False means the prompt is not one of the channel's. True with an empty m_member means it carries
// the right prefix and token but its name or arguments are malformed; HtmlChannelAnswerPrompt
// answers that with null.
bool HtmlChannelReadCall(const std::string& token, std::string_view message, std::string_view text,
                         HtmlChannelCall& call)
{
    call = HtmlChannelCall{};
    if (token.empty() || message.substr(0, kPrefix.size()) != kPrefix)
        return false;
    message.remove_prefix(kPrefix.size());
    // The size test comes first because message[token.size()] needs at least one character after
    // the token.
    if (message.size() <= token.size() || message.substr(0, token.size()) != token || message[token.size()] != ':')
        return false;
    const std::string_view member = message.substr(token.size() + 1);
    if (!IsMemberName(member))
        return true;
    std::vector<HtmlChannelValue> args;
    // An empty text is a call without arguments; one empty string argument arrives as "s" and so
    // stays distinct.
    while (!text.empty()) {
        const size_t comma = text.find(',');
        HtmlChannelValue value;
        if (!ReadValue(text.substr(0, comma), value))
            return true;
        args.push_back(std::move(value));
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
        // "a," ends in an empty item: not a list the page writes.
        if (text.empty())
            return true;
    }
    // The call is filled in only after the whole list has been read, so a malformed item leaves no
    // partial arguments behind.
    call.m_member = member;
    call.m_args = std::move(args);
    return true;
}

std::string HtmlChannelAnswerText(const HtmlChannelValue& value)
{
    switch (value.m_kind) {
    case HtmlChannelValue::Kind::Bool:
        return value.m_bool ? "b1" : "b0";
    case HtmlChannelValue::Kind::Text:
        return "s" + AnsiToUtf8(value.m_text);
    case HtmlChannelValue::Kind::Null:
        break;
    }
    return "n";
}

bool HtmlChannelAnswerPrompt(const std::string& token, IHtmlEngineSink* sink, std::string_view message,
                             std::string_view text, std::string& answerText)
{
    HtmlChannelCall call;
    if (!HtmlChannelReadCall(token, message, text, call))
        return false;
    HtmlChannelValue answer;
    // Null is set again here because the sink may have changed answer before returning false.
    if (call.m_member.empty() || !sink || !sink->OnChannelCall(call, answer))
        answer = HtmlChannelValue::Null();
    answerText = HtmlChannelAnswerText(answer);
    return true;
}
