// Base and document windows on a display (run under xvfb-run; skipped
// without one). A test frame holds the real view of each window kind on a
// tab document whose GUI objects are fakes that record their calls and
// make a coloured panel as their window, so that a screenshot shows which
// tab is current:
// - a base window with three objects: only a selected tab's object is
//   made (CreateGui, InitialUpdate(0, 0), the document's restoring of its
//   state, Activate, in that order, the previous one deactivated first);
//   Ctrl+PageDown on the last tab selects the first; the main window's
//   message pane says which base the window shows;
// - a document window with a folder tree: the tree shows left of the tabs,
//   choosing a folder sends code 2 with the tree's marker, which keeps the
//   history where it is, and the window stays on its tree;
// - a document window whose objects offer no tree shows only the tabs;
// - the frame's commands and the focus reach the current object with its
//   window, and a tab window traces its new sizes in the debug window.
// Screenshots go to $ORV_SCREENSHOT_DIR.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <wx/panel.h>
#include <wx/window.h>

#include "base/debwin.h"
#include "base/debwinmodel.h"
#include "base/debwinview.h"
#include "classlib/services/sfcwin.h"
#include "classlib/services/srvenum.h"
#include "classlib/services/srvobjid.h"
#include "classlib/ui/cnbvtab.h"
#include "classlib/ui/sfccomview.h"
#include "common/gui/orvicomtree.h"
#include "common/gui/tests/kit/guikitdoclist.h"
#include "common/gui/tests/kit/guikitviews.h"
#include "common/model/navhistory.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvdocparam.h"
#include "platform/com/combase.h"
#include "platform/framework/cmdui.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uistatusbar.h"
#include "shell/docs/cnbintabwnd.h"
#include "shell/docs/cnbstoragetabview.h"
#include "shell/app/guiapp.h"
#include "shell/docs/nbtabrecord.h"
#include "shell/docs/ovidbdoc.h"
#include "shell/docs/ovidirview.h"
#include "shell/docs/ovifolderchoice.h"
#include "shell/docs/ovitextdoc.h"
#include "shell/tests/selectdbfixture.h"

namespace {

namespace fs = std::filesystem;

const wxColour kColours[] = {wxColour(40, 160, 60), wxColour(200, 120, 30), wxColour(150, 40, 150),
                             wxColour(30, 140, 190)};

std::vector<std::string> g_log;

// A command no window of the test handles but the current object.
constexpr UINT kObjectCommand = 40123;

// A GUI object under a tab (or the window's tree): its keys and title, its
// calls logged as "<name> <call>", a coloured panel as its window.
class ClRecordingObject : public ISrvGuiObj, public ISrvObjID, public OrvIComTree {
public:
    ClRecordingObject(std::string name, std::string keyB, wxColour colour, bool tree = false)
        : m_name(std::move(name)), m_keyB(std::move(keyB)), m_colour(colour), m_bTree(tree)
    {
    }
    virtual ~ClRecordingObject() = default;

    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISrvGuiObj))
            *out = static_cast<ISrvGuiObj*>(this);
        else if (IsEqualIID(iid, IID_ISrvObjID))
            *out = static_cast<ISrvObjID*>(this);
        else if (IsEqualIID(iid, IID_OrvIComTree) && m_bTree)
            *out = static_cast<OrvIComTree*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override
    {
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }

    // ISrvGuiObj
    STDMETHOD_(HWND, CreateGui)(CREATESTRUCT* cs) override
    {
        Log("CreateGui");
        m_created = *cs;
        wxWindow* parent = UiFindWindow(cs->hwndParent);
        if (parent == nullptr)
            return nullptr;
        m_panel = new wxPanel(parent, wxID_ANY, wxPoint(0, 0), wxSize(cs->cx, cs->cy));
        m_panel->SetBackgroundColour(m_colour);
        return UiHandle(m_panel);
    }
    STDMETHOD_(BOOL, DestroyGui)(CWnd*) override
    {
        Log("DestroyGui");
        if (m_panel != nullptr)
            m_panel->Destroy();
        m_panel = nullptr;
        return TRUE;
    }
    STDMETHOD_(void, SetFocus)(HWND window) override { m_focus.push_back(window == PanelHandle()); }
    STDMETHOD_(void, OnActivate)() override { Log("Activate"); }
    STDMETHOD_(void, OnDeactivate)() override { Log("Deactivate"); }
    STDMETHOD_(BOOL, OnIdle)(LONG count) override
    {
        m_idles.push_back(count);
        return FALSE;
    }
    STDMETHOD_(LONG, InitialUpdate)(BYTE* data, LONG length) override
    {
        Log("InitialUpdate " + std::to_string(data != nullptr) + " " + std::to_string(length));
        return 0;
    }
    STDMETHOD_(LONG, OnUpdate)(SFC_GUIUPDATE* update, UINT size) override
    {
        Log("OnUpdate " + std::to_string(update != nullptr) + " " + std::to_string(size));
        return 0;
    }
    // Takes kObjectCommand only, noting whether its own window came with it.
    STDMETHOD_(BOOL, OnCmdMsg)(UINT id, int code, void* extra, AFX_CMDHANDLERINFO*, HWND window) override
    {
        if (id != kObjectCommand)
            return FALSE;
        if (code == CN_UPDATE_COMMAND_UI)
            static_cast<CCmdUI*>(extra)->Enable(TRUE);
        m_commands.push_back(std::to_string(code) + (window == PanelHandle() ? " window" : ""));
        return TRUE;
    }
    STDMETHOD_(BOOL, PreTranslateMessage)(MSG*, HWND) override { return FALSE; }

    // ISrvObjID
    STDMETHOD_(LPCSTR, GetName)() override { return m_name.c_str(); }
    STDMETHOD_(LPCSTR, GetFullName)() override { return m_name.c_str(); }
    STDMETHOD_(LPCSTR, GetShortName)() override { return m_name.c_str(); }
    STDMETHOD_(LPCSTR, GetClassID)() override { return "1"; }
    STDMETHOD_(LPCSTR, GetObjID)() override { return m_keyB.c_str(); }
    STDMETHOD_(HICON, GetIcon)() override { return nullptr; }

    // OrvIComTree: only the folder view is asked for.
    STDMETHOD_(TavFolderView*, GetIFolderView)() override { return m_pFolders; }
    STDMETHOD(SetIFolderView)(TavFolderView*) override { return E_NOTIMPL; }
    STDMETHOD_(DWORD, GetFolder)(HTREEITEM) override { return 0; }
    STDMETHOD(PostSetFolder)(DWORD, HTREEITEM) override { return E_NOTIMPL; }
    STDMETHOD_(DWORD, GetParentFolder)(HTREEITEM) override { return 0; }
    STDMETHOD_(DWORD, GetRootFolder)() override { return 0; }
    STDMETHOD_(HTREEITEM, GetRootItem)() override { return nullptr; }
    STDMETHOD_(HTREEITEM, GetCurItem)() override { return nullptr; }
    STDMETHOD_(HTREEITEM, GetParentItem)(HTREEITEM) override { return nullptr; }
    STDMETHOD_(BOOL, CurItemIsRoot)() override { return FALSE; }
    STDMETHOD_(const char*, GetFolderName)(DWORD) override { return nullptr; }
    STDMETHOD_(BOOL, SetFolderName)(const char*, DWORD) override { return FALSE; }
    STDMETHOD_(BOOL, RenameItem)(HTREEITEM) override { return FALSE; }
    STDMETHOD_(BOOL, DeleteNode)(HTREEITEM, BOOL) override { return FALSE; }
    STDMETHOD_(DWORD, SelectItem)(DWORD, HTREEITEM, BOOL) override { return 0; }
    STDMETHOD_(BOOL, SelectNode)(HTREEITEM) override { return FALSE; }
    STDMETHOD(SetFolderPath)(ClOrvTreeParam*) override { return E_NOTIMPL; }
    STDMETHOD(GetFolderPath)(ClOrvTreeParam*) override { return E_NOTIMPL; }
    STDMETHOD_(BOOL, HasSelection)() override { return FALSE; }
    STDMETHOD(GetDataObject)(IUnknown**) override { return E_NOTIMPL; }
    STDMETHOD_(DWORD, SetMode)(DWORD, DWORD) override { return 0; }

    void Log(const std::string& call) { g_log.push_back(m_name + " " + call); }
    HWND PanelHandle() const { return m_panel != nullptr ? UiHandle(m_panel) : nullptr; }

    std::string m_name;
    std::string m_keyB;
    wxColour m_colour;
    bool m_bTree;
    TavFolderView* m_pFolders = nullptr;  // not owned
    wxPanel* m_panel = nullptr;
    CREATESTRUCT m_created{};
    // Calls that the event loop may make at any time, apart from g_log:
    // focus (whether with the object's window), idle counts, commands.
    std::vector<bool> m_focus;
    std::vector<LONG> m_idles;
    std::vector<std::string> m_commands;
    ULONG m_refs = 1;
};

// The debug window's stand-in: the model keeps the lines, the test reads them.
class ClLineView : public IDebWndView {
public:
    HWND Handle() const override { return nullptr; }
    void LinesChanged(bool) override {}
    void SetLogMark(bool) override {}
    void EnableLogCommands(bool) override {}
    void SetShowState(int) override {}
    void DestroyView() override { delete this; }
};

IDebWndView* MakeLineView(HWND, ClDebWindow*)
{
    return new ClLineView;
}

std::string HexHandle(HWND window)
{
    char text[40];
    std::snprintf(text, sizeof text, "%0*" PRIxPTR, static_cast<int>(sizeof(void*) * 2),
                  reinterpret_cast<uintptr_t>(window));
    return text;
}

// The objects of the test documents' enumerators.
struct SObjects {
    ClRecordingObject* m_pParent = nullptr;
    std::vector<ClRecordingObject*> m_items;
};
SObjects g_objects;

HRESULT MakeEnum(ISrvEnum** out)
{
    *out = nullptr;
    auto* made = new ClSfcEnum;
    made->InternalQueryInterface(&IID_ISrvEnum, reinterpret_cast<void**>(out));
    made->InternalRelease();
    if (g_objects.m_pParent != nullptr) {
        g_objects.m_pParent->AddRef();
        (*out)->SetParent(static_cast<ISrvGuiObj*>(g_objects.m_pParent));
    }
    for (ClRecordingObject* item : g_objects.m_items) {
        item->AddRef();
        (*out)->Add(&IID_ISrvGuiObj, static_cast<ISrvGuiObj*>(item));
    }
    return S_OK;
}

class ClTestBaseDoc : public ClOviDbDoc {
public:
    HRESULT GetObjEnum(ClOrvParam*, ISrvEnum** out) override { return MakeEnum(out); }
    // Address texts are recorded, not opened.
    LRESULT OnUserCommand(UINT code, LPARAM data) override
    {
        if (code != SFC_UCMD_REFERENCE)
            return ClOviDbDoc::OnUserCommand(code, data);
        m_texts.push_back(reinterpret_cast<const CString*>(data)->GetString());
        return 1;
    }
    std::vector<std::string> m_texts;
    void RestoreObjectState(int index, HWND window) override
    {
        g_log.push_back("RestoreObjectState " + std::to_string(index) + (window != nullptr ? " window" : ""));
        ClOviDbDoc::RestoreObjectState(index, window);
    }
};

// Takes the navigations of its tree itself, as a document takes the
// addresses that are its own, and records each code with its marker and
// the history's count at that moment.
class ClTestTextDoc : public ClOviTextDoc {
public:
    HRESULT GetObjEnum(ClOrvParam*, ISrvEnum** out) override { return MakeEnum(out); }
    LRESULT OnUserCommand(UINT code, LPARAM data) override
    {
        std::string entry = std::to_string(code);
        if (code == SFC_UCMD_NAVIGATE_PARAM) {
            auto* param = reinterpret_cast<ClOrvParam*>(data);
            entry += " marker " + std::to_string(param->m_lUserValue) + " prefix " + param->m_strObjPrefix.GetString();
            m_commands.push_back(entry);
            return OpenParam(param);
        }
        m_commands.push_back(entry);
        return 0;
    }
    std::vector<std::string> m_commands;
};

// The contents attribute's value of every document: a document path.
class ClDocPathChoice : public ClOviFolderChoice {
public:
    using ClOviFolderChoice::ClOviFolderChoice;

protected:
    BOOL GetDocAddress(ClOrvDocParam*, TavCurObj*, CString* out) override
    {
        *out = "|0x00000007";
        return TRUE;
    }
};

// The directory view over that attribute.
class ClTestDirView : public ClOviDirView {
    DECLARE_DYNCREATE(ClTestDirView)

protected:
    ClOrvDocParam* MakeFolderParam(TavFolderView* folders, DWORD folder, ClOrvParam* docParam, ClNfDataBase* base,
                                   int tab) override
    {
        return ClDocPathChoice(docParam, base, tab, GetTree()).Make(folders, folder);
    }
};

IMPLEMENT_DYNCREATE(ClTestDirView, ClOviDirView)

class StorageTabsWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_ready = UiTestStart();
        if (s_ready)
            GuiApp().InitLibrary();
    }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
        g_log.clear();
        g_objects = SObjects();
        static int serial = 0;
        m_dir = fs::temp_directory_path() / ("storagetabs_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        fs::create_directories(m_dir);
        CoSetComponentFolders({mastertest::FakeServerDir().string()});
        m_master = MakeSelectDbMaster(m_dir, {{"StHelp", "", {"Справка"}}}, "");
        ASSERT_NE(m_master, nullptr);
        ClOrvParam::SetSMaster(m_master.get());
        m_base = m_master->GetDbFromGuid(ParsedGuid(1));
        ASSERT_NE(m_base, nullptr);
        ASSERT_TRUE(m_base->OpenDb());

        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "Окно", WS_OVERLAPPEDWINDOW, RECT{20, 20, 720, 520}));
        m_frameWindow = m_frame->m_hWnd;
        m_status = new CStatusBar;
        ASSERT_TRUE(m_status->Create(m_frame));
        const UINT pane = ID_SEPARATOR;
        m_status->SetIndicators(&pane, 1);
    }
    void TearDown() override
    {
        if (!s_ready)
            return;
        if (m_frame != nullptr && CWnd::FromHandlePermanent(m_frameWindow) == m_frame)
            m_frame->DestroyWindow();
        UiTestRunFor(20);
        delete m_status;
        m_doc.reset();
        if (g_objects.m_pParent != nullptr) {
            EXPECT_EQ(g_objects.m_pParent->Release(), 0u) << "a reference left on the tree";
        }
        for (ClRecordingObject* item : g_objects.m_items)
            EXPECT_EQ(item->Release(), 0u) << "a reference left on " << item->m_name;
        g_objects = SObjects();
        ClOrvParam::SetSMaster(nullptr);
        m_master.reset();
        CoSetComponentFolders({});
        fs::remove_all(m_dir);
    }
    // The window's view of viewClass on doc, shown, opened on the base.
    template <class View>
    View* Open(ClOviTabDoc* doc, const CRuntimeClass* viewClass, ClOrvParam* param)
    {
        m_doc.reset(doc);
        m_doc->m_bAutoDelete = FALSE;
        CCreateContext context;
        context.m_pNewViewClass = viewClass;
        context.m_pCurrentDoc = doc;
        context.m_pCurrentFrame = m_frame;
        auto* view = dynamic_cast<View*>(m_frame->CreateView(&context));
        if (view == nullptr)
            return nullptr;
        m_frame->ShowWindow(SW_SHOW);
        m_frame->RecalcLayout();
        if (!UiTestWaitForSize(view->GetWxWindow(), wxSize(600, 400), 5000))
            return nullptr;
        param->m_pDb = m_base;
        param->m_dwParamFlags |= ClOrvParam::kBaseBound;
        if (!doc->OpenParam(param))
            return nullptr;
        UiTestRunFor(50);
        return view;
    }
    // A document of the base: "orvp://{base}/{document window}::|0x00000005".
    static void DocumentAddress(ClOrvDocParam* param)
    {
        param->m_strProtocol = "orvp";
        param->m_strNameSpace = GuidOf(1).c_str();
        param->m_strObjPath = "{e6d699a1-0a2b-11d4-9346-00605203251d}";
        param->m_strPath = "|0x00000005";
    }
    static bool IsColour(const wxImage& image, wxPoint at, const wxColour& colour)
    {
        return image.GetRed(at.x, at.y) == colour.Red() && image.GetGreen(at.x, at.y) == colour.Green() &&
               image.GetBlue(at.x, at.y) == colour.Blue();
    }
    // The colour in the middle of the tab view's content area.
    static bool ContentShows(const wxImage& shot, CNBStorageTabView* view, const wxColour& colour)
    {
        RECT content;
        view->GetSubClientRect(&content);
        const wxPoint at = view->GetWxWindow()->GetScreenPosition() +
                           wxPoint((content.left + content.right) / 2, (content.top + content.bottom) / 2);
        return IsColour(shot, at, colour);
    }
    // The object's calls in order; with restores, the document's restoring
    // of states among them.
    static std::vector<std::string> Calls(const std::string& name, bool restores = false)
    {
        std::vector<std::string> calls;
        for (const std::string& entry : g_log) {
            if (entry.rfind(name + " ", 0) == 0 || (restores && entry.rfind("RestoreObjectState", 0) == 0))
                calls.push_back(entry);
        }
        return calls;
    }

    static bool s_ready;
    fs::path m_dir;
    std::unique_ptr<ClNfStorageMaster> m_master;
    ClNfDataBase* m_base = nullptr;
    CFrameWnd* m_frame = nullptr;
    HWND m_frameWindow = nullptr;
    CStatusBar* m_status = nullptr;
    std::unique_ptr<ClOviTabDoc> m_doc;
};

bool StorageTabsWindowTest::s_ready = false;

TEST_F(StorageTabsWindowTest, ABaseWindowMakesAnObjectOnlyWhenItsTabIsSelected)
{
    g_objects.m_items = {new ClRecordingObject("Навигатор", "1", kColours[0]),
                         new ClRecordingObject("Запросы", "2", kColours[1]),
                         new ClRecordingObject("Закладки", "3", kColours[2])};
    ClOrvParam param;
    auto* view = Open<CNBStorageTabView>(new ClTestBaseDoc, RUNTIME_CLASS(CNBStorageTabView), &param);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetTabCount(), 3);
    EXPECT_EQ(view->GetCurTabNum(), 0) << "no tab asked for: the first";
    EXPECT_STREQ(view->GetTab(1)->m_strTitle.GetString(), "Запросы");
    EXPECT_STREQ(view->GetTab(1)->m_strFrameTitle.GetString(), "Справка") << "the base's name";
    EXPECT_EQ(view->GetTab(2)->m_pWnd->GetDlgCtrlID(), 202);
    EXPECT_STREQ(view->GetTab(2)->m_pWnd->GetWindowText().GetString(), "Tab");
    EXPECT_EQ(view->GetProgressBar().GetDlgCtrlID(), 53277);
    EXPECT_EQ(Calls("Навигатор", true), (std::vector<std::string>{"Навигатор CreateGui", "Навигатор InitialUpdate 0 0",
                                                             "RestoreObjectState 0 window", "Навигатор Activate"}));
    EXPECT_EQ(g_objects.m_items[0]->m_created.hwndParent, view->GetTab(0)->m_pWnd->GetSafeHwnd())
        << "made inside its tab window";
    EXPECT_EQ(g_objects.m_items[0]->m_created.lpCreateParams, m_doc->GetParam());
    EXPECT_GT(g_objects.m_items[0]->m_created.cx, 0);
    EXPECT_TRUE(Calls("Запросы").empty() && Calls("Закладки").empty()) << "never selected, never made";
    EXPECT_STREQ(m_status->GetPaneText(0).GetString(), "База документов: Справка");

    g_log.clear();
    ASSERT_TRUE(view->SetCurBookMark(1, FALSE));
    EXPECT_EQ(g_log, (std::vector<std::string>{"Навигатор Deactivate", "Запросы CreateGui", "Запросы InitialUpdate 0 0",
                                               "RestoreObjectState 1 window", "Запросы Activate"}));
    EXPECT_EQ(view->GetTabID(), 2);
    EXPECT_EQ(view->GetTabPos(0, 3), 2);
    const wxImage shot = UiTestShot("storagetabs-base.png");
    ASSERT_TRUE(shot.IsOk());
    EXPECT_TRUE(ContentShows(shot, view, kColours[1])) << "the selected object's window fills the tab";

    // Back to a tab made before: activated again, not made again.
    g_log.clear();
    view->SetCurBookMark(0, FALSE);
    EXPECT_EQ(g_log, (std::vector<std::string>{"Запросы Deactivate", "Навигатор Activate"}));

    // Ctrl+PageDown on the last tab selects the first; Ctrl+PageUp goes back round.
    view->SetCurBookMark(2, FALSE);
    UiTestKey(view->GetTab(2)->m_pWnd->GetWxWindow(), WXK_PAGEDOWN, wxMOD_CONTROL);
    EXPECT_EQ(view->GetCurTabNum(), 0);
    UiTestKey(view->GetTab(0)->m_pWnd->GetWxWindow(), WXK_PAGEUP, wxMOD_CONTROL);
    EXPECT_EQ(view->GetCurTabNum(), 2);
    UiTestKey(view->GetTab(2)->m_pWnd->GetWxWindow(), WXK_PAGEDOWN, 0);
    EXPECT_EQ(view->GetCurTabNum(), 2) << "without Ctrl the key is not the view's";

    // Showing an object by its first key: it updates; mode 0 leaves the tabs.
    g_log.clear();
    EXPECT_EQ(view->UpdateTab(1, 0), S_OK);
    EXPECT_EQ(g_log, std::vector<std::string>{"Навигатор OnUpdate 0 0"});
    EXPECT_EQ(view->GetCurTabNum(), 2);
    EXPECT_EQ(view->UpdateTab(1, 5), S_OK);
    EXPECT_EQ(view->GetCurTabNum(), 0) << "a mode selects the object's tab";
    EXPECT_EQ(view->UpdateTab(9, 5), E_FAIL);

    // The command channel through a tab window: a posted text is the
    // relay's to free after the document read it (the sanitizer build
    // sees a leak or a double free), a sent one stays its sender's.
    auto* doc = static_cast<ClTestBaseDoc*>(m_doc.get());
    CWnd* tabWindow = view->GetTab(1)->m_pWnd;
    ASSERT_TRUE(tabWindow->PostMessage(WM_SFC_USERCOMMAND, SFC_UCMD_REFERENCE,
                                       reinterpret_cast<LPARAM>(new CString("orvp://posted"))));
    ASSERT_TRUE(UiTestRunUntil([&] { return doc->m_texts.size() == 1; }, 5000));
    CString sent = "orvp://sent";
    EXPECT_EQ(tabWindow->SendMessage(WM_SFC_USERCOMMAND, SFC_UCMD_REFERENCE, reinterpret_cast<LPARAM>(&sent)), 1);
    EXPECT_EQ(doc->m_texts, (std::vector<std::string>{"orvp://posted", "orvp://sent"}));
    EXPECT_STREQ(sent.GetString(), "orvp://sent");
    // A title goes to the tab whose window sent it, and becomes the document's.
    EXPECT_EQ(tabWindow->SendMessage(WM_SFC_USERCOMMAND, SFC_UCMD_SET_TITLE, reinterpret_cast<LPARAM>("Запросы: 3")), 1);
    EXPECT_STREQ(view->GetTab(1)->m_strFrameTitle.GetString(), "Запросы: 3");
}

TEST_F(StorageTabsWindowTest, ChoosingAFolderInADocumentWindowsTreeKeepsTheHistoryWhereItIs)
{
    auto* list = new ClGuiKitDocList({GuiKitItem::Folder(11, "Раздел"), GuiKitItem::Document(7, "Статья")});
    auto* folders = new ClGuiKitFolderView;
    folders->m_pList = list;
    g_objects.m_pParent = new ClRecordingObject("Дерево", "0", kColours[3], true);
    g_objects.m_pParent->m_pFolders = folders;
    g_objects.m_items = {new ClRecordingObject("Документ", "1", kColours[0]),
                         new ClRecordingObject("Атрибуты", "2", kColours[1])};
    ClOrvDocParam param;
    DocumentAddress(&param);
    auto* doc = new ClTestTextDoc;
    auto* view = Open<ClTestDirView>(doc, RUNTIME_CLASS(ClTestDirView), &param);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->IsTreeShown());
    CNBStorageTabView* tabs = view->GetTabView();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetTabCount(), 2);
    EXPECT_NE(g_objects.m_pParent->m_panel, nullptr) << "the tree's window in the left pane";
    EXPECT_GT(view->GetSplitter().GetPane(0, 0)->GetWxWindow()->GetSize().x, 0);
    EXPECT_EQ(Calls("Дерево").front(), "Дерево CreateGui");
    // The window's idle time reaches the tabs' objects and then its tree.
    g_objects.m_pParent->m_idles.clear();
    g_objects.m_items[0]->m_idles.clear();
    doc->OnIdle();
    EXPECT_EQ(g_objects.m_items[0]->m_idles, std::vector<LONG>{1});
    EXPECT_EQ(g_objects.m_pParent->m_idles, std::vector<LONG>{1});
    const wxImage shot = UiTestShot("dirview-tree.png");
    ASSERT_TRUE(shot.IsOk());
    EXPECT_TRUE(ContentShows(shot, tabs, kColours[0]));
    const wxPoint tree = view->GetSplitter().GetPane(0, 0)->GetWxWindow()->GetScreenPosition() + wxPoint(20, 60);
    EXPECT_TRUE(IsColour(shot, tree, kColours[3])) << "the tree left of the tabs";

    // The tree tells its container that a folder is chosen.
    ClOrvHistory* history = GuiApp().History();
    ASSERT_NE(history, nullptr);
    const INT_PTR stored = history->GetStoredCount();
    g_log.clear();
    ORVTREENOTIFY record{};
    record.hdr.hwndFrom = g_objects.m_pParent->m_panel != nullptr ? UiHandle(g_objects.m_pParent->m_panel) : nullptr;
    record.hdr.idFrom = ClOviDirView::kSplitterId;
    record.hdr.code = ORVTN_SELCHANGING;
    record.dwFolder = 11;
    const LRESULT answer = view->GetTreeView()->SendMessage(WM_NOTIFY, ClOviDirView::kSplitterId,
                                                            reinterpret_cast<LPARAM>(&record));
    EXPECT_EQ(answer, 0) << "handled";
    ASSERT_EQ(doc->m_commands.size(), 1u);
    EXPECT_EQ(doc->m_commands[0], "2 marker 123456 prefix <ViewerID>\\1");
    EXPECT_EQ(history->GetStoredCount(), stored) << "no new history entry";
    EXPECT_STREQ(doc->GetParam()->m_strPath.GetString(), "|0x00000007") << "the folder's first document";
    EXPECT_EQ(doc->GetParam()->GetObj(), nullptr) << "the window let the tree go";
    EXPECT_TRUE(view->IsTreeShown());
    EXPECT_EQ(view->GetTree(), static_cast<ISrvGuiObj*>(g_objects.m_pParent)) << "the same tree stays";
    EXPECT_TRUE(std::find(g_log.begin(), g_log.end(), "Дерево DestroyGui") == g_log.end());
    EXPECT_EQ(tabs->GetTabCount(), 2);
    EXPECT_TRUE(UiTestShot("dirview-tree-chosen.png").IsOk());

    // A folder without a document opens nothing and vetoes the choice.
    list->Row(1).m_bFolder = true;
    EXPECT_EQ(view->GetTreeView()->SendMessage(WM_NOTIFY, ClOviDirView::kSplitterId, reinterpret_cast<LPARAM>(&record)),
              1);
    EXPECT_EQ(doc->m_commands.size(), 1u);
    g_objects.m_pParent->m_pFolders = nullptr;
    m_frame->DestroyWindow();
    UiTestRunFor(20);
    folders->Release();
}

TEST_F(StorageTabsWindowTest, ADocumentWindowWhoseObjectsOfferNoTreeShowsOnlyTheTabs)
{
    g_objects.m_pParent = new ClRecordingObject("Пусто", "0", kColours[3], false);
    g_objects.m_items = {new ClRecordingObject("Документ", "1", kColours[2])};
    ClOrvDocParam param;
    DocumentAddress(&param);
    auto* view = Open<ClOviDirView>(new ClTestTextDoc, RUNTIME_CLASS(ClOviDirView), &param);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->IsTreeShown());
    EXPECT_EQ(view->GetTree(), nullptr);
    EXPECT_LT(view->GetSplitter().ColumnInfo(0)->nIdealSize, 0) << "column 0 hidden";
    CNBStorageTabView* tabs = view->GetTabView();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->GetTabCount(), 1);
    EXPECT_GT(tabs->GetWxWindow()->GetSize().x, 500) << "the tabs take the window's width";
    EXPECT_TRUE(Calls("Пусто").empty()) << "a parent that is no tree is not made";
    const wxImage shot = UiTestShot("dirview-notree.png");
    ASSERT_TRUE(shot.IsOk());
    EXPECT_TRUE(ContentShows(shot, tabs, kColours[2]));
}


TEST_F(StorageTabsWindowTest, TheCurrentObjectTakesCommandsAndFocusAndTabWindowsTraceTheirSizes)
{
    const fs::path settings = fs::path(UiTestFolder()) / "pelvrin.ini";
    std::ofstream(settings) << "[Debug]\nDebugWindow=1\n";
    const SRV_DEBWND_FACTORY previous = SrvSetDebWndFactory(&MakeLineView);
    ASSERT_EQ(InitDebugWindow(nullptr), 1);
    struct SDebugWindowGone {
        SRV_DEBWND_FACTORY previous;
        fs::path settings;
        ~SDebugWindowGone()
        {
            DestroyDebWnd();
            SrvSetDebWndFactory(previous);
            fs::remove(settings);
        }
    } gone{previous, settings};

    g_objects.m_items = {new ClRecordingObject("Навигатор", "1", kColours[0]),
                         new ClRecordingObject("Запросы", "2", kColours[1])};
    ClRecordingObject* first = g_objects.m_items[0];
    ClRecordingObject* second = g_objects.m_items[1];
    const HINSTANCE resources = SfcGetResourceHandle();
    ClOrvParam param;
    auto* view = Open<CNBStorageTabView>(new ClTestBaseDoc, RUNTIME_CLASS(CNBStorageTabView), &param);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(SfcGetResourceHandle(), resources) << "the library's resources are current only while they are used";
    m_frame->SetActiveView(view);

    // The frame's command routing asks the current object first.
    const std::vector<std::string> command{std::to_string(CN_COMMAND) + " window"};
    m_frame->SendMessage(WM_COMMAND, kObjectCommand, 0);
    EXPECT_EQ(first->m_commands, command);
    ASSERT_TRUE(view->SetCurBookMark(1, FALSE));
    m_frame->SendMessage(WM_COMMAND, kObjectCommand, 0);
    EXPECT_EQ(second->m_commands, command);
    EXPECT_EQ(first->m_commands.size(), 1u) << "a tab no longer current takes no command";

    // The focus given to the view goes to the current object's window.
    second->m_focus.clear();
    view->SetFocus();
    ASSERT_TRUE(UiTestRunUntil([&] { return !second->m_focus.empty(); }, 5000));
    EXPECT_TRUE(second->m_focus.back()) << "with its own window";

    // A new size of the window: the current tab window traces it and gives
    // its first child (the object's window) the whole of it.
    CWnd* tabWindow = view->GetTab(1)->m_pWnd;
    const size_t before = DebWindow().LineCount();
    RECT start;
    tabWindow->GetClientRect(&start);
    m_frame->MoveWindow(20, 20, 820, 620);
    m_frame->RecalcLayout();
    RECT now{};
    ASSERT_TRUE(UiTestRunUntil(
        [&] {
            tabWindow->GetClientRect(&now);
            return now.right - now.left >= start.right - start.left + 50 &&
                   second->m_panel->GetSize() == wxSize(now.right, now.bottom);
        },
        5000));
    UiTestRunFor(50);
    std::vector<std::string> lines;
    for (size_t i = before; i < DebWindow().LineCount(); ++i)
        lines.push_back(DebWindow().LineAt(i));
    const std::string handle = HexHandle(tabWindow->GetSafeHwnd());
    const std::string size = "cx=" + std::to_string(now.right) + " cy=" + std::to_string(now.bottom);
    const auto sized = std::find(lines.begin(), lines.end(), ">>> CNBInTabWnd::OnSize hWnd=" + handle + " " + size);
    ASSERT_NE(sized, lines.end()) << ::testing::PrintToString(lines);
    EXPECT_NE(std::find(sized, lines.end(), "<<< CNBInTabWnd::OnSize"), lines.end());
    const std::string moved = ">>> CNBInTabWnd::OnWindowPosChanged hWnd=" + handle + " x=";
    const auto placed = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.rfind(moved, 0) == 0 && line.size() > size.size() &&
               line.compare(line.size() - size.size(), size.size(), size) == 0;
    });
    ASSERT_NE(placed, lines.end()) << ::testing::PrintToString(lines);
    EXPECT_NE(std::find(placed, lines.end(), "<<< CNBInTabWnd::OnWindowPosChanged "), lines.end());
    EXPECT_EQ(second->m_panel->GetPosition(), wxPoint(0, 0));
}

}  // namespace
