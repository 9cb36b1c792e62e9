// The main document's address and type: name space and path joined under
// the program's scheme, backslashes turned only before '#' or '?'; a page
// by its bytes, else by its name, else plain text.
#include <gtest/gtest.h>

#include "htmlview/mshtmladdress.h"

namespace {

TEST(MsHtmlAddress, DisplayNameOfNameSpaceAndPath)
{
    struct Case {
        const char* path;
        const char* nameSpace;
        const char* name;
    };
    const Case cases[] = {
        {nullptr, "ns", "Orvp://ns/"},
        {"", "ns", "Orvp://ns/"},
        {"Папка\\стр.htm", "{AB}", "Orvp://{AB}/Папка/стр.htm"},
        {"a\\b.htm#x\\y", "ns", "Orvp://ns/a/b.htm#x\\y"},
        {"a\\b.htm?q=c\\d", "ns", "Orvp://ns/a/b.htm?q=c\\d"},
        {"a.htm", nullptr, "Orvp:///a.htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MsHtmlDisplayName(c.path, c.nameSpace), c.name);
    }
}

// A page is shown as a page whatever its name; other text by its name's
// type; anything else as plain text, never left to the engine (which
// shows nothing for a stream without a type).
TEST(MsHtmlAddress, ContentTypeFromTheBytesThenTheName)
{
    const std::string page = "<html><body>x</body></html>";
    const std::string text = "Just text";
    struct Case {
        const char* name;
        const std::string& bytes;
        const char* type;
    };
    const Case cases[] = {
        {"Orvp://ns/a.htm", text, "text/html"},
        {"Orvp://ns/a.HTML", text, "text/html"},
        {"Orvp://ns/a.Htmx", text, "text/html"},
        {"Orvp://ns/a.htm#part", text, "text/html"},
        {"Orvp://ns/a.htm?x=1", text, "text/html"},
        {"Orvp://ns/a.shtml", text, "text/html"},
        {"Orvp://ns/", page, "text/html"},
        {"Orvp://ns/page", page, "text/html"},
        {"Orvp://ns/a.asp", page, "text/html"},
        {"Orvp://ns/a.txt", page, "text/html"},
        {"Orvp://ns/a.txt", text, "text/plain"},
        {"Orvp://ns/p.png", text, "image/png"},
        {"Orvp://ns/a.ht", text, "text/plain"},
        {"Orvp://ns/", text, "text/plain"},
        {"Orvp://ns/d.htm/file", text, "text/plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MsHtmlContentType(c.name, c.bytes), c.type);
    }
}

}  // namespace
