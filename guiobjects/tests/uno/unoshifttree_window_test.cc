// The single-control shift tree on a display (run under xvfb-run; skipped
// without one), over the GUI kit: a folder tree "Справка" (top) >
// "Графика" > "Кисти" > "Мягкие", each folder with its own document list,
// the real folder list data made from the navigator's section, and a
// container window that records what the navigator sends it.
// - Rows: the path's folders above the current folder's items, with the
//   texts for a folder without a name and an item without a text; a
//   screenshot with a path of three folders.
// - Navigation: into a folder, back up through a path row and forth
//   again, the up-level command, Backspace, the 50-folder limit (bell).
// - The marks' events are connected while the navigator lives.
// - Opening a document sends code 2; the CD variant marks it viewed
//   first and reloads only on a CD-ROM drive change.
// - Deleting a path folder with contents asks twice with mode bit 1; a new
//   folder is named "Новая папка" and renaming starts on it.
// - Sorting through the sort dialog keeps the current item selected.
// - The view state saved and restored; a restored path of 49 at most.
// - After a rename or a swap in an unchanged folder the same item is
//   selected again; documents swap only in a list ordered by position.
// - The selection copies the items of the selected rows, not the rows.
// - Drops go to the folder under the point; a path folder is copied alone
//   with its parent; removing a document from the base asks first.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "classlib/services/msgboxhook.h"
#include "classlib/ui/srvguiobj.h"
#include "common/gui/tests/helpers/readerkit.h"
#include "common/gui/tests/helpers/treekit.h"
#include "common/gui/tests/kit/guikitdoclist.h"
#include "common/gui/tests/kit/guikitserved.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvdocparam.h"
#include "guiobjects/orvunoshifttree.h"
#include "guiobjects/tests/gcom/pilotkit.h"
#include "common/gui/tests/folderlisttestutil.h"
#include "platform/framework/olelock.h"
#include "platform/framework/winmsg.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uibell.h"
#include "platform/ui/uiframe.h"

namespace {

bool s_ready = false;
int s_bells = 0;
std::vector<std::string> s_boxes;
std::vector<int> s_answers;  // answers in turn; IDNO once they run out

void RecordBell(UINT)
{
    ++s_bells;
}

int RecordBox(HWND, LPCSTR text, LPCSTR, UINT)
{
    s_boxes.emplace_back(text ? text : "");
    if (s_answers.empty())
        return IDNO;
    const int answer = s_answers.front();
    s_answers.erase(s_answers.begin());
    return answer;
}

using flisttest::Attr;

GuiKitItem Page(ULONG number, const std::string& name)
{
    GuiKitItem item = GuiKitItem::Document(number, name);
    item.m_values[7] = {"pages/" + std::to_string(number) + ".html"};
    return item;
}

std::string Sections()
{
    return "[Uno]\nBase = [Base]\nObjID = Uno\nMode = 0x1\n_Attrib = [AttrFolder]\n"
           "_Sort1 = [SortName]\n_Column1 = [ColName]\n_Default_Sort = [SortName]\n_DocContentsAttr = [Contents]\n"
           "ViewerID = viewer\nExtID = external\n"
           "[Base]\nDBName = Справка\n"
           "[SortName]\nName = По имени\n_Attrib = [AttrName]\n"
           "[ColName]\nName = Имя\nSize = 1\n_Attrib = [AttrName]\n_Sort = [SortName]\n" +
           Attr("AttrName", 1) + Attr("AttrFolder", 1, "NullWhenNone = 1\n") + Attr("Contents", 7);
}

// The kit's folder tree with a document list per folder.
class ClUnoKitView : public ClTreeKitView {
public:
    ~ClUnoKitView() override
    {
        for (auto& [folder, list] : m_lists)
            list->Release();
    }
    STDMETHOD(GetDocList)(ULONG folder, TavDList** out) override
    {
        *out = nullptr;
        auto found = m_lists.find(folder);
        if (found == m_lists.end())
            return E_FAIL;
        *out = static_cast<TavDList*>(found->second);
        found->second->AddRef();
        return S_OK;
    }
    // Folder under parent, listed among the parent's items too.
    void Add(ULONG parent, ULONG folder, const std::string& name, std::vector<GuiKitItem> documents = {})
    {
        AddFolder(parent, folder, name);
        m_items[folder] = {};
        if (parent)
            m_items[parent].insert(m_items[parent].begin(), GuiKitItem::Folder(folder, name));
        for (GuiKitItem& item : documents)
            m_items[folder].push_back(item);
    }
    // A new folder without a name under parent, listed at once.
    STDMETHOD(NewFolder)(ULONG parent, ULONG* out) override
    {
        *out = m_nNext++;
        Add(parent, *out, "");
        MakeLists();
        return S_OK;
    }
    ULONG m_nNext = 500;
    // Folders in m_unnamed have no name attribute at all.
    GuiKitItem* KitItem() override
    {
        GuiKitItem* item = ClTreeKitView::KitItem();
        if (!item || !m_unnamed.count(GetCurrentFolder()))
            return item;
        m_bare = GuiKitItem::Folder(item->m_nHandle, "");
        m_bare.m_values.clear();
        return &m_bare;
    }
    std::set<ULONG> m_unnamed;
    GuiKitItem m_bare;
    // The lists made once the tree is complete.
    void MakeLists()
    {
        for (auto& [folder, items] : m_items) {
            if (m_lists.count(folder))
                m_lists[folder]->Release();
            m_lists[folder] = new ClGuiKitDocList(items);
        }
    }
    std::map<ULONG, std::vector<GuiKitItem>> m_items;
    std::map<ULONG, ClGuiKitDocList*> m_lists;
};

// The container: records the notifications and the keys it is sent.
class ClUnoContainer : public CFrameWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SFC_USERNOTIFY) {
            m_codes.push_back(static_cast<UINT>(wParam));
            if (wParam == ClOrvUnoShiftTree::kNotifyOpen) {
                std::unique_ptr<ClOrvDocParam> param(reinterpret_cast<ClOrvDocParam*>(lParam));
                m_opened.push_back(param ? static_cast<LPCSTR>(param->m_strObjPath) : "");
            } else if (wParam == ClOrvUnoShiftTree::kNotifyChanged && m_pReload) {
                m_pReload->OnUpdate(nullptr, 0);
            } else if (wParam == ClOrvUnoShiftTree::kNotifyAddress) {
                std::unique_ptr<CString> text(reinterpret_cast<CString*>(lParam));
                m_address = *text;
            }
            return 1;
        }
        if (message == WM_KEYDOWN)
            m_keys.push_back(static_cast<UINT>(wParam));
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> m_codes;
    std::vector<std::string> m_opened;
    std::vector<UINT> m_keys;
    std::string m_address;
    ISrvGuiObj* m_pReload = nullptr;  // reloaded on code 5 when set
};

// The navigator whose sort dialog answers as the test says.
class ClSortedUnoTree : public ClOrvUnoShiftTree {
    DECLARE_DYNCREATE(ClSortedUnoTree)

public:
    INT_PTR RunSortDialog(LONG_PTR* sort, int* direction) override
    {
        ++m_nDialogs;
        *direction = m_nDirection;
        return IDOK;  // the sort shown stays chosen
    }
    int m_nDialogs = 0;
    int m_nDirection = 0;
};

IMPLEMENT_DYNCREATE(ClSortedUnoTree, ClOrvUnoShiftTree)

class UnoShiftTreeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
        m_view = new ClUnoKitView;
        m_view->Add(0, 1, "Справка");
        m_view->Add(1, 2, "Графика", {Page(21, "Обзор")});
        m_view->Add(2, 3, "Кисти", {Page(31, "Жёсткие"), Page(32, "")});
        m_view->Add(3, 4, "Мягкие", {Page(41, "Акварель"), Page(42, "Пастель")});
        m_view->Add(1, 5, "", {});
        m_view->MakeLists();
        m_config.m_sectionName = "Uno";
        ASSERT_TRUE(m_config.Make(Sections(), &m_marks, std::make_unique<ClOrvParam>()));
        m_config.Param()->m_pDb->m_dwMode = NF_DB_MODE_EDIT;
        m_container = new ClUnoContainer;
        ASSERT_TRUE(m_container->Create(nullptr, "Справка", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{40, 40, 520, 460}));
        m_previousBell = TestSetBellHook(&RecordBell);
        s_bells = 0;
        s_boxes.clear();
        s_answers.clear();
    }
    void Make(const CRuntimeClass* kind = RUNTIME_CLASS(ClOrvUnoShiftTree))
    {
        m_tree = static_cast<ClOrvUnoShiftTree*>(kind->CreateObject());
        ASSERT_NE(m_tree, nullptr);
        ASSERT_TRUE(m_tree->OnCreateAggregates());
        auto* init = static_cast<ISrvInitInstance*>(m_tree->GetInterface(&IID_ISrvInitInstance));
        ASSERT_EQ(init->Init(reinterpret_cast<LPBYTE>(m_config.Param()), 0), 0);
        ASSERT_EQ(Gui()->InitialUpdate(reinterpret_cast<BYTE*>(static_cast<TavFolderView*>(m_view)), 0), 0);
        RECT client{};
        m_container->GetClientRect(&client);
        CREATESTRUCT cs{};
        cs.hwndParent = m_container->GetSafeHwnd();
        cs.cx = client.right;
        cs.cy = client.bottom;
        cs.style = WS_CHILD;
        ASSERT_NE(Gui()->CreateGui(&cs), nullptr);
        UiTestRunFor(30);
        m_wasSilent = SfcSetSilentMode(FALSE);
        m_previousBox = SfcSetMessageBoxHook(&RecordBox);
        m_boxHooked = true;
    }
    void TearDown() override
    {
        if (!s_ready)
            return;
        if (m_boxHooked) {
            SfcSetMessageBoxHook(m_previousBox);
            SfcSetSilentMode(m_wasSilent);
        }
        TestSetBellHook(m_previousBell);
        if (m_tree) {
            Gui()->DestroyGui(nullptr);
            m_tree->InternalRelease();
        }
        if (m_container)
            m_container->DestroyWindow();
        m_config.Reset();
        if (m_view)
            m_view->Release();
        UiTestRunFor(20);
    }
    ISrvGuiObj* Gui() { return static_cast<ISrvGuiObj*>(m_tree->GetInterface(&IID_ISrvGuiObj)); }
    std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        for (int i = 0; i < m_tree->GetRowCount(); ++i)
            texts.push_back(m_tree->GetRow(i, true)->m_text);
        return texts;
    }
    int RowOf(const std::string& text)
    {
        const std::vector<std::string> texts = Texts();
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i] == text)
                return static_cast<int>(i);
        return -1;
    }
    // Selects the row showing text and opens it.
    void Open(const std::string& text)
    {
        const int row = RowOf(text);
        ASSERT_GE(row, 0) << text;
        m_tree->SelectRow(m_tree->GetRow(row, true));
        m_tree->OpenCurrent();
    }
    void Key(UINT vk) { m_tree->SendMessage(WM_KEYDOWN, vk, 0); }
    void Command(UINT id) { m_tree->SendMessage(WM_COMMAND, id, 0); }
    std::string CurrentText() { return m_tree->GetCurrentRow() ? m_tree->GetCurrentRow()->m_text : ""; }

    ClUnoKitView* m_view = nullptr;
    ClPilotMarks m_marks;
    ClPilotConfig m_config;
    ClUnoContainer* m_container = nullptr;
    ClOrvUnoShiftTree* m_tree = nullptr;
    UiBellHook m_previousBell = nullptr;
    SFC_MESSAGEBOX_HOOK m_previousBox = nullptr;
    bool m_boxHooked = false;
    BOOL m_wasSilent = TRUE;
};

}  // namespace

TEST_F(UnoShiftTreeTest, ThePathStandsAboveTheContents)
{
    Make();
    // At the top folder: no path rows; a folder without a name.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"<Без названия>", "Графика"}));
    EXPECT_EQ(m_tree->GetPath().Levels(), 1);
    Open("Графика");
    Open("Кисти");
    Open("Мягкие");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Графика", "Кисти", "Мягкие", "Акварель", "Пастель"}));
    EXPECT_EQ(m_tree->GetPath().Levels(), 4);
    EXPECT_EQ(m_tree->ItemOfRow(3), 0);
    EXPECT_EQ(m_tree->GetCurrentIndex(), 3);  // the first item
    EXPECT_TRUE(m_tree->IsFolderRow(0));
    EXPECT_FALSE(m_tree->IsFolderRow(3));
    m_tree->Invalidate(TRUE);
    m_tree->UpdateWindow();
    UiTestRunFor(200);
    UiTestScreenshot("unoshifttree_path.png");
}

TEST_F(UnoShiftTreeTest, APathRowGoesBackAndItsFolderForthAgain)
{
    Make();
    Open("Графика");
    Open("Кисти");
    ASSERT_EQ(Texts(), (std::vector<std::string>{"Графика", "Кисти", "Мягкие", "<Без названия>", "Жёсткие"}));
    // The current folder's own row: its parent, with it selected.
    Open("Кисти");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Графика", "Кисти", "Обзор"}));
    EXPECT_EQ(CurrentText(), "Кисти");
    // Opened again: the view as before.
    m_tree->OpenCurrent();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Графика", "Кисти", "Мягкие", "<Без названия>", "Жёсткие"}));

    // Up-level on the current folder's own row does nothing; from an item it goes up.
    m_tree->SelectRow(m_tree->GetRow(1, true));
    Command(ClOrvUnoShiftTree::kUpLevel);
    EXPECT_EQ(m_tree->GetPath().Levels(), 3);
    m_tree->SelectRow(m_tree->GetRow(3, true));
    Command(ClOrvUnoShiftTree::kUpLevel);
    EXPECT_EQ(m_tree->GetPath().Levels(), 2);
    EXPECT_EQ(CurrentText(), "Кисти");

    // Backspace goes up; at the top it selects row 0.
    Key(VK_BACK);
    EXPECT_EQ(m_tree->GetPath().Levels(), 1);
    EXPECT_EQ(CurrentText(), "Графика");
    m_tree->SelectRow(m_tree->GetRow(1, true));
    Key(VK_BACK);
    EXPECT_EQ(m_tree->GetCurrentIndex(), 0);
    EXPECT_TRUE(m_container->m_keys.empty());
    // Other keys reach the container first.
    Key(VK_DOWN);
    EXPECT_EQ(m_container->m_keys, (std::vector<UINT>{VK_DOWN}));
}

TEST_F(UnoShiftTreeTest, AFolderBeyondFiftyIsRefusedWithTheBell)
{
    // A chain of 60 folders below the top.
    for (ULONG folder = 100; folder < 160; ++folder)
        m_view->Add(folder == 100 ? 1 : folder - 1, folder, "Уровень " + std::to_string(folder - 99));
    m_view->MakeLists();
    Make();
    Open("Уровень 1");
    for (int level = 2; m_tree->GetPath().Levels() < kUnoShiftPathLimit; ++level)
        Open("Уровень " + std::to_string(level));
    ASSERT_EQ(m_tree->GetPath().Levels(), kUnoShiftPathLimit);
    const int current = m_tree->GetCurrentIndex();
    m_tree->OpenCurrent();  // the first item: a folder one deeper
    EXPECT_EQ(m_tree->GetPath().Levels(), kUnoShiftPathLimit);
    EXPECT_EQ(m_tree->GetCurrentIndex(), current);
    EXPECT_EQ(s_bells, 1);

    // A state naming all 60 folders restores 49 of them.
    CString state = "orvp://{base}/Uno";
    ClOrvPilotParam full;
    ClOrvUnoShiftPath deep;
    deep.Start(1);
    for (ULONG folder = 100; folder < 160; ++folder)
        deep.Open(folder);
    OrvUnoShiftWriteState(&full, deep, m_view, -1, 0, -1, true);
    ClOrvURL address;
    ASSERT_TRUE(address.Parse(state, 0));
    ASSERT_TRUE(full.m_tree.UpdateUrl(&address, ClOrvParam::kAllParts));
    address.GetUrl(&state);
    EXPECT_EQ(m_tree->RestoreState(state), S_OK);
    EXPECT_EQ(m_tree->GetPath().Levels(), kUnoShiftRestoreLimit);
}

TEST_F(UnoShiftTreeTest, TheViewStateComesBack)
{
    Make();
    Open("Графика");
    Open("Кисти");
    m_tree->SelectRow(m_tree->GetRow(4, true));
    CString state = "orvp://{base}/Uno";
    ASSERT_EQ(m_tree->SaveState(&state), S_OK);
    Key(VK_BACK);
    Key(VK_BACK);
    ASSERT_EQ(m_tree->GetPath().Levels(), 1);
    EXPECT_EQ(m_tree->RestoreState(state), S_OK);
    EXPECT_EQ(m_tree->GetPath().Levels(), 3);
    EXPECT_EQ(m_tree->GetCurrentIndex(), 4);
    // The address of the current view names the document, not the navigator.
    Command(ClOrvUnoShiftTree::kViewAddress);
    EXPECT_NE(m_container->m_address.find("0x66"), std::string::npos) << m_container->m_address;
    EXPECT_EQ(m_container->m_address.find("/Uno"), std::string::npos) << m_container->m_address;
}

TEST_F(UnoShiftTreeTest, OpeningADocumentSendsItsParameter)
{
    Make();
    // The marks' events are heard while the navigator lives.
    EXPECT_EQ(m_marks.SinkCount(), 1);
    m_marks.FireDocMark(21);
    m_marks.FireFolderMark(7, 2);
    Open("Графика");
    Open("Обзор");
    EXPECT_EQ(m_container->m_codes, (std::vector<UINT>{ClOrvUnoShiftTree::kNotifyOpen}));
    EXPECT_EQ(m_container->m_opened.size(), 1u);
    EXPECT_EQ(m_tree->GetPath().Levels(), 2);
    Gui()->DestroyGui(nullptr);
    m_tree->InternalRelease();
    m_tree = nullptr;
    EXPECT_EQ(m_marks.SinkCount(), 0);
}

TEST_F(UnoShiftTreeTest, TheCdVariantMarksBeforeOpeningAndReloadsOnACdRom)
{
    Make(RUNTIME_CLASS(ClOrvUnoShiftTreeCD));
    auto* cd = static_cast<ClOrvUnoShiftTreeCD*>(m_tree);
    Open("Графика");
    Open("Обзор");
    EXPECT_EQ(m_marks.DocumentMark(21, 1), 1);
    // "Графика" (its folder "Кисти", "Обзор") gains a document: only a
    // reload shows it.
    m_view->m_items[2].push_back(Page(22, "Новое"));
    m_view->MakeLists();
    struct Case {
        int type;
        int rows;
    };
    for (const Case c : {Case{2, 3}, Case{3, 3}, Case{5, 4}}) {
        cd->OnDeviceEvent(4, c.type, 1);
        EXPECT_EQ(m_tree->GetRowCount(), c.rows) << "drive type " << c.type;
    }
}

TEST_F(UnoShiftTreeTest, DeletingAFolderWithContentsAsksTwice)
{
    Make();
    Open("Графика");
    Open("Кисти");
    // "Mode = 0x1" of the section; the document's SetMode keeps the masked bits.
    EXPECT_EQ(m_tree->SetNavigatorMode(0, ClOrvUnoShiftTree::kConfirmNonEmpty), 1u);
    EXPECT_EQ(m_tree->SetNavigatorMode(0xFFFFFFFEu, 0), 1u);
    EXPECT_EQ(m_tree->GetNavigatorMode(), 0u);
    m_tree->SetNavigatorMode(0, ClOrvUnoShiftTree::kConfirmNonEmpty);
    m_tree->SelectRow(m_tree->GetRow(1, true));  // "Кисти" has a sub-folder
    s_answers = {IDYES, IDNO};
    m_tree->DeleteSelected();
    ASSERT_EQ(s_boxes.size(), 2u);
    EXPECT_EQ(s_boxes[0], "Удалить выделенные элементы?");
    EXPECT_EQ(s_boxes[1], "Папка \"Кисти\" не пустая!\n\nПодтвердите удаление.");
    EXPECT_TRUE(m_view->m_deleted.empty());

    s_boxes.clear();
    s_answers = {IDYES, IDYES};
    m_tree->DeleteSelected();
    EXPECT_EQ(m_view->m_deleted, (std::vector<std::pair<ULONG, ULONG>>{{2, 3}}));
    EXPECT_EQ(m_view->m_nFlushes, 1);
}

TEST_F(UnoShiftTreeTest, APathFolderWithoutANameShowsHashes)
{
    m_view->m_unnamed.insert(2);
    Make();
    Open("Графика");
    EXPECT_EQ(Texts()[0], "######");
}

TEST_F(UnoShiftTreeTest, ARenamedItemIsSelectedAgainAfterTheReload)
{
    Make();
    Open("Графика");
    Open("Кисти");
    Open("Мягкие");
    const int row = RowOf("Акварель");
    m_tree->SelectRow(m_tree->GetRow(row, true));
    m_tree->BeginRename(m_tree->GetRow(row, true));
    const std::string name = "Яшма";
    m_tree->SendMessage(ClOrvShiftTree::kRenameEnded, reinterpret_cast<WPARAM>(name.c_str()), 0);
    UiTestRunFor(30);
    EXPECT_EQ(m_container->m_codes, (std::vector<UINT>{ClOrvUnoShiftTree::kNotifyChanged}));
    // The container reloads the navigator: the item moved in the order.
    ASSERT_EQ(Gui()->OnUpdate(nullptr, 0), 0);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Графика", "Кисти", "Мягкие", "Пастель", "Яшма"}));
    EXPECT_EQ(CurrentText(), "Яшма");
}

TEST_F(UnoShiftTreeTest, DropsGoToTheFolderUnderThePoint)
{
    Make();
    Open("Графика");
    Open("Кисти");
    ASSERT_EQ(Texts(), (std::vector<std::string>{"Графика", "Кисти", "Мягкие", "<Без названия>", "Жёсткие"}));
    struct Case {
        int row;
        ULONG folder;
    };
    // No row: the top folder; a path row or a folder item: its folder; a
    // document: the current folder.
    for (const Case c : {Case{-1, 1}, Case{0, 2}, Case{1, 3}, Case{2, 4}, Case{4, 3}})
        EXPECT_EQ(m_tree->DropFolder(c.row), c.folder) << "row " << c.row;

    // A drop on a folder item goes into it through the folder view, and the
    // next range selection starts at the current row.
    m_tree->SelectRow(m_tree->GetRow(3, true));
    m_tree->SendMessage(WM_KEYDOWN, VK_UP, 0);
    ASSERT_EQ(m_tree->GetCurrentIndex(), 2);
    ASSERT_NE(m_tree->GetAnchor(), 2);
    guitest::ClSourcedReader data;
    EXPECT_EQ(m_tree->DropData(&data, DROPEFFECT_COPY, 2), S_OK);
    EXPECT_EQ(m_view->m_copyCalls, (std::vector<std::string>{"paste folders 0 effect 1 into 4"}));
    EXPECT_EQ(m_tree->GetAnchor(), 2);
    m_view->m_copyCalls.clear();

    // A path row's folder is copied alone, with its parent.
    m_tree->SelectRow(m_tree->GetRow(0, true));
    EXPECT_NE(m_tree->BuildSelection(), nullptr);
    EXPECT_EQ(m_view->m_copyCalls, (std::vector<std::string>{"clear", "add 2 from 1"}));
}

TEST_F(UnoShiftTreeTest, RemovingADocumentFromTheBaseAsksFirst)
{
    Make();
    Open("Графика");
    m_tree->SelectRow(m_tree->GetRow(RowOf("Обзор"), true));
    Command(ClOrvUnoShiftTree::kRemoveFromBase);
    ASSERT_EQ(s_boxes.size(), 1u);
    EXPECT_EQ(s_boxes[0], "ВНИМАНИЕ !\nДокумент будет полностью удален из БД.\n\nПродолжить ?");
    // A path row is no document: nothing is asked.
    m_tree->SelectRow(m_tree->GetRow(0, true));
    Command(ClOrvUnoShiftTree::kRemoveFromBase);
    EXPECT_EQ(s_boxes.size(), 1u);
}

TEST_F(UnoShiftTreeTest, TheSelectionCopiesItemsNotRows)
{
    Make();
    Open("Графика");
    Open("Кисти");
    // Row 4 is item 2 ("Жёсткие", the list's second entry, key 1).
    m_tree->SelectRow(m_tree->GetRow(RowOf("Жёсткие"), true));
    EXPECT_NE(m_tree->BuildSelection(), nullptr);
    EXPECT_EQ(m_view->m_lists[3]->m_copySet, (std::vector<int>{1}));
}

TEST_F(UnoShiftTreeTest, AMovedItemIsSelectedAgain)
{
    Make();
    Open("Графика");
    Open("Кисти");
    m_tree->SelectRow(m_tree->GetRow(RowOf("Жёсткие"), true));
    // Documents swap only in a list ordered by position.
    EXPECT_FALSE(m_tree->CanMove(-1));
    m_view->m_lists[3]->m_nByOrder = 1;
    EXPECT_TRUE(m_tree->CanMove(-1));
    EXPECT_FALSE(m_tree->CanMove(1));  // the last item
    Command(ClOrvUnoShiftTree::kMoveUp);
    UiTestRunFor(30);
    EXPECT_EQ(m_container->m_codes, (std::vector<UINT>{ClOrvUnoShiftTree::kNotifyChanged}));
    ASSERT_EQ(Gui()->OnUpdate(nullptr, 0), 0);
    EXPECT_EQ(CurrentText(), "Жёсткие");
}

TEST_F(UnoShiftTreeTest, SortingKeepsTheCurrentItemBelowThePath)
{
    Make(RUNTIME_CLASS(ClSortedUnoTree));
    auto* sorted = static_cast<ClSortedUnoTree*>(m_tree);
    Open("Графика");
    Open("Кисти");
    Open("Мягкие");
    m_tree->SelectRow(m_tree->GetRow(RowOf("Пастель"), true));
    Command(ClOrvShiftTree::kSortCommand);
    EXPECT_EQ(sorted->m_nDialogs, 1);
    // Descending by name: the item keeps its selection below the path rows.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Графика", "Кисти", "Мягкие", "Пастель", "Акварель"}));
    EXPECT_EQ(CurrentText(), "Пастель");
    EXPECT_EQ(m_tree->GetPath().Levels(), 4);
}

TEST_F(UnoShiftTreeTest, ANewFolderIsNamedAndRenamingStartsOnIt)
{
    Make();
    Open("Графика");
    m_container->m_pReload = Gui();
    Command(ClOrvUnoShiftTree::kCreateFolder);
    EXPECT_EQ(m_container->m_codes, (std::vector<UINT>{ClOrvUnoShiftTree::kNotifyChanged}));
    const int row = RowOf("Новая папка");
    ASSERT_GE(row, 0);
    EXPECT_EQ(m_tree->GetCurrentIndex(), row);
    EXPECT_EQ(m_tree->GetRenameRow(), row);
    m_tree->SendMessage(ClOrvShiftTree::kRenameEnded, 0, 0);  // the editor closed unchanged
}
