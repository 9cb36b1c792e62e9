// The tab view without a window: the tab array's growth, switching's
// refusals (out of range, the current tab unless forced) with OnSelChange
// before the switch and the frame title reaching the document, the posted
// switch's range check, the frame-title message's three answers, tabs
// telling their view as they go, and the drag switch on a fake clock: a
// tab held for a second switches with force, leaving earlier or moving
// away does not, a repeated index does not restart the wait, and a tab
// reset meanwhile is refused by the switch's range check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/ui/cnbtabview.h"
#include "classlib/ui/cnbvtab.h"
#include "platform/ui/uitimers.h"

namespace {

HWND FakeHandle(uintptr_t value)
{
    return reinterpret_cast<HWND>(value);
}

class ClTestTabView : public CNBTabView {
public:
    explicit ClTestTabView(CDocument* document = nullptr)
    {
        if (document != nullptr) {
            m_pDocument = document;
            document->AddView(this);
        }
    }
    ~ClTestTabView() override { ResetTabs(FALSE); }
    void OnSelChange(int index) override { m_calls.push_back("select " + std::to_string(index) + " from " + std::to_string(GetCurTabNum())); }
    void DelTabExtInfo(CNBVTab* tab) override { m_calls.push_back("drop " + std::string(tab->m_strTitle)); }

    std::vector<std::string> m_calls;
};

// A window object standing for a window the test does not make.
CWnd* FakeWindow(uintptr_t handle)
{
    auto* window = new CWnd;
    window->m_hWnd = FakeHandle(handle);
    return window;
}

TEST(CNBTabView, ArrayGrowsByHalfPlusTwo)
{
    ClTestTabView view;
    EXPECT_EQ(view.GetTabCapacity(), 8);
    EXPECT_EQ(view.GetStyle(), kTabStyleDefault);
    EXPECT_EQ(view.GetCurTabNum(), -1);
    std::vector<int> capacities;
    for (int i = 1; i <= 24; ++i) {
        EXPECT_EQ(view.AddTab(("tab " + std::to_string(i)).c_str()), i);
        capacities.push_back(view.GetTabCapacity());
    }
    EXPECT_EQ(capacities[7], 8);
    EXPECT_EQ(capacities[8], 14) << "the ninth tab";
    EXPECT_EQ(capacities[13], 14);
    EXPECT_EQ(capacities[14], 23) << "the fifteenth tab";
    EXPECT_EQ(capacities[23], 36);
    for (int i = 0; i < 24; ++i)
        EXPECT_STREQ(view.GetTab(i)->m_strTitle, ("tab " + std::to_string(i + 1)).c_str());
    EXPECT_EQ(view.GetTab(24), nullptr);
    EXPECT_EQ(view.GetTab(-1), nullptr);
}

TEST(CNBTabView, SwitchingRefusesAndTellsFirst)
{
    CDocument doc;
    doc.SetTitle("база");
    ClTestTabView view(&doc);
    view.AddTab("Первая");
    view.AddTab("Вторая", 0, &doc, &view);
    EXPECT_EQ(view.GetTab(1)->m_pObject, &doc);
    EXPECT_EQ(view.GetTab(1)->m_pData, &view);
    view.GetTab(0)->m_strFrameTitle = "Заголовок первой";
    ASSERT_TRUE(view.SetWindowInTab(0, FakeWindow(0x10)));
    ASSERT_TRUE(view.SetWindowInTab(1, FakeWindow(0x20)));
    CWnd stray;
    EXPECT_FALSE(view.SetWindowInTab(2, &stray));
    EXPECT_FALSE(view.SetWindowInTab(0, nullptr));

    struct Step {
        int index;
        BOOL force;
        BOOL expected;
        std::vector<std::string> calls;
        int current;
        const char* title;
    };
    const Step steps[] = {
        {0, FALSE, TRUE, {"select 0 from -1"}, 0, "Заголовок первой"},
        {0, FALSE, FALSE, {}, 0, "Заголовок первой"},
        {0, TRUE, TRUE, {"select 0 from 0"}, 0, "Заголовок первой"},
        {1, FALSE, TRUE, {"select 1 from 0"}, 1, ""},
        {2, TRUE, FALSE, {}, 1, ""},
        {-1, TRUE, FALSE, {}, 1, ""},
    };
    for (const Step& step : steps) {
        view.m_calls.clear();
        EXPECT_EQ(view.SetCurBookMark(step.index, step.force), step.expected) << "to " << step.index;
        EXPECT_EQ(view.m_calls, step.calls) << "to " << step.index;
        EXPECT_EQ(view.GetCurTabNum(), step.current);
        EXPECT_STREQ(doc.GetTitle(), step.title);
        EXPECT_EQ(view.GetCurSubWnd(), view.GetTab(view.GetCurTabNum())->m_pWnd);
    }

    // The posted switch answers 1 and goes through the same checks.
    view.m_calls.clear();
    EXPECT_EQ(view.OnPostedSetCurBookMark(5, TRUE), 1);
    EXPECT_EQ(view.GetCurTabNum(), 1);
    EXPECT_EQ(view.OnPostedSetCurBookMark(0, FALSE), 1);
    EXPECT_EQ(view.GetCurTabNum(), 0);
    EXPECT_EQ(view.m_calls, std::vector<std::string>{"select 0 from 1"});

    // Resetting deletes every tab, each telling the view first.
    view.m_calls.clear();
    view.ResetTabs(TRUE);
    EXPECT_EQ(view.m_calls, (std::vector<std::string>{"drop Первая", "drop Вторая"}));
    EXPECT_EQ(view.GetTabCount(), 0);
    EXPECT_EQ(view.GetCurTabNum(), -1);
    EXPECT_EQ(view.GetCurSubWnd(), nullptr);
    EXPECT_EQ(view.GetLayout().m_nStripHeight, 4);
}

TEST(CNBTabView, FrameTitleMessage)
{
    CDocument doc;
    doc.SetTitle("база");
    ClTestTabView view(&doc);
    view.AddTab("Первая");
    view.AddTab("Вторая");
    view.SetWindowInTab(0, FakeWindow(0x10));
    view.SetWindowInTab(1, FakeWindow(0x20));
    view.GetTab(1)->m_strFrameTitle = "старый";

    struct Case {
        WPARAM window;
        const char* text;
        LRESULT answer;
        const char* frameTitle;  // of tab 1
        const char* docTitle;
    };
    const Case cases[] = {
        {0x99, "чужой", 1, "старый", "база"},                // no tab holds the window
        {0, "ничей", 0, "старый", "база"},                   // no window
        {0x20, "Документ 7", 1, "Документ 7", "Документ 7"},  // the text becomes both
        {0x20, "", 1, "", "Документ 7"},                     // emptied, the document keeps its title
        {0x20, nullptr, 1, "", "Документ 7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(view.OnSetFrameTitleText(c.window, reinterpret_cast<LPARAM>(c.text)), c.answer);
        EXPECT_STREQ(view.GetTab(1)->m_strFrameTitle, c.frameTitle);
        EXPECT_STREQ(view.GetTab(0)->m_strFrameTitle, "");
        EXPECT_STREQ(doc.GetTitle(), c.docTitle);
    }
}

// The view's side of the drag switch, over a timer queue and a clock the
// test moves.
class FakeSwitchHost : public ClTabSwitchDelay::IHost {
public:
    void StartSwitchTimer() override
    {
        ++m_starts;
        m_queue.Set(kWindow, kTabTimerSwitch, kTabSwitchDelayMs, m_now);
    }
    void StopSwitchTimer() override { m_queue.Kill(kWindow, kTabTimerSwitch); }
    int TabUnderCursor() override { return m_under; }
    BOOL SwitchTab(int index) override
    {
        m_switched.push_back(index);
        return m_view != nullptr ? m_view->SetCurBookMark(index, TRUE) : TRUE;
    }
    // Moves the clock on, firing what falls due.
    void Advance(ClTabSwitchDelay& delay, uint64_t ms)
    {
        m_now += ms;
        for (const UiTimerShot& shot : m_queue.TakeDue(m_now)) {
            if (shot.m_id == kTabTimerSwitch)
                delay.OnTimer();
        }
    }

    static inline const HWND kWindow = FakeHandle(0x40);
    ClUiTimerQueue m_queue;
    uint64_t m_now = 0;
    int m_under = -1;
    int m_starts = 0;
    std::vector<int> m_switched;
    CNBTabView* m_view = nullptr;
};

TEST(CNBTabView, DragSwitchWaitsASecondOverTheTab)
{
    struct Case {
        const char* name;
        // The cursor over tab 2 until leaveAt (ms), then over moveTo.
        int leaveAt;
        int moveTo;
        bool leaveView;  // leaving runs Delay(-1)
        std::vector<int> switched;
    };
    const Case cases[] = {
        {"stays", 5000, 2, false, {2}},
        {"leaves the view before a second", 500, -1, true, {}},
        {"moves to another tab", 900, 1, false, {}},
        {"leaves after the switch", 1500, -1, true, {2}},
    };
    for (const Case& c : cases) {
        FakeSwitchHost host;
        ClTabSwitchDelay delay(&host);
        host.m_under = 2;
        delay.Delay(2);
        EXPECT_EQ(delay.GetPending(), 2);
        for (int t = 100; t <= 3000; t += 100) {
            host.Advance(delay, 100);
            if (t == c.leaveAt) {
                host.m_under = c.moveTo;
                if (c.leaveView)
                    delay.Delay(-1);
            }
        }
        EXPECT_EQ(host.m_switched, c.switched) << c.name;
        EXPECT_EQ(delay.GetPending(), -1) << c.name;
        EXPECT_FALSE(host.m_queue.IsSet(FakeSwitchHost::kWindow, kTabTimerSwitch)) << c.name;
    }

    // The same tab again does not restart the wait: it fires a second after the first.
    FakeSwitchHost host;
    ClTabSwitchDelay delay(&host);
    host.m_under = 1;
    delay.Delay(1);
    host.Advance(delay, 600);
    delay.Delay(1);
    host.Advance(delay, 400);
    EXPECT_EQ(host.m_switched, std::vector<int>{1});
    EXPECT_EQ(host.m_starts, 1);
}

TEST(CNBTabView, DragSwitchToATabResetMeanwhileIsRefused)
{
    ClTestTabView view;
    view.AddTab("Первая");
    view.AddTab("Вторая");
    view.AddTab("Третья");
    FakeSwitchHost host;
    host.m_view = &view;
    ClTabSwitchDelay delay(&host);
    host.m_under = 2;
    delay.Delay(2);
    view.ResetTabs(FALSE);
    view.AddTab("Одна");
    host.Advance(delay, 1000);
    EXPECT_EQ(host.m_switched, std::vector<int>{2});
    EXPECT_EQ(view.GetCurTabNum(), -1) << "the switch's range check refused it";

    // A tab still there switches with force, even when it is current.
    view.AddTab("Две");
    ASSERT_TRUE(view.SetCurBookMark(1, FALSE));
    view.m_calls.clear();
    host.m_under = 1;
    delay.Delay(1);
    host.Advance(delay, 1000);
    EXPECT_EQ(view.m_calls, std::vector<std::string>{"select 1 from 1"});
}

}  // namespace
