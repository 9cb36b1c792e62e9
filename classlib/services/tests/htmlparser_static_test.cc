// The HTML parser's static helpers that other subsystems call: reference
// decoding (well-formed, unknown and malformed references), percent
// escapes, white-space folding, escaping, tag parsing into attribute maps
// and back (ordinary tags, self-closing tags, pseudo-tags in comments,
// malformed tags) and word splitting at "/" and "-".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/services/htmlparser.h"

namespace {

// Source and target are the same buffer, which works because a reference is longer than the one
// byte that replaces it.
std::string Decoded(const char* in)
{
    std::string out(in);
    ClSfcHTMLParser::HtmlDecode(out.data(), out.c_str());  // in place
    // The string object keeps its old length after decoding, so the result is taken up to the
    // terminator: the 21 characters of the first case below shrink to 6.
    return out.c_str();
}

// The buffer has the size of the input plus the terminator, since decoding never lengthens the
// text. A nonzero referencesFirst replaces character references before the percent escapes.
std::string UrlDecoded(const char* in, int referencesFirst)
{
    std::vector<char> out(std::string(in).size() + 1);
    EXPECT_EQ(ClSfcHTMLParser::UrlDecode(out.data(), in, referencesFirst), S_OK);
    return out.data();
}

// The text is folded in its own buffer, and c_str() drops what is left behind the new terminator.
std::string Folded(const char* in, int skipTags)
{
    std::string text(in);
    ClSfcHTMLParser::RemoveDoubleSpaces(text.data(), skipTags);
    return text.c_str();
}

// Turns a map into one comparable string. The map gives its entries in no set order, so the pairs
// are sorted; the tag name sits under the empty key and becomes "[=A]", which sorts ahead of keys
// that begin with a letter.
std::string Attributes(const CMapStringToString& map)
{
    std::vector<std::string> pairs;
    CString key, value;
    // GetNextAssoc moves the position on and sets it to null after the last entry, which ends the
    // loop.
    for (POSITION position = map.GetStartPosition(); position;) {
        map.GetNextAssoc(position, key, value);
        pairs.push_back(std::string(key.GetString()) + "=" + value.GetString());
    }
    std::sort(pairs.begin(), pairs.end());
    std::string all;
    for (const std::string& pair : pairs)
        all += "[" + pair + "]";
    return all;
}

}  // namespace

TEST(HtmlParserStatic, HtmlDecodeReplacesWellFormedReferences)
{
    struct Case { const char* in; const char* want; };
    // Numeric references are Unicode values turned into bytes of code page 1251, so 1040 becomes
    // 0xC0. That literal is split in two because the compiler would otherwise read the following
    // "A" as another hexadecimal digit.
    const Case cases[] = {
        {"a&amp;b&lt;&gt;&quot;", "a&b<>\""},
        {"&copy;&brkbar;&brvbar;", "\xA9\xA6\xA6"},
        {"&#1040;&#65;", "\xC0" "A"},
        {"&alpha;", "*"},        // well formed, not a character of the code page
        {"&#8364;", "*"},        // the euro sign has no byte here
        {"&#x410;", "&#x410;"},  // hexadecimal references are not decoded here
        {"&amp", "&amp"},        // the ";" is required
        {"& amp;", "& amp;"},
        {"&AMP;", "*"},          // names are compared with case
        {"&#;&", "&#;&"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decoded(c.in), c.want) << c.in;
}

TEST(HtmlParserStatic, UrlDecodeHandlesIncompleteEscapes)
{
    struct Case { const char* in; int references; const char* want; };
    // Both digits must be present and hexadecimal, otherwise the text stays as it is. In the last
    // case "&#37;" first becomes "%", and the percent pass then reads "%41" as "A"; in the
    // opposite order the result would be "%41".
    const Case cases[] = {
        {"a%20b%2fc%2F", 0, "a b/c/"},
        {"end%", 0, "end%"},
        {"end%4", 0, "end%4"},
        {"%zz%41", 0, "%zz" "A"},
        {"%%41", 0, "%%41"},  // "%" and a non-hexadecimal byte are copied together
        {"%4g", 0, "%4g"},
        {"a&amp;b%26", 0, "a&amp;b&"},
        {"a&amp;b%26", 1, "a&b&"},
        {"&#37;41", 1, "A"},  // references first, then the percent pass
    };
    for (const Case& c : cases)
        EXPECT_EQ(UrlDecoded(c.in, c.references), c.want) << c.in;
}

TEST(HtmlParserStatic, RemoveDoubleSpacesFoldsRuns)
{
    struct Case { const char* in; int skipTags; const char* want; };
    // A run at the end disappears, while one at the start shrinks to a single space. With skipTags
    // set, a tag is copied with its inner spaces, and the run goes on behind it: the space before
    // "<p" is kept and the two after ">" are dropped.
    const Case cases[] = {
        {"a \t\r\n b  ", 0, "a b"},
        {"  lead", 0, " lead"},
        {"a <p  x>  b", 1, "a <p  x>b"},  // a tag does not end a run
        {"a <p  x", 1, "a <p  x"},        // without ">" the rest stays
        {"a <p  x>  b", 0, "a <p x> b"},
        {"", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Folded(c.in, c.skipTags), c.want) << c.in;
}

TEST(HtmlParserStatic, CodeStrEscapes)
{
    // The "&" that begins each inserted reference must not be escaped again, so the input's single
    // "&" gives exactly one "&amp;".
    CString text("a\tb\nc\r\"&<>");
    ClSfcHTMLParser::CodeStr(text);
    EXPECT_STREQ(text, "a&#09;b&#10;c&#13;&quot;&amp;&lt;&gt;");
}

TEST(HtmlParserStatic, TagParseFillsTheAttributeMap)
{
    struct Case { const char* tag; bool attributesOnly; HRESULT hr; const char* want; };
    // Names are put in upper case and values keep theirs, with references decoded. An attribute
    // without a value is stored as empty. In "<font=3 color=red>" the value given to the tag
    // itself is stored under the tag's own name, next to the empty key.
    const Case cases[] = {
        {"<a href=\"x&amp;y\" TITLE='t' checked>", false, S_OK, "[=A][CHECKED=][HREF=x&y][TITLE=t]"},
        {"<img src=a.gif alt = \"b\" >", false, S_OK, "[=IMG][ALT=b][SRC=a.gif]"},
        {"</td>", false, S_OK, "[=/TD]"},
        {"<br/>", false, S_OK, "[=BR/]"},
        {"<a title='x>y'>", false, S_OK, "[=A][TITLE=x>y]"},
        {"<font=3 color=red>", false, S_OK, "[=FONT][COLOR=red][FONT=3]"},
        {"<a href=>", false, S_OK, "[=A]"},  // "=" before the end stores nothing
        {"<p class=x>", true, S_OK, "[CLASS=x]"},  // the name is passed over, not stored
        {"<font= >", false, E_FAIL, ""},
        {"<a href='x>", false, E_FAIL, ""},  // the quote never closes
        {"a href=x>", false, E_FAIL, ""},
        {"<a href=x", false, E_FAIL, ""},
        {"<!doctype html>", false, E_FAIL, ""},
        {"< a>", false, E_FAIL, ""},
    };
    for (const Case& c : cases) {
        CMapStringToString map;
        // An old entry is planted first; since no expected string contains it, a successful parse
        // must have emptied the map.
        map.SetAt("OLD", "x");
        EXPECT_EQ(ClSfcHTMLParser::TagParse(c.tag, map, c.attributesOnly, nullptr), c.hr) << c.tag;
        // After a failure the map's content is not checked, so callers should not count on it.
        if (c.hr == S_OK) {
            EXPECT_EQ(Attributes(map), c.want) << c.tag;
        }
    }
}

TEST(HtmlParserStatic, TagParseReadsPseudoTagsInComments)
{
    const TagInCommentDesc desc{"ORVTAG", "NAME"};
    CMapStringToString map;
    EXPECT_EQ(ClSfcHTMLParser::TagParse("<!--orvtag name=\"n\" k=v/-->", map, false, &desc), S_OK);
    // The value of the NAME attribute takes the place of the tag name under the empty key. The
    // slash before "-->" shows up both there and in the unquoted value of k.
    EXPECT_EQ(Attributes(map), "[=n/][K=v/]");
    // The four failures are another tag name, a quote that never closes, a comment without its
    // end, and an ordinary tag where a description asks for a comment.
    EXPECT_EQ(ClSfcHTMLParser::TagParse("<!--other name=n-->", map, false, &desc), E_FAIL);
    EXPECT_EQ(ClSfcHTMLParser::TagParse("<!--orvtag name='n-->", map, false, &desc), E_FAIL);
    EXPECT_EQ(ClSfcHTMLParser::TagParse("<!--orvtag name=n", map, false, &desc), E_FAIL);
    EXPECT_EQ(ClSfcHTMLParser::TagParse("<orvtag name=n>", map, false, &desc), E_FAIL);
}

TEST(HtmlParserStatic, CretateTagWritesTagsBack)
{
    CMapStringToString map;
    CString out;
    // The slash is part of the stored name, just as TagParse leaves it, so a self-closing tag
    // needs no flag of its own.
    map.SetAt("", "BR/");
    EXPECT_EQ(ClSfcHTMLParser::CretateTag(map, &out, nullptr), S_OK);
    EXPECT_STREQ(out, "<BR/>");

    map.RemoveAll();
    map.SetAt("", "A");
    // An attribute with the same name as the tag is left out when the tag is written.
    map.SetAt("A", "skipped");
    map.SetAt("TITLE", "say \"hi\"\n");
    EXPECT_EQ(ClSfcHTMLParser::CretateTag(map, &out, nullptr), S_OK);
    EXPECT_STREQ(out, "<A TITLE=\"say &quot;hi&quot;&#10;\">");

    const TagInCommentDesc desc{"X", "NAME"};
    map.RemoveAll();
    // With a description the empty key is written as the NAME attribute, and the tag name comes
    // from the description instead.
    map.SetAt("", "n");
    map.SetAt("K", "v");
    EXPECT_EQ(ClSfcHTMLParser::CretateTag(map, &out, &desc), S_OK);
    EXPECT_STREQ(out, "<!--X NAME=\"n\" K=\"v\" -->");
}

TEST(HtmlParserStatic, ParsedTagRoundTrips)
{
    CMapStringToString map, again;
    CString out;
    // The values hold a quote and a line break, which would break the written tag if they were not
    // escaped, and nowrap has no value at all.
    ASSERT_EQ(ClSfcHTMLParser::TagParse("<a href=\"a&quot;b\" title='x\ny' nowrap>", map, false, nullptr), S_OK);
    ASSERT_EQ(ClSfcHTMLParser::CretateTag(map, &out, nullptr), S_OK);
    ASSERT_EQ(ClSfcHTMLParser::TagParse(out, again, false, nullptr), S_OK);
    // The maps are compared, not the texts, because quoting, case and attribute order may change
    // on the way.
    EXPECT_EQ(Attributes(again), Attributes(map));
}

TEST(HtmlParserStatic, SplitWordAtSlashesAndDashes)
{
    struct Case { const char* word; std::vector<std::string> parts; };
    // The whole word comes first, then its parts at "/", and a part that holds dashes is followed
    // by its own pieces: "b-c" gives "b" and "c". Dashes are cut all at once, so "x-y-z" has no
    // entry "y-z". Two slashes in a row leave an empty part, and a word without separators is
    // listed once.
    const Case cases[] = {
        {"a/b-c", {"a/b-c", "a", "b-c", "b", "c"}},
        {"x-y-z", {"x-y-z", "x", "y", "z"}},
        {"a//b", {"a//b", "a", "", "b"}},
        {"plain", {"plain"}},
    };
    for (const Case& c : cases) {
        std::string word(c.word);
        CStringArray parts;
        EXPECT_EQ(ClSfcHTMLParser::SplitWord(word.data(), parts), S_OK);
        std::vector<std::string> got;
        for (INT_PTR i = 0; i < parts.GetSize(); ++i)
            got.push_back(parts[i].GetString());
        EXPECT_EQ(got, c.parts) << c.word;
        // SplitWord gets a writable buffer, so this checks that the caller's word is unchanged
        // after the call.
        EXPECT_EQ(word, c.word);
    }
}
