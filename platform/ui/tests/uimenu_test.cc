// Menu resources read without a window: the popup is found by its exact
// name, commands and separators come in order, comments and blank lines
// are skipped, and a line that is not an entry or an id out of range ends
// the popup instead of being guessed at.
#include <gtest/gtest.h>

#include "platform/ui/uimenu.h"

TEST(UiMenuText, FindsThePopupByItsExactName)
{
    const std::string text =
        "; the list's menus\n"
        "POPUP Файл\n100 Открыть\nEND\n"
        "\n"
        "POPUP Правка\n"
        "  200  Копировать \n"
        "-\n"
        "201 Вставить всё\n"
        "END\n";
    std::vector<UiMenuEntry> entries;
    ASSERT_TRUE(UiReadPopup(text, "Правка", &entries));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].m_command, 200u);
    EXPECT_EQ(entries[0].m_text, "Копировать");
    EXPECT_EQ(entries[1].m_command, 0u) << "a separator";
    EXPECT_EQ(entries[2].m_text, "Вставить всё");

    EXPECT_FALSE(UiReadPopup(text, "правка", &entries)) << "names are case-sensitive";
    EXPECT_FALSE(UiReadPopup(text, "", &entries));
    EXPECT_FALSE(UiReadPopup("", "Файл", &entries));
}

TEST(UiMenuText, AnUnreadableLineEndsThePopup)
{
    const struct {
        const char* m_text;
        size_t m_entries;
    } cases[] = {
        {"POPUP P\n1 a\n0 zero\n2 b\nEND\n", 1},
        {"POPUP P\n1 a\n65536 big\nEND\n", 1},
        {"POPUP P\n1 a\nx words\nEND\n", 1},
        {"POPUP P\n12\nEND\n", 0},  // an id without a text separator
        {"POPUP P\n1 a\n2 b", 2},    // no END at the end of the text
    };
    for (const auto& c : cases) {
        std::vector<UiMenuEntry> entries;
        EXPECT_TRUE(UiReadPopup(c.m_text, "P", &entries)) << c.m_text;
        EXPECT_EQ(entries.size(), c.m_entries) << c.m_text;
    }
}
