// The search window's document without a window: keys offered to the
// item forms (F3 only with Ctrl), commands offered to the form shown
// first, the forms' change reports, clearing every condition, and the
// Back command's state. Fake forms stand in for the attributes' forms.
#include <gtest/gtest.h>

#include "platform/framework/cmdui.h"
#include "platform/ui/uikeys.h"
#include "shell/find/nfinddoc.h"
#include "shell/docs/ovitabdoc.h"
#include "shell/tests/findsearchfakes.h"

using namespace searchtest;

namespace {

// Starts at -1 so that a test can tell Enable(FALSE), which gives 0, from a handler that never
// called Enable.
class ClTestCmdState : public CCmdUI {
public:
    void Enable(BOOL on) override { m_enabled = on; }
    int m_enabled = -1;
};

class NFindDocTest : public ::testing::Test {
protected:
    NFindDocTest()
    {
        m_forms.push_back(std::make_unique<ClFakeSearchForm>("Текст", 10));
        m_forms.push_back(std::make_unique<ClFakeSearchForm>("Рубрики", 20));
        m_doc = new ClNFindDoc;
        // The inquiry gets plain pointers to the forms and to the fixture's members, so these must
        // outlive the document.
        m_doc->TestSetInquiry(new ClFormInquiry({m_forms[0].get(), m_forms[1].get()}, &m_find, &m_view, &m_names,
                                                &m_storage),
                              std::chrono::steady_clock::now);
    }
    ~NFindDocTest() override
    {
        // Deleted in the destructor's body, while the members its inquiry points at still exist.
        // The modifier keys are global state and are released for the next test.
        delete m_doc;
        UiSetModifiers(false, false, false);
    }
    LRESULT Key(UINT key, bool control)
    {
        UiSetModifiers(control, false, false);
        MSG msg{};
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        return m_doc->PreTranslateFindMessage(&msg);
    }

    ClCursorWindows m_windows;
    ClScriptedFind m_find;
    ClHistoryView m_view;
    ClFakeNameAttr m_names;
    ClFakeStorage m_storage;
    std::vector<std::unique_ptr<ClFakeSearchForm>> m_forms;
    ClNFindDoc* m_doc = nullptr;
};

TEST_F(NFindDocTest, F3ReachesTheFormsOnlyWithCtrl)
{
    struct Case {
        UINT key;
        bool control;
        BOOL secondTakes;
        LRESULT result;
        size_t firstSaw;
        size_t secondSaw;
    };
    // F3 without Ctrl reaches neither form, so 0 comes back although the second would take it.
    // With Ctrl the first form sees the key and passes, and the second takes it: 1. In the last
    // row both see Tab, neither takes it, and the answer is 0.
    const Case cases[] = {
        {VK_F3, false, TRUE, 0, 0, 0},
        {VK_F3, true, TRUE, 1, 1, 1},
        {VK_TAB, false, TRUE, 1, 1, 1},
        {VK_TAB, false, FALSE, 0, 1, 1},
    };
    for (const Case& c : cases) {
        for (auto& form : m_forms)
            form->m_keys.clear();
        m_forms[1]->m_takesKeys = c.secondTakes;
        EXPECT_EQ(Key(c.key, c.control), c.result) << c.key << c.control;
        EXPECT_EQ(m_forms[0]->m_keys.size(), c.firstSaw);
        EXPECT_EQ(m_forms[1]->m_keys.size(), c.secondSaw);
    }
    // The first form that takes a key stops the round.
    m_forms[0]->m_keys.clear();
    m_forms[1]->m_keys.clear();
    m_forms[0]->m_takesKeys = TRUE;
    EXPECT_EQ(Key(VK_RETURN, false), 1);
    EXPECT_TRUE(m_forms[1]->m_keys.empty());
}

TEST_F(NFindDocTest, FormChangesRestartTheSearch)
{
    // A code other than kOrvFormChanged is answered with 0 here and leaves the search alone. The
    // right code only marks a restart as due; the search itself runs in OnIdle, with the two
    // forms' texts joined by AND.
    EXPECT_EQ(m_doc->GetFormNotify()->OnFormChanged(16999, 1, m_doc->GetInquiry()->GetItem(0)), 0);
    EXPECT_FALSE(m_doc->Search().IsRestartDue());
    EXPECT_EQ(m_doc->GetFormNotify()->OnFormChanged(kOrvFormChanged, 1, m_doc->GetInquiry()->GetItem(0)), 1);
    EXPECT_TRUE(m_doc->Search().IsRestartDue());

    m_find.m_count = 2;
    m_doc->OnIdle();
    EXPECT_EQ(m_find.m_searches, std::vector<std::string>{"Текст AND Рубрики"});
}

TEST_F(NFindDocTest, ClearAllDropsEveryConditionAndRestarts)
{
    // ClearAll passes -1, for every condition, to both forms, while DeleteCondition below passes
    // its index 2 to the form of the item given.
    m_doc->ClearAll();
    EXPECT_EQ(m_forms[0]->m_deleted, std::vector<int>{-1});
    EXPECT_EQ(m_forms[1]->m_deleted, std::vector<int>{-1});
    EXPECT_TRUE(m_doc->Search().IsRestartDue());

    m_doc->DeleteCondition(m_doc->GetInquiry()->GetItem(1), 2);
    EXPECT_EQ(m_forms[1]->m_deleted, (std::vector<int>{-1, 2}));
    m_doc->DeleteCondition(nullptr, 0);  // nothing to drop
}

TEST_F(NFindDocTest, BackIsEnabledOnlyPastTheFirstHistoryItem)
{
    ClTestCmdState state;
    // The command counts as handled even though Back is disabled: TRUE means the state query was
    // answered, not that the command is available.
    EXPECT_TRUE(m_doc->OnCmdMsg(ID_BACK, CN_UPDATE_COMMAND_UI, &state, nullptr));
    EXPECT_EQ(state.m_enabled, FALSE);
    // No form is shown without a list manager, so none was asked.
    m_doc->ShowItemForm(m_doc->GetInquiry()->GetItem(0));
    EXPECT_EQ(m_doc->GetCurrentItem(), nullptr);
    EXPECT_TRUE(m_forms[0]->m_commands.empty());
}

TEST_F(NFindDocTest, ANewDocumentHasTheTitleAndNoInquiry)
{
    // Drops the inquiry set by the fixture. With none left, the null message below is answered
    // with 0.
    m_doc->OnNewDocument();
    EXPECT_EQ(m_doc->GetInquiry(), nullptr);
    EXPECT_EQ(m_doc->GetTitle(), CString("Поиск по запросу"));
    m_doc->OnIdle();  // nothing happens without an inquiry
    EXPECT_EQ(m_doc->PreTranslateFindMessage(nullptr), 0);
}

}  // namespace
