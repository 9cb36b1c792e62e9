// The page-to-host channel: how a page's script calls the program and has
// its answer at once, as pages expect of window.external.
//
// An engine offers scripts nothing synchronous of its own but the prompt
// dialog, so a call travels as a prompt that the engine answers itself
// instead of showing it:
//   message  "orvp-channel:" token ":" member
//   text     the arguments, comma-separated: "n" (null or undefined),
//            "b0" / "b1" (false / true), or "s" and the text escaped as
//            encodeURIComponent escapes it (UTF-8)
//   answer   "n" (null), "b0" / "b1", or "s" and the text (UTF-8)
// The token is a secret of one engine, written only into the scripts of
// pages of the program's scheme: a frame from anywhere else cannot name
// it, and its prompts stay its own (the engine shows them as usual).
//
// Texts on the host's side are Windows-1251: a character without a
// Windows-1251 form arrives as '?'. A prompt with the token but a member
// name the host does not answer, or arguments it cannot read, is answered
// null and does nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class IHtmlEngineSink;

// One value crossing the channel.
struct HtmlChannelValue {
    enum class Kind { Null, Bool, Text };
    Kind m_kind = Kind::Null;
    bool m_bool = false;
    std::string m_text;  // Windows-1251

    static HtmlChannelValue Null() { return {}; }
    static HtmlChannelValue Bool(bool value) { return {Kind::Bool, value, {}}; }
    static HtmlChannelValue Text(std::string text) { return {Kind::Text, false, std::move(text)}; }
    bool operator==(const HtmlChannelValue&) const = default;
};

// A script's call: the member's name (letters, digits and '_') and its
// arguments in order.
struct HtmlChannelCall {
    std::string m_member;
    std::vector<HtmlChannelValue> m_args;

    // The argument at index, null when the script gave fewer.
    const HtmlChannelValue& Arg(size_t index) const;
};

// A new token: 32 hexadecimal digits from the system's random source.
std::string HtmlChannelNewToken();

// Script run in every frame before the page's own scripts: in a page of
// the program's scheme it defines window.external with the members
// OrvSetParam, OrvGetParam, OrvCloseWindow, OrvSaveAs and OrvDebug, each
// a call of the member of that name.
std::string HtmlChannelPageScript(const std::string& token);
// A script expression: a function that sends its arguments as a call of
// member and gives back the host's answer (null, a boolean or a text).
// For the engine's own scripts in a page (they need the token).
std::string HtmlChannelFunction(const std::string& token, const std::string& member);

// Reads a prompt (message and default text, UTF-8, as the page gave
// them): false when it is no call of the channel with token (the page's
// own prompt); true with call filled, or with call's member empty when the
// call cannot be read.
bool HtmlChannelReadCall(const std::string& token, std::string_view message, std::string_view text,
                         HtmlChannelCall& call);
// The prompt's answer for value.
std::string HtmlChannelAnswerText(const HtmlChannelValue& value);

// What an engine does with a prompt: false when it is the page's own;
// otherwise true with answerText the channel's answer (the sink's, or
// null without a sink or when the sink does not answer the member).
bool HtmlChannelAnswerPrompt(const std::string& token, IHtmlEngineSink* sink, std::string_view message,
                             std::string_view text, std::string& answerText);
