// Word cutting and numbering of the HTML parser: the numbers are the
// system's word coordinates, so a table of small documents (block tags,
// inline tags, references, joiners, scripts, comments, Cyrillic in 1251)
// pins each word's decoded text and number; the output always equals the
// input when nothing is rewritten. Then the malformed documents that must
// fail the read cleanly.
#include <gtest/gtest.h>

#include <clocale>

#include "classlib/services/tests/htmlparser_testutil.h"

namespace {

std::vector<std::string> Words(const std::string& html, HRESULT* hr = nullptr)
{
    ParserOver parser(html);
    EXPECT_EQ(parser.CreateResult(), S_OK);
    std::vector<std::string> words;
    EXPECT_EQ(parser->RegisterCallBack(SFC_PARSE_WORD, nullptr, 0, CollectWord, &words, nullptr, 0), S_OK);
    std::string out;
    const HRESULT result = parser.ReadAll(&out);
    if (hr)
        *hr = result;
    else
        EXPECT_EQ(result, S_OK) << html;
    if (SUCCEEDED(result)) {
        EXPECT_EQ(out, html);
    }
    return words;
}

}  // namespace

TEST(HtmlParserWords, NumbersWordsAsCoordinates)
{
    struct Case {
        const char* html;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"one two", {"one:1", "two:2"}},
        {"a</P>b", {"a:1", "b:202"}},
        {"a<P><DIV>b", {"a:1", "b:202"}},  // one leap, however many block tags
        {"a<p>b<li>c</li>d", {"a:1", "b:202", "c:403", "d:604"}},
        {"<p>first", {"first:201"}},  // a block tag before the first word leaps too
        {"a<br>b<BR/>c", {"a:1", "b:2", "c:3"}},
        {"a<td/>b", {"a:1", "b:2"}},  // "TD/" is not a block tag
        {"wo<B>r</B>d", {"word:1"}},  // inline tags stay inside the word
        {"wo<span class=\"x\"><i>r</i></span>d", {"word:1"}},
        {"wo<em/>rd", {"word:1"}},
        {"Привет, мир!", {"Привет:1", "мир:2"}},
        {"раз-\r\nдва", {"раз\xADдва:1"}},  // hyphenation across a line break
        {"a--b", {"a:1", "b:2"}},
        {"word- next", {"word:1", "next:2"}},
        {"e-mail x/y", {"e-mail:1", "x/y:2"}},
        {"a&shy;b a&ndash;b a&mdash;b", {"ab:1", "a-b:2", "a-b:3"}},
        {"x &amp; y", {"x:1", "y:2"}},
        {"&#1040;x &#x410;y &#X410;", {"Аx:1", "Аy:2", "А:3"}},
        {"a&nbsp;b", {"a:1", "b:2"}},
        {"x&lt;y", {"x:1", "y:2"}},
        {"&<b>x</b>", {"x:1"}},
        {"&unknown; t", {"t:1"}},
        {"a<script>if (b<c) d();</script>e", {"a:1", "e:2"}},
        {"a<STYLE>p { x }</style>b<del>gone</del>c", {"a:1", "b:2", "c:3"}},
        {"a<script>x<script>y</script>z</script>b", {"a:1", "b:2"}},
        {"a<!-- b c -->d", {"a:1", "d:2"}},
        {"a<!-->b", {"a:1", "b:2"}},
        {"<a href='x>y'>link</a>", {"link:1"}},
        {"< 3 >x", {"x:1"}},  // a tag with an empty name is only reported
    };
    for (const Case& c : cases)
        EXPECT_EQ(Words(c.html), c.words) << c.html;
}

TEST(HtmlParserWords, TagsOnlyModeScansNoWordsAndRefusesWordRegistrations)
{
    ParserOver parser("a &#12a <p>b</p>");
    ASSERT_EQ(parser->DisableWords(), S_OK);
    std::vector<std::string> words, tags;
    EXPECT_EQ(parser->RegisterCallBack(SFC_PARSE_WORD, nullptr, 0, CollectWord, &words, nullptr, 0), E_FAIL);
    EXPECT_EQ(parser->RegisterCallBack(SFC_PARSE_TAG, "", 0, CollectText, &tags, nullptr, 0), S_OK);
    std::string out;
    EXPECT_EQ(parser.ReadAll(&out), S_OK);  // the bad reference is not decoded at all
    EXPECT_EQ(out, "a &#12a <p>b</p>");
    EXPECT_EQ(tags, (std::vector<std::string>{"<p>", "</p>"}));
}

TEST(HtmlParserWords, MalformedDocumentsFailTheRead)
{
    const char* cases[] = {
        "x &#12a y",            // a letter inside a decimal reference
        "word&#12a",            // ... inside a word
        "a <b",                 // a tag never closed
        "a <a href='x>y",       // a quote never closed
        "a <!-- never closed",  // a comment never closed
        "a <!-- x --",          //
        "<script>x",            // a skipped element without its closing tag
        "<script>x</scrip",     //
        "x < y",                // a bare "<" runs to the end looking for ">"
    };
    for (const char* html : cases) {
        HRESULT hr = S_OK;
        Words(html, &hr);
        EXPECT_EQ(hr, E_FAIL) << html;
    }
}

TEST(HtmlParserWords, FailureSticksUntilRewound)
{
    ParserOver parser("ok <b");
    std::string out;
    EXPECT_EQ(parser.ReadAll(&out), E_FAIL);
    char byte = 0;
    ULONG read = 1;
    EXPECT_EQ(parser.Output()->Read(&byte, 1, &read), E_FAIL);
    EXPECT_EQ(read, 0u);
}

TEST(HtmlParserWords, LongDocumentCrossesTheBufferWithStableNumbers)
{
    // Words and tags straddle many 512-byte refills.
    std::string html;
    std::vector<std::string> want;
    for (int i = 0; i < 400; ++i) {
        html += "<P>слово" + std::to_string(i) + " x&#1040;" + std::to_string(i) + "</P>\r\n";
        want.push_back("слово" + std::to_string(i) + ":" + std::to_string(i * 202 + 201));
        want.push_back("xА" + std::to_string(i) + ":" + std::to_string(i * 202 + 202));
    }
    EXPECT_EQ(Words(html), want);
}

TEST(HtmlParserWords, ParsingLeavesTheProcessLocaleAlone)
{
    // The character tables are our own constants: building them and cutting
    // Cyrillic words never switches the process's character-type locale.
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    EXPECT_EQ(Words("Ёлка ёж"), (std::vector<std::string>{"Ёлка:1", "ёж:2"}));
    EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), before);
}
