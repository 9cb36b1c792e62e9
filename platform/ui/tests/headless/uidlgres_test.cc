// Dialog resources read without a window: a whole dialog comes back with
// every control, its kind, id, text, place and style words; a file with
// any line the reader cannot take is refused whole and leaves the template
// as it was; Russian texts arrive as the system's Windows-1251 bytes; and
// dialog units become pixels by the font's character size.
#include <gtest/gtest.h>

#include "platform/ui/uidlgres.h"

namespace {

// Resource files are UTF-8, while narrow literals here are the system's
// Windows-1251: the files' texts are written as u8 literals.
std::string Utf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

const std::string kFull = Utf8(
    u8"; a test dialog\n"
    u8"CAPTION \"Поиск \"\"слов\"\"\"\n"
    u8"SIZE 200 120\n"
    u8"\n"
    u8"static -1 \"&Текст:\" 7 7 40 8\n"
    u8"edit 1001 \"\" 50 5 143 12 readonly\n"
    u8"check 1002 \"Учитывать\" 7 24 80 10\n"
    u8"combo 1003 \"\" 7 40 100 60 dropdownlist sort vscroll\n"
    u8"list 1000 \"\" 7 60 186 30 report showselalways\n"
    u8"defbutton 1 \"OK\" 88 100 50 14\n"
    u8"button 2 \"Отмена\" 143 100 50 14\n"
    u8"placeholder 53250 \"\" 9 11 11 13 hidden\n");

}  // namespace

TEST(UiDialogResource, ReadsAWholeDialog)
{
    UiDlgTemplate dialog;
    ASSERT_TRUE(UiReadDialog(kFull, &dialog));
    EXPECT_EQ(dialog.m_caption, "Поиск \"слов\"");
    EXPECT_EQ(dialog.m_cx, 200);
    EXPECT_EQ(dialog.m_cy, 120);
    ASSERT_EQ(dialog.m_controls.size(), 8u);

    const UiDlgControl& label = dialog.m_controls[0];
    EXPECT_EQ(label.m_kind, UiDlgKind::Static);
    EXPECT_EQ(label.m_id, -1);
    EXPECT_EQ(label.m_text, "&Текст:");
    EXPECT_EQ(label.m_style, 0u);

    const UiDlgControl& combo = dialog.m_controls[3];
    EXPECT_EQ(combo.m_kind, UiDlgKind::Combo);
    EXPECT_EQ(combo.m_id, 1003);
    EXPECT_EQ(combo.m_x, 7);
    EXPECT_EQ(combo.m_y, 40);
    EXPECT_EQ(combo.m_cx, 100);
    EXPECT_EQ(combo.m_cy, 60);
    EXPECT_EQ(combo.m_style, unsigned(kDlgDropDownList | kDlgSort | kDlgVScroll));

    EXPECT_EQ(dialog.m_controls[5].m_kind, UiDlgKind::DefButton);
    EXPECT_EQ(dialog.m_controls[7].m_kind, UiDlgKind::Placeholder);
    EXPECT_EQ(dialog.m_controls[7].m_style, unsigned(kDlgHidden));
}

TEST(UiDialogResource, RussianTextsArriveAsWindows1251)
{
    UiDlgTemplate dialog;
    ASSERT_TRUE(UiReadDialog(Utf8(u8"SIZE 10 10\nbutton 2 \"Отмена\" 0 0 5 5\n"), &dialog));
    const std::string expected = "\xCE\xF2\xEC\xE5\xED\xE0";  // "Отмена" in Windows-1251
    EXPECT_EQ(dialog.m_controls[0].m_text, expected);
}

TEST(UiDialogResource, RefusesWhatItCannotReadWhole)
{
    const struct {
        const char* m_text;
        bool m_read;
        size_t m_controls;
    } cases[] = {
        {"CAPTION \"only a caption\"\n", false, 0},              // no size
        {"CAPTION \"caption\"\nSIZE 30 20\n", true, 0},         // a caption and a size, no controls
        {"SIZE 30 20\nedit 5 \"\" 1 2 3\n", false, 0},            // a control line with a number missing
        {"SIZE 30 20\nslider 5 \"\" 1 2 3 4\n", false, 0},        // an unknown kind
        {"SIZE 30 20\nedit 5 \"\" 1 2 3 4 sideways\n", false, 0}, // an unknown style word
        {"SIZE 30 20\nedit 5 \"open 1 2 3 4\n", false, 0},        // a text without its closing quote
        {"SIZE 30 20\nedit 65536 \"\" 1 2 3 4\n", false, 0},      // an id out of range
        {"SIZE 30 20\nedit 5 \"\" 1 2 3 32768\n", false, 0},      // a size out of range
        {"SIZE 30 20\nedit 5 \"\" 1 -2 3 4\n", false, 0},         // a negative place
        {"SIZE 30 20\nSIZE 40 20\n", false, 0},                   // a second size
        {"SIZE 30 20 7\n", false, 0},                             // words after the size
        {"SIZE 30 20\nedit 5 \"\xFF\xFE\" 1 2 3 4\n", false, 0},  // a text that is not UTF-8
        {"SIZE 30 20\nedit 5 \"\xE6\xBC\xA2\" 1 2 3 4\n", false, 0},        // a text Windows-1251 cannot hold
        {"SIZE 30 20\r\n\tedit 5 \"\" 1 2 3 4 \r\n", true, 1},    // blanks and CR LF
    };
    for (const auto& c : cases) {
        UiDlgTemplate dialog;
        dialog.m_caption = "untouched";
        EXPECT_EQ(UiReadDialog(c.m_text, &dialog), c.m_read) << c.m_text;
        if (c.m_read)
            EXPECT_EQ(dialog.m_controls.size(), c.m_controls) << c.m_text;
        else
            EXPECT_EQ(dialog.m_caption, "untouched") << c.m_text;
    }
}

TEST(UiDialogResource, DialogUnitsBecomePixelsByTheFont)
{
    const struct {
        SIZE m_base;  // average character width, character height
        RECT m_units;
        RECT m_pixels;
    } cases[] = {
        {{6, 13}, {7, 7, 50, 14}, {11, 11, 75, 23}},  // 7*6/4 = 10.5 -> 11; 7*13/8 = 11.4 -> 11
        {{8, 16}, {7, 7, 50, 14}, {14, 14, 100, 28}},
        {{6, 13}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const RECT got = UiDialogToPixels(c.m_units, c.m_base);
        EXPECT_EQ(got.left, c.m_pixels.left);
        EXPECT_EQ(got.top, c.m_pixels.top);
        EXPECT_EQ(got.right, c.m_pixels.right);
        EXPECT_EQ(got.bottom, c.m_pixels.bottom);
    }
}
