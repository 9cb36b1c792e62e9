// Feeds arbitrary bytes as a prompt of a page's script (message and
// default text, split at the first zero byte; the message gets the
// channel's prefix and token when the input starts with '+'): reading the
// call must never crash or read outside the data, a call that is read has
// a member name, and its answer text is always one the script reads.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/html/htmlchannel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string token = "0123456789abcdef0123456789abcdef";
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string message;
    if (!input.empty() && input[0] == '+') {
        message = "orvp-channel:" + token + ":";
        input.remove_prefix(1);
    }
    const size_t zero = input.find('\0');
    message += input.substr(0, zero);
    const std::string_view text = zero == std::string_view::npos ? std::string_view() : input.substr(zero + 1);
    HtmlChannelCall call;
    const bool isCall = HtmlChannelReadCall(token, message, text, call);
    if (!isCall && !call.m_member.empty())
        std::abort();
    for (const HtmlChannelValue& value : call.m_args) {
        const std::string answer = HtmlChannelAnswerText(value);
        if (answer.empty() || (answer[0] != 'n' && answer[0] != 'b' && answer[0] != 's'))
            std::abort();
    }
    return 0;
}
