// The content type of a file by its name alone: every extension of the
// table in any letter case, names whose last '.' is in a folder's name or
// that have none, and extensions the table does not know.
#include <gtest/gtest.h>

#include "platform/win/mimetype.h"

namespace {

TEST(FindMimeFromName, TypesByExtension)
{
    struct Case {
        const char* name;
        const char* type;  // null: unknown
    };
    const Case cases[] = {
        {"a\\page.htm", "text/html"},  {"page.HTML", "text/html"},   {"p.shtml", "text/html"},
        {"p.xhtml", "text/html"},      {"notes.txt", "text/plain"},  {"s.Css", "text/css"},
        {"data.XML", "text/xml"},      {"x.js", "text/javascript"},  {"i.gif", "image/gif"},
        {"i.PNG", "image/png"},        {"i.jpg", "image/jpeg"},      {"i.jpeg", "image/jpeg"},
        {"i.bmp", "image/bmp"},        {"i.svg", "image/svg+xml"},   {"pic.pdf", nullptr},
        {"dir.htm\\file", nullptr},    {"dir.htm/file", nullptr},    {"noextension", nullptr},
        {"trailing.", nullptr},        {"", nullptr},                {"p.htm?x", nullptr},
        {"архив.ТХТ", nullptr},        {"page.htmx", nullptr},
    };
    for (const Case& c : cases) {
        const char* type = FindMimeFromName(c.name);
        if (!c.type)
            EXPECT_EQ(type, nullptr) << c.name;
        else
            EXPECT_STREQ(type, c.type) << c.name;
    }
}

}  // namespace
