// The attribute page's HTML byte for byte: the head, a row block with and
// without its edit link, shading of every other row, the value's lines
// (line breaks, blank lines and the multi-value separator), texts from a
// base escaped as text while their character references stay, and the
// reading of a link's row number.
#include "guiobjects/orvdocattrpage.h"

#include <gtest/gtest.h>

namespace {

const std::string kHead =
    "<html>\r\n\r\n<head>\r\n<title></title>\r\n</head>\r\n\r\n<body>\r\n\r\n"
    "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\r\n";
const std::string kTail = "\r\n</table>\r\n</body>\r\n</html>\r\n";

// One row's block: shade for an even row, caption as it stands in the
// strong element, value as it stands in the second cell.
std::string Block(bool shaded, const std::string& caption, const std::string& value)
{
    const std::string shade = shaded ? " bgcolor=\"#E9E9E9\"" : "";
    // The second cell has its own space before the shade, so a shaded row has two spaces there and
    // an unshaded one a space before ">". The comparison is byte for byte, so both must stay.
    return "    <tr>\r\n        <td valign=\"top\" align=\"right\"" + shade + ">\r\n            <strong>" + caption +
           ":</strong>\r\n        </td>\r\n        <td valign=\"bottom\" " + shade + ">\r\n            " + value +
           "\r\n        </td>\r\n    </tr>\r\n";
}

std::string Page(const std::vector<ClOrvDocAttrCell>& rows)
{
    CString page;
    // Fits only lists with at least one row, as an empty list is refused and would fail this
    // check.
    EXPECT_TRUE(OrvDocAttrPage(rows, &page));
    return page.GetString();
}

const std::string kBreak = "<br>\r\n                ";

}  // namespace

TEST(OrvDocAttrPageTest, AnEditableRowLinksItsCaptionAndSplitsItsValues)
{
    // The first row's link has number 1. In the value "A~B" the separator becomes ";" at the end
    // of the first line, and each line starts with its own "&nbsp;".
    const std::string link = "<a href=\"#OrvAttrib_1\" title=\" Изменить значение атрибута \">Автор</a>";
    EXPECT_EQ(Page({{"Автор", "A~B", true}}), kHead + Block(true, link, "&nbsp;A;" + kBreak + "&nbsp;B") + kTail);
    EXPECT_EQ(Page({{"Автор", "A~B", false}}), kHead + Block(true, "Автор", "&nbsp;A;" + kBreak + "&nbsp;B") + kTail);
}

TEST(OrvDocAttrPageTest, EveryOtherRowIsShadedAndLinksCountFromOne)
{
    // The number counts rows, not links: this is the page's only link, yet it gets 2 because it
    // stands in the second row.
    const std::string second =
        "<a href=\"#OrvAttrib_2\" title=\" Изменить значение атрибута \">Тема</a>";
    EXPECT_EQ(Page({{"DocID", "x", false}, {"Тема", "", true}, {"Год", "1999", false}}),
              kHead + Block(true, "DocID", "&nbsp;x") + Block(false, second, "&nbsp;") +
                  Block(true, "Год", "&nbsp;1999") + kTail);
}

TEST(OrvDocAttrPageTest, NoRowsNoPage)
{
    // The preset text shows that a refused page leaves the output as it was.
    CString page = "kept";
    EXPECT_FALSE(OrvDocAttrPage({}, &page));
    EXPECT_EQ(page, "kept");
}

TEST(OrvDocAttrPageTest, ValueLines)
{
    // "\r\n" is one break, so "a\r\n\r\nb" has a single blank line, just like "a\n\nb". A closing
    // "~" still opens another line, so "a~b~" ends with a lone "&nbsp;", and an empty value also
    // gives one.
    const struct {
        const char* value;
        std::string cell;
    } cases[] = {
        {"a\r\n\r\nb", "&nbsp;a" + kBreak + "&nbsp;" + kBreak + "&nbsp;b"},
        {"a\n\nb", "&nbsp;a" + kBreak + "&nbsp;" + kBreak + "&nbsp;b"},
        {"a\r\nb\nc", "&nbsp;a" + kBreak + "&nbsp;b" + kBreak + "&nbsp;c"},
        {"a~b~", "&nbsp;a;" + kBreak + "&nbsp;b;" + kBreak + "&nbsp;"},
        {"", "&nbsp;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Page({{"N", c.value, false}}), kHead + Block(true, "N", c.cell) + kTail) << c.value;
}

TEST(OrvDocAttrPageTest, TextsFromTheBaseStayText)
{
    // The caption is escaped inside the link while the link's own markup stays.
    EXPECT_EQ(Page({{"R&D", "<script>x</script>", true}}),
              kHead +
                  Block(true, "<a href=\"#OrvAttrib_1\" title=\" Изменить значение атрибута \">R&amp;D</a>",
                        "&nbsp;&lt;script&gt;x&lt;/script&gt;") +
                  kTail);
}

TEST(OrvDocAttrPageTest, EscapeKeepsCharacterReferences)
{
    // An ampersand stays only when it starts a complete reference: a name beginning with a letter,
    // "#" with decimal digits or "#x" with hexadecimal ones, closed by a semicolon. So "&#12a;" is
    // escaped for its "a" and "&alpha" for the missing semicolon. Quotes pass unchanged.
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"&alpha; &#945; &#x3B1; &#X3b1;", "&alpha; &#945; &#x3B1; &#X3b1;"},
        {"\"quoted\" 'single'", "\"quoted\" 'single'"},
        {"a & b", "a &amp; b"},
        {"&;", "&amp;;"},
        {"&#;", "&amp;#;"},
        {"&#x;", "&amp;#x;"},
        {"&#12a;", "&amp;#12a;"},
        {"&alpha", "&amp;alpha"},
        {"&1abc;", "&amp;1abc;"},
        {"&", "&amp;"},
        {"<a href=x>", "&lt;a href=x&gt;"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrvDocAttrEscape(c.text), c.escaped) << c.text;
    EXPECT_EQ(OrvDocAttrEscape(nullptr), "");
}

TEST(OrvDocAttrPageTest, LinkRows)
{
    // The number follows the C prefixes, so "0x10" is 16 and "010" is octal 8, and the prefix text
    // matches in either case. 0 stands for no row, which is why "#OrvAttrib_0" and a malformed
    // link give the same answer.
    const struct {
        const char* location;
        DWORD row;
    } cases[] = {
        {"#OrvAttrib_2", 2},   {"#orvattrib_12", 12}, {"#OrvAttrib_0x10", 16}, {"#OrvAttrib_010", 8},
        {"#OrvAttrib_", 0},    {"#OrvAttrib_x", 0},   {"#OrvAttrib_0", 0},     {"OrvAttrib_2", 0},
        {"#Other_2", 0},       {"", 0},               {"#OrvAttri", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrvDocAttrLinkRow(c.location), c.row) << c.location;
    EXPECT_EQ(OrvDocAttrLinkRow(nullptr), 0u);
}
