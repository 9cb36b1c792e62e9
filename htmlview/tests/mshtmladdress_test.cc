// The main document's address and type: name space and path joined under
// the program's scheme, backslashes turned only before '#' or '?', and
// "text/html" only for ".htm..." extensions in any case.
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

TEST(MsHtmlAddress, ContentTypeFromTheExtension)
{
    struct Case {
        const char* name;
        const char* type;
    };
    const Case cases[] = {
        {"Orvp://ns/a.htm", "text/html"},
        {"Orvp://ns/a.HTML", "text/html"},
        {"Orvp://ns/a.Htmx", "text/html"},
        {"Orvp://ns/a.ht", ""},
        {"Orvp://ns/a.txt", ""},
        {"Orvp://ns/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MsHtmlContentType(c.name), c.type);
    }
}

}  // namespace
