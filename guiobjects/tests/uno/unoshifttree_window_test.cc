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
// - The marks' events are connected while the navigator lives; a mark
//   changed elsewhere repaints the rows (a folder's mark only when the
//   folder is of this navigator's base).
// - The status pane counts the current item among the current folder's
//   items; a path row shows nothing.
// - Opening a document sends code 2; the CD variant marks it viewed
//   first and reloads only on a CD-ROM drive change.
// - Deleting a path folder with contents asks twice with mode bit 1; a new
//   folder is named "Новая папка" and renaming starts on it.
// - Sorting through the sort dialog keeps the current item selected.
// - The view state saved and restored; a restored path of 49 at most.
// - The rename editor starts with an item's name alone, also when its row
//   shows the sort value above it.
// - After a rename or a swap in an unchanged folder the same item is
//   selected again; documents swap only in a list ordered by position.
// - The selection copies the items of the selected rows, not the rows;
//   cut marks the items' rows until the paste is reported.
// - Commands: save as (the selection or the whole folder), the selection
//   to the binder and the favourites, a file put into the base and
//   opened, paste into the current path row's folder or the current
//   folder; Ctrl+Enter and Ctrl+Space open the context menu at the
//   current row.
// - Path rows draw the folder view's image of their folder and the path
//   mark, with the cut mark below it when cut.
// - Drops go to the folder under the point; a path folder is copied alone
//   with its parent; removing a document from the base asks first.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcdevices.h"
#include "classlib/ui/srvguiobj.h"
#include "common/gui/tests/helpers/readerkit.h"
#include "common/gui/tests/orvcomlisttestutil.h"
#include "common/gui/tests/helpers/treekit.h"
#include "common/gui/tests/kit/guikitdoclist.h"
#include "common/gui/tests/kit/guikitserved.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvdocparam.h"
#include "common/model/orvguibookmark.h"
#include "common/model/storagemaster.h"
#include "guiobjects/orvunoshifttree.h"
#include "guiobjects/tests/gcom/pilotkit.h"
#include "common/gui/tests/folderlisttestutil.h"
#include "platform/framework/olelock.h"
#include "platform/framework/tests/recordingcmdui.h"
#include "platform/framework/winmsg.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uibell.h"
#include "platform/ui/uidataobj.h"
#include "platform/ui/uiframe.h"
#include "platform/ui/uiimages.h"
#include "platform/ui/uikeys.h"
#include "platform/ui/uipopup.h"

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

// Sorted by name (column 0) unless another sort is named.
std::string Sections(const std::string& sort = "SortName")
{
    return "[Uno]\nBase = [Base]\nObjID = Uno\nMode = 0x1\n_Attrib = [AttrFolder]\n"
           "_Sort1 = [SortName]\n_Sort2 = [SortDate]\n_Column1 = [ColName]\n_Column2 = [ColDate]\n"
           "_Default_Sort = [" + sort + "]\n_DocContentsAttr = [Contents]\n"
           "ViewerID = viewer\nExtID = external\n"
           "[Base]\nDBName = Справка\n_BookMarkCreate = [Binder]\n[Binder]\nName = В подшивку\n"
           "[SortName]\nName = По имени\n_Attrib = [AttrName]\n"
           "[SortDate]\nName = По дате\n_Attrib = [AttrDate]\n"
           "[ColName]\nName = Имя\nSize = 1\n_Attrib = [AttrName]\n_Sort = [SortName]\n"
           "[ColDate]\nName = Дата\n_Attrib = [AttrDate]\n_Sort = [SortDate]\n" +
           Attr("AttrName", 1) + Attr("AttrDate", 2) + Attr("AttrFolder", 1, "NullWhenNone = 1\n") +
           Attr("Contents", 7);
}

// A folder's document list that makes data sources; its current row
// enters the base (it is a file until then) and leaves it.
class ClUnoKitList : public comlisttest::ClDataKitList {
public:
    using ClDataKitList::ClDataKitList;
    STDMETHOD(AddToBase)(IUnknown* storage) override
    {
        GuiKitItem* item = KitItem();
        if (!item || !storage)
            return E_FAIL;
        item->m_bForeign = false;
        m_added.push_back(item->m_nHandle);
        return S_OK;
    }
    STDMETHOD(DeleteFromBase)(IUnknown* storage) override
    {
        GuiKitItem* item = KitItem();
        if (!item || !storage)
            return E_FAIL;
        m_removed.push_back(item->m_nHandle);
        return S_OK;
    }
    std::vector<ULONG> m_added;
    std::vector<ULONG> m_removed;
};

// The base's bookmark dialog or the favourites, counting the data objects
// it is given (the selection stays in the copy set that made them).
class ClUnoBookMark : public ClOrvGuiBookMark {
public:
    ClUnoBookMark() : ClOrvGuiBookMark(nullptr) {}
    INT_PTR SendToBookMarkDialog(IUnknown* data) override
    {
        m_given += data ? 1 : 0;
        return IDOK;
    }
    int m_given = 0;
};
ClUnoBookMark* s_binder = nullptr;

ClOrvGuiBookMark* MakeBinder(HWND)
{
    s_binder = new ClUnoBookMark;
    return s_binder;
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
    // The store of the base's folders, as the current object names it.
    static ACCESS_DOC_BASE* Store() { return reinterpret_cast<ACCESS_DOC_BASE*>(0x6100); }
    STDMETHOD_(ACCESS_DOC_BASE*, GetAttrSource)() override { return Store(); }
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
            m_lists[folder] = new ClUnoKitList(items);
        }
    }
    std::map<ULONG, std::vector<GuiKitItem>> m_items;
    std::map<ULONG, ClUnoKitList*> m_lists;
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

// The navigator writing through a recording saver instead of a file.
class ClSavingUnoTree : public ClOrvUnoShiftTree {
    DECLARE_DYNCREATE(ClSavingUnoTree)

public:
    void UseSaver(OrvISaveFolderWriter* saver)
    {
        saver->AddRef();
        ComRelease(m_pSaver);
        m_pSaver = saver;
    }
};

IMPLEMENT_DYNCREATE(ClSavingUnoTree, ClOrvUnoShiftTree)

// The navigator recording the rows its paints draw, with whether an item
// row's document showed as viewed.
class ClPaintedUnoTree : public ClOrvUnoShiftTree {
    DECLARE_DYNCREATE(ClPaintedUnoTree)

public:
    void DrawMarks(wxDC& dc, CNBShiftRow& row, int x, int y, UINT style) override
    {
        const int item = ItemOfRow(row.m_index);
        m_drawn.emplace_back(row.m_text, item >= 0 && IsViewed(item));
        ClOrvUnoShiftTree::DrawMarks(dc, row, x, y, style);
    }
    // Marks item viewed in the base's marks, as another window showing its
    // document does; nothing here repaints.
    void MarkViewed(int item)
    {
        MakeCurrent(item);
        m_pMarks->SetMark(m_pCurObj, 1, 1);
    }
    bool DrawnViewed(const std::string& text) const
    {
        for (const auto& [drawn, viewed] : m_drawn)
            if (drawn == text && viewed)
                return true;
        return false;
    }
    std::vector<std::pair<std::string, bool>> m_drawn;
};

IMPLEMENT_DYNCREATE(ClPaintedUnoTree, ClOrvUnoShiftTree)

// A command's state with the text its update handler gave it.
class ClTextCmdUI : public ClRecordingCmdUI {
public:
    void SetText(LPCSTR text) override { m_text = text ? text : ""; }
    std::string m_text;
};

// The picture a draw call leaves on a white bitmap of two marks' height.
wxImage Drawn(const std::function<void(wxDC&)>& draw)
{
    wxBitmap bitmap(16, 16);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        draw(dc);
    }
    return bitmap.ConvertToImage();
}

bool Same(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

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
        m_previousBinder = OrvSetBookMarkFactory(&MakeBinder);
        s_binder = nullptr;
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
        OrvSetBookMarkFactory(m_previousBinder);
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
    // Runs the loop until the container has heard count notifications (a
    // posted one arrives later on a loaded machine), then a little longer
    // so that an unexpected further one would be heard too.
    void RunUntilNotified(size_t count)
    {
        UiTestRunUntil([this, count] { return m_container->m_codes.size() >= count; }, 5000);
        UiTestRunFor(30);
    }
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
    BOOL Enabled(UINT id)
    {
        ClRecordingCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(m_tree, FALSE);
        return ui.m_enabled == TRUE;
    }
    void Select(const std::string& text)
    {
        const int row = RowOf(text);
        ASSERT_GE(row, 0) << text;
        m_tree->SelectRow(m_tree->GetRow(row, true));
    }
    std::string CurrentText() { return m_tree->GetCurrentRow() ? m_tree->GetCurrentRow()->m_text : ""; }

    ClUnoKitView* m_view = nullptr;
    ClPilotMarks m_marks;
    ClPilotConfig m_config;
    ClUnoContainer* m_container = nullptr;
    ClOrvUnoShiftTree* m_tree = nullptr;
    UiBellHook m_previousBell = nullptr;
    ORV_BOOKMARK_FACTORY m_previousBinder = nullptr;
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

TEST_F(UnoShiftTreeTest, AMarkChangedElsewhereRepaintsTheRows)
{
    Make(RUNTIME_CLASS(ClPaintedUnoTree));
    auto* tree = static_cast<ClPaintedUnoTree*>(m_tree);
    Open("Графика");
    ASSERT_TRUE(UiTestRunUntil([&] { return !tree->m_drawn.empty(); }, 5000)) << "never painted";
    UiTestRunFor(100);
    ASSERT_FALSE(tree->DrawnViewed("Обзор"));

    // "Обзор" (document 21) viewed in another window: its event repaints
    // the row with the viewed mark.
    tree->MarkViewed(tree->ItemOfRow(RowOf("Обзор")));
    tree->m_drawn.clear();
    m_marks.FireDocMark(21);
    EXPECT_TRUE(UiTestRunUntil([&] { return tree->DrawnViewed("Обзор"); }, 5000)) << "not repainted as viewed";

    // A folder's mark repaints only when the folder is of this base's store.
    struct Case {
        ULONG_PTR store;
        bool repaints;
    };
    for (const Case c : {Case{0x6200, false}, Case{reinterpret_cast<ULONG_PTR>(ClUnoKitView::Store()), true}}) {
        UiTestRunFor(50);
        tree->m_drawn.clear();
        m_marks.FireFolderMark(c.store, 2);
        if (c.repaints) {
            EXPECT_TRUE(UiTestRunUntil([&] { return !tree->m_drawn.empty(); }, 5000)) << std::hex << c.store;
        } else {
            UiTestRunFor(200);
            EXPECT_TRUE(tree->m_drawn.empty()) << std::hex << c.store;
        }
    }
}

TEST_F(UnoShiftTreeTest, TheStatusPaneCountsTheCurrentItemAmongTheFoldersItems)
{
    Make();
    struct Case {
        std::vector<std::string> opened;
        std::string selected;  // empty: the row the navigation left current
        std::string text;
    };
    const Case cases[] = {
        {{}, "Графика", "\t\t2 / 2"},
        {{}, "<Без названия>", "\t\t1 / 2"},
        {{"Графика", "Кисти"}, "Жёсткие", "\t\t3 / 3"},
        {{"Графика", "Кисти"}, "Мягкие", "\t\t1 / 3"},  // a folder item counts too
        {{"Графика", "Кисти"}, "Кисти", ""},              // the current folder's own row
        {{"Графика", "Кисти"}, "Графика", ""},            // a path row above it
        {{"<Без названия>"}, "", ""},                     // an empty folder: its own row
    };
    for (const Case& c : cases) {
        m_tree->Navigate(-1);
        for (const std::string& folder : c.opened)
            Open(folder);
        if (!c.selected.empty())
            Select(c.selected);
        // As the host view routes it: through the GUI object's command slot.
        ClTextCmdUI ui;
        ui.m_nID = ClOrvUnoShiftTree::kDocStatus;
        EXPECT_TRUE(Gui()->OnCmdMsg(ui.m_nID, CN_UPDATE_COMMAND_UI, &ui, nullptr, m_tree->GetSafeHwnd()))
            << c.selected;
        EXPECT_EQ(ui.m_enabled, TRUE) << c.selected;
        EXPECT_EQ(ui.m_text, c.text) << c.selected;
    }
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
    // The device monitor's event reaches it.
    m_view->m_items[2].push_back(Page(23, "Ещё"));
    m_view->MakeLists();
    SfcGetDeviceMonitor()->UpdateDrive(4, 3, SFC_DRIVE_MOUNTED, "");
    EXPECT_EQ(m_tree->GetRowCount(), 4);
    SfcGetDeviceMonitor()->UpdateDrive(4, kOrvCdRomDrive, SFC_DRIVE_NOVOLUME, "");
    EXPECT_EQ(m_tree->GetRowCount(), 5);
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
    RunUntilNotified(1);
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
    RunUntilNotified(1);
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

TEST_F(UnoShiftTreeTest, TheEditorStartsWithTheNameAloneWhenTheRowShowsTheSortValue)
{
    // Sorted by date: a document's row shows its date above its name.
    for (GuiKitItem& item : m_view->m_items[3])
        item.m_values[2] = {"2020-05-01"};
    m_view->MakeLists();
    ASSERT_TRUE(m_config.Make(Sections("SortDate"), &m_marks, std::make_unique<ClOrvParam>()));
    m_config.Param()->m_pDb->m_dwMode = NF_DB_MODE_EDIT;
    Make();
    Open("Графика");
    Open("Кисти");
    const struct {
        const char* row;
        const char* edited;
    } cases[] = {
        {"Кисти", "Кисти"},                  // a path row
        {"Мягкие", "Мягкие"},                // a folder item
        {"2020-05-01\nЖёсткие", "Жёсткие"},  // a document
    };
    for (const auto& c : cases) {
        const int row = RowOf(c.row);
        ASSERT_GE(row, 0) << c.row;
        m_tree->SelectRow(m_tree->GetRow(row, true));
        ASSERT_EQ(m_tree->BeginRename(m_tree->GetRow(row, true)), 0) << c.row;
        wxTextCtrl* edit = nullptr;
        ASSERT_TRUE(UiTestRunUntil(
            [&] {
                edit = dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus());
                return edit != nullptr;
            },
            3000))
            << c.row;
        EXPECT_EQ(UiAnsiText(edit->GetValue()), c.edited);
        UiTestKey(edit, WXK_ESCAPE, 0);
        ASSERT_TRUE(UiTestRunUntil([] { return dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus()) == nullptr; }, 3000));
    }
    EXPECT_TRUE(m_container->m_codes.empty());  // nothing renamed
}

TEST_F(UnoShiftTreeTest, SaveAsWritesTheSelectedItemsOrTheWholeFolder)
{
    Make(RUNTIME_CLASS(ClSavingUnoTree));
    auto* saver = new ClRecordingSaver;
    static_cast<ClSavingUnoTree*>(m_tree)->UseSaver(saver);
    EXPECT_TRUE(Enabled(ClOrvUnoShiftTree::kSaveAs));
    Open("Графика");
    Open("Кисти");
    ClUnoKitList* list = m_view->m_lists[3];
    std::vector<int> written;  // the copy set while the list is written
    saver->m_onWrite = [&] { written = list->m_copySet; };
    const ULONG before = m_view->GetCurrentFolder();

    // An item selected: the selection alone.
    Select("Жёсткие");
    Command(ClOrvUnoShiftTree::kSaveAs);
    EXPECT_EQ(saver->m_calls, (std::vector<std::string>{"OpenFile 0 База данных: Справка -1", "WriteItem list - 1",
                                                        "Close"}));
    EXPECT_EQ(written, (std::vector<int>{1}));
    // Afterwards the folder view's folder is the one before and the copy set empty.
    EXPECT_EQ(m_view->GetCurrentFolder(), before);
    EXPECT_TRUE(list->m_copySet.empty());

    // A path row selected: the whole folder, sorted again.
    saver->m_calls.clear();
    written = {-1};
    const int sorts = list->m_nSorts;
    Select("Кисти");
    Command(ClOrvUnoShiftTree::kSaveAs);
    EXPECT_EQ(saver->m_calls, (std::vector<std::string>{"OpenFile 1 База данных: Справка -1", "WriteItem list - 1",
                                                        "Close"}));
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(list->m_nSorts, sorts + 1);

    // The file dialog cancelled: nothing written.
    saver->m_calls.clear();
    saver->m_hrOpen = E_FAIL;
    Command(ClOrvUnoShiftTree::kSaveAs);
    EXPECT_EQ(saver->m_calls, (std::vector<std::string>{"OpenFile 1 База данных: Справка -1"}));
    saver->Release();
}

TEST_F(UnoShiftTreeTest, TheSelectionGoesToTheBinderAndTheFavourites)
{
    // The favourites dialog belongs to the storage master.
    ClUnoBookMark favourites;
    ClNfStorageMaster master;
    master.m_pDlgFavorite = &favourites;
    ClOrvParam::SetSMaster(&master);
    struct MasterGone {
        ClNfStorageMaster* master;
        ~MasterGone()
        {
            master->m_pDlgFavorite = nullptr;
            ClOrvParam::SetSMaster(nullptr);
        }
    } gone{&master};
    Make();
    ASSERT_NE(s_binder, nullptr);
    Open("Графика");
    Open("Кисти");
    EXPECT_TRUE(Enabled(ClOrvUnoShiftTree::kAddToBinder));
    EXPECT_TRUE(Enabled(ClOrvUnoShiftTree::kAddToFavorites));

    // An item: its list makes the data from the selected item.
    Select("Жёсткие");
    Command(ClOrvUnoShiftTree::kAddToBinder);
    EXPECT_EQ(s_binder->m_given, 1);
    EXPECT_EQ(m_view->m_lists[3]->m_sources, (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(m_view->m_lists[3]->m_copySet, (std::vector<int>{1}));
    // A path row: the folder view makes the data from that folder.
    Select("Графика");
    Command(ClOrvUnoShiftTree::kAddToFavorites);
    EXPECT_EQ(favourites.m_given, 1);
    EXPECT_EQ(m_view->m_copyCalls, (std::vector<std::string>{"clear", "add 2 from 1", "source cut 0 folders 0"}));
    EXPECT_EQ(s_binder->m_given, 1);
}

TEST_F(UnoShiftTreeTest, WithoutTheStorageMasterTheFavouritesAreOff)
{
    Make();
    Open("Графика");
    Select("Обзор");
    EXPECT_TRUE(Enabled(ClOrvUnoShiftTree::kAddToBinder));
    EXPECT_FALSE(Enabled(ClOrvUnoShiftTree::kAddToFavorites));
    Command(ClOrvUnoShiftTree::kAddToFavorites);
    EXPECT_TRUE(m_view->m_lists[2]->m_sources.empty());
}

TEST_F(UnoShiftTreeTest, AFileIsPutIntoTheBaseAndOpened)
{
    GuiKitItem draft = Page(23, "Черновик");
    draft.m_bForeign = true;
    m_view->m_items[2].push_back(draft);
    m_view->MakeLists();
    Make();
    Open("Графика");
    struct Case {
        const char* row;
        bool putIn;   // 53284 enabled
        bool remove;  // 53285 enabled
    };
    for (const Case c : {Case{"Черновик", true, false}, Case{"Обзор", false, true}, Case{"Графика", false, false},
                         Case{"Кисти", false, false}}) {
        Select(c.row);
        EXPECT_EQ(Enabled(ClOrvUnoShiftTree::kAddFileToBase), c.putIn) << c.row;
        EXPECT_EQ(Enabled(ClOrvUnoShiftTree::kRemoveFromBase), c.remove) << c.row;
    }
    // A document of the base is not put in again.
    Select("Обзор");
    Command(ClOrvUnoShiftTree::kAddFileToBase);
    EXPECT_TRUE(m_view->m_lists[2]->m_added.empty());
    EXPECT_TRUE(m_container->m_codes.empty());
    // The file enters the base and opens.
    Select("Черновик");
    Command(ClOrvUnoShiftTree::kAddFileToBase);
    EXPECT_EQ(m_view->m_lists[2]->m_added, (std::vector<ULONG>{23}));
    EXPECT_EQ(m_container->m_codes, (std::vector<UINT>{ClOrvUnoShiftTree::kNotifyOpen}));
    EXPECT_EQ(m_container->m_opened.size(), 1u);
    // Removing asks first; Yes removes it and the container reloads.
    s_answers = {IDYES};
    Command(ClOrvUnoShiftTree::kRemoveFromBase);
    RunUntilNotified(2);
    EXPECT_EQ(m_view->m_lists[2]->m_removed, (std::vector<ULONG>{23}));
    EXPECT_EQ(m_container->m_codes,
              (std::vector<UINT>{ClOrvUnoShiftTree::kNotifyOpen, ClOrvUnoShiftTree::kNotifyChanged}));
}

TEST_F(UnoShiftTreeTest, PasteGoesIntoTheCurrentPathRowsFolderOrTheCurrentFolder)
{
    Make();
    Open("Графика");
    Open("Кисти");
    // A path folder copied.
    Select("Графика");
    m_tree->Copy();
    EXPECT_TRUE(Enabled(ID_EDIT_PASTE));
    struct Case {
        const char* row;
        ULONG folder;
    };
    // A path row: its folder; an item, also a folder item: the current folder.
    for (const Case c : {Case{"Графика", 2}, Case{"Кисти", 3}, Case{"Мягкие", 3}, Case{"Жёсткие", 3}}) {
        Select(c.row);
        m_view->m_copyCalls.clear();
        m_container->m_codes.clear();
        Command(ID_EDIT_PASTE);
        RunUntilNotified(1);
        EXPECT_EQ(m_view->m_copyCalls, (std::vector<std::string>{"paste folders 0 effect 0 into " +
                                                                 std::to_string(c.folder)}))
            << c.row;
        EXPECT_EQ(m_container->m_codes, (std::vector<UINT>{ClOrvUnoShiftTree::kNotifyChanged})) << c.row;
    }
    // A refused paste says why.
    m_view->m_hrPaste = static_cast<HRESULT>(0x80040201);
    Command(ID_EDIT_PASTE);
    EXPECT_EQ(s_boxes, (std::vector<std::string>{"Недопустимое перемещение папок"}));
}

TEST_F(UnoShiftTreeTest, CtrlEnterOrSpaceOpensTheContextMenuAtTheCurrentRow)
{
    Make();
    Open("Графика");
    Select("Обзор");
    wxWindow* window = m_tree->GetWxWindow();
    ASSERT_NE(window, nullptr);
    RECT rect{};
    ASSERT_TRUE(m_tree->GetRowRect(m_tree->GetCurrentIndex(), &rect));
    const wxPoint centre = window->ClientToScreen(wxPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    std::vector<wxPoint> shown;  // in screen coordinates
    std::vector<size_t> entries;
    UiSetPopupPresenter([&](wxWindow* owner, wxMenu& menu, const wxPoint& at) {
        shown.push_back(owner->ClientToScreen(at));
        entries.push_back(menu.GetMenuItemCount());
        return wxID_NONE;
    });
    for (const int key : {WXK_RETURN, WXK_SPACE})
        UiTestKey(window, key, wxMOD_CONTROL);
    UiSetPopupPresenter(nullptr);
    UiSetModifiers(false, false, false);  // Ctrl let go
    ASSERT_EQ(shown.size(), 2u);
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i], centre) << i;
        EXPECT_GT(entries[i], 0u) << i;
    }
    // Neither key reached the container nor opened the document.
    EXPECT_TRUE(m_container->m_keys.empty());
    EXPECT_TRUE(m_container->m_codes.empty());
}

TEST_F(UnoShiftTreeTest, PathRowsDrawTheirFolderImageAndThePathMark)
{
    // The folder view hands out a copy of its images to each asker.
    m_view->m_images = [] { return SrvImageList_Create("OrvUiTestRes.dll,#130"); };
    m_view->m_imageOf[3] = 2;  // "Кисти"; "Графика" has none
    Make();
    Open("Графика");
    Open("Кисти");
    // The picture of one image of a list at (0, y).
    const auto image = [](wxImageList* list, int index, int y) {
        return Drawn([&](wxDC& dc) { list->Draw(index, dc, 0, y, wxIMAGELIST_DRAW_TRANSPARENT); });
    };
    const wxImage blank = Drawn([](wxDC&) {});

    // The folder view's image of the folder, asked for open and selected.
    HIMAGELIST folders = SrvImageList_Create("OrvUiTestRes.dll,#130");
    ASSERT_NE(UiImageListOf(folders), nullptr);
    const wxImage folderImage = image(UiImageListOf(folders), 2, 0);
    SrvImageList_Release(&folders);
    ASSERT_FALSE(Same(folderImage, blank));
    CNBShiftRow kisti = *m_tree->GetRow(RowOf("Кисти"), true);
    EXPECT_TRUE(Same(Drawn([&](wxDC& dc) { m_tree->DrawIcon(dc, kisti, 0, 0, 0); }), folderImage));
    EXPECT_EQ(m_view->m_nLastImageFolder, 3u);
    EXPECT_EQ(m_view->m_nLastExpanded, 1);
    EXPECT_EQ(m_view->m_nLastSelected, 1);
    CNBShiftRow grafika = *m_tree->GetRow(RowOf("Графика"), true);
    EXPECT_TRUE(Same(Drawn([&](wxDC& dc) { m_tree->DrawIcon(dc, grafika, 0, 0, 0); }), blank));

    // The path mark, and the cut mark below it when the folder is cut.
    wxImageList* marks = m_tree->GetMarksList();
    ASSERT_NE(marks, nullptr);
    const wxImage pathMark = image(marks, 4, 0);
    const wxImage pathAndCut = Drawn([&](wxDC& dc) {
        marks->Draw(4, dc, 0, 0, wxIMAGELIST_DRAW_TRANSPARENT);
        marks->Draw(2, dc, 0, 8, wxIMAGELIST_DRAW_TRANSPARENT);
    });
    ASSERT_FALSE(Same(pathMark, blank));
    ASSERT_FALSE(Same(pathMark, pathAndCut));
    EXPECT_TRUE(Same(Drawn([&](wxDC& dc) { m_tree->DrawMarks(dc, grafika, 0, 0, 0); }), pathMark));
    grafika.m_flags |= kShiftRowCut;
    EXPECT_TRUE(Same(Drawn([&](wxDC& dc) { m_tree->DrawMarks(dc, grafika, 0, 0, 0); }), pathAndCut));
    // An item row neither viewed nor cut draws no mark, and no path mark.
    CNBShiftRow document = *m_tree->GetRow(RowOf("Жёсткие"), true);
    EXPECT_TRUE(Same(Drawn([&](wxDC& dc) { m_tree->DrawMarks(dc, document, 0, 0, 0); }), blank));
}

TEST_F(UnoShiftTreeTest, CutMarksTheItemsRowsUntilThePasteIsReported)
{
    Make();
    Open("Графика");
    Open("Кисти");
    ClUnoKitList* list = m_view->m_lists[3];
    const int row = RowOf("Жёсткие");
    Select("Жёсткие");
    m_tree->Cut();
    EXPECT_EQ(list->m_sources, (std::vector<std::pair<int, int>>{{1, 0}}));
    EXPECT_EQ(list->m_copySet, (std::vector<int>{1}));
    EXPECT_TRUE(m_tree->IsCutPending());
    // The item's row is marked, not the row of its number (a path row).
    for (int i = 0; i < m_tree->GetRowCount(); ++i)
        EXPECT_EQ((m_tree->GetRow(i, true)->m_flags & kShiftRowCut) != 0, i == row) << i;
    // The data is on the clipboard for a paste.
    EXPECT_TRUE(Enabled(ID_EDIT_PASTE));
    // The paste is reported (list event 4): the marks go.
    TavListEvents* events = nullptr;
    ASSERT_EQ(m_tree->ExternalQueryInterface(&IID_TavListEvents, reinterpret_cast<void**>(&events)), S_OK);
    events->DataObjectReleased(nullptr);
    events->Release();
    EXPECT_FALSE(m_tree->IsCutPending());
    EXPECT_EQ(m_tree->GetRow(row, true)->m_flags & kShiftRowCut, 0u);
}
