// The program's resources as the build lays them out beside it (orv.res):
// every command of every menu has a prompt, is one of the framework's, or is
// one of the few the prompt table leaves without one; the highlight item
// starts checked in every menu that has it; the configuration menu holds
// one popup; the accelerator tables give the numeric pad's keys and the
// commands that have keys but no menu text; the two TOOLBAR resources hold
// their buttons and separators.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/win/moduleres.h"
#include "platform/framework/winmsg.h"
#include "platform/ui/uiaccel.h"
#include "platform/ui/uimenu.h"
#include "platform/ui/uiprompts.h"
#include "platform/ui/uitoolbarres.h"

namespace {

// Falls back to the current folder when ORV_TEST_BINDIR is unset, because a std::string must not
// be built from the null that getenv then returns.
std::string Folder()
{
    const char* bin = std::getenv("ORV_TEST_BINDIR");
    return std::string(bin != nullptr ? bin : ".") + "/orv.res";
}

// Builds paths such as orv.res/menu/128.txt and returns the whole file. A file that can't be
// opened gives an empty string and no error, so a caller has to notice the emptiness itself.
std::string ReadFile(const std::string& kind, unsigned id, const char* extension)
{
    std::ifstream in(Folder() + "/" + kind + "/" + std::to_string(id) + extension, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const unsigned kMenus[] = {128, 137, 337, 343, 338, 34, 339};

// Flattens a menu tree depth first into *out, which it appends to without clearing. Popups add
// only what they contain, and an entry with command 0 is dropped. The pointers lead into entries,
// so the menu must outlive the list.
void Commands(const std::vector<UiMenuEntry>& entries, std::vector<const UiMenuEntry*>* out)
{
    for (const UiMenuEntry& entry : entries) {
        if (entry.m_popup)
            Commands(entry.m_entries, out);
        else if (entry.m_command != 0)
            out->push_back(&entry);
    }
}

TEST(OrvResources, EveryMenuCommandHasAPrompt)
{
    // Commands the prompt table gives no text.
    const std::set<unsigned> withoutPrompt = {53274, 53275, 53289, 53290, 53295, 53296, 53298,
                                              53299, 53300, 53304, 53305, 53309, 53310, 53313};
    for (unsigned id : kMenus) {
        SCOPED_TRACE(id);
        // Kept in a named variable because the pointers gathered below lead into it.
        const std::vector<UiMenuEntry> bar = UiReadMenu(ReadFile("menu", id, ".txt"));
        // Without this, an unreadable menu would yield no commands and the loop below would pass
        // without checking anything.
        ASSERT_FALSE(bar.empty());
        std::vector<const UiMenuEntry*> commands;
        Commands(bar, &commands);
        for (const UiMenuEntry* entry : commands) {
            char prompt[512];
            const bool hasPrompt = LoadFolderString(Folder(), entry->m_command, prompt, sizeof prompt) > 0;
            EXPECT_TRUE(hasPrompt || UiIsFrameworkCommand(entry->m_command) || withoutPrompt.count(entry->m_command))
                << entry->m_command;
            // Compares both ways: 53250 must start checked wherever it occurs, and no other
            // command may.
            EXPECT_EQ(entry->m_checked, entry->m_command == 53250) << entry->m_command;
        }
    }
    EXPECT_EQ(UiReadMenu(ReadFile("menu", 137, ".txt")).size(), 1u);
    char prompt[512];
    // The length is asserted first, since prompt is uninitialised until a string has been loaded
    // into it.
    ASSERT_GT(LoadFolderString(Folder(), 57634, prompt, sizeof prompt), 0);
    const UiCommandPrompt copy = UiSplitPrompt(prompt);
    // The two spaces before the last words belong to the expected text.
    EXPECT_EQ(copy.m_status, "Скопировать выделенные объекты  в буфер обмена");
    EXPECT_EQ(copy.m_tip, "Скопировать");
    ASSERT_GT(LoadFolderString(Folder(), 32800, prompt, sizeof prompt), 0);
    EXPECT_FALSE(UiSplitPrompt(prompt).m_hasTip) << "\"none\": no tooltip";
}

TEST(OrvResources, AcceleratorsAndKeysWithoutMenuText)
{
    // A modifier value of 0 means the plain key. The same key may stand in several tables: F3
    // gives 53261 in both 343 and 339.
    const struct {
        unsigned m_table;
        UINT m_key;
        BYTE m_modifiers;
        UINT m_command;
    } keys[] = {
        {128, VK_MULTIPLY, FCONTROL, 53260},   {128, VK_RETURN, FCONTROL | FSHIFT | FALT, 53302},
        {128, VK_BACK, FALT, 57643},           {338, VK_ADD, FCONTROL, 53274},
        {338, VK_SUBTRACT, FCONTROL, 53275},   {338, VK_LEFT, FALT, 53258},
        {34, 'K', FCONTROL, 53308},            {343, VK_F3, 0, 53261},
        {339, VK_F3, 0, 53261},                {337, 'N', FCONTROL, 53262},
    };
    for (const auto& k : keys) {
        const std::vector<ACCEL> table = UiReadAccelerators(ReadFile("accel", k.m_table, ".txt"));
        EXPECT_EQ(UiFindAccelerator(table, k.m_key, k.m_modifiers), k.m_command) << k.m_table << " " << k.m_command;
    }
    // Keys are pooled over the tables, so a command needs a key in just one of them to count. The
    // list is kMenus without 137.
    std::set<unsigned> keyed;
    for (unsigned id : {128u, 337u, 343u, 338u, 34u, 339u}) {
        for (const ACCEL& accel : UiReadAccelerators(ReadFile("accel", id, ".txt")))
            keyed.insert(accel.cmd);
    }
    std::set<unsigned> inMenus;
    for (unsigned id : kMenus) {
        const std::vector<UiMenuEntry> menu = UiReadMenu(ReadFile("menu", id, ".txt"));
        std::vector<const UiMenuEntry*> commands;
        Commands(menu, &commands);
        // Copies the numbers out, because menu and the entries pointed to are gone at the end of
        // each turn.
        for (const UiMenuEntry* entry : commands)
            inMenus.insert(entry->m_command);
    }
    // These must have a key in some table and appear in none of the menus, so adding one to a menu
    // fails here.
    for (unsigned command : {53291u, 53292u, 53302u, 53314u, 53315u}) {
        EXPECT_TRUE(keyed.count(command)) << command;
        EXPECT_FALSE(inMenus.count(command)) << command;
    }
}

TEST(OrvResources, ToolBars)
{
    // m_items counts separators too: bar 343 has 26 items of which 7 are separators, leaving 19
    // buttons, and bar 342 has 10 with 2, leaving 8.
    const struct {
        unsigned m_id;
        int m_width;
        int m_height;
        size_t m_items;
        long m_separators;
    } bars[] = {{343, 36, 36, 26, 7}, {342, 16, 15, 10, 2}};
    for (const auto& b : bars) {
        const std::string bytes = ReadFile("toolbar", b.m_id, ".bin");
        UiToolBarResource resource;
        // The length is passed separately because the data is binary and may hold zero bytes.
        ASSERT_TRUE(UiReadToolBarResource(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &resource));
        EXPECT_EQ(resource.m_imageWidth, b.m_width);
        EXPECT_EQ(resource.m_imageHeight, b.m_height);
        EXPECT_EQ(resource.m_items.size(), b.m_items);
        // A separator is stored as item 0. The count is signed, hence the long in the table above.
        EXPECT_EQ(std::count(resource.m_items.begin(), resource.m_items.end(), 0u), b.m_separators);
    }
}

}  // namespace
