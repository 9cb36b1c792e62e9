// The host view, its frame and the view templates without a display: the
// record the object's CreateGui receives (a table), routing with the
// object first (who handles what, as a table), activation, updates and
// translation reaching the object, the object released once by
// DestroyGui or the destructor, a null GUI handle ignored where it should
// be; the frame's initial update and activation order, its GUI command
// routing refusing Exit; and the templates' search and removal. The views
// here have no windows: the object is hosted by the test hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/ui/cldoc.h"
#include "classlib/ui/clframewnd.h"
#include "classlib/ui/sfccomtemplate.h"
#include "classlib/ui/sfccomview.h"
#include "classlib/ui/tests/fakeguiobj.h"
#include "platform/ui/uiwinapp.h"

namespace {

// One log for the document, view and application handlers, so a test can check the order across
// them. The hosted object keeps its own list in m_calls.
std::vector<std::string> g_calls;

constexpr UINT kObjectCmd = 41001;
constexpr UINT kViewCmd = 41002;
constexpr UINT kDocCmd = 41003;
constexpr UINT kNobodyCmd = 41004;
constexpr UINT kAppCmd = 41005;

HWND FakeHandle(uintptr_t value)
{
    return reinterpret_cast<HWND>(value);
}

class ClTestDoc : public ClDoc {
public:
    void OnDocCmd() { g_calls.push_back("document"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClTestDoc, ClDoc)
ON_COMMAND(kDocCmd, OnDocCmd)
END_MESSAGE_MAP()

class ClTestHostView : public ClSfcComView {
public:
    // The link is made both ways: the pointer leads commands on from the view to the document, and
    // the document's list leads UpdateAllViews back to the view. Without a document the view
    // stands alone, which is enough for the tests of activation order.
    explicit ClTestHostView(CDocument* document = nullptr, std::string name = "view") : m_name(std::move(name))
    {
        if (document != nullptr) {
            m_pDocument = document;
            document->AddView(this);
        }
    }
    void OnViewCmd() { g_calls.push_back("view"); }
    void OnInitialUpdate() override { g_calls.push_back("initial " + m_name); }
    void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) override
    {
        g_calls.push_back((activate ? "activate " : "deactivate ") + m_name);
        ClSfcComView::OnActivateView(activate, activateView, deactiveView);
    }
    DECLARE_MESSAGE_MAP()

private:
    std::string m_name;
};

BEGIN_MESSAGE_MAP(ClTestHostView, ClSfcComView)
ON_COMMAND(kViewCmd, OnViewCmd)
END_MESSAGE_MAP()

class ClTestApp : public CWinApp {
public:
    void OnAppCmd() { g_calls.push_back("application"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClTestApp, CWinApp)
ON_COMMAND(kAppCmd, OnAppCmd)
END_MESSAGE_MAP()

// A frame with views of its own for the initial update.
class ClTestFrame : public ClFrameWnd {
public:
    // The frame gets the pointer and not a copy, so the array must stay alive while the frame uses
    // it. It must end with a null: three entries count as two views.
    void UseViews(CView** views) { m_ppViews = views; }
    BOOL IsPending() const { return m_bInitialUpdatePending; }
};

class ClHostTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
};

TEST_F(ClHostTest, CreateStructForTheObject)
{
    int param = 0;
    const HWND view = FakeHandle(0x100);
    struct Case {
        DWORD style;
        // The style passed on is the host's without WS_BORDER: WS_BORDER | WS_VISIBLE leaves
        // WS_VISIBLE, and WS_BORDER alone leaves 0.
        LONG expectedStyle;
    } const cases[] = {
        {WS_BORDER | WS_VISIBLE, static_cast<LONG>(WS_VISIBLE)},
        {WS_VISIBLE | WS_TABSTOP, static_cast<LONG>(WS_VISIBLE | WS_TABSTOP)},
        {WS_BORDER, 0},
    };
    for (const Case& c : cases) {
        CREATESTRUCT cs{};
        // This field and the next are set before the call and checked after it, to show that the
        // function fills in its own part and does not reset the structure.
        cs.hInstance = reinterpret_cast<HINSTANCE>(0x77);
        cs.dwExStyle = 0x55;
        // The corners become a position and a size: 110 - 10 = 100 wide and 70 - 20 = 50 high.
        // 0xE901 goes into hMenu, where Windows expects the id of a child window.
        ClSfcComView::FillGuiCreateStruct(&cs, "ClassName", c.style, RECT{10, 20, 110, 70}, view, 0xE901, &param);
        EXPECT_EQ(cs.lpCreateParams, &param);
        EXPECT_EQ(cs.hMenu, 0xE901u);
        EXPECT_EQ(cs.hwndParent, view);
        EXPECT_EQ(cs.x, 10);
        EXPECT_EQ(cs.y, 20);
        EXPECT_EQ(cs.cx, 100);
        EXPECT_EQ(cs.cy, 50);
        EXPECT_EQ(cs.style, c.expectedStyle);
        EXPECT_STREQ(cs.lpszName, "ClassName");
        EXPECT_STREQ(cs.lpszClass, "ClassName");
        // Left as they were.
        EXPECT_EQ(cs.hInstance, reinterpret_cast<HINSTANCE>(0x77));
        EXPECT_EQ(cs.dwExStyle, 0x55u);
    }
}

// Each row must leave its OnCmdMsg first in the object's list, whoever handles the command. No
// calls with TRUE means that the object took it before the view and the document; no calls with
// FALSE, that nobody did.
TEST_F(ClHostTest, CommandsReachTheObjectFirst)
{
    struct Case {
        UINT id;
        BOOL handled;
        std::vector<std::string> calls;
    } const cases[] = {
        {kObjectCmd, TRUE, {}},
        {kViewCmd, TRUE, {"view"}},
        {kDocCmd, TRUE, {"document"}},
        {kNobodyCmd, FALSE, {}},
    };
    for (const Case& c : cases) {
        ClTestDoc doc;
        ClFakeGuiObj object;
        object.m_handledIds = {kObjectCmd};
        {
            ClTestHostView view(&doc);
            view.TestHost(&object, FakeHandle(0x200));
            g_calls.clear();
            EXPECT_EQ(view.OnCmdMsg(c.id, CN_COMMAND, nullptr, nullptr), c.handled) << c.id;
            EXPECT_EQ(g_calls, c.calls) << c.id;
            ASSERT_FALSE(object.m_calls.empty());
            EXPECT_EQ(object.m_calls.front(), "OnCmdMsg " + std::to_string(c.id));
            EXPECT_EQ(object.m_cmdHandle, FakeHandle(0x200));
        }
    }
}

TEST_F(ClHostTest, ActivationUpdateIdleAndTranslationGoToTheObject)
{
    ClTestDoc doc;
    ClFakeGuiObj object;
    object.m_translated = WM_KEYDOWN;
    ClTestFrame frame;
    ClTestHostView view(&doc);
    view.TestHost(&object, FakeHandle(0x300));

    // Setting the view and then null gives one activation and one deactivation. It also leaves the
    // frame without a pointer to the view, which is declared later and so destroyed first.
    frame.SetActiveView(&view);
    frame.SetActiveView(nullptr);
    int hintObject = 0;
    // A null sender leaves no view out of the update. The hints travel as plain addresses, of a
    // text and of an int, and must arrive in the object's record unchanged.
    doc.UpdateAllViews(nullptr, reinterpret_cast<LPARAM>("a text hint"), reinterpret_cast<CObject*>(&hintObject));
    EXPECT_TRUE(view.OnIdle(1));
    EXPECT_FALSE(view.OnIdle(2));
    BYTE data[4] = {};
    EXPECT_EQ(view.InitialUpdate(data, 4), 0);
    MSG key{nullptr, WM_KEYDOWN, 0, 0, 0, POINT{0, 0}};
    MSG click{nullptr, WM_LBUTTONDOWN, 0, 0, 0, POINT{0, 0}};
    EXPECT_TRUE(view.PreTranslateMessage(&key));
    EXPECT_FALSE(view.PreTranslateMessage(&click));

    // The list holds both idle counts and two PreTranslateMessage entries, so the FALSE answers
    // above came from asking the object and not from skipping it.
    EXPECT_EQ(object.m_calls,
              (std::vector<std::string>{"OnActivate", "OnDeactivate", "OnUpdate", "OnIdle 1", "OnIdle 2",
                                        "InitialUpdate 4", "PreTranslateMessage", "PreTranslateMessage"}));
    EXPECT_EQ(object.m_updateSize, sizeof(SFC_GUIUPDATE));
    EXPECT_EQ(object.m_update.pSender, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(object.m_update.lHint), "a text hint");
    EXPECT_EQ(object.m_update.pHint, reinterpret_cast<CObject*>(&hintObject));
}

TEST_F(ClHostTest, WithoutAnObjectTheViewAnswersZero)
{
    ClTestHostView view;
    EXPECT_EQ(view.InitialUpdate(nullptr, 0), 0);
    EXPECT_FALSE(view.OnIdle(0));
    EXPECT_FALSE(view.OnCmdMsg(kObjectCmd, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(view.IsAppropriate(nullptr));
}

TEST_F(ClHostTest, NullGuiHandleIsIgnoredWhereItShouldBe)
{
    ClFakeGuiObj object;
    object.m_handledIds = {kObjectCmd};
    ClTestHostView view;
    view.TestHost(&object, nullptr);
    // The hosted handle and the one asked about are both null and still do not match: a null
    // handle belongs to no view.
    EXPECT_FALSE(view.IsAppropriate(nullptr));
    // Routing depends on the object alone, so a null GUI handle does not keep commands from it.
    EXPECT_TRUE(view.OnCmdMsg(kObjectCmd, CN_COMMAND, nullptr, nullptr));

    ClFakeGuiObj known;
    ClTestHostView other;
    other.TestHost(&known, FakeHandle(0x400));
    EXPECT_TRUE(other.IsAppropriate(FakeHandle(0x400)));
    EXPECT_FALSE(other.IsAppropriate(FakeHandle(0x401)));
    EXPECT_FALSE(other.IsAppropriate(nullptr));
}

TEST_F(ClHostTest, ObjectIsReleasedOnceByDestroyGuiOrTheDestructor)
{
    ClFakeGuiObj first;
    {
        ClTestHostView view;
        view.TestHost(&first, FakeHandle(0x500));
        view.DestroyGui();
        EXPECT_EQ(view.GetGuiObj(), nullptr);
        EXPECT_EQ(view.GetGuiObjHandle(), nullptr);
        // A second call finds no object left, and so does the destructor: the object sees one
        // DestroyGui and one release in all.
        view.DestroyGui();
    }
    EXPECT_EQ(first.m_releases, 1);
    // One release that leaves 1 shows that hosting held a reference of its own: 2 - 1 = 1, the one
    // that belongs to the test.
    EXPECT_EQ(first.m_refs, 1u);
    EXPECT_EQ(first.m_calls, (std::vector<std::string>{"DestroyGui null"}));

    ClFakeGuiObj second;
    {
        ClTestHostView view;
        view.TestHost(&second, FakeHandle(0x501));
    }
    // The destructor releases without telling the object.
    EXPECT_EQ(second.m_releases, 1);
    EXPECT_EQ(second.m_refs, 1u);
    EXPECT_TRUE(second.m_calls.empty());
}

TEST_F(ClHostTest, FrameWithoutViews)
{
    ClTestFrame frame;
    ClTestHostView active(nullptr, "active");
    EXPECT_EQ(frame.GetActiveView(), nullptr);
    EXPECT_EQ(frame.GetViewsCount(), 0);
    EXPECT_EQ(frame.GetViewNumb(&active), -1);
    EXPECT_EQ(frame.GetDoc(), nullptr);
    EXPECT_EQ(frame.GetSafeHwndParent(), nullptr);
    // Turning notification on is refused for a frame without a parent window; turning it off
    // succeeds without one.
    EXPECT_FALSE(frame.SetNotifyParent(TRUE));
    EXPECT_TRUE(frame.SetNotifyParent(FALSE));

    frame.SetActiveView(&active);
    g_calls.clear();
    // With no views listed the active view gets no OnInitialUpdate, only the new activation, and
    // the pending flag is cleared all the same.
    EXPECT_TRUE(frame.OnInitialUpdate());
    EXPECT_FALSE(frame.IsPending());
    // The active view is activated anew: no view first, then it.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"deactivate active", "activate active"}));
    EXPECT_EQ(frame.GetActiveView(), &active);
}

TEST_F(ClHostTest, FrameInitialUpdateActivatesEachViewOnlyTheFirstTime)
{
    ClTestFrame frame;
    ClTestHostView first(nullptr, "first");
    ClTestHostView second(nullptr, "second");
    CView* views[] = {&first, &second, nullptr};
    frame.UseViews(views);
    EXPECT_EQ(frame.GetViewsCount(), 2);
    EXPECT_EQ(frame.GetViewNumb(&second), 1);

    EXPECT_TRUE(frame.OnInitialUpdate());
    // While the update is pending each view is made active before its OnInitialUpdate, and moving
    // on to the second deactivates the first.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"activate first", "initial first", "deactivate first",
                                                 "activate second", "initial second"}));
    g_calls.clear();
    EXPECT_TRUE(frame.OnInitialUpdate());
    // The flag is spent, so both views are only updated in order; after that the view that was
    // active, the second, is activated anew.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"initial first", "initial second", "deactivate second",
                                                 "activate second"}));
    // The frame outlives both views, so it lets go of the active one here. FALSE leaves that view
    // unnotified.
    frame.SetActiveView(nullptr, FALSE);
}

TEST_F(ClHostTest, GuiCommandsRefuseExitAndReachViewThenApplication)
{
    ClTestApp app;
    ClTestDoc doc;
    ClFakeGuiObj object;
    ClTestFrame frame;
    ClTestHostView view(&doc);
    view.TestHost(&object, FakeHandle(0x600));
    frame.SetActiveView(&view, FALSE);

    // This must come before the table, whose commands do reach the object and would fill its list.
    // The FALSE given to SetActiveView above matters too, as an activation would be recorded
    // there.
    EXPECT_FALSE(frame.OnGuiCmdMsg(ID_APP_EXIT, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(object.m_calls.empty());  // the view was never asked

    struct Case {
        UINT id;
        BOOL handled;
        std::vector<std::string> calls;
    } const cases[] = {
        {kDocCmd, TRUE, {"document"}},
        {kAppCmd, TRUE, {"application"}},
        {kNobodyCmd, FALSE, {}},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        EXPECT_EQ(frame.OnGuiCmdMsg(c.id, CN_COMMAND, nullptr, nullptr), c.handled) << c.id;
        EXPECT_EQ(g_calls, c.calls) << c.id;
    }
    frame.SetActiveView(nullptr, FALSE);
}

// A template whose key is a number; it counts its deletion.
class ClTestTemplate : public ClSfcComTemplate {
public:
    // The counter belongs to the test and must outlive the template, as the destructor writes to
    // it.
    ClTestTemplate(void* key, int* deleted) : m_key(key), m_deleted(deleted) {}
    ~ClTestTemplate() override { ++*m_deleted; }
    void* GetItemKey() override { return m_key; }

private:
    void* m_key;
    int* m_deleted;
};

TEST_F(ClHostTest, TemplatesFindTheFirstMatchAndRemoveOnlyMatches)
{
    int deleted = 0;
    int keyA = 0;
    int keyB = 0;
    int other = 0;
    {
        // The array owns what is added with new: removal deletes a template and the array's
        // destructor deletes those left, 1 + 2 = 3 in all.
        ClSfcArrComTemplates templates;
        templates.Add(new ClTestTemplate(&keyA, &deleted));
        templates.Add(new ClTestTemplate(&keyB, &deleted));
        templates.Add(new ClTestTemplate(&keyA, &deleted));
        EXPECT_EQ(templates.Find(&keyA), 0);
        EXPECT_EQ(templates.Find(&keyB), 1);
        EXPECT_EQ(templates.Find(&other), -1);

        templates.RemoveTemplate(&other);
        EXPECT_EQ(templates.GetSize(), 3);
        EXPECT_EQ(deleted, 0);

        // Only the first of the two matches goes: A, B, A becomes B, A, so B moves to index 0 and
        // the second A to 1.
        templates.RemoveTemplate(&keyA);
        EXPECT_EQ(templates.GetSize(), 2);
        EXPECT_EQ(deleted, 1);
        EXPECT_EQ(templates.Find(&keyB), 0);
        EXPECT_EQ(templates.Find(&keyA), 1);
    }
    EXPECT_EQ(deleted, 3);
}

TEST_F(ClHostTest, TemplateWindowList)
{
    int deleted = 0;
    ClTestTemplate item(nullptr, &deleted);
    EXPECT_FALSE(item.IsAppropriate(FakeHandle(0x700)));
    EXPECT_FALSE(item.IsAppropriate(nullptr));
    item.ListDelete();  // an empty list: nothing to do

    HWND windows[] = {FakeHandle(0x700), FakeHandle(0x701), nullptr};
    // The list is a plain array of the caller's, ending in null. That null is an end and not an
    // entry, so asking about a null handle gives FALSE.
    item.m_pWndList = windows;
    EXPECT_TRUE(item.IsAppropriate(FakeHandle(0x701)));
    EXPECT_FALSE(item.IsAppropriate(FakeHandle(0x702)));
    EXPECT_FALSE(item.IsAppropriate(nullptr));
    // None of them is a live window: none is followed.
    item.ListDelete();
}

}  // namespace
