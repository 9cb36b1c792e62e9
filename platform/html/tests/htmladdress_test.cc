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

namespace {

// A name space as the host of a page's address: written as hexadecimal
// for the engine (every URL parser keeps it, so each base is an origin of
// its own), read back as the name space, and handed to the files' reader
// in URI form.
TEST(HtmlAddress, TheNameSpaceTravelsAsAHostEveryParserKeeps)
{
    struct Case {
        const char* address;  // the system's text
        const char* engine;   // the engine's form
    };
    const Case cases[] = {
        {"Orvp://@FILE:C:|B|Files@/a b.htm", "Orvp://ns-4046494c453a433a7c427c46696c657340/a b.htm"},
        {"orvp://Ns/Папка/x.htm#f", "orvp://ns-4e73/%D0%9F%D0%B0%D0%BF%D0%BA%D0%B0/x.htm#f"},
        {"orvp://\xCF/", "orvp://ns-cf/"},
        {"orvp:///a.htm", "orvp:///a.htm"},
        {"orvp://ns", "orvp://ns-6e73"},
        {"http://Host/Папка", "http://Host/%D0%9F%D0%B0%D0%BF%D0%BA%D0%B0"},
        {"orvp:ns/a.htm", "orvp:ns/a.htm"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(HtmlEngineAddress(c.address), c.engine);
        EXPECT_EQ(HtmlSystemAddress(c.engine), c.address);
    }
    // Hosts not written so stay as they are; so does one whose bytes no name
    // space holds (a separator would move the path).
    for (const char* uri : {"orvp://{AB}/x", "orvp://%7BAB%7D/x", "orvp://ns-4/x", "orvp://ns-zz/x", "orvp://ns-/x",
                            "orvp://ns-2f2e2e/x", "orvp://ns-0a/x", "orvp://ns-23/x"})
        EXPECT_EQ(HtmlSystemAddress(uri), uri);
    EXPECT_EQ(HtmlSystemAddress("ORVP://NS-4E73/x"), "ORVP://Ns/x");

    // The files' reader gets the name space in URI form, the path as given.
    EXPECT_EQ(HtmlNameSpaceUri("orvp://ns-4025cf7c/%D0%9F.png"), "orvp://@%25%D0%9F|/%D0%9F.png");
    EXPECT_EQ(HtmlNameSpaceUri("orvp://plain/a.png"), "orvp://plain/a.png");
    EXPECT_EQ(HtmlNameSpaceUri("http://ns-4e73/a.png"), "http://ns-4e73/a.png");
}

}  // namespace
