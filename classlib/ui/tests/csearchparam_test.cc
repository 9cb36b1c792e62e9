// The search history over a real ini tree (ClIniData on a file in a
// temporary folder): the order of AddString, what Save writes and when it
// writes nothing, what Load keeps, and that a hostile "StringNum" loads
// only the keys present, promptly.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "classlib/services/tests/ini_testutil.h"
#include "classlib/ui/csearchparam.h"

namespace {

using initest::IniObject;
using initest::TempDir;

// Drives CSearchParam against an ini file on disk and checks both what the history holds and what
// ends up in the file. Items reads the history back through its accessors, and Keys reads the
// saved sub-section through the ini object, so each side is checked separately. Tests that need a
// file take the fixture's Init string, which builds the IniObject whose data Save and Load are
// given. Reading with Keys moves the ini's current section, which matters to checks that follow
// it.
constexpr const char* kName = "SearchParam10";

// GetItem counts from zero and answers null outside the range, so the loop must stop at GetNumber:
// a std::string cannot be built from null.
std::vector<std::string> Items(const CSearchParam& history)
{
    std::vector<std::string> items;
    for (int i = 0; i < history.GetNumber(); ++i)
        items.emplace_back(history.GetItem(i));
    return items;
}

// A configuration whose home section is [Gui], with body below it.
class SearchParamTest : public ::testing::Test {
protected:
    // The body has to open its own section header, otherwise its keys land in [Gui] beside Title.
    std::string Init(const std::string& body)
    {
        m_dir.Write("gui.ini", "[Gui]\nTitle = t\n" + body);
        return "Gui," + m_dir.File("gui.ini");
    }
    // The keys of the history's sub-section, "<none>" when it is missing.
    static std::vector<std::string> Keys(IniObject& ini)
    {
        // The sub-section is looked up from the home section, so the answer does not depend on
        // where an earlier call left the ini. On success the ini stays inside the sub-section, and
        // a caller that cares must reset it.
        ini->ResetSection();
        if (FAILED(ini->SetSubSection(kName)))
            return {"<none>"};
        LPCSTR* names = nullptr;
        int count = 0;
        ini->GetSectionKeys(&names, &count, nullptr);
        std::vector<std::string> keys;
        for (int i = 0; i < count; ++i) {
            // All names are copied before the first Value call, so the second loop no longer reads
            // the array the ini handed out.
            std::string name = names[i];
            keys.push_back(name);
        }
        for (std::string& key : keys)
            key += "=" + ini.Value(key.c_str());
        return keys;
    }

    // The folder lives as long as one test, so the cases of a loop all write the same gui.ini.
    TempDir m_dir;
    ClScriptedBoxes m_boxes;
};

}  // namespace

TEST(SearchParam, AddStringKeepsTheNewestFirst)
{
    const struct {
        std::vector<const char*> m_added;
        std::vector<std::string> m_order;
    } cases[] = {
        {{"a", "b", "c", "a"}, {"a", "c", "b"}},  // a text present moves to the front
        {{"a", "b", "b"}, {"b", "a"}},
        {{"x", "X"}, {"X", "x"}},  // exact comparison
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"},
         {"11", "10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}},  // past the first capacity
    };
    for (const auto& c : cases) {
        CSearchParam history(kName);
        // With a, b, c, a the history reads c, b, a after three calls. The second "a" then moves
        // to the front without adding an entry, giving a, c, b.
        for (const char* text : c.m_added)
            EXPECT_TRUE(history.AddString(text));
        EXPECT_EQ(Items(history), c.m_order);
        EXPECT_TRUE(history.IsChanged());
    }
    CSearchParam grown(nullptr);
    EXPECT_STREQ(grown.GetName(), "Error");
    for (int i = 0; i < 9; ++i)
        grown.AddString(std::to_string(i).c_str());
    // Nine texts exceed a capacity of 8 and force one growth step: 8 * 3 / 2 + 2 = 14.
    EXPECT_EQ(grown.GetCapacity(), 8 * 3 / 2 + 2);
}

TEST(SearchParam, RefusesEmptyTextsAndAnswersIndicesFromOne)
{
    CSearchParam history(kName);
    EXPECT_FALSE(history.AddString(nullptr));
    EXPECT_FALSE(history.AddString(""));
    EXPECT_FALSE(history.IsChanged()) << "a refused text changes nothing";
    history.AddString("b");
    history.AddString("a");
    // IsStrExist answers a position from one so that 0 can mean "absent". Position 1 is therefore
    // the text GetItem returns for index 0.
    EXPECT_EQ(history.IsStrExist("a"), 1);
    EXPECT_EQ(history.IsStrExist("b"), 2);
    EXPECT_EQ(history.IsStrExist("c"), 0);
    EXPECT_EQ(history.IsStrExist(nullptr), 0);
    EXPECT_EQ(history.GetItem(-1), nullptr);
    // Two texts are held, so 2 is the first index past the end.
    EXPECT_EQ(history.GetItem(2), nullptr);
    // Reset clears the changed flag too, although the two additions above had set it.
    history.Reset();
    EXPECT_EQ(history.GetNumber(), 0);
    EXPECT_FALSE(history.IsChanged());
}

TEST_F(SearchParamTest, SavesAtMostFiveNewestFirstInItsSubSection)
{
    const struct {
        std::vector<const char*> m_added;
        std::vector<std::string> m_keys;
    } cases[] = {
        {{"a", "b", "c", "a"}, {"StringNum=3", "String0=a", "String1=c", "String2=b"}},
        {{"1", "2", "3", "4", "5", "6", "7"},
         {"StringNum=5", "String0=7", "String1=6", "String2=5", "String3=4", "String4=3"}},
        {{"Поиск"}, {"StringNum=1", "String0=Поиск"}},
    };
    for (const auto& c : cases) {
        // The file starts without the sub-section, so Save has to create it.
        IniObject ini(Init(""));
        ASSERT_EQ(ini.InitResult(), S_OK);
        CSearchParam history(kName);
        for (const char* text : c.m_added)
            history.AddString(text);
        EXPECT_TRUE(history.Save(ini->GetIniData()));
        EXPECT_FALSE(history.IsChanged());
        // StringNum is the number of texts written, not held: seven additions give StringNum=5
        // with 7 down to 3 in String0 to String4.
        EXPECT_EQ(Keys(ini), c.m_keys);
        LPCSTR name = nullptr;
        // Keys left the ini in the sub-section, so the home section is selected again before its
        // name is read.
        ini->ResetSection();
        ini->GetSectionInfo(&name, nullptr);
        EXPECT_STREQ(name, "Gui");
    }
}

TEST_F(SearchParamTest, SaveWritesNothingUnlessChangedAndNotEmpty)
{
    IniObject ini(Init("[Gui\\SearchParam10]\nStringNum = 1\nString0 = old\n"));
    const std::vector<std::string> before{"StringNum=1", "String0=old"};

    CSearchParam empty(kName);
    EXPECT_TRUE(empty.Save(ini->GetIniData())) << "unchanged and empty";
    CSearchParam loaded(kName);
    ASSERT_TRUE(loaded.Load(ini->GetIniData()));
    EXPECT_TRUE(loaded.Save(ini->GetIniData())) << "unchanged after loading";
    EXPECT_EQ(Keys(ini), before);

    CSearchParam emptied(kName);
    emptied.AddString("x");
    // The addition sets the changed flag and Reset clears it, so this history is empty and
    // unchanged when saved.
    emptied.Reset();
    emptied.AddString("");  // refused: nothing changes
    EXPECT_TRUE(emptied.Save(ini->GetIniData()));
    EXPECT_EQ(Keys(ini), before);

    CSearchParam changed(kName);
    changed.AddString("y");
    // A failed save must keep the flag, otherwise a later Save would write nothing and lose the
    // text.
    EXPECT_FALSE(changed.Save(nullptr));
    EXPECT_TRUE(changed.IsChanged()) << "still to be saved";
}

TEST_F(SearchParamTest, LoadKeepsFirstCopiesInIndexOrder)
{
    const struct {
        const char* m_name;
        const char* m_body;
        BOOL m_result;
        std::vector<std::string> m_items;
    } cases[] = {
        {"two equal", "StringNum=2\nString0=x\nString1=x\n", TRUE, {"x"}},
        {"keys out of order", "String2=c\nString0=a\nStringNum=3\nString1=b\n", TRUE, {"a", "b", "c"}},
        {"keys at and past the count", "StringNum=2\nString0=a\nString2=c\nString1=b\n", TRUE, {"a", "b"}},
        {"empty and missing texts", "StringNum=4\nString0=\nString2=b\n", TRUE, {"b"}},
        {"hexadecimal count", "StringNum=0x2\nString0=a\nString1=b\nString2=c\n", TRUE, {"a", "b"}},
        {"names %i never makes", "StringNum=20\nString01=a\nString+1=b\nString1x=c\nString 1=d\nString3=e\n",
         TRUE, {"e"}},
        {"zero count", "StringNum=0\nString0=a\n", FALSE, {}},
        {"no count", "String0=a\n", FALSE, {}},
        {"hostile count", "StringNum=4294967295\nString0=a\nString7=b\n", TRUE, {"a", "b"}},
        {"past int", "StringNum=4294967295\nString2147483648=a\nString2147483647=b\n", TRUE, {"b"}},
    };
    for (const auto& c : cases) {
        IniObject ini(Init(std::string("[Gui\\SearchParam10]\n") + c.m_body));
        CSearchParam history(kName);
        // The old text must be gone in every case, including those where Load answers FALSE and no
        // items are expected.
        history.AddString("stale");
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(history.Load(ini->GetIniData()), c.m_result) << c.m_name;
        // Trying each index below a count of 4294967295 would overrun this limit, while going
        // through the keys present finishes at once. Index 2147483647 is still kept, but
        // 2147483648 no longer fits an int and is dropped.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.m_name;
        EXPECT_EQ(Items(history), c.m_items) << c.m_name;
        EXPECT_FALSE(history.IsChanged()) << c.m_name;
    }
    // Without a sub-section or ini data, the history is only emptied.
    IniObject bare(Init(""));
    CSearchParam history(kName);
    history.AddString("stale");
    EXPECT_FALSE(history.Load(bare->GetIniData()));
    EXPECT_EQ(history.GetNumber(), 0);
    // The previous Load emptied the history, so it is filled again to give the null case something
    // to empty.
    history.AddString("stale");
    EXPECT_FALSE(history.Load(nullptr));
    EXPECT_EQ(history.GetNumber(), 0);
}

TEST_F(SearchParamTest, LoadRestoresTheCurrentSection)
{
    IniObject ini(Init("[Gui\\SearchParam10]\nStringNum=1\nString0=a\n[Gui\\Other]\nK=v\n"));
    ASSERT_EQ(ini->SetSubSection("Other"), S_OK);
    CSearchParam history(kName);
    EXPECT_TRUE(history.Load(ini->GetIniData()));
    // Save writes nothing for an unchanged history, so without this addition its section handling
    // would not be exercised.
    history.AddString("b");
    EXPECT_TRUE(history.Save(ini->GetIniData()));
    // K exists only in [Gui\Other], so finding it shows that both calls returned to that section.
    EXPECT_EQ(ini.Value("K"), "v");
}
