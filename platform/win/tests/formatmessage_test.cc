// The message formatter over a table of formats: every escape, insert
// numbers of one and two digits with and without "!s!", the end mark, and
// the failures (an insert beyond the arguments, a null argument, another
// printf form, a result one character too long) leaving the empty text.
#include "platform/win/formatmessage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(FormatMessageFromString, EscapesAndInserts)
{
    std::vector<std::string> many;
    for (int i = 1; i <= 12; ++i)
        many.push_back("a" + std::to_string(i));
    std::vector<const char*> args;
    for (const std::string& arg : many)
        args.push_back(arg.c_str());
    const struct {
        const char* format;
        int count;
        const char* want;  // null: the expansion fails
    } cases[] = {
        {"plain text", 0, "plain text"},
        {"[%1]", 1, "[a1]"},
        {"%2-%1", 2, "a2-a1"},
        {"%1!s!x", 1, "a1x"},
        {"%12|%120", 12, "a12|a120"},
        {"%10", 12, "a10"},
        {"a%nb%rc%td", 0, "a\r\nb\rc\td"},
        {"100%% %. %! % end", 0, "100% . !  end"},
        {"%q%", 0, "q"},
        {"kept%0dropped %1", 0, "kept"},
        {"line\nbreak", 0, "line\nbreak"},
        {"%2", 1, nullptr},
        {"%1", 0, nullptr},
        {"%1!d!", 1, nullptr},
        {"%1!s", 1, nullptr},
        {"%99", 12, nullptr},
    };
    for (const auto& c : cases) {
        char out[64] = "garbage";
        const DWORD written = FormatMessageFromString(c.format, args.data(), c.count, out, sizeof out);
        if (!c.want) {
            EXPECT_EQ(written, 0u) << c.format;
            EXPECT_STREQ(out, "") << c.format;
            continue;
        }
        EXPECT_STREQ(out, c.want) << c.format;
        EXPECT_EQ(written, std::string(c.want).size()) << c.format;
    }
}

TEST(FormatMessageFromString, ANullArgumentOrFormatFails)
{
    const char* args[] = {nullptr};
    char out[8] = "x";
    EXPECT_EQ(FormatMessageFromString("%1", args, 1, out, sizeof out), 0u);
    EXPECT_STREQ(out, "");
    out[0] = 'x';
    EXPECT_EQ(FormatMessageFromString(nullptr, args, 0, out, sizeof out), 0u);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(FormatMessageFromString("a", args, 0, nullptr, 8), 0u);
}

TEST(FormatMessageFromString, TheResultMustFitWithItsNul)
{
    const std::string arg(7, 'z');
    const char* args[] = {arg.c_str()};
    // Guard bytes after the buffer show that nothing is written past it.
    char out[12];
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(FormatMessageFromString("[%1]", args, 1, out, 10), 9u);
    EXPECT_STREQ(out, "[zzzzzzz]");
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(FormatMessageFromString("[%1]%n", args, 1, out, 10), 0u);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(out[10], '#');
    EXPECT_EQ(out[11], '#');
}

}  // namespace
