// The folder-contents list on a display (run under xvfb-run; skipped
// without one), made by run-time class and hosted in a real host view in a
// frame, over the real provider bound to the kit's document list with real
// pictures: the three configured columns with the sort mark in the sorted
// header, type images with a mark's overlay and label images, and a cut
// row greyed (screenshot orvcomlist.png); the label images and overlays
// in the list's state and the rows' pictures; a click on a header
// re-sorts, the selection mark staying on its document; the tooltip over a
// cell with two values holds them on two lines (screenshot
// orvcomlist_tooltip.png); Enter on a row reaches the host's
// document as notification 2; DestroyGui gives the event connection back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/listctrl.h>

#include "classlib/services/sfcwin.h"
#include "classlib/ui/cldoc.h"
#include "classlib/ui/sfccomview.h"
#include "common/gui/folderlist.h"
#include "common/gui/orvcomlist.h"
#include "common/gui/tests/kit/guikitattr.h"
#include "common/gui/tests/kit/guikitdoclist.h"
#include "common/gui/tests/kit/guikitviews.h"
#include "common/model/tests/orvparamtestini.h"
#include "platform/ui/tests/uitestkit.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uimetrics.h"

namespace {

constexpr UINT kListViewId = 0xE911;
constexpr const char* kPictures = "OrvUiTestRes.dll,#130";

std::string Attr(const std::string& name, int typeId, const std::string& more = "")
{
    return "[" + name + "]\nTypeId = " + std::to_string(typeId) + "\nCLSID = " + GuiKitAttrClsid() + "\n" + more;
}

std::string ListText()
{
    return "[List]\nMode = 1\n_Sort1 = [SortName]\n_Sort2 = [SortDate]\n"
           "_Column1 = [ColName]\n_Column2 = [ColDate]\n_Column3 = [ColNote]\n_Default_Sort = [SortName]\n"
           "_ListTypeImage = [TypeImages]\n_ListLabelImage = [LabelImages]\n"
           "[SortName]\nName = По имени\n_Attrib = [AttrName]\n"
           "[SortDate]\nName = По дате\n_Attrib = [AttrDate]\n"
           "[ColName]\nName = Имя\nSize = 0.4\n_Attrib = [AttrName]\n_Sort = [SortName]\n"
           "[ColDate]\nName = Дата\nSize = 0.25\n_Attrib = [AttrDate]\n_Sort = [SortDate]\n"
           "[ColNote]\nName = Примечание\nSize = 0.3\n_Attrib = [AttrNote]\n" +
           Attr("AttrName", 1) + Attr("AttrDate", 2) + Attr("TypeImages", 3, std::string("Pictures = ") + kPictures + "\n") +
           Attr("LabelImages", 4, std::string("Pictures = ") + kPictures + "\n") + Attr("AttrNote", 6);
}

// Documents only, so that the sorts order every row.
std::vector<GuiKitItem> Items()
{
    const char* names[] = {"Вега", "Альфа", "Бета", "Гамма"};
    std::vector<GuiKitItem> items;
    for (int i = 0; i < 4; ++i) {
        items.push_back(GuiKitItem::Document(static_cast<ULONG>(21 + i), names[i]));
        items.back().m_values[2] = {"2026-12-1" + std::to_string(i)};
        items.back().m_images[3] = i % 3;
        items.back().m_values[6] = {"одно"};
    }
    items[0].m_values[6] = {"первое значение", "второе значение"};
    items[1].m_images[4] = 1;  // a label image
    return items;
}

// The host's ISrvGetInterface: the provider's interfaces.
class ClHost : public ISrvGetInterface {
public:
    STDMETHOD(QueryInterface)(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return 2; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD(GetInterface)(REFIID iid, void** out, LPBYTE, int, const CRuntimeClass*) override
    {
        return m_pProvider->ExternalQueryInterface(&iid, out);
    }
    ClOrvFolderList* m_pProvider = nullptr;
};

// The container: what the list tells it.
class ClListDoc : public ClDoc {
public:
    void OnOpen(NMHDR* header, LRESULT* result)
    {
        m_opened.push_back(reinterpret_cast<ORV_NMCOMLIST*>(header)->iItem);
        *result = 1;
    }
    std::vector<int> m_opened;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClListDoc, ClDoc)
ON_NOTIFY(ORV_LN_OPEN, kListViewId, OnOpen)
END_MESSAGE_MAP()

class ComListWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ready = UiTestStart(); }
    void SetUp() override
    {
        if (!s_ready)
            GTEST_SKIP() << "no display";
        m_ini = std::make_unique<OrvParamTestIni>("List", ListText());
        m_pProvider = static_cast<ClOrvFolderList*>(RUNTIME_CLASS(ClOrvFolderList)->CreateObject());
        ASSERT_EQ(m_pProvider->Init(reinterpret_cast<LPBYTE>(m_ini->Get()), 0), S_OK);
        m_pList = new ClGuiKitDocList(Items());
        ASSERT_EQ(m_pProvider->SetData(m_pList, nullptr, 7), S_OK);
        m_hMarkImages = SrvImageList_Create(kPictures);
        m_pMarks = new ClGuiKitMarks;
        ASSERT_EQ(m_pProvider->SetMarks(m_pMarks, m_hMarkImages, 2), S_OK);
        m_host.m_pProvider = m_pProvider;

        m_doc.Create();
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "Список папки", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{20, 20, 640, 340}));
        m_object = static_cast<ClOrvComList*>(RUNTIME_CLASS(ClOrvComList)->CreateObject());
        ASSERT_EQ(m_object->Init(reinterpret_cast<BYTE*>(m_ini->Get()), 0), 0);
        ISrvGuiObj* gui = nullptr;
        ASSERT_EQ(m_object->ExternalQueryInterface(&IID_ISrvGuiObj, reinterpret_cast<void**>(&gui)), S_OK);
        CCreateContext context;
        context.m_pCurrentDoc = &m_doc;
        m_view = new ClSfcComView;
        ASSERT_NE(m_view->CreateGui("ListClass", "list", WS_VISIBLE, RECT{0, 0, 600, 280}, m_frame, kListViewId, gui,
                                    &context, nullptr),
                  nullptr);
        gui->Release();
        m_object->InternalRelease();  // the view holds it
        ASSERT_EQ(m_view->InitialUpdate(reinterpret_cast<BYTE*>(static_cast<ISrvGetInterface*>(&m_host)), 0), 0);
        m_view->MoveWindow(0, 0, 600, 280);
        ASSERT_TRUE(UiTestRunUntil([this] { return Window()->GetColumnCount() == 3; }, 5000)) << "PostInitialUpdate";
        m_view->OnUpdate(nullptr, 0, nullptr);
        UiTestRunFor(100);
    }
    void TearDown() override
    {
        if (m_frame)
            m_frame->DestroyWindow();
        UiTestRunFor(20);
        if (m_pProvider)
            m_pProvider->InternalRelease();
        if (m_pList)
            m_pList->Release();
        if (m_pMarks)
            m_pMarks->Release();
        SrvImageList_Release(&m_hMarkImages);
    }
    wxListCtrl* Window() { return m_object->GetListWindow(); }
    OrvIListData* Data()
    {
        void* out = nullptr;
        m_pProvider->ExternalQueryInterface(&IID_OrvIListData, &out);
        static_cast<IUnknown*>(out)->Release();
        return static_cast<OrvIListData*>(out);
    }
    int IndexOf(const char* name)
    {
        for (int i = 0; i < Data()->GetItemCount(); ++i)
            if (std::string(Data()->GetFullItemText(i, 0, 0)) == name)
                return i;
        return -1;
    }
    wxWindow* Rows() { return UiTestListRows(m_object); }
    // The header image of column, or -1.
    int HeaderImage(int column)
    {
        wxListItem header;
        header.SetMask(wxLIST_MASK_IMAGE);
        Window()->GetColumn(column, header);
        return header.GetImage();
    }

    static bool s_ready;
    std::unique_ptr<OrvParamTestIni> m_ini;
    ClOrvFolderList* m_pProvider = nullptr;
    ClGuiKitDocList* m_pList = nullptr;
    ClGuiKitMarks* m_pMarks = nullptr;
    HIMAGELIST m_hMarkImages = nullptr;
    ClHost m_host;
    ClListDoc m_doc;
    CFrameWnd* m_frame = nullptr;
    ClSfcComView* m_view = nullptr;
    ClOrvComList* m_object = nullptr;
};

bool ComListWindowTest::s_ready = false;

TEST_F(ComListWindowTest, ColumnsSortMarkImagesAndACutRowAreShown)
{
    wxListCtrl* list = Window();
    ASSERT_EQ(list->GetColumnCount(), 3);
    EXPECT_EQ(list->GetItemCount(), 4);
    EXPECT_GT(list->GetColumnWidth(0), list->GetColumnWidth(1)) << "0.4 and 0.25 of the width";
    EXPECT_EQ(m_object->GetExtendedStyle(), LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT);
    EXPECT_EQ(m_object->GetCallbackMask(), LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT);
    EXPECT_EQ(m_object->TestToolTip().GetMaxTipWidth(), GetSystemMetrics(SM_CXFULLSCREEN) / 2);
    ASSERT_NE(m_object->TestHeaderImages(), nullptr) << "bitmap 29441 of the library's resources";
    EXPECT_EQ(SrvImageList_GetImageCount(m_object->TestHeaderImages()), 3);
    EXPECT_EQ(m_object->Core().GetSortCol(), 0);
    EXPECT_GE(HeaderImage(0), 0) << "the sort mark";
    EXPECT_EQ(HeaderImage(1), -1);
    EXPECT_EQ(list->GetItemText(0, 0), UiText("Альфа")) << "sorted by name";
    EXPECT_EQ(m_object->GetItemState(0, LVIS_SELECTED), LVIS_SELECTED) << "the update selected the first";

    // A mark's overlay and a cut row.
    ASSERT_EQ(Data()->SetCurrentItem(IndexOf("Бета")), S_OK);
    ASSERT_EQ(m_pMarks->SetMark(static_cast<TavCurObj*>(m_pList), 2, 1), S_OK);
    ASSERT_EQ(Data()->SetItemState(IndexOf("Гамма"), ORV_ITEM_CUT, ORV_ITEM_CUT), S_OK);
    m_object->RedrawItems(0, 3);
    UiTestRunFor(100);
    EXPECT_NE(m_object->RowAttr(IndexOf("Гамма")), nullptr) << "greyed";
    EXPECT_EQ(m_object->RowAttr(IndexOf("Вега")), nullptr);
    EXPECT_NE(m_object->RowImage(IndexOf("Бета")), m_object->RowImage(IndexOf("Вега"))) << "the overlay";
    UiTestScreenshot("orvcomlist.png");
}

TEST_F(ComListWindowTest, AClickOnAHeaderReSorts)
{
    wxWindow* header = UiTestListHeader(m_object);
    ASSERT_NE(header, nullptr);
    ASSERT_NE(header, Rows());
    UiTestMouse(header, wxEVT_LEFT_DOWN, wxPoint(20, 5));
    UiTestMouse(header, wxEVT_LEFT_UP, wxPoint(20, 5));
    UiTestRunFor(100);
    EXPECT_EQ(Window()->GetItemText(0, 0), UiText("Гамма")) << "by name, descending";
    EXPECT_GE(HeaderImage(0), 0);
    // The first row's document, selected by the update, keeps the
    // selection mark (a Shift+click's anchor) on its new row.
    EXPECT_EQ(m_object->GetSelectionMark(), IndexOf("Альфа"));
    EXPECT_EQ(m_object->GetItemState(IndexOf("Альфа"), LVIS_SELECTED), LVIS_SELECTED);

    const int dateColumn = Window()->GetColumnWidth(0) + 20;
    UiTestMouse(header, wxEVT_LEFT_DOWN, wxPoint(dateColumn, 5));
    UiTestMouse(header, wxEVT_LEFT_UP, wxPoint(dateColumn, 5));
    UiTestRunFor(100);
    EXPECT_EQ(m_object->Core().GetSortCol(), 1);
    EXPECT_EQ(HeaderImage(0), -1) << "the mark moved";
    EXPECT_GE(HeaderImage(1), 0);
}

// The label images and the marks' overlays are the provider's, whatever
// the list's callback mask: the list's state reports them and each row's
// picture is composed with them.
TEST_F(ComListWindowTest, LabelImagesAndMarkOverlaysAreInTheRowsStateAndPicture)
{
    ASSERT_EQ(Data()->SetCurrentItem(IndexOf("Бета")), S_OK);
    ASSERT_EQ(m_pMarks->SetMark(static_cast<TavCurObj*>(m_pList), 2, 1), S_OK);
    m_object->RedrawItems(0, 3);
    UiTestRunFor(100);
    const struct {
        const char* name;
        UINT stateImage;  // the label image + 1, 0 for none
        bool marked;
    } rows[] = {
        {"Альфа", 2, false},
        {"Бета", 0, true},
        {"Вега", 0, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const int row = IndexOf(r.name);
        const int mark = Data()->GetItemMark(row);
        EXPECT_EQ(mark != 0, r.marked);
        const UINT overlay = static_cast<UINT>(mark);
        EXPECT_EQ(m_object->GetItemState(row, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(r.stateImage));
        EXPECT_EQ(m_object->GetItemState(row, LVIS_OVERLAYMASK), INDEXTOOVERLAYMASK(overlay));
        EXPECT_EQ(m_object->RowImage(row), m_object->ComposedImage(Data()->GetItemType(row), overlay, r.stateImage));
    }
}

TEST_F(ComListWindowTest, TheTooltipOfATwoValueCellHasTwoLines)
{
    const int row = IndexOf("Вега");
    wxRect cell;
    ASSERT_TRUE(Window()->GetSubItemRect(row, 2, cell));
    // The point as the list's hit test takes it: in its rows' window, below
    // the header.
    const wxPoint at = cell.GetPosition() - Rows()->GetPosition() + wxPoint(10, cell.height / 2);
    // A move over the rows reaches the list's pre-translation.
    UiTestMouse(Rows(), wxEVT_MOTION, at);
    const std::string text = "первое значение\nвторое значение";
    EXPECT_EQ(std::string(m_object->TestToolTip().GetCurrentText()), text);
    EXPECT_EQ(Window()->GetToolTipText(), wxString(UiText(text.c_str())));
    MSG move{m_object->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y), 0, POINT{0, 0}};
    EXPECT_FALSE(m_object->PreTranslateMessage(&move)) << "never consumed";

    Rows()->WarpPointer(at.x, at.y);
    UiTestRunFor(1500);
    UiTestScreenshot("orvcomlist_tooltip.png");
}

TEST_F(ComListWindowTest, EnterOnARowTellsTheContainerToOpenIt)
{
    const int row = IndexOf("Бета");
    m_object->SelectSingleItem(row);
    UiTestKey(Rows(), WXK_RETURN, 0);
    UiTestRunFor(50);
    EXPECT_EQ(m_doc.m_opened, std::vector<int>{row});
}

TEST_F(ComListWindowTest, DestroyGuiGivesTheEventConnectionBack)
{
    EXPECT_EQ(m_pList->SinkCount(), 1);
    m_view->DestroyGui();
    EXPECT_EQ(m_pList->SinkCount(), 0);
    m_pList->FireListChanged();  // nobody listens any more
}

}  // namespace
