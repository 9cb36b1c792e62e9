// Which bytes read as an HTML page whatever their file's name: a page's
// first tag or a comment after white space, never the same letters
// elsewhere or a longer tag name.
#include <gtest/gtest.h>

#include <string>

#include "platform/html/htmlsniff.h"

namespace {

TEST(HtmlLooksLikePage, APagesFirstTagOrACommentAfterWhiteSpace)
{
    struct Case {
        std::string bytes;
        bool page;
    };
    const Case cases[] = {
        {"<html><body>x</body></html>", true},
        {"  \r\n\t<HTML>", true},
        {"<!DOCTYPE html>\n<html>", true},
        {"<!doctype HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">", true},
        {"\xEF\xBB\xBF<head>", true},
        {"<!-- made by hand -->text", true},
        {"<p>a paragraph", true},
        {"<P\n>", true},
        {"<frameset cols=\"50%,50%\">", true},
        {"<meta http-equiv=\"Content-Type\">", true},
        {"<a href=x>", true},
        // Not a page.
        {"plain text <html>", false},
        {"<?xml version=\"1.0\"?><html>", false},
        {"<htmlx>", false},
        {"<pre>", false},
        {"<html", false},  // the name is not ended
        {"\x89PNG\r\n\x1A\n", false},
        {"body { margin: 0 }", false},
        {"", false},
        {"   ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(HtmlLooksLikePage(c.bytes), c.page);
    }
}

}  // namespace
