// Menu resources read without a window: the popup is found by its exact
// name, commands and separators come in order, comments and blank lines
// are skipped, and a line that is not an entry or an id out of range ends
// the popup instead of being guessed at. Popups nest, items may start
// checked, "\t" parts the shortcut text, and a malformed line inside a
// nested popup ends that popup only. Accelerator tables read their keys
// with modifiers; TOOLBAR resources read their words and refuse a file
// that breaks off.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/framework/winmsg.h"
#include "platform/ui/uiaccel.h"
#include "platform/ui/uimenu.h"
#include "platform/ui/uitoolbarres.h"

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

TEST(UiMenuText, PopupsNestAndItemsStartChecked)
{
    const std::string text =
        "POPUP &Файл\n"
        "53248 Открыть &базу документов...\n"
        "END\n"
        "stray line at the top level\n"
        "POPUP &Действие\n"
        "57635 &Вырезать\\tCtrl+X\n"
        "POPUP О&тправить в\n"
        "53255 &Подшивку...\n"
        "-\n"
        "53282 &Избранное...\n"
        "END\n"
        "-\n"
        "CHECKED 53250 П&одсветка найденного\\tCtrl+B\n"
        "END\n";
    const std::vector<UiMenuEntry> bar = UiReadMenu(text);
    ASSERT_EQ(bar.size(), 2u);
    EXPECT_EQ(bar[0].m_text, "&Файл");
    const std::vector<UiMenuEntry>& action = bar[1].m_entries;
    ASSERT_EQ(action.size(), 4u);
    EXPECT_EQ(action[0].m_text, "&Вырезать\tCtrl+X");
    EXPECT_EQ(UiMenuLabel(action[0].m_text), "&Вырезать");
    EXPECT_EQ(UiMenuShortcut(action[0].m_text), "Ctrl+X");
    EXPECT_TRUE(action[1].m_popup);
    EXPECT_EQ(action[1].m_text, "О&тправить в");
    ASSERT_EQ(action[1].m_entries.size(), 3u);
    EXPECT_EQ(action[1].m_entries[2].m_command, 53282u);
    EXPECT_EQ(action[2].m_command, 0u);
    EXPECT_FALSE(action[2].m_popup);
    EXPECT_EQ(action[3].m_command, 53250u);
    EXPECT_TRUE(action[3].m_checked);
    EXPECT_FALSE(action[0].m_checked);
}

TEST(UiMenuText, AMalformedLineEndsItsOwnPopup)
{
    const struct {
        const char* m_text;
        size_t m_outer;  // entries of the top-level popup
        size_t m_inner;  // entries of its first nested popup
    } cases[] = {
        // The bad line ends the nested popup; its END then ends the outer one.
        {"POPUP A\nPOPUP B\n1 b\nbad\n2 c\nEND\n3 d\nEND\n", 2, 1},
        {"POPUP A\nPOPUP B\n1 b\nEND\nCHECKED x\n3 d\nEND\n", 1, 1},
        {"POPUP A\nPOPUP B\nEND\n3 d\nEND\n", 2, 0},
        {"POPUP A\nPOPUP B\n1 b", 1, 1},  // the text ends inside both
    };
    for (const auto& c : cases) {
        const std::vector<UiMenuEntry> bar = UiReadMenu(c.m_text);
        ASSERT_EQ(bar.size(), 1u) << c.m_text;
        ASSERT_EQ(bar[0].m_entries.size(), c.m_outer) << c.m_text;
        EXPECT_EQ(bar[0].m_entries[0].m_entries.size(), c.m_inner) << c.m_text;
    }
}

TEST(UiMenuText, PopupsNestNoDeeperThanTheLimit)
{
    std::string text;
    for (int i = 0; i < kUiMenuMaxDepth + 3; ++i)
        text += "POPUP P" + std::to_string(i) + "\n";
    const std::vector<UiMenuEntry> bar = UiReadMenu(text);
    ASSERT_EQ(bar.size(), 1u);
    int depth = 1;
    for (const UiMenuEntry* popup = &bar[0]; !popup->m_entries.empty(); popup = &popup->m_entries[0])
        ++depth;
    EXPECT_EQ(depth, kUiMenuMaxDepth);
}

TEST(UiAcceleratorText, KeysWithModifiers)
{
    const std::vector<ACCEL> table = UiReadAccelerators(
        "; the document window\n"
        "Ctrl+A 57642\n"
        "ctrl+shift+alt+Enter 53302\n"
        "Ctrl+Num* 53260\n"
        "Ctrl+Num+ 53274\n"
        "Ctrl+Num- 53275\n"
        "Alt+Left 53258\n"
        "Shift+F3 53252\n"
        "F24 1\n"
        "F25 2\n"          // no such key
        "Ctrl+ 3\n"        // no key at all
        "Ctrl+A 0\n"       // no command
        "Ctrl+A 70000\n"   // out of range
        "Ctrl+A 5 more\n"  // trailing words
        "Ctrl+A -5\n");
    const struct {
        UINT m_key;
        BYTE m_modifiers;
        UINT m_command;
    } cases[] = {
        {'A', FCONTROL, 57642},
        {VK_RETURN, FCONTROL | FSHIFT | FALT, 53302},
        {VK_MULTIPLY, FCONTROL, 53260},
        {VK_ADD, FCONTROL, 53274},
        {VK_SUBTRACT, FCONTROL, 53275},
        {VK_LEFT, FALT, 53258},
        {VK_F3, FSHIFT, 53252},
        {VK_F1 + 23, 0, 1},
        {VK_F3, 0, 0},       // modifiers must match exactly
        {'A', 0, 0},
        {VK_RETURN, FCONTROL, 0},
    };
    EXPECT_EQ(table.size(), 8u);
    for (const auto& c : cases)
        EXPECT_EQ(UiFindAccelerator(table, c.m_key, c.m_modifiers), c.m_command) << c.m_key;
}

TEST(UiToolBarResource, ReadsTheWordsAndRefusesABrokenFile)
{
    const uint16_t ids[26] = {53248, 53283, 0, 53262, 53263, 0, 57635, 57634, 57637, 0, 57607, 53266, 53261,
                              0,     53282, 53255, 0, 53252, 53250, 53251, 0, 53258, 53256, 53311, 0, 53306};
    std::vector<uint8_t> bytes = {0x01, 0x00, 0x24, 0x00, 0x24, 0x00, 0x1A, 0x00};
    for (uint16_t id : ids) {
        bytes.push_back(static_cast<uint8_t>(id & 0xFF));
        bytes.push_back(static_cast<uint8_t>(id >> 8));
    }
    UiToolBarResource resource;
    ASSERT_TRUE(UiReadToolBarResource(bytes.data(), bytes.size(), &resource));
    EXPECT_EQ(resource.m_imageWidth, 36);
    EXPECT_EQ(resource.m_imageHeight, 36);
    ASSERT_EQ(resource.m_items.size(), 26u);
    EXPECT_EQ(std::count(resource.m_items.begin(), resource.m_items.end(), 0u), 7);
    EXPECT_EQ(resource.m_items[25], 53306u);

    const struct {
        size_t m_offset;  // a word changed at this offset, or the file cut there
        int m_value;      // -1: cut
    } refused[] = {{bytes.size() - 1, -1}, {7, -1}, {0, -1}, {0, 2}, {2, 0}, {4, 0}, {6, 27}};
    for (const auto& r : refused) {
        std::vector<uint8_t> broken = bytes;
        if (r.m_value < 0) {
            broken.resize(r.m_offset);
        } else {
            broken[r.m_offset] = static_cast<uint8_t>(r.m_value);
            broken[r.m_offset + 1] = 0;
        }
        UiToolBarResource untouched;
        untouched.m_imageWidth = 5;
        EXPECT_FALSE(UiReadToolBarResource(broken.data(), broken.size(), &untouched)) << r.m_offset;
        EXPECT_EQ(untouched.m_imageWidth, 5);
    }
    bytes.push_back(0x77);  // bytes after the items are ignored
    EXPECT_TRUE(UiReadToolBarResource(bytes.data(), bytes.size(), &resource));
}
