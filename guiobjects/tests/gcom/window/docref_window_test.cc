// The document reference list on a display (run under xvfb-run; skipped
// without one), in the "Ссылки" tab of a document window: a frame with a
// tab view whose second tab's window is the host. The host records the
// object's GUI commands and gives the title to its tab as a document
// window's tab does. The list pane is the pilot's real list over the
// folder list; the document and its references are the GUI kit's.
// - CreateGui attaches a frame object to the host (the host keeps its
//   window) and puts the host view (control id 0xE900, a border) over the
//   whole tab with the list in it; the title reaches the tab (a
//   screenshot).
// - Opening a reference from the list posts its parameter to the host;
//   a new list style replaces the view and its list; DestroyGui leaves the
//   host window as it was.
#include <string>
#include <vector>

#include "classlib/ui/clframewnd.h"
#include "classlib/ui/cnbtabview.h"
#include "classlib/ui/cnbvtab.h"
#include "classlib/ui/sfccomview.h"
#include "common/gui/tests/kit/guikitattr.h"
#include "common/gui/tests/kit/guikitserved.h"
#include "common/model/orvdocparam.h"
#include "guiobjects/orvguidocreflist.h"
#include "guiobjects/orvguipilotlist.h"
#include "guiobjects/tests/gcom/docreffixture.h"
#include "platform/framework/olelock.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiframe.h"
#include "platform/ui/uimessage.h"

namespace {

constexpr int kWait = 20000;  // milliseconds

// The tab's window of a document window, as the object's host.
class ClTabHost : public CWnd {
public:
    LRESULT OnUserCommand(WPARAM code, LPARAM data)
    {
        m_codes.push_back(code);
        if (code == SFC_UCMD_SET_TITLE) {
            // The tab takes the title, as the window's tab relays it.
            if (CWnd* tabs = GetParent())
                UiSendMessage(tabs->GetSafeHwnd(), WM_NB_SETFRAMETITLE, reinterpret_cast<WPARAM>(m_hWnd), data);
        } else if (code == SFC_UCMD_NAVIGATE_PARAM) {
            auto* param = reinterpret_cast<ClOrvParam*>(data);
            CString text;
            param->GetUrl(&text);
            m_addresses.emplace_back(text.GetString());
            delete param;
        } else if (code == SFC_UCMD_REFERENCE) {
            delete reinterpret_cast<CString*>(data);
        }
        return 1;
    }
    std::vector<WPARAM> m_codes;
    std::vector<std::string> m_addresses;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClTabHost, CWnd)
ON_MESSAGE(WM_SFC_USERCOMMAND, OnUserCommand)
END_MESSAGE_MAP()

class ClDocRefWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
        m_locks = AfxOleGetLockCount();
        m_std = static_cast<ClOrvGuiPilotList*>(RUNTIME_CLASS(ClOrvGuiPilotList)->CreateObject());
        m_wide = static_cast<ClOrvGuiPilotList*>(RUNTIME_CLASS(ClOrvGuiPilotList)->CreateObject());
        GuiKitServe(kRefAttrSlot, static_cast<TavAttr*>(m_attr));
        GuiKitServe(kRefStdSlot, m_std->GetInterface(&IID_IUnknown));
        GuiKitServe(kRefWideSlot, m_wide->GetInterface(&IID_IUnknown));
        m_doc->KitItem()->m_values[kRefNameType] = {"Руководство GIMP", "Слои"};
        auto param = std::make_unique<ClOrvDocParam>();
        param->m_pCurObj = static_cast<TavCurObj*>(m_doc);
        m_doc->AddRef();
        m_config.m_sectionName = "RefList";
        ASSERT_TRUE(m_config.Make(RefSections(std::string(kRefKeys) + "_Attrib = [AttrName]\n"), nullptr,
                                  std::move(param)));
        m_config.Param()->m_dwParamFlags |= ClOrvDocParam::kCurObjBound;

        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "Документ", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{60, 60, 700, 460}));
        m_tabs = new CNBTabView;
        ASSERT_TRUE(m_tabs->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 100}, m_frame,
                                   AFX_IDW_PANE_FIRST));
        for (const char* title : {"Документ", "Ссылки"}) {
            m_tabs->AddTab(title);
            auto* host = new ClTabHost;
            host->Create(nullptr, nullptr, WS_CHILD, RECT{0, 0, 10, 10}, m_tabs, 200 + m_tabs->GetTabCount());
            m_tabs->SetWindowInTab(m_tabs->GetTabCount() - 1, host);
            m_host = host;
        }
        m_frame->RecalcLayout();
        UiTestWaitForSize(m_tabs->GetWxWindow(), wxSize(600, 300), 5000);
        m_tabs->SetCurBookMark(1, FALSE);

        m_refList = new ClOrvGuiDocRefList;
        ASSERT_TRUE(m_refList->OnCreateAggregates());
        auto* init = static_cast<ISrvInitInstance*>(m_refList->GetInterface(&IID_ISrvInitInstance));
        ASSERT_EQ(init->Init(reinterpret_cast<LPBYTE>(m_config.Param()), 0), S_OK);
        CREATESTRUCT cs{};
        cs.hwndParent = m_host->GetSafeHwnd();
        m_view = Gui()->CreateGui(&cs);
        ASSERT_NE(m_view, nullptr);
        EXPECT_EQ(Gui()->InitialUpdate(nullptr, 0), S_OK);
    }
    void TearDown() override
    {
        if (!s_ready)
            return;
        if (m_refList) {
            Gui()->DestroyGui(nullptr);
            m_refList->InternalRelease();
        }
        if (m_frame)
            m_frame->DestroyWindow();
        UiTestRunFor(20);
        for (int slot : {kRefAttrSlot, kRefStdSlot, kRefWideSlot})
            GuiKitServe(slot, nullptr);
        m_std->InternalRelease();
        m_wide->InternalRelease();
        m_config.Reset();
        for (ClGuiKitObject* object : std::initializer_list<ClGuiKitObject*>{m_attr, m_refs, m_doc})
            object->KitRelease();
        EXPECT_EQ(AfxOleGetLockCount(), m_locks);
    }
    ISrvGuiObj* Gui() const { return static_cast<ISrvGuiObj*>(m_refList->GetInterface(&IID_ISrvGuiObj)); }

    static inline bool s_ready = false;
    LONG m_locks = 0;
    ClOrvGuiPilotList* m_std = nullptr;
    ClOrvGuiPilotList* m_wide = nullptr;
    ClGuiKitDocList* m_refs = new ClGuiKitDocList(
        {RefDocument(21, "pages/brushes.html"), RefDocument(22, "pages/layers.html"),
         RefDocument(23, "pages/filters.html")});
    ClRefAttrFake* m_attr = new ClRefAttrFake(m_refs);
    ClGuiKitDoc* m_doc = new ClGuiKitDoc(GuiKitItem::Document(5, "Слои"));
    ClPilotConfig m_config;
    CFrameWnd* m_frame = nullptr;
    CNBTabView* m_tabs = nullptr;
    ClTabHost* m_host = nullptr;
    ClOrvGuiDocRefList* m_refList = nullptr;
    HWND m_view = nullptr;
};

TEST_F(ClDocRefWindowTest, TheReferencesFillTheTabAndOpen)
{
    ClSfcComView* view = m_refList->GetView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetSafeHwnd(), m_view);
    EXPECT_EQ(view->GetParent()->GetSafeHwnd(), m_host->GetSafeHwnd());
    EXPECT_EQ(view->GetDlgCtrlID(), static_cast<int>(ClOrvGuiDocRefList::kListId));
    EXPECT_EQ(view->GetGuiObj(), static_cast<ISrvGuiObj*>(m_std->GetInterface(&IID_ISrvGuiObj)));
    EXPECT_EQ(m_refList->GetFrame()->GetActiveView(), view);
    // The host's window stays its own object's.
    EXPECT_EQ(CWnd::FromHandlePermanent(m_host->GetSafeHwnd()), static_cast<CWnd*>(m_refList->GetFrame()));
    ASSERT_TRUE(UiTestRunUntil([&] { return m_std->GetItemCount() == 3; }, kWait));
    // The view covers the tab.
    RECT host{};
    RECT shown{};
    m_host->GetClientRect(&host);
    view->GetWindowRect(&shown);
    EXPECT_EQ(shown.right - shown.left, host.right - host.left);
    EXPECT_EQ(shown.bottom - shown.top, host.bottom - host.top);
    // The title went to the tab, values joined.
    EXPECT_EQ(m_host->m_codes, std::vector<WPARAM>{SFC_UCMD_SET_TITLE});
    EXPECT_STREQ(m_refList->GetTitle(), "Руководство GIMP;Слои");
    UiTestRunFor(100);
    UiTestShot("docreflist.png");

    // Opening a reference posts its parameter to the host.
    m_std->SendNotifyMessageA(ORV_LN_OPEN, 1, 0);
    ASSERT_TRUE(UiTestRunUntil([&] { return m_host->m_addresses.size() == 1; }, kWait));
    EXPECT_EQ(m_host->m_addresses[0], "viewer::pages/layers.html");
}

TEST_F(ClDocRefWindowTest, ANewStyleReplacesTheViewAndDestroyGuiLeavesTheHost)
{
    ClSfcComView* old = m_refList->GetView();
    EXPECT_EQ(m_refList->ChangeListStyle("WideList"), S_OK);
    ClSfcComView* view = m_refList->GetView();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view, old);
    EXPECT_EQ(view->GetGuiObj(), static_cast<ISrvGuiObj*>(m_wide->GetInterface(&IID_ISrvGuiObj)));
    EXPECT_EQ(m_refList->GetFrame()->GetActiveView(), view);
    ASSERT_TRUE(UiTestRunUntil([&] { return m_wide->GetItemCount() == 3; }, kWait));

    // A style without a list: no view, the host stays.
    EXPECT_EQ(m_refList->ChangeListStyle("Broken"), E_FAIL);
    EXPECT_EQ(m_refList->GetView(), nullptr);
    EXPECT_EQ(m_refList->GetFrame()->GetActiveView(), nullptr);
    EXPECT_NE(UiFindWindow(m_host->GetSafeHwnd()), nullptr);

    Gui()->DestroyGui(nullptr);
    EXPECT_EQ(m_refList->GetFrame(), nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(m_host->GetSafeHwnd()), static_cast<CWnd*>(m_host));
    EXPECT_NE(UiFindWindow(m_host->GetSafeHwnd()), nullptr);
}

}  // namespace
