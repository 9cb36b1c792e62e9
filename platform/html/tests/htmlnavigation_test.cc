// Navigations a page starts: a user's click is the owner's to decide, a
// frame or a script reaches only the program's own addresses and blank
// pages, and no page opens a window by itself.
#include <gtest/gtest.h>

#include "platform/html/htmlnavigation.h"

namespace {

TEST(HtmlPageNavigation, OnlyAClickLeavesThePagesOwnAddresses)
{
    struct Case {
        const char* uri;
        bool click;
        bool newWindow;
        HtmlNavigation answer;
    };
    const Case cases[] = {
        // A frame's or a script's address.
        {"orvp://ns-40/a.htm", false, false, HtmlNavigation::Go},
        {"ORVP:///a.htm", false, false, HtmlNavigation::Go},
        {"about:blank", false, false, HtmlNavigation::Go},
        {"about:srcdoc", false, false, HtmlNavigation::Go},
        {"http://example.org/", false, false, HtmlNavigation::Refuse},
        {"https://example.org/", false, false, HtmlNavigation::Refuse},
        {"file:///etc/passwd", false, false, HtmlNavigation::Refuse},
        {"data:text/html,<p>", false, false, HtmlNavigation::Refuse},
        {"mailto:someone@example.org", false, false, HtmlNavigation::Refuse},
        {"orvpx://ns/a.htm", false, false, HtmlNavigation::Refuse},
        {"orvp", false, false, HtmlNavigation::Refuse},
        {"", false, false, HtmlNavigation::Refuse},
        // A window the page opens by itself.
        {"orvp://ns-40/a.htm", false, true, HtmlNavigation::Refuse},
        {"about:blank", false, true, HtmlNavigation::Refuse},
        // The user's click, wherever it leads.
        {"http://example.org/", true, false, HtmlNavigation::Report},
        {"orvp://ns-40/b.htm#x", true, false, HtmlNavigation::Report},
        {"http://example.org/", true, true, HtmlNavigation::Report},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(HtmlPageNavigation(c.uri, c.click, c.newWindow), c.answer);
    }
}

}  // namespace
