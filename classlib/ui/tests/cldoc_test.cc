// The document base without a display: its states after Create, Open and
// Close with the calls a derived document sees (counted), the destructor
// reaching only the base's own closing, the title cut, the drop effect of
// each access flag, the views by position, the free view ids as a table,
// and the framework's close and save commands swallowed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/ui/cldoc.h"
#include "platform/ui/uiview.h"

namespace {

// Both test doubles below append to this one log from their overrides, and the tests compare the
// whole vector, so the order of calls counts as well as their presence. The fixture empties it
// before each test. A test with several stages must also clear it in between, or earlier entries
// would show up in the next comparison.
std::vector<std::string> g_calls;

class ClCountingDoc : public ClDoc {
public:
    void OnCloseDoc() override { g_calls.push_back("OnCloseDoc"); }
    BOOL Close() override
    {
        // Recorded before forwarding, because the base's Close is what reaches OnCloseDoc; the log
        // then reads Close, OnCloseDoc.
        g_calls.push_back("Close");
        return ClDoc::Close();
    }
};

// A view without a window that joins its document by hand.
class ClTestView : public CView {
public:
    ClTestView(CDocument* document, std::string name) : m_name(std::move(name))
    {
        m_pDocument = document;
        // The document's list now refers to this object, so a view has to be destroyed before its
        // document.
        document->AddView(this);
    }
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override { g_calls.push_back("initial " + m_name); }

private:
    std::string m_name;
};

class ClDocTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
};

TEST_F(ClDocTest, CreateSetsTheDocumentsStartingState)
{
    ClDoc doc;
    // The document is marked updated and opened with flag 1 first, so the checks after Create show
    // a real reset and not just the constructor's values.
    doc.SetUpdated(true);
    doc.Open("a", static_cast<EnDocAccFlag>(1));
    ASSERT_TRUE(doc.Create());
    EXPECT_EQ(doc.GetAccFlag(), DOC_ACC_FULL);
    EXPECT_FALSE(doc.IsUpdated());
    EXPECT_EQ(doc.GetMessageProcessing(), 1);
    EXPECT_FALSE(doc.IsOpen());
    EXPECT_TRUE(doc.ViewListIsEmpty());
}

TEST_F(ClDocTest, SettersAnswerThePreviousValue)
{
    ClDoc doc;
    doc.Create();
    EXPECT_FALSE(doc.SetUpdated(true));
    EXPECT_TRUE(doc.SetUpdated(false));
    // Each answer depends on the call before it: 1 was set by Create, 5 by this line. Reordering
    // the calls breaks the expectations.
    EXPECT_EQ(doc.SetMessageProcessing(5), 1);
    EXPECT_EQ(doc.SetMessageProcessing(0), 5);
    // A value the kit does not know is kept as given.
    EXPECT_EQ(doc.SetAccFlag(static_cast<EnDocAccFlag>(7)), DOC_ACC_FULL);
    EXPECT_EQ(doc.GetAccFlag(), 7);
}

TEST_F(ClDocTest, DropEffectFollowsTheAccessFlag)
{
    struct Case {
        int flag;
        DWORD effect;
    } const cases[] = {{2, 3}, {0, 1}, {1, 1}, {3, 1}, {-1, 1}};
    // Each row gets a fresh document, so no flag carries over. Only flag 2 keeps effect 3; the
    // others, including the out-of-range 3 and -1, drop to 1.
    for (const Case& c : cases) {
        ClDoc doc;
        doc.Create();
        EXPECT_EQ(doc.GetDropEffect(), 3u);
        doc.SetAccFlag(static_cast<EnDocAccFlag>(c.flag));
        EXPECT_EQ(doc.GetDropEffect(), c.effect) << "flag " << c.flag;
    }
}

TEST_F(ClDocTest, OpenTakesTextAndFlagsOnlyWhenGiven)
{
    ClDoc doc;
    doc.Create();
    doc.SetPathName("kept");
    // A null path with flag 0 still opens the document but leaves the earlier path and access flag
    // untouched.
    ASSERT_TRUE(doc.Open(nullptr, static_cast<EnDocAccFlag>(0)));
    EXPECT_TRUE(doc.IsOpen());
    EXPECT_STREQ(doc.GetPathName(), "kept");
    EXPECT_EQ(doc.GetAccFlag(), DOC_ACC_FULL);

    ASSERT_TRUE(doc.Open("orvp://base/x", static_cast<EnDocAccFlag>(1)));
    EXPECT_STREQ(doc.GetPathName(), "orvp://base/x");
    EXPECT_EQ(doc.GetAccFlag(), 1);
}

TEST_F(ClDocTest, CloseAndDestroyOfAClosedDocument)
{
    ClCountingDoc doc;
    doc.Create();
    // Closing a closed document still tells it.
    EXPECT_TRUE(doc.Close());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Close", "OnCloseDoc"}));
    g_calls.clear();
    EXPECT_TRUE(doc.Destroy());
    EXPECT_TRUE(g_calls.empty());

    // Once the document is open, Destroy goes through the virtual Close, so the derived overrides
    // are logged; on the closed document above it succeeded without calling them.
    doc.Open(nullptr, static_cast<EnDocAccFlag>(0));
    EXPECT_TRUE(doc.Destroy());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Close", "OnCloseDoc"}));
    EXPECT_FALSE(doc.IsOpen());
}

TEST_F(ClDocTest, DestructorClosesThroughTheBaseOnly)
{
    // Allocated on the heap so that the destructor runs before the log is checked; a local would
    // be destroyed only after the expectation.
    auto* doc = new ClCountingDoc;
    doc->Create();
    doc->Open(nullptr, static_cast<EnDocAccFlag>(0));
    delete doc;
    // The derived Close and OnCloseDoc are gone by the time the base closes.
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(ClDocTest, TitleIsCutTo260Characters)
{
    ClDoc doc;
    const std::string longTitle(300, 'x');
    doc.SetTitle(longTitle.c_str());
    EXPECT_EQ(std::string(doc.GetTitle()), std::string(260, 'x'));
    doc.SetTitle("short");
    EXPECT_STREQ(doc.GetTitle(), "short");
    doc.SetTitle(nullptr);
    EXPECT_STREQ(doc.GetTitle(), "");
}

TEST_F(ClDocTest, ViewsByPositionAndInitialUpdateInListOrder)
{
    ClDoc doc;
    EXPECT_EQ(doc.GetView(0), nullptr);
    EXPECT_EQ(doc.GetViewByID(AFX_IDW_PANE_FIRST), nullptr);
    EXPECT_EQ(doc.GetNewViewID(AFX_IDW_PANE_FIRST, 0xEA00), AFX_IDW_PANE_FIRST);
    {
        // The inner scope destroys both views while the document still exists, and the check after
        // it shows that they left the list.
        ClTestView first(&doc, "first");
        ClTestView second(&doc, "second");
        EXPECT_EQ(doc.GetViewListCount(), 2);
        EXPECT_EQ(doc.GetView(0), &first);
        EXPECT_EQ(doc.GetView(1), &second);
        EXPECT_EQ(doc.GetView(2), nullptr);
        EXPECT_EQ(doc.GetView(-1), nullptr);
        EXPECT_TRUE(doc.ViewsInitialUpdate());
        EXPECT_EQ(g_calls, (std::vector<std::string>{"initial first", "initial second"}));
    }
    EXPECT_TRUE(doc.ViewListIsEmpty());
}

TEST_F(ClDocTest, FreeViewIds)
{
    std::vector<UINT> all;
    for (UINT id = 0xE900; id <= 0xEA00; ++id)
        all.push_back(id);
    // The answer is the lowest unused id, both ends of the range included, or 0 when there is
    // none. With E900, E901 and E902 taken in any order, it is E903. A range whose start lies
    // above its end, such as 7 to 6, gives 0, and the last row reaches the largest 32-bit id.
    struct Case {
        std::vector<UINT> used;
        UINT from, to, expected;
    } const cases[] = {
        {{0xE900, 0xE902}, 0xE900, 0xEA00, 0xE901},
        {{}, 0xE900, 0xEA00, 0xE900},
        {all, 0xE900, 0xEA00, 0},
        {{0xE902, 0xE900, 0xE901}, 0xE900, 0xEA00, 0xE903},
        {{5}, 5, 5, 0},
        {{}, 7, 6, 0},
        {{0xFFFFFFFE}, 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SfcGetFreeID(c.used, c.from, c.to), c.expected) << std::hex << c.from << ".." << c.to;
}

TEST_F(ClDocTest, StandardFileCommandsAreSwallowed)
{
    ClDoc doc;
    for (UINT id : {ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS})
        EXPECT_TRUE(doc.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)) << id;
    // The counter-example: a command the document does not handle answers FALSE, so routing can go
    // on to other targets.
    EXPECT_FALSE(doc.OnCmdMsg(ID_FILE_OPEN, CN_COMMAND, nullptr, nullptr));
}

}  // namespace
