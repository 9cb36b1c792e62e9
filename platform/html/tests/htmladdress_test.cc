// Addresses between the system's text and an engine's URIs: only non-ASCII
// bytes change form, so a page's own ASCII escapes ("%7B") reach the host
// as written, and resolving keeps Cyrillic names readable.
#include <gtest/gtest.h>

#include "platform/html/htmladdress.h"

namespace {

TEST(HtmlAddress, OnlyNonAsciiBytesAreEscapedAndUnescaped)
{
    struct Case {
        const char* text;
        const char* escaped;
    };
    const Case cases[] = {
        {"orvp://ns/a.htm", "orvp://ns/a.htm"},
        {"orvp://%7bAB}/x", "orvp://%7bAB}/x"},
        {"\xD0\x9F/a b", "%D0%9F/a b"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HtmlEscapeNonAscii(c.text), c.escaped);
        EXPECT_EQ(HtmlUnescapeNonAscii(c.escaped), c.text);
    }
    // Broken or short escapes stay as they are.
    EXPECT_EQ(HtmlUnescapeNonAscii("%D"), "%D");
    EXPECT_EQ(HtmlUnescapeNonAscii("%ZZ%d0"), "%ZZ\xD0");
    EXPECT_EQ(HtmlUnescapeNonAscii("%"), "%");
}

TEST(HtmlAddress, ResolvingKeepsNamesAndEscapes)
{
    struct Case {
        const char* href;
        const char* base;
        const char* resolved;
    };
    const Case cases[] = {
        {"b.htm", "Orvp://ns/f/a.htm", "Orvp://ns/f/b.htm"},
        {"/root.htm", "Orvp://ns/f/a.htm", "Orvp://ns/root.htm"},
        {"\xD0\x9F.htm#x", "Orvp://ns/\xD0\xA4/a.htm", "Orvp://ns/\xD0\xA4/\xD0\x9F.htm#x"},
        {"orvp://%7BAB}/x/", "Orvp://ns/a.htm", "orvp://%7BAB}/x/"},
        {"", "Orvp://ns/a.htm", "Orvp://ns/a.htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.href);
        EXPECT_EQ(HtmlResolveAddress(c.href, c.base), c.resolved);
    }
}

}  // namespace

namespace {

TEST(HtmlAddress, HostIsTheTextAfterTheSlashesUpToThePath)
{
    struct Case {
        const char* address;
        const char* host;
    };
    const Case cases[] = {
        {"orvp://Ns/a/b.htm", "Ns"},
        {"Orvp://%D0%9F%D1%80/x", "%D0%9F%D1%80"},
        {"orvp://Ns", "Ns"},
        {"orvp://Ns?x=/y", "Ns"},
        {"orvp://Ns#a/b", "Ns"},
        {"orvp:///a.htm", ""},
        {"orvp:Ns/a.htm", ""},
        {"data:text/html,<p>", ""},
        {"no scheme", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HtmlAddressHost(c.address), c.host) << c.address;
}

}  // namespace
