// The pilot navigator on a display (run under xvfb-run; skipped without
// one), with its real panes: the folder tree, the pilot's list panes
// (served to the pilot from the section's class ids) and the comment. Its
// container is a frame standing in for the folder document's host view,
// which records the pilot's WM_SFC_USERNOTIFY codes (taking the document
// parameters it is sent).
// - CreateGui makes the frame with the outer splitter: the tree in column
//   0, the list (control id 0xE901) in column 1; choosing a folder fills
//   the list; opening a page tells the container code 2; Tab moves to the
//   list.
// - A list style with a comment puts the new list over the comment in an
//   inner splitter, keeps the tree's folder and fills the new list.
// - The base is writable: the list's context menu is the editing menu
//   "OrvPilotEd" of the objects' menu resource (a screenshot).
// - Saving the list writes it under the wait cursor, the outer splitter
//   not repainting meanwhile.
// - A shift tree as the list: a click gives it the focus and makes it the
//   active pane; its context menu's list and font commands are on.
#include <dlfcn.h>

#include <algorithm>
#include <string>
#include <vector>

#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "classlib/ui/clsplitter.h"
#include "common/gui/tests/helpers/treekit.h"
#include "common/gui/tests/kit/guikitattr.h"
#include "common/gui/tests/kit/guikitserved.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvdocparam.h"
#include "common/model/storagemaster.h"
#include "guiobjects/orvguipilot.h"
#include "guiobjects/orvguipilotlist.h"
#include "guiobjects/orvnavnotify.h"
#include "guiobjects/orvshifttree.h"
#include "guiobjects/tests/gcom/pilotkit.h"
#include "platform/framework/afxids.h"
#include "platform/framework/olelock.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiframe.h"
#include "platform/ui/uimessage.h"
#include "platform/ui/uipopup.h"

namespace {

constexpr int kStdSlot = 1;
constexpr int kWideSlot = 2;
constexpr int kWait = 20000;  // milliseconds

class ClContainer : public CFrameWnd {
public:
    LRESULT OnUserNotify(WPARAM code, LPARAM data)
    {
        m_codes.push_back(code);
        if (code == ORV_NOTIFY_NAVIGATE) {
            auto* param = reinterpret_cast<ClOrvParam*>(data);
            CString text;
            param->GetUrl(&text);
            m_addresses.emplace_back(text.GetString());
            delete param;
        }
        return 1;
    }
    std::vector<WPARAM> m_codes;
    std::vector<std::string> m_addresses;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClContainer, CFrameWnd)
ON_MESSAGE(WM_SFC_USERNOTIFY, OnUserNotify)
END_MESSAGE_MAP()

std::string Attr(const std::string& name, int typeId)
{
    return "[" + name + "]\nCLSID = " + GuiKitAttrClsid() + "\nTypeId = " + std::to_string(typeId) + "\n";
}

std::string Sections()
{
    return "[Pilot]\nBase = [Base]\nObjID = Pilot\nPilotListStyle = Std\n_Attrib = [AttrName]\n"
           "_Sort1 = [SortName]\n_Column1 = [ColName]\n_DocContentsAttr = [Contents]\nComment = [CommentAttr]\n"
           "_PilotListStyle_1 = [ListStd]\n_PilotListStyle_2 = [ListWide]\nPane_Wide = [PaneWide]\n"
           "ViewerID = viewer\nExtID = external\n"
           "[Base]\nDBName = Справка\n"
           "[ListStd]\nObjID = Std\nCLSID = " + GuiKitServedClsid(kStdSlot) + "\n"
           "[ListWide]\nObjID = Wide\nCLSID = " + GuiKitServedClsid(kWideSlot) + "\n"
           "[PaneWide]\nComment = 1\n"
           "[SortName]\nName = По имени\n_Attrib = [AttrName]\n[ColName]\nName = Страница\nSize = 1\n"
           "_Attrib = [AttrName]\n" +
           Attr("AttrName", 1) + Attr("Contents", 7) + Attr("CommentAttr", 8);
}

GuiKitItem Page(ULONG number, const std::string& name)
{
    GuiKitItem item = GuiKitItem::Document(number, name);
    item.m_values[7] = {"pages/" + std::to_string(number) + ".html"};
    item.m_values[8] = {"Страница справки\r\nо " + name + ".\r\n\r\nВторой абзац."};
    return item;
}

class ClPilotWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
        m_locks = AfxOleGetLockCount();
        ServeLists();
        m_folder = new ClTreeKitView;
        m_folder->AddFolder(0, 1, "Справка");
        m_folder->AddFolder(1, 2, "GIMP");
        m_folder->AddFolder(1, 3, "LibreOffice");
        m_folder->m_pList = new ClGuiKitDocList({Page(21, "Кисти"), Page(22, "Слои"), Page(23, "Фильтры")});
        ASSERT_TRUE(m_config.Make(Sections(), nullptr, std::make_unique<ClOrvParam>()));
        m_config.Param()->m_pDb->m_dwMode = NF_DB_MODE_EDIT;

        m_container = new ClContainer;
        ASSERT_TRUE(m_container->Create(nullptr, "Pilot", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{60, 60, 760, 520}));
        m_pilot = new ClOrvGuiPilot;
        ASSERT_TRUE(m_pilot->OnCreateAggregates());
        auto* init = static_cast<ISrvInitInstance*>(m_pilot->GetInterface(&IID_ISrvInitInstance));
        ASSERT_EQ(init->Init(reinterpret_cast<LPBYTE>(m_config.Param()), 0), S_OK);
        ASSERT_EQ(Gui()->InitialUpdate(reinterpret_cast<BYTE*>(static_cast<TavFolderView*>(m_folder)), 0), S_OK);
        CREATESTRUCT cs{};
        cs.hwndParent = m_container->GetSafeHwnd();
        m_frame = Gui()->CreateGui(&cs);
        ASSERT_NE(m_frame, nullptr);
        RECT client{};
        m_container->GetClientRect(&client);
        CWnd::FromHandle(m_frame)->MoveWindow(0, 0, client.right, client.bottom);
    }
    void TearDown() override
    {
        if (!s_ready)
            return;
        if (m_pilot) {
            Gui()->DestroyGui(nullptr);
            m_pilot->InternalRelease();
        }
        if (m_container)
            m_container->DestroyWindow();
        UiTestRunFor(20);
        GuiKitServe(kStdSlot, nullptr);
        GuiKitServe(kWideSlot, nullptr);
        ReleaseLists();
        m_config.Reset();
        m_folder->KitRelease();
        EXPECT_EQ(AfxOleGetLockCount(), m_locks);
    }
    // The list panes the styles "Std" and "Wide" serve.
    virtual void ServeLists()
    {
        m_std = static_cast<ClOrvGuiPilotList*>(RUNTIME_CLASS(ClOrvGuiPilotList)->CreateObject());
        m_wide = static_cast<ClOrvGuiPilotList*>(RUNTIME_CLASS(ClOrvGuiPilotList)->CreateObject());
        GuiKitServe(kStdSlot, m_std->GetInterface(&IID_IUnknown));
        GuiKitServe(kWideSlot, m_wide->GetInterface(&IID_IUnknown));
    }
    virtual void ReleaseLists()
    {
        m_std->InternalRelease();
        m_wide->InternalRelease();
    }
    ISrvGuiObj* Gui() const { return static_cast<ISrvGuiObj*>(m_pilot->GetInterface(&IID_ISrvGuiObj)); }
    // Chooses folder through the navigator mode and waits for the tree to
    // select it and the list to show its rows.
    bool Choose(DWORD folder, ClOrvGuiPilotList* list)
    {
        auto* mode = static_cast<OrvINavigatorMode*>(m_pilot->GetInterface(&IID_OrvINavigatorMode));
        EXPECT_EQ(mode->SelectFolder(m_frame, folder), S_OK);
        return UiTestRunUntil(
            [&] { return m_pilot->GetTree()->GetFolder(ORV_TREE_CARET) == folder && list->GetItemCount() == 3; },
            kWait);
    }

    static inline bool s_ready = false;
    LONG m_locks = 0;
    ClOrvGuiPilotList* m_std = nullptr;
    ClOrvGuiPilotList* m_wide = nullptr;
    ClTreeKitView* m_folder = nullptr;
    ClPilotConfig m_config;
    ClContainer* m_container = nullptr;
    ClOrvGuiPilot* m_pilot = nullptr;
    HWND m_frame = nullptr;
};

TEST_F(ClPilotWindowTest, TreeAndListSideBySideAFolderFillsTheListAndAPageOpens)
{
    ClSplitter* outer = m_pilot->GetOuterSplitter();
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(m_pilot->GetInnerSplitter(), nullptr);
    EXPECT_EQ(outer->GetDlgCtrlID(), static_cast<int>(ClOrvGuiPilot::kTreeId));
    EXPECT_EQ(m_std->GetDlgCtrlID(), static_cast<int>(ClOrvGuiPilot::kListId));
    EXPECT_EQ(m_std->GetParent(), outer->GetPane(0, 1));
    EXPECT_EQ(m_pilot->GetActivePane(), ClOrvGuiPilot::kTreePane);

    ASSERT_TRUE(Choose(2, m_std));
    UiTestRunFor(100);
    UiTestShot("pilot.png");

    // Opening a page reaches the container as a document parameter.
    m_std->SendNotifyMessageA(ORV_LN_OPEN, 1, 0);
    ASSERT_EQ(m_container->m_codes, std::vector<WPARAM>{ORV_NOTIFY_NAVIGATE});
    EXPECT_NE(m_container->m_addresses[0].find("pages/22.html"), std::string::npos) << m_container->m_addresses[0];

    // Tab moves to the list.
    MSG tab{m_frame, WM_KEYDOWN, VK_TAB, 0};
    EXPECT_TRUE(Gui()->PreTranslateMessage(&tab, m_frame));
    EXPECT_EQ(m_pilot->GetActivePane(), ClOrvGuiPilot::kListPane);
}

TEST_F(ClPilotWindowTest, AStyleWithACommentPutsTheNewListOverTheComment)
{
    ASSERT_TRUE(Choose(3, m_std));
    ASSERT_EQ(m_config.Ini()->SetKeyValue("PilotListStyle", "Wide", FALSE, FALSE), S_OK);
    ClSplitter* inner = m_pilot->GetInnerSplitter();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(m_wide->GetDlgCtrlID(), static_cast<int>(ClOrvGuiPilot::kListId));
    EXPECT_EQ(m_wide->GetParent(), inner->GetPane(0, 0));
    ASSERT_NE(m_pilot->GetComment(), nullptr);
    EXPECT_NE(inner->GetPane(1, 0), nullptr);
    EXPECT_EQ(m_pilot->GetTree()->GetFolder(ORV_TREE_CARET), 3u);
    EXPECT_TRUE(UiTestRunUntil([&] { return m_wide->GetItemCount() == 3; }, kWait));

    // The list's item shows its comment laid out by paragraphs.
    m_pilot->SetActivePane(ClOrvGuiPilot::kListPane);
    m_wide->SetItemState(0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    CString text;
    ASSERT_TRUE(m_pilot->GetCommentText(&text));
    EXPECT_STREQ(text, "Страница справки о Кисти.\r\n\r\nВторой абзац.");
    Gui()->OnIdle(0);
    UiTestRunFor(100);
    UiTestShot("pilot_restyled.png");
}

// The entries of a menu and its popups, as shown ("-" a separator, "(off)"
// a disabled one).
void MenuLabels(wxMenu& menu, const std::string& indent, std::vector<std::string>* out)
{
    for (wxMenuItem* item : menu.GetMenuItems()) {
        out->push_back(item->IsSeparator() ? indent + "-"
                                           : indent + UiAnsiText(item->GetItemLabelText()) +
                                                 (item->IsEnabled() ? "" : " (off)"));
        if (wxMenu* sub = item->GetSubMenu())
            MenuLabels(*sub, indent + "  ", out);
    }
}

TEST_F(ClPilotWindowTest, AWritableBasesListOffersTheEditingMenu)
{
    ASSERT_TRUE(Choose(2, m_std));
    std::vector<std::string> shown;
    UiSetPopupPresenter([&](wxWindow* window, wxMenu& menu, const wxPoint& at) {
        MenuLabels(menu, "", &shown);
        // Shown for real for the screenshot, then closed.
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&menu](wxTimerEvent&) {
            UiTestScreenshot("pilot_menu.png");
            using PopDown = void (*)(void*);
            if (auto popDown = reinterpret_cast<PopDown>(dlsym(RTLD_DEFAULT, "gtk_menu_popdown")))
                popDown(menu.m_menu);
        });
        timer.StartOnce(500);
        window->GetPopupMenuSelectionFromUser(menu, at);
        return wxID_NONE;
    });
    POINT keyboard{-1, -1};
    m_std->SendNotifyMessageA(ORV_LN_CONTEXTMENU, 0, reinterpret_cast<LPARAM>(&keyboard));
    UiSetPopupPresenter(nullptr);
    // Brought up to date by the pilot's rules as it opens: nothing to
    // paste, no binder or favourites, no program registered, a document
    // of the base focused, the tree the active pane.
    EXPECT_EQ(shown, (std::vector<std::string>{"Вырезать", "Копировать", "Копировать папки", "Вставить (off)",
                                               "Вставить папки (off)", "Отправить в", "  Подшивку... (off)",
                                               "  Избранное... (off)", "  FrontPage (off)", "  MS Word (off)", "-",
                                               "Создать", "Переименовать", "Удалить", "-", "Сортировать по...",
                                               "Занести в БД (off)", "Удалить из БД", "-", "Атрибуты (off)"}));
}

TEST_F(ClPilotWindowTest, TheListIsSavedUnderTheWaitCursorWithTheSplitterLocked)
{
    ASSERT_TRUE(Choose(2, m_std));
    // The storage master knows the pilot's base.
    ClNfStorageMaster master;
    auto* storage = new ClNfStorageInfo(&master);
    master.m_arrStorages.Add(storage);
    auto* base = new ClNfDataBase;
    ClSrvIniSection section;
    {
        IniSectionGuard keep(m_config.Ini());
        ASSERT_EQ(m_config.Ini()->SetSection("Base"), S_OK);
        ASSERT_EQ(m_config.Ini()->GetCurrentSection(&section), S_OK);
    }
    ASSERT_EQ(base->Init(&section, m_config.Ini()), 1);
    m_config.Ini()->CloseSection(&section);
    storage->m_arrDataBases.Add(base);
    ClOrvParam::SetSMaster(&master);
    auto* saver = new ClRecordingSaver;
    m_pilot->TestSetSaver(saver);
    // The pilot and the parameter let both go however the test ends.
    struct SRestore {
        ClOrvGuiPilot* pilot;
        ClRecordingSaver* saver;
        ~SRestore()
        {
            pilot->TestSetSaver(nullptr);
            saver->Release();
            ClOrvParam::SetSMaster(nullptr);
        }
    } restore{m_pilot, saver};

    wxWindow* outer = m_pilot->GetOuterSplitter()->GetWxWindow();
    std::vector<std::string> seen;
    saver->m_onWrite = [&] {
        seen.push_back(std::string(wxIsBusy() ? "busy" : "idle") + (outer->IsFrozen() ? " locked" : " drawn"));
    };
    EXPECT_TRUE(Gui()->OnCmdMsg(ID_FILE_SAVE_AS, CN_COMMAND, nullptr, nullptr, m_frame));
    EXPECT_EQ(seen, std::vector<std::string>{"busy locked"});
    ASSERT_EQ(saver->m_calls.size(), 3u);
    EXPECT_EQ(saver->m_calls[0], "OpenFile 0 База данных: Справка -1");
    EXPECT_EQ(saver->m_calls[1], "WriteItem list - 1");
    EXPECT_FALSE(wxIsBusy());
    EXPECT_FALSE(outer->IsFrozen()) << "drawn again once written";
}

// The pilot with a shift tree as its list (the "Std" style serving one):
// a click on the tree gives it the focus and makes it the active pane,
// and its own context menu is brought up to date through the pilot's
// frame like the pilot's, its list commands on.
class ClPilotShiftListTest : public ClPilotWindowTest {
protected:
    void SetUp() override
    {
        ClPilotWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_wasSilent = SfcSetSilentMode(FALSE);
        auto* mode = static_cast<OrvINavigatorMode*>(m_pilot->GetInterface(&IID_OrvINavigatorMode));
        EXPECT_EQ(mode->SelectFolder(m_frame, 2), S_OK);
        ASSERT_TRUE(UiTestRunUntil([&] { return m_shift->GetRowCount() == 3; }, kWait));
        ASSERT_TRUE(UiTestWaitForSize(m_shift->GetWxWindow(), wxSize(100, 100), kWait));
    }
    void TearDown() override
    {
        if (s_ready)
            SfcSetSilentMode(m_wasSilent);
        ClPilotWindowTest::TearDown();
    }
    void ServeLists() override
    {
        m_shift = static_cast<ClOrvShiftTree*>(RUNTIME_CLASS(ClOrvShiftTree)->CreateObject());
        GuiKitServe(kStdSlot, m_shift->GetInterface(&IID_IUnknown));
    }
    void ReleaseLists() override { m_shift->InternalRelease(); }

    BOOL m_wasSilent = TRUE;
    ClOrvShiftTree* m_shift = nullptr;
};

TEST_F(ClPilotShiftListTest, AClickGivesTheTreeTheFocusAndItsMenuIsUpToDate)
{
    ASSERT_EQ(m_pilot->GetActivePane(), ClOrvGuiPilot::kTreePane);
    RECT row{};
    ASSERT_TRUE(m_shift->GetRowRect(1, &row));
    const wxPoint at(row.left + 60, row.top + 10);
    UiTestMouse(m_shift->GetWxWindow(), wxEVT_LEFT_DOWN, at);
    UiTestMouse(m_shift->GetWxWindow(), wxEVT_LEFT_UP, at);
    EXPECT_TRUE(UiTestRunUntil([&] { return wxWindow::FindFocus() == m_shift->GetWxWindow(); }, 2000));
    EXPECT_EQ(m_pilot->GetActivePane(), ClOrvGuiPilot::kListPane);

    std::vector<std::string> shown;
    UiSetPopupPresenter([&](wxWindow*, wxMenu& menu, const wxPoint&) {
        MenuLabels(menu, "", &shown);
        return wxID_NONE;
    });
    m_shift->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_shift->m_hWnd), kContextMenuFromKeyboard);
    UiSetPopupPresenter(nullptr);
    for (const char* command : {"Сохранить список...", "Увеличить шрифт", "Уменьшить шрифт", "Выбрать шрифт..."})
        EXPECT_NE(std::find(shown.begin(), shown.end(), command), shown.end()) << command << " is off";
}

}  // namespace
