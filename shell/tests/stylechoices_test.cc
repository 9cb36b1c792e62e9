// The options page's rules without a window: the entries, the texts shown
// and the selection filled from the main section's "_NavigatorStyle_" keys
// and the two current settings; applying an entry writes only the settings
// that change, creates a missing one, and always repaints the main window,
// also with an empty list.
#include "shell/app/orvstylechoices.h"
#include "shell/tests/shelltestkit.h"

using shelltest::ShellTest;

namespace {

// Runs ClOrvStyleChoices on a configuration that each table row writes for itself. StartWith
// writes the keys, starts the shell and then clears the recorded window calls, so that a later
// "hide" and "show" come from Apply and not from the start. A test then calls Fill, which loads
// the entries and the selection, and Apply with an index, and compares the stored settings and the
// calls. Each row ends with _OrvGuiExit before the next one starts the shell again.
class StyleChoicesTest : public ShellTest {
protected:
    void StartWith(const std::string& rootKeys)
    {
        WriteConfiguration(rootKeys);
        Start();
        m_windows.m_calls.clear();
    }
    // Shared by the rows of a table, so Fill has to replace what the row before left and not add
    // to it.
    ClOrvStyleChoices m_choices;
};

TEST_F(StyleChoicesTest, EntriesTextsAndSelectionComeFromTheMainSection)
{
    const struct {
        const char* what;
        std::string keys;
        // The part before the first hyphen with its blanks removed: "A , B - Вид 1" gives "A,B".
        std::vector<std::string> entries;
        // Everything after the first hyphen, unchanged: the leading blank stays and so do later
        // hyphens, so "A,B - Вид - 2" shows " Вид - 2". Without a hyphen the text is empty.
        std::vector<std::string> texts;
        // The entry equal to the two current settings joined by a comma, blanks ignored: "Tree X"
        // and "Ta ble" make "TreeX,Table", index 1. Two missing settings make ",", which matches
        // the entry ",". No match gives 0, an empty list -1.
        int selection;
    } cases[] = {
        {"blanks around the parts", "NavigatorStyle = A\nPilotListStyle = B\n_NavigatorStyle_1 = A , B - Вид 1\n",
         {"A,B"}, {" Вид 1"}, 0},
        {"the current pair written with blanks",
         "NavigatorStyle = Tree X\nPilotListStyle = Ta ble\n_NavigatorStyle_1 = Tree,List-Список\n"
         "_NavigatorStyle_2 = TreeX,Table-Таблица\n",
         {"Tree,List", "TreeX,Table"}, {"Список", "Таблица"}, 1},
        {"no entry is current: the first", "NavigatorStyle = C\nPilotListStyle = D\n_NavigatorStyle_a = A,B-x\n"
         "_NavigatorStyle_b = B,A-y\n",
         {"A,B", "B,A"}, {"x", "y"}, 0},
        {"a text with a hyphen of its own and an entry without one",
         "NavigatorStyle = A\nPilotListStyle = B\n_NavigatorStyle_1 = A,B - Вид - 2\n_NavigatorStyle_2 = C,D\n",
         {"A,B", "C,D"}, {" Вид - 2", ""}, 0},
        {"missing current settings read as empty", "_NavigatorStyle_1 = A,B-x\n_NavigatorStyle_2 = ,-empty\n",
         {"A,B", ","}, {"x", "empty"}, 1},
        {"no entries", "NavigatorStyle = A\nPilotListStyle = B\nOther = A,B-x\n", {}, {}, -1},
    };
    for (const auto& c : cases) {
        StartWith(c.keys);
        ASSERT_TRUE(m_choices.Fill(GuiApp().StorageMaster())) << c.what;
        std::vector<std::string> entries;
        std::vector<std::string> texts;
        for (int i = 0; i < m_choices.GetCount(); ++i) {
            entries.push_back(m_choices.GetEntry(i).GetString());
            texts.push_back(m_choices.GetText(i).GetString());
        }
        EXPECT_EQ(entries, c.entries) << c.what;
        EXPECT_EQ(texts, c.texts) << c.what;
        EXPECT_EQ(m_choices.GetSelection(), c.selection) << c.what;
        _OrvGuiExit();
    }
}

TEST_F(StyleChoicesTest, ApplyingWritesWhatChangesAndAlwaysRepaints)
{
    // Settings are compared without blanks, so "A A" already equals the entry's AA and stays as
    // stored, while "C , D" is written as C and D. An entry without a comma, "C", has an empty
    // list part: the navigator style becomes C and the list style stays B.
    const struct {
        const char* what;
        std::string keys;
        int index;
        std::string navigator;  // the settings afterwards, as stored
        std::string list;
    } cases[] = {
        {"another entry", "NavigatorStyle = A\nPilotListStyle = B\n_NavigatorStyle_1 = A,B-x\n"
         "_NavigatorStyle_2 = C , D - y\n",
         1, "C", "D"},
        {"the current entry: nothing written", "NavigatorStyle = A A\nPilotListStyle = B B\n"
         "_NavigatorStyle_1 = AA,BB-x\n",
         0, "A A", "B B"},
        {"only the list style changes", "NavigatorStyle = A A\nPilotListStyle = B\n_NavigatorStyle_1 = AA,C-x\n", 0,
         "A A", "C"},
        {"a missing setting is made", "NavigatorStyle = A\n_NavigatorStyle_1 = A,B-x\n", 0, "A", "B"},
        {"an empty part writes nothing", "NavigatorStyle = A\nPilotListStyle = B\n_NavigatorStyle_1 = C-x\n", 0, "C",
         "B"},
        {"an empty list", "NavigatorStyle = A\nPilotListStyle = B\n", -1, "A", "B"},
        {"no entry chosen", "NavigatorStyle = A\nPilotListStyle = B\n_NavigatorStyle_1 = C,D-x\n", -1, "A", "B"},
    };
    for (const auto& c : cases) {
        StartWith(c.keys);
        ASSERT_TRUE(m_choices.Fill(GuiApp().StorageMaster())) << c.what;
        // An index of -1 counts as success too; it just leaves both settings alone.
        EXPECT_TRUE(m_choices.Apply(GuiApp().StorageMaster(), c.index)) << c.what;
        EXPECT_EQ(Setting("NavigatorStyle"), c.navigator) << c.what;
        EXPECT_EQ(Setting("PilotListStyle"), c.list) << c.what;
        // Exactly one hide and one show for each Apply, even where nothing was written.
        EXPECT_EQ(m_windows.m_calls, (std::vector<std::string>{"hide", "show"})) << c.what;
        _OrvGuiExit();
    }
}

TEST_F(StyleChoicesTest, AnEntryAppliedTwiceIsWrittenOnce)
{
    StartWith("NavigatorStyle = A\nPilotListStyle = B\n_NavigatorStyle_1 = A,B-x\n_NavigatorStyle_2 = C,D-y\n");
    // One object for the whole test, because the pair it remembers between calls is what is
    // tested.
    ClOrvStyleChoices choices;
    ASSERT_TRUE(choices.Fill(GuiApp().StorageMaster()));
    ASSERT_TRUE(choices.Apply(GuiApp().StorageMaster(), 1));
    EXPECT_STREQ(choices.GetNavigatorStyle(), "C");
    EXPECT_STREQ(choices.GetListStyle(), "D");
    // Changed behind the page's back: the page's current pair is what it wrote.
    SetSetting("PilotListStyle", "E");
    // The pair is compared with the remembered C,D and not with the stored settings. Nothing
    // differs, so the E set from outside survives.
    ASSERT_TRUE(choices.Apply(GuiApp().StorageMaster(), 1));
    EXPECT_EQ(Setting("PilotListStyle"), "E");
    // A,B differs from the remembered C,D in both parts, so both are written and the E is replaced
    // now.
    ASSERT_TRUE(choices.Apply(GuiApp().StorageMaster(), 0));
    EXPECT_EQ(Setting("PilotListStyle"), "B");
    EXPECT_EQ(Setting("NavigatorStyle"), "A");
}

TEST_F(StyleChoicesTest, WithoutAStorageMasterTheListStaysEmpty)
{
    // The shell isn't started here, and Fill reports the missing master instead of an empty
    // success.
    EXPECT_FALSE(m_choices.Fill(nullptr));
    EXPECT_EQ(m_choices.GetCount(), 0);
    EXPECT_EQ(m_choices.GetSelection(), -1);
    EXPECT_TRUE(m_choices.Apply(nullptr, -1));
    EXPECT_TRUE(m_choices.Apply(nullptr, 0)) << "no entry there: only a repaint";
    // Two Apply calls, two repaints: repainting needs neither a storage master nor an entry.
    EXPECT_EQ(m_windows.m_calls, (std::vector<std::string>{"hide", "show", "hide", "show"}));
}

}  // namespace
