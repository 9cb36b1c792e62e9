// URL combination: a table of bases (http, file, orvp, relative, DOS-style
// with a drive and with a server) and relative references (plain, rooted,
// dots above the root, query and fragment only, absolute), and a scheme's
// own combiner installed and removed.
#include <gtest/gtest.h>

#include "classlib/services/linkfinderurl.h"

// Checks SfcCoCombineUrl by the text it writes, first under the built-in rules and then with a
// combiner installed for one scheme. Each table row must succeed and replace what the output held,
// while a null base must leave the output alone. An installed combiner stays in force between
// calls, so the second test has to end by removing it, or the orvp rows of the table could meet it
// in a later run.
TEST(SfcCoCombineUrl, CombinesTheTable)
{
    struct Case {
        const char* base;
        const char* relative;
        const char* want;
    };
    // In the row with ../../x.gif on a server path, the first step up drops the share and the
    // second stops at the server. With "?y" the last segment d;p stays and only the query changes,
    // while "g" replaces that segment together with its query.
    const Case cases[] = {
        {"http://a/b/c/d;p?q", "g", "http://a/b/c/g"},
        {"http://a/b/c/d;p?q", "./g/", "http://a/b/c/g/"},
        {"http://a/b/c/d;p?q", "/g", "http://a/g"},
        {"http://a/b/c/d;p?q", "//g", "http://g"},
        {"http://a/b/c/d;p?q", "?y", "http://a/b/c/d;p?y"},
        {"http://a/b/c/d;p?q", "#s", "http://a/b/c/d;p?q#s"},
        {"http://a/b/c/d;p?q", "../..", "http://a/"},
        {"http://a/b/c/d;p?q", "../../../../g", "http://a/g"},
        {"http://a/b/c/d;p?q", "g\\h.htm", "http://a/b/c/g/h.htm"},
        {"http://a", "x.htm", "http://a/x.htm"},
        {"http://a/b/", "mailto:x@y", "mailto:x@y"},
        {"http://a/b/", "", "http://a/b/"},
        {"", "rel/x.htm", "rel/x.htm"},
        {"file:///C:/docs/page.htm", "img/a.gif", "file:///C:/docs/img/a.gif"},
        {"file:///C:/docs/page.htm", "../up.htm", "file:///C:/up.htm"},
        {"orvp://base/obj/doc.htm", "pic.gif", "orvp://base/obj/pic.gif"},
        {"orvp://base/obj/doc.htm", "#w12", "orvp://base/obj/doc.htm#w12"},
        {"docs/page.htm", "a.gif", "docs/a.gif"},
        {"C:\\docs\\sub\\page.htm", "img/a.gif", "C:\\docs\\sub\\img\\a.gif"},
        {"C:\\docs\\sub\\page.htm", "..\\..\\..\\x.gif", "C:\\x.gif"},  // never above the drive
        {"C:\\docs\\sub\\page.htm", "/root.gif", "C:\\root.gif"},
        {"C:\\docs\\page.htm", "#top", "C:\\docs\\page.htm#top"},
        {"C:\\docs\\page.htm", "D:\\other.gif", "D:\\other.gif"},
        {"\\\\server\\share\\dir\\page.htm", "a.gif", "\\\\server\\share\\dir\\a.gif"},
        {"\\\\server\\share\\page.htm", "../../x.gif", "\\\\server\\x.gif"},
        {"C:", "a.gif", "C:a.gif"},  // a bare drive keeps its drive
        {"p:?/;//x", "a#f", "p:a#f"},
    };
    for (const Case& c : cases) {
        // Filled beforehand, so that a row cannot pass on an output that was never written.
        CString out("old");
        EXPECT_EQ(SfcCoCombineUrl(c.base, c.relative, out), S_OK) << c.base << " + " << c.relative;
        EXPECT_STREQ(out, c.want) << c.base << " + " << c.relative;
    }
    CString out("old");
    EXPECT_EQ(SfcCoCombineUrl(nullptr, "x", out), E_INVALIDARG);
    EXPECT_STREQ(out, "old");
}

namespace {

HRESULT OrvpCombine(LPCSTR base, LPCSTR relative, CString& out)
{
    out = CString(base) + "|" + relative;
    return S_OK;
}

HRESULT FailingCombine(LPCSTR, LPCSTR, CString&)
{
    return E_ACCESSDENIED;
}

}  // namespace

TEST(SfcCoCombineUrl, SchemeCombinerTakesItsBases)
{
    // Set in upper case and found for a lower-case base. The call returns the combiner that was
    // there before, here none.
    EXPECT_EQ(SfcSetCombineUrlHook("ORVP", OrvpCombine), nullptr);
    CString out;
    EXPECT_EQ(SfcCoCombineUrl("orvp://b/x", "y", out), S_OK);
    EXPECT_STREQ(out, "orvp://b/x|y");
    EXPECT_EQ(SfcCoCombineUrl("http://b/x", "y", out), S_OK);
    EXPECT_STREQ(out, "http://b/y");
    EXPECT_EQ(SfcSetCombineUrlHook("orvp", FailingCombine), OrvpCombine);
    // The combiner's failure is returned as it is, with no second try by the built-in rules.
    EXPECT_EQ(SfcCoCombineUrl("orvp://b/x", "y", out), E_ACCESSDENIED);
    EXPECT_EQ(SfcSetCombineUrlHook("orvp", nullptr), FailingCombine);
    EXPECT_EQ(SfcCoCombineUrl("orvp://b/x", "y", out), S_OK);
    EXPECT_STREQ(out, "orvp://b/y");
}
