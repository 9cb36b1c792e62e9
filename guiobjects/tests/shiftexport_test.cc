// The list export byte for byte: the text formats' indentation and line
// cutting, the MS-DOS text's code page, the HTML list's nesting and the
// HTML table's shading and bold path rows, escaping in both HTML formats,
// and the file written from a tree's rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "guiobjects/shiftexport.h"
#include "guiobjects/tests/fakeshifttree.h"

namespace {

// Both HTML formats begin with these bytes, and the tests compare them exactly. The Cyrillic title
// is compared as bytes too, so the encoding this source is compiled in affects every test that
// uses the head.
const std::string kHead =
    "<html>\r\n<head>\r\n<meta http-equiv=\"content-type\" content=\"text/html; charset=windows-1251\">\r\n"
    "<title>список</title>\r\n</head>\r\n<body>\r\n";

// A row ends with an empty line, and blanks around each of its lines are dropped. With three
// levels the path rows start at columns 0 and 3, and all later rows share column 6. An empty row
// still gives both line ends.
TEST(ShiftExport, TextFormats)
{
    // Thirty characters make the two cutting cases differ. After 50 letters and a blank, 24 more
    // fill column 75; the blank lies too far back, so the word is split and 6 letters go on. After
    // 60 letters the blank is near enough to take the cut and is itself dropped.
    const std::string word30(30, 'y');
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        // Counts the path rows plus the one level that all remaining rows share, so 1 means a flat
        // list.
        int levels;
        std::string bytes;
    } const cases[] = {
        {"flat", {"one two", "three"}, 1, "one two\r\n\r\nthree\r\n\r\n"},
        {"path", {"root", "folder", "item", "item two"}, 3,
         "root\r\n\r\n   folder\r\n\r\n      item\r\n\r\n      item two\r\n\r\n"},
        {"line feeds and blanks", {"  first \n\tsecond\t"}, 1, "first\r\nsecond\r\n\r\n"},
        {"a word crossing column 75 is cut at 75", {std::string(50, 'x') + " " + word30}, 1,
         std::string(50, 'x') + " " + word30.substr(0, 24) + "\r\n" + word30.substr(24) + "\r\n\r\n"},
        {"a blank at most 20 back takes the cut", {std::string(60, 'x') + " " + word30}, 1,
         std::string(60, 'x') + "\r\n" + word30 + "\r\n\r\n"},
        {"the indentation counts", {"a", std::string(70, 'z')}, 2,
         "a\r\n\r\n   " + std::string(70, 'z') + "\r\n\r\n"},
        {"empty row", {""}, 1, "\r\n\r\n"},
    };
    // In the table the indented row takes 3 + 70 = 73 columns and stays whole. The check after the
    // loop has 3 + 80, so 72 letters reach column 75 and 8 go to a second line with the same
    // indentation.
    for (const Case& c : cases)
        EXPECT_EQ(ShiftListBytes(c.rows, c.levels, kShiftListText), c.bytes) << c.what;
    // Over 72 columns of indented text the line is cut.
    EXPECT_EQ(ShiftListBytes({"a", std::string(80, 'z')}, 2, kShiftListText),
              "a\r\n\r\n   " + std::string(72, 'z') + "\r\n   " + std::string(8, 'z') + "\r\n\r\n");
}

TEST(ShiftExport, DosTextIsInCodePage866)
{
    EXPECT_EQ(ShiftListBytes({"Папка"}, 1, kShiftListDosText), "\x8F\xA0\xAF\xAA\xA0\r\n\r\n");
}

TEST(ShiftExport, SixtyPathLevelsAreIndentedWithoutLimit)
{
    // With as many levels as rows each row is one deeper than the last, so the final row stands at
    // 60 * 3 = 180 spaces.
    std::vector<std::string> rows(61, "x");
    const std::string bytes = ShiftListBytes(rows, 61, kShiftListText);
    EXPECT_NE(bytes.find(std::string(180, ' ') + "x\r\n"), std::string::npos);
    const std::string html = ShiftListBytes(rows, 61, kShiftListHtml);
    // A first-level list item already has three spaces, so 180 are reached one row before the
    // last; the deeper last line also ends in this text.
    EXPECT_NE(html.find(std::string(180, ' ') + "<li><p>x</p>"), std::string::npos);
    // Text under a deep path still keeps 20 columns a line.
    std::vector<std::string> deepRows(27, "x");
    // Row 27 is indented by 27 * 3 = 81 spaces, already past column 75, so the minimum width
    // applies and 25 letters split into 20 and 5.
    deepRows.push_back(std::string(25, 'w'));
    const std::string deep = ShiftListBytes(deepRows, 30, kShiftListText);
    // The leading line feed fixes the indentation at exactly 81 spaces; without it a deeper line
    // would match as well.
    EXPECT_NE(deep.find("\n" + std::string(81, ' ') + std::string(20, 'w') + "\r\n" + std::string(81, ' ') + "wwwww\r\n"),
              std::string::npos);
}

TEST(ShiftExport, HtmlList)
{
    EXPECT_EQ(ShiftListBytes({"x"}, 1, kShiftListHtml),
              kHead + "<ul type=disc compact>\r\n   <li><p>x</p>\r\n</ul>\r\n\r\n</body>\r\n</html>\r\n");
    // The second level opens a list inside the first, and both rows after the path row share it.
    // Lists are closed from the inside out.
    EXPECT_EQ(ShiftListBytes({"root", "item", "two"}, 2, kShiftListHtml),
              kHead +
                  "<ul type=disc compact>\r\n   <li><p>root</p>\r\n"
                  "   <ul type=disc compact>\r\n      <li><p>item</p>\r\n      <li><p>two</p>\r\n"
                  "   </ul>\r\n</ul>\r\n\r\n</body>\r\n</html>\r\n");
}

TEST(ShiftExport, HtmlTable)
{
    // Shading alternates from the first row, so rows 0 and 2 have the colour, while bold depends
    // on the level: only the path row gets it. The unshaded cell keeps the blank before its
    // closing bracket.
    EXPECT_EQ(ShiftListBytes({"root", "item", "two"}, 2, kShiftListTable),
              kHead + "<table border=\"1\" cellspacing=\"0\" cellpadding=\"6\">\r\n" +
                  "  <tr>\r\n     <td valign=\"top\" align=\"left\" bgcolor=\"#E9E9E9\">\r\n        <B>root</B>"
                  "\r\n     </td>\r\n  </tr>\r\n"
                  "  <tr>\r\n     <td valign=\"top\" align=\"left\" >\r\n        item\r\n     </td>\r\n  </tr>\r\n"
                  "  <tr>\r\n     <td valign=\"top\" align=\"left\" bgcolor=\"#E9E9E9\">\r\n        two"
                  "\r\n     </td>\r\n  </tr>\r\n"
                  "\r\n</table>\r\n</body>\r\n</html>\r\n");
    // One level means no path rows, hence no bold.
    EXPECT_EQ(ShiftListBytes({"a", "b"}, 1, kShiftListTable).find("<B>"), std::string::npos);
}

TEST(ShiftExport, HtmlRowTextsAreEscapedAndTheirLinesBroken)
{
    for (const int format : {kShiftListHtml, kShiftListTable}) {
        const std::string html = ShiftListBytes({"A<B>&C", " first \n\n second\nlast "}, 1, format);
        // The ampersand must not be escaped after the angle brackets, or "&lt;" would turn into
        // "&amp;lt;".
        EXPECT_NE(html.find("A&lt;B&gt;&amp;C"), std::string::npos) << format;
        EXPECT_EQ(html.find("A<B>"), std::string::npos) << format;
        // Blanks around a break and the empty line between two feeds vanish, but the blank after
        // the last line stays, unlike in the text format.
        EXPECT_NE(html.find("first<br>second<br>last "), std::string::npos) << format;
    }
}

TEST(ShiftExport, OtherFormatsGiveAnEmptyFile)
{
    // For an unknown format not even the HTML head is written.
    EXPECT_EQ(ShiftListBytes({"a"}, 1, 0), "");
    EXPECT_EQ(ShiftListBytes({"a"}, 1, 5), "");
}

TEST(ShiftExport, SaveListWritesTheTreesRowsAndReportsAFileItCannotMake)
{
    CFakeShiftTree tree;
    tree.AddRows({"root", "item"});
    tree.SetLevels(2);
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "shiftexport";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "list.txt").string();
    ASSERT_TRUE(ShiftSaveList(tree, path.c_str(), kShiftListText));
    // Binary mode keeps "\r\n" from being translated on reading, so the comparison sees the file's
    // real bytes.
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "root\r\n\r\n   item\r\n\r\n");
    // The "missing" folder is not created above, and saving does not create it but returns false.
    EXPECT_FALSE(ShiftSaveList(tree, (folder / "missing" / "list.txt").string().c_str(), kShiftListText));
}

}  // namespace
