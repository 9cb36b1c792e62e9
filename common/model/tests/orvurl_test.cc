// Object addresses, parsed and composed: a table of addresses split into
// their six parts and composed back to the expected text (which is not
// always the input: the query is written before the anchor, a missing
// object path gives no "::", lower-casing changes the text); malformed and
// odd texts that still split into some address; the scanning step and the
// object space; copies and dynamic creation.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>

#include "common/model/orvurl.h"

namespace {

struct Split {
    const char* text;
    int lowerCase;
    const char* protocol;
    const char* nameSpace;
    const char* objPath;
    const char* path;
    const char* query;
    const char* anchor;
    const char* composed;           // GetUrl without the separator flag
    const char* composedSeparator;  // GetUrl with it
};

void ExpectParts(const ClOrvURL& url, const Split& c)
{
    EXPECT_STREQ(url.m_strProtocol, c.protocol) << c.text;
    EXPECT_STREQ(url.m_strNameSpace, c.nameSpace) << c.text;
    EXPECT_STREQ(url.m_strObjPath, c.objPath) << c.text;
    EXPECT_STREQ(url.m_strPath, c.path) << c.text;
    EXPECT_STREQ(url.m_strQuery, c.query) << c.text;
    EXPECT_STREQ(url.m_strAnchor, c.anchor) << c.text;
}

void CheckTable(const Split* cases, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const Split& c = cases[i];
        ClOrvURL url;
        ASSERT_EQ(url.Parse(c.text, c.lowerCase), 1) << c.text;
        ExpectParts(url, c);
        CString out;
        EXPECT_STREQ(url.GetUrl(&out), c.composed) << c.text;
        EXPECT_STREQ(url.GetUrl(&out, 1), c.composedSeparator) << c.text;
    }
}

TEST(ClOrvURL, AddressFormsSplitAndComposeBack)
{
    const Split cases[] = {
        {"orvp://{A}/{B}::|0x00000001|0x00000002?Pos=7#x", 0, "orvp", "{A}", "{B}", "|0x00000001|0x00000002",
         "Pos=7", "x", "orvp://{A}/{B}::|0x00000001|0x00000002?Pos=7#x",
         "orvp://{A}/{B}::|0x00000001|0x00000002?Pos=7#x"},
        // No "::": the GUID-looking path becomes the object path.
        {"Orvp://{A}/{B}", 0, "Orvp", "{A}", "{B}", "", "", "", "Orvp://{A}/{B}", "Orvp://{A}/{B}::"},
        {"Orvp://{A}/{B}?Pos=7", 0, "Orvp", "{A}", "{B}", "", "Pos=7", "", "Orvp://{A}/{B}?Pos=7",
         "Orvp://{A}/{B}::?Pos=7"},
        // "::" with nothing after it is not written back.
        {"orvp://{A}/{B}::", 0, "orvp", "{A}", "{B}", "", "", "", "orvp://{A}/{B}", "orvp://{A}/{B}::"},
        // A one-letter protocol is a drive letter.
        {"c:\\dir\\a.htm", 0, "", "", "", "c:\\dir\\a.htm", "", "", "c:\\dir\\a.htm", "c:\\dir\\a.htm"},
        {"http://host/dir/a.htm", 0, "http", "host", "", "dir/a.htm", "", "", "http://host/dir/a.htm",
         "http://host::dir/a.htm"},
        {"a#b?c", 0, "", "", "", "a", "c", "b", "a?c#b", "a?c#b"},
        {"a?c#b", 0, "", "", "", "a", "c", "b", "a?c#b", "a?c#b"},
        // The configuration's start address, macros unexpanded.
        {"Orvp://<DbID>/<PilotId>", 0, "Orvp", "<DbID>", "", "<PilotId>", "", "", "Orvp://<DbID>/<PilotId>",
         "Orvp://<DbID>::<PilotId>"},
        {"orvp://{A}", 0, "orvp", "{A}", "", "", "", "", "orvp://{A}", "orvp://{A}::"},
        {"orvp://store/pages/a.htm", 0, "orvp", "store", "", "pages/a.htm", "", "", "orvp://store/pages/a.htm",
         "orvp://store::pages/a.htm"},
        // An object path without name space or protocol.
        {"{B}::x.htm", 0, "", "", "{B}", "x.htm", "", "", "{B}::x.htm", "{B}::x.htm"},
        // Lower-casing takes everything, GUIDs and the query too.
        {"Orvp://{AB-CD}/{EF}::Dir/A.HTM?Pos=X#Top", 1, "orvp", "{ab-cd}", "{ef}", "dir/a.htm", "pos=x", "top",
         "orvp://{ab-cd}/{ef}::dir/a.htm?pos=x#top", "orvp://{ab-cd}/{ef}::dir/a.htm?pos=x#top"},
        {"ORVP://{A}/Ф.htm", 1, "orvp", "{a}", "", "ф.htm", "", "", "orvp://{a}/ф.htm", "orvp://{a}::ф.htm"},
        // Parts are stored without surrounding blanks.
        {"orvp://{A}/{B}:: dir/a.htm ?Pos=7 # x ", 0, "orvp", "{A}", "{B}", "dir/a.htm", "Pos=7", "x",
         "orvp://{A}/{B}::dir/a.htm?Pos=7#x", "orvp://{A}/{B}::dir/a.htm?Pos=7#x"},
        // Character references, then percent escapes, are decoded first.
        {"orvp://{A}/{B}::a%20b.htm?x=1&amp;y=2", 0, "orvp", "{A}", "{B}", "a b.htm", "x=1&y=2", "",
         "orvp://{A}/{B}::a b.htm?x=1&y=2", "orvp://{A}/{B}::a b.htm?x=1&y=2"},
        // An encoded brace that survives decoding still marks an object id.
        {"orvp://{A}/%257BB%257D", 0, "orvp", "{A}", "%7BB%7D", "", "", "", "orvp://{A}/%7BB%7D",
         "orvp://{A}/%7BB%7D::"},
        {"orvp://{A}/%257bB%257D", 0, "orvp", "{A}", "%7bB%7D", "", "", "", "orvp://{A}/%7bB%7D",
         "orvp://{A}/%7bB%7D::"},
    };
    CheckTable(cases, std::size(cases));
}

// Texts that are no proper address still split into some address.
TEST(ClOrvURL, MalformedTextsSplitIntoSomeAddress)
{
    const Split cases[] = {
        {"", 0, "", "", "", "", "", "", "", ""},
        {"   ", 0, "", "", "", "", "", "", "", ""},
        {"::", 0, "", "", "", "", "", "", "", ""},
        {"?#", 0, "", "", "", "", "", "", "", ""},
        {"orvp:", 0, "orvp", "", "", "", "", "", "orvp:", "orvp:"},
        {":x", 0, "", "", "", "x", "", "", "x", "x"},
        {"//", 0, "", "", "", "", "", "", "", ""},
        {"orvp://{A", 0, "orvp", "{A", "", "", "", "", "orvp://{A", "orvp://{A::"},
        {"a:b:c", 0, "", "", "", "a:b:c", "", "", "a:b:c", "a:b:c"},
        {"ab:cd:ef", 0, "ab", "", "", "cd:ef", "", "", "ab:cd:ef", "ab:cd:ef"},
        // "/", "\", "#" or "?" before the first ":" mean there is no protocol.
        {"dir/a:b", 0, "", "", "", "dir/a:b", "", "", "dir/a:b", "dir/a:b"},
        {"a?b:c", 0, "", "", "", "a", "b:c", "", "a?b:c", "a?b:c"},
        // Cut or invalid escapes and unfinished references stay as written;
        // an unknown named reference reads as "*".
        {"a%2", 0, "", "", "", "a%2", "", "", "a%2", "a%2"},
        {"a%zz&bogus;&x", 0, "", "", "", "a%zz*&x", "", "", "a%zz*&x", "a%zz*&x"},
        // An escaped NUL ends the text.
        {"abc%00def", 0, "", "", "", "abc", "", "", "abc", "abc"},
        {"orvp:/::x", 0, "orvp", "", "/", "x", "", "", "orvp:/::x", "orvp:/::x"},
        {"orvp://::y", 0, "orvp", "", "", "y", "", "", "orvp:y", "orvp:y"},
        {"##??", 0, "", "", "", "", "?", "#", "??##", "??##"},
    };
    CheckTable(cases, std::size(cases));
}

TEST(ClOrvURL, NullTextFailsAndLeavesTheAddress)
{
    ClOrvURL url("orvp://{A}/{B}::p?q#a");
    url.m_dwFlags = 5;
    EXPECT_EQ(url.Parse(nullptr, 0), 0);
    CString out;
    EXPECT_STREQ(url.GetUrl(&out), "orvp://{A}/{B}::p?q#a");
    // A successful parse replaces all six parts but keeps the flags.
    EXPECT_EQ(url.Parse("x", 0), 1);
    EXPECT_STREQ(url.GetUrl(&out), "x");
    EXPECT_EQ(url.m_dwFlags, 5u);
    EXPECT_EQ(url.GetUrl(nullptr), nullptr);
}

TEST(ClOrvURL, DecodeGivesReferencesThenEscapes)
{
    CString out("old");
    EXPECT_EQ(ClOrvURL::Decode("A%26amp;B&amp;%41", &out, 0), 1);
    // "&amp;" becomes "&" first; "%26" only afterwards, so "%26amp;" gives "&amp;".
    EXPECT_STREQ(out, "A&amp;B&A");
    EXPECT_EQ(ClOrvURL::Decode("%D4Ф", &out, 1), 1);
    EXPECT_STREQ(out, "фф");
    EXPECT_EQ(ClOrvURL::Decode(nullptr, &out, 0), 0);
    EXPECT_EQ(ClOrvURL::Decode("x", nullptr, 0), 0);
}

// Exposes the scanning steps.
class TestOrvURL : public ClOrvURL {
public:
    using ClOrvURL::Item_Parse;
};

TEST(ClOrvURL, ScanningStep)
{
    TestOrvURL url;
    const char* text = " ab :cd";
    CString out("old");
    // Stop found: the trimmed text before it, scanning goes on after it.
    EXPECT_EQ(url.Item_Parse(out, text, nullptr, ':'), text + 5);
    EXPECT_STREQ(out, "ab");
    // No stop before the end: out empty, scanning stays at start.
    EXPECT_EQ(url.Item_Parse(out, text, text + 4, ':'), text);
    EXPECT_STREQ(out, "");
    // Without a stop: up to the end; an end before start means the whole text.
    EXPECT_EQ(url.Item_Parse(out, text + 1, text + 3), text + 3);
    EXPECT_STREQ(out, "ab");
    EXPECT_EQ(url.Item_Parse(out, text + 1, text), text + 7);
    EXPECT_STREQ(out, "ab :cd");
    EXPECT_EQ(url.Item_Parse(out, nullptr, nullptr, ':'), nullptr);
}

TEST(ClOrvURL, ObjectSpace)
{
    ClOrvURL url("orvp://{A}/{B}::p");
    CString out;
    EXPECT_STREQ(url.GetObjSpace(&out), "//{A}/{B}");
    EXPECT_STREQ(url.GetObjSpace(&out, "x"), "//{A}.x/{B}");
    EXPECT_STREQ(url.GetObjSpace(&out, "x", '!'), "//{A}!x/{B}");
    url.m_strObjPath = "/{B}";
    EXPECT_STREQ(url.GetObjSpace(&out), "//{A}/{B}");
    url.m_strNameSpace.Empty();
    EXPECT_STREQ(url.GetObjSpace(&out, "x"), "//x/{B}");
    EXPECT_STREQ(url.GetObjSpace(&out), "/{B}");
    url.m_strObjPath.Empty();
    EXPECT_STREQ(url.GetObjSpace(&out), "");
    EXPECT_EQ(url.GetObjSpace(nullptr), nullptr);
}

TEST(ClOrvURL, CopiesCarryEveryPartAndTheFlags)
{
    ClOrvURL url("Orvp://{A}/{B}::P?Q#A");
    url.m_dwFlags = 0x31;
    ClOrvURL copy(url);
    ClOrvURL assigned;
    assigned = url;
    CString a, b, c;
    EXPECT_STREQ(copy.GetUrl(&a), "Orvp://{A}/{B}::P?Q#A");
    EXPECT_STREQ(assigned.GetUrl(&b), "Orvp://{A}/{B}::P?Q#A");
    EXPECT_EQ(copy.m_dwFlags, 0x31u);
    EXPECT_EQ(assigned.m_dwFlags, 0x31u);
    ClOrvURL fresh;
    EXPECT_EQ(fresh.m_dwFlags, 0u);
    EXPECT_STREQ(fresh.GetUrl(&c), "");
}

TEST(ClOrvURL, DynamicCreation)
{
    std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("ClOrvURL"));
    ASSERT_NE(made, nullptr);
    ClOrvURL* url = DYNAMIC_DOWNCAST(ClOrvURL, made.get());
    ASSERT_NE(url, nullptr);
    EXPECT_TRUE(url->m_strPath.IsEmpty());
}

}  // namespace
