// The folder list's items over the kit's storage objects: states kept by
// stable position, the small image list (folder, type and mark images with
// their overlays), sorting, searching, renaming, comments, objects, the
// interface routing and destruction giving every reference back.
#include "classlib/services/sfctext.h"
#include "common/gui/tests/folderlisttestutil.h"
#include "common/model/orvparamcstrim.h"
#include "platform/framework/olelock.h"

using namespace flisttest;

namespace {

// AddRef first, so the count that Release returns is the one that stood before the call: with one
// holder it goes 1, 2, 1 and the answer is 1. The object must still be alive.
ULONG RefsOf(IUnknown* object)
{
    object->AddRef();
    return object->Release();
}

// The row index of the item whose name is name, or -1.
int IndexOf(OrvIListData* data, const char* name)
{
    // The first match wins when names repeat. The result is a row, not a stable position, so it
    // has to be looked up again after a sort or a deletion.
    for (int item = 0; item < data->GetItemCount(); ++item)
        if (std::string(data->GetFullItemText(item, 0, 0)) == name)
            return item;
    return -1;
}

// One provider goes through the whole life of the state array: no list, bound, sorted, grown,
// shrunk and bound again. Each stage builds on the rows and bits the previous one left, so the
// steps can't be reordered freely.
TEST_F(FolderListTest, ItemStatesFollowTheItemsAndKeepTheirBounds)
{
    ASSERT_EQ(Make(), S_OK);
    auto* data = Query<OrvIListData>(IID_OrvIListData);
    EXPECT_EQ(data->SetItemState(0, 2, 2), E_UNEXPECTED) << "before SetData";
    EXPECT_EQ(data->GetItemState(0), 0u);
    m_pList = new ClGuiKitDocList(StandardItems());
    ASSERT_EQ(m_pProvider->SetData(m_pList, nullptr, 7), S_OK);
    const int count = data->GetItemCount();

    // The arguments are row, new bits and mask, and row -1 writes to all rows. Both bits are set
    // first so that the next call, whose mask holds only the selected bit, can show that bits
    // outside the mask survive.
    EXPECT_EQ(data->SetItemState(-1, ORV_ITEM_SELECTED | ORV_ITEM_FOCUSED, ORV_ITEM_SELECTED | ORV_ITEM_FOCUSED),
              S_OK);
    EXPECT_EQ(data->SetItemState(-1, 0, ORV_ITEM_SELECTED), S_OK) << "clears the selected bit of every item";
    for (int item = 0; item < count; ++item)
        EXPECT_EQ(data->GetItemState(item), ORV_ITEM_FOCUSED) << item;
    // Row -1 means all rows only when writing. A read of -1 or of a row past the end gives 0 and
    // no error.
    EXPECT_EQ(data->GetItemState(count), 0u);
    EXPECT_EQ(data->GetItemState(-1), 0u);
    // With a list bound, a bad row gives E_FAIL. E_UNEXPECTED is the answer when there is no list.
    EXPECT_EQ(data->SetItemState(count, 2, 2), E_FAIL);

    const int vega = IndexOf(data, "Вега");
    // The cut bit tells this row from the others, which all carry just the focused bit by now.
    // After the sort it has to turn up at the new row, and the row that took the old place must
    // not have it.
    ASSERT_EQ(data->SetItemState(vega, ORV_ITEM_CUT, ORV_ITEM_CUT), S_OK);
    auto* sorts = Query<OrvIListSorts>(IID_OrvIListSorts);
    sorts->SetSort(sorts->GetHandle(0), TRUE, 0);
    const int moved = IndexOf(data, "Вега");
    EXPECT_NE(moved, vega);
    EXPECT_EQ(data->GetItemState(moved), ORV_ITEM_FOCUSED | ORV_ITEM_CUT);
    EXPECT_EQ(data->GetItemState(vega), ORV_ITEM_FOCUSED);

    // A list that grew without a new SetData: a write within the count
    // grows the array, a read beyond it gives 0.
    m_pList->AddItem(GuiKitItem::Document(24, "Гамма"));
    // count was taken before the item was added, so it is now the index of the new last row. The
    // list therefore accepts count, and count + 1 is the first row to fail.
    EXPECT_EQ(data->GetItemState(count), 0u);
    EXPECT_EQ(data->SetItemState(count, ORV_ITEM_SELECTED, ORV_ITEM_SELECTED), S_OK);
    EXPECT_EQ(data->GetItemState(count), ORV_ITEM_SELECTED);
    EXPECT_EQ(data->SetItemState(count + 1, 2, 2), E_FAIL);

    // A stable position may lie beyond the count once rows are deleted.
    ASSERT_EQ(data->SetCurrentItem(0), S_OK);
    m_pList->AddToCopy(0);
    ASSERT_EQ(m_pList->DeleteSelection(0), 1);
    // Deleting a row closes the gap in the rows but not in the positions. If the list had n rows
    // before the addition, the added item keeps a position above n - 1, while n - 1 is now its
    // row. An array limited to the row count would lose its state.
    const int last = data->GetItemCount() - 1;
    ASSERT_GT(data->GetItemPosition(last), last);
    EXPECT_EQ(data->SetItemState(last, ORV_ITEM_CUT, ORV_ITEM_CUT), S_OK);
    // Selected was written when the row was added and cut just now. Focused is missing because the
    // write to all rows came before this item existed.
    EXPECT_EQ(data->GetItemState(last), ORV_ITEM_SELECTED | ORV_ITEM_CUT) << "'Гамма' kept its selection";

    m_pList->AddItem(GuiKitItem::Document(25, "Дельта"));
    ASSERT_EQ(m_pProvider->SetData(nullptr, nullptr, 7), S_OK);
    for (int item = 0; item < data->GetItemCount(); ++item)
        EXPECT_EQ(data->GetItemState(item), 0u) << "SetData zeroes the states";
}

// The combined list is checked by image ids and the item indexes by the offset they get in it. The
// folder images come first, so their number shifts every type index that is not negative.
TEST_F(FolderListTest, SmallImagesAreFolderThenTypeThenMarkImagesWithOverlays)
{
    auto* view = new ClGuiKitFolderView;
    view->m_nImages = 20;
    view->m_imageOf[12] = 5;
    auto* marks = new ClGuiKitMarks;
    std::vector<GuiKitItem> items = StandardItems();
    // The type image index is relative to the type images. With 20 folder images in front, 3
    // becomes 20 + 3 = 23. The -2 on the next item must come through without that shift.
    items[2].m_images[3] = 3;
    items[3].m_images[3] = -2;
    ASSERT_EQ(Make(), S_OK);
    auto* config = Query<OrvIListConfig>(IID_OrvIListConfig);
    auto* data = Query<OrvIListData>(IID_OrvIListData);
    HIMAGELIST markImages = ClGuiKitImages::Make({900, 901, 902});
    ASSERT_EQ(config->SetMarks(marks, markImages, 3), S_OK);
    // An image list without a marks object is refused. The reverse, marks without images, is
    // accepted elsewhere in these tests.
    EXPECT_EQ(config->SetMarks(nullptr, markImages, 3), E_FAIL);
    EXPECT_EQ(data->GetSmallImages(), nullptr) << "mark images wait for SetData";
    m_pList = new ClGuiKitDocList(items);
    ASSERT_EQ(config->SetData(m_pList, view, 7), S_OK);

    // The expected order is 20 folder images (1000 to 1019), four type images and three mark
    // images, 27 in all.
    std::vector<int> expected = ClGuiKitImages::Images(ClGuiKitImages::MakeRange(1000, 20));
    for (int id : {300, 301, 302, 303, 900, 901, 902})
        expected.push_back(id);
    EXPECT_EQ(ClGuiKitImages::Images(data->GetSmallImages()), expected);
    // Here n is 20 + 4 = 24, the index of the first mark image, so overlay 1 is image 24 and
    // overlay 3 is image 26. Any change in the number of folder or type images moves the overlays
    // too.
    EXPECT_EQ(ClGuiKitImages::Overlays(data->GetSmallImages()), (std::map<int, int>{{1, 24}, {2, 25}, {3, 26}}))
        << "overlay k is image n + k - 1";
    // The state images form a list of their own and do not shift the small image indexes.
    EXPECT_EQ(ClGuiKitImages::Images(data->GetStateImages()), (std::vector<int>{400, 401}));

    EXPECT_EQ(data->GetItemType(2), 23) << "20 folder images and type index 3";
    EXPECT_EQ(data->GetItemType(3), -2) << "a negative index is its own";
    EXPECT_EQ(data->GetItemType(1), 5) << "a folder: the view's index";
    // The view records just its last request, so these checks belong right after the query for row
    // 1 and before another folder's type is asked for. The provider asks for the folder's image as
    // neither expanded nor selected.
    EXPECT_EQ(view->m_nLastImageFolder, 12u);
    EXPECT_EQ(view->m_nLastExpanded, 0);
    EXPECT_EQ(view->m_nLastSelected, 0);
    EXPECT_EQ(data->GetItemType(4), -1) << "a document without a type image";
    EXPECT_EQ(data->GetItemType(50), -1);

    // Kind 1 is set on folder 7 although SetMarks was given kind 3; the configured kind plays no
    // part in this mark.
    EXPECT_EQ(marks->FolderMark(7, 1), 1) << "the folder of a SetData with a view gets mark kind 1";
    marks->Release();
    view->Release();
}

// The build stops at the failed folder images and leaves just the type images, yet SetData still
// succeeds. Callers can't tell from its result that the folder and mark images are absent.
TEST_F(FolderListTest, AFailingFolderImageListEndsTheBuild)
{
    auto* view = new ClGuiKitFolderView;
    view->m_bFailImages = true;
    auto* marks = new ClGuiKitMarks;
    ASSERT_EQ(Make(), S_OK);
    auto* config = Query<OrvIListConfig>(IID_OrvIListConfig);
    auto* data = Query<OrvIListData>(IID_OrvIListData);
    ASSERT_EQ(config->SetMarks(marks, ClGuiKitImages::Make({900}), 3), S_OK);
    m_pList = new ClGuiKitDocList(StandardItems());
    ASSERT_EQ(config->SetData(m_pList, view, 7), S_OK);
    EXPECT_EQ(ClGuiKitImages::Images(data->GetSmallImages()), (std::vector<int>{300, 301, 302, 303}))
        << "no folder images prepended, no marks appended";
    EXPECT_TRUE(ClGuiKitImages::Overlays(data->GetSmallImages()).empty());
    EXPECT_EQ(data->GetItemType(0), -1) << "a folder without folder images";
    marks->Release();
    view->Release();
}

// Values alone are not enough to get a text: the folder in row 0 is given a label value and still
// answers an empty string. A bad row also gives an empty string, not null.
TEST_F(FolderListTest, LabelAndTypeTextsOnlyForDocumentsWithImages)
{
    std::vector<GuiKitItem> items = StandardItems();
    items[2].m_values[4] = {"срочно", "важно"};
    items[2].m_values[3] = {"html", "doc"};
    items[2].m_images[4] = 1;
    items[0].m_values[4] = {"папка"};
    ASSERT_EQ(MakeBound(items), S_OK);
    auto* data = Query<OrvIListData>(IID_OrvIListData);
    // Several label values are joined with a semicolon, while several type values run together
    // with nothing between them.
    EXPECT_STREQ(data->GetLabelText(2), "срочно;важно");
    EXPECT_STREQ(data->GetTypeText(2), "htmldoc") << "separator 0";
    EXPECT_STREQ(data->GetLabelText(0), "") << "a folder";
    EXPECT_STREQ(data->GetLabelText(99), "");
    EXPECT_EQ(data->GetItemLabel(2), 1);
    EXPECT_EQ(data->GetItemLabel(0), -1);
    EXPECT_EQ(data->GetItemLabel(3), -1);
}

// SetSort takes a row and returns where that item stands after the sort, so a caller can keep its
// selection on the same item.
TEST_F(FolderListTest, SetSortFollowsTheItemAndKeepsTheSortsRules)
{
    std::vector<GuiKitItem> items;
    // The first eight names run backwards and the ninth sorts after them all. Ascending order thus
    // takes "а" from row 7 to row 0 and leaves "и" in row 8; descending order puts "и" in row 0
    // and "а" in row 8.
    const char* names[] = {"з", "ж", "е", "д", "г", "в", "б", "а", "и"};
    for (int i = 0; i < 9; ++i)
        items.push_back(GuiKitItem::Document(30 + i, names[i]));
    ASSERT_EQ(MakeBound(items), S_OK);
    auto* sorts = Query<OrvIListSorts>(IID_OrvIListSorts);
    auto* data = Query<OrvIListData>(IID_OrvIListData);

    // An unknown handle returns the given row unchanged and the list is not sorted at all, which
    // the counter confirms.
    EXPECT_EQ(sorts->SetSort(12345, TRUE, 7), 7) << "a foreign handle";
    EXPECT_EQ(m_pList->m_nSorts, 0);
    EXPECT_EQ(sorts->SetSort(sorts->GetHandle(0), TRUE, 7), 0) << "item 7 ('а') sorts first";
    EXPECT_EQ(m_pList->m_nSortAscending, TRUE);
    EXPECT_EQ(m_pList->m_nSortType, 1);
    EXPECT_STREQ(data->GetItemText(0, 0, 0), "а");
    EXPECT_EQ(sorts->SetSort(sorts->GetHandle(0), FALSE, 0), 8) << "item 0 ('а') sorts last";
    // The marked item moves along with the item passed to SetSort.
    EXPECT_EQ(data->GetMarkedItem(), 8);
    EXPECT_EQ(sorts->SetSort(sorts->GetHandle(0), FALSE, -1), -1) << "no item";
    EXPECT_EQ(sorts->IsCurrentAscending(), FALSE);
    EXPECT_STREQ(data->GetItemText(0, 0, 0), "и");

    // SwitchDir 0: the sort's own direction (descending), its Mix bit.
    EXPECT_EQ(sorts->SetSort(sorts->GetHandle(1), TRUE, 3), 3);
    // The caller asked for ascending, but a sort that may not switch direction overrides that with
    // its own.
    EXPECT_EQ(m_pList->m_nSortAscending, FALSE);
    EXPECT_EQ(m_pList->m_nSortMixed, 1);
    EXPECT_EQ(sorts->GetCurrentIndex(), 1);

    IUnknown* attribute = nullptr;
    auto* config = Query<OrvIListConfig>(IID_OrvIListConfig);
    ASSERT_EQ(config->GetCurrentSortAttribute(&attribute), S_OK);
    EXPECT_EQ(static_cast<TavAttr*>(attribute)->GetTypeId(), 2);
    // GetCurrentSortAttribute hands out a reference that the caller must release.
    attribute->Release();
}

// Each case is start row, text, flags and expected row. A plain search does not look at the start
// row: from row 0, "папка б" is not found although row 0 holds it. Wrapping goes on past either
// end, so a backward search from row 0 reaches "бета" in row 4. A start row past the end fails
// even with wrapping. Part of a name is enough for a match, and case counts only with
// SFC_TS_CASESENSITIVE.
TEST_F(FolderListTest, SearchSteppingWrappingAndStartingPoints)
{
    ASSERT_EQ(MakeBound(), S_OK);
    auto* data = Query<OrvIListData>(IID_OrvIListData);
    const int last = data->GetItemCount() - 1;
    const struct {
        int start;
        const char* text;
        DWORD flags;
        int found;
    } cases[] = {
        {last, "папка б", ORV_SEARCH_WRAP, 0},
        {last, "папка б", 0, -1},
        {0, "папка б", 0, -1},
        {0, "папка б", ORV_SEARCH_FROMSTART, 0},
        {2, "папка", ORV_SEARCH_BACKWARD, 1},
        {0, "бета", ORV_SEARCH_BACKWARD, -1},
        {0, "бета", ORV_SEARCH_BACKWARD | ORV_SEARCH_WRAP, 4},
        {0, "нет такого", ORV_SEARCH_WRAP, -1},
        {last + 1, "папка", ORV_SEARCH_WRAP, -1},
        {1, "Альфа", SFC_TS_CASESENSITIVE, 3},
        {1, "альфа", SFC_TS_CASESENSITIVE, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(data->SearchItem(c.start, c.text, c.flags), c.found) << c.start << " " << c.text << " " << c.flags;
}

TEST_F(FolderListTest, RenameFiresToEverySinkAndARefusedTextIsUndone)
{
    ASSERT_EQ(MakeBound(), S_OK);
    auto* data = Query<OrvIListData>(IID_OrvIListData);
    auto* one = new ClGuiKitListSink;
    auto* two = new ClGuiKitListSink;
    ASSERT_TRUE(one->Advise(static_cast<TavDList*>(m_pList)));
    ASSERT_TRUE(two->Advise(static_cast<TavDList*>(m_pList)));

    // Reading the text before the rename puts it in the cache; without this read the later check
    // could not show that a stale text was dropped.
    EXPECT_STREQ(data->GetItemText(3, 0, 0), "Альфа");
    EXPECT_EQ(data->RenameItem(3, 0, "Омега"), S_OK);
    EXPECT_EQ(one->m_nChanged, 1);
    EXPECT_EQ(two->m_nChanged, 1);
    EXPECT_STREQ(data->GetItemText(3, 0, 0), "Омега") << "the cached text was dropped";
    EXPECT_EQ(data->GetMarkedItem(), 3) << "the renamed item is remembered";
    EXPECT_EQ(Attribute(1)->m_nFlushes, 1);

    EXPECT_EQ(data->RenameItem(99, 0, "x"), E_FAIL);
    EXPECT_EQ(data->RenameItem(3, 5, "x"), E_FAIL) << "a column out of range";
    // From here the attribute rejects the new text. The rename must then undo its change, leave
    // the earlier "Омега" in place and fire nothing, so the sink's counter stays at 1.
    Attribute(1)->m_bRefuse = true;
    EXPECT_EQ(data->RenameItem(3, 0, "Дзета"), E_FAIL);
    EXPECT_GE(Attribute(1)->m_nUndos, 1);
    EXPECT_STREQ(data->GetItemText(3, 0, 0), "Омега");
    EXPECT_EQ(one->m_nChanged, 1) << "nothing fired for a failure";

    // Both sinks are disconnected before the update is fired, so an unchanged counter shows that
    // nothing reaches them any more.
    one->Unadvise();
    two->Unadvise();
    m_pProvider->FireUpdated();
    EXPECT_EQ(one->m_nChanged, 1);
    one->Release();
    two->Release();
}

// The comment comes from the comment attribute, with its value object's stream when there is one.
// A folder, or a document with neither text nor object, falls back to the column-0 text.
TEST_F(FolderListTest, CommentsOfFoldersDocumentsAndValueObjects)
{
    std::vector<GuiKitItem> items = StandardItems();
    items[2].m_values[5] = {"Комментарий"};
    items[3].m_objects[5] = "<p>поток</p>";
    items[3].m_values[5] = {"С потоком"};
    ASSERT_EQ(MakeBound(items), S_OK);
    auto* data = Query<OrvIListData>(IID_OrvIListData);
    const struct {
        int item;
        HRESULT result;
        const char* text;
        bool stream;
    } cases[] = {
        {0, S_OK, "Папка Б", false},      // a folder: its column-0 text
        {2, S_OK, "Комментарий", false},  // the comment attribute's text
        {3, S_OK, "С потоком", true},     // and its value object's stream
        {4, S_OK, "Бета", false},         // empty and no object: column 0
        {99, E_FAIL, "***", false},       // not an item
    };
    for (const auto& c : cases) {
        // A new param for each case keeps a name or stream left by the previous row from passing a
        // check.
        ClOrvCStrimParam param;
        EXPECT_EQ(data->GetItemComment(c.item, &param), c.result) << c.item;
        EXPECT_STREQ(param.GetName(), c.text) << c.item;
        EXPECT_EQ(param.GetStream() != nullptr, c.stream) << c.item;
    }
    EXPECT_EQ(data->GetItemComment(0, nullptr), E_POINTER);
}

TEST_F(FolderListTest, WithoutACommentAttributeCommentsAnswerSFalse)
{
    std::string text = StandardText();
    // If the line were not in the standard text, find would give npos and erase would throw, so
    // the test can't pass with the attribute still configured.
    text.erase(text.find("Comment = [CommentAttr]\n"), std::string("Comment = [CommentAttr]\n").size());
    ASSERT_EQ(MakeBound(StandardItems(), nullptr, text), S_OK);
    auto* data = Query<OrvIListData>(IID_OrvIListData);
    // The param starts with an old text to show that the S_FALSE answer overwrites it with "***"
    // and does not leave it as it was.
    ClOrvCStrimParam param("прежний");
    EXPECT_EQ(data->GetItemComment(2, &param), S_FALSE);
    EXPECT_STREQ(param.GetName(), "***");
}

TEST_F(FolderListTest, GetInterfaceRoutesToTheListAndTheMarks)
{
    ASSERT_EQ(Make(), S_OK);
    auto* route = Query<ISrvGetInterface>(IID_ISrvGetInterface);
    // A non-null start value makes it visible that the first failing call clears the out pointer.
    void* out = reinterpret_cast<void*>(1);
    for (const IID* iid : {&IID_OrvCopyPaste, &IID_IConnectionPointContainer, &IID_TavCurObj, &IID_TavMarks}) {
        EXPECT_EQ(route->GetInterface(*iid, &out, nullptr, 0, nullptr), E_UNEXPECTED);
        EXPECT_EQ(out, nullptr);
    }
    // An interface that is not routed gives E_NOINTERFACE even with no list bound. A routed one
    // whose target is not there yet gives E_UNEXPECTED.
    EXPECT_EQ(route->GetInterface(IID_TavDList, &out, nullptr, 0, nullptr), E_NOINTERFACE);

    m_pList = new ClGuiKitDocList(StandardItems());
    ASSERT_EQ(m_pProvider->SetData(m_pList, nullptr, 7), S_OK);
    auto* marks = new ClGuiKitMarks;
    ASSERT_EQ(m_pProvider->SetMarks(marks, nullptr, 2), S_OK);
    for (const IID* iid : {&IID_OrvCopyPaste, &IID_TavCurObj, &IID_TavMarks, &IID_IConnectionPointContainer}) {
        IUnknown* got = nullptr;
        EXPECT_EQ(route->GetInterface(*iid, reinterpret_cast<void**>(&got), nullptr, 0, nullptr), S_OK);
        ASSERT_NE(got, nullptr);
        // Each successful route returns a counted reference, which has to be given back here or
        // the list and marks would outlive the test.
        got->Release();
    }
    OrvCopyPaste* paste = nullptr;
    route->GetInterface(IID_OrvCopyPaste, reinterpret_cast<void**>(&paste), nullptr, 0, nullptr);
    // The route must lead to the bound list itself. The cast is needed because the list implements
    // several interfaces, whose pointers can differ in address.
    EXPECT_EQ(paste, static_cast<OrvCopyPaste*>(m_pList));
    paste->Release();
    marks->Release();
}

// The returned integer has two meanings. For a folder it is the folder's number and nothing is to
// be released; for a document it is a TavCurObj pointer with a reference the caller owns. Callers
// have to check ItemIsFolder before they use it.
TEST_F(FolderListTest, ItemObjectsAreFolderHandlesOrFullPointersTheCallerReleases)
{
    ASSERT_EQ(MakeBound(), S_OK);
    auto* data = Query<OrvIListData>(IID_OrvIListData);
    EXPECT_EQ(data->GetItemObject(1), 12u);
    EXPECT_EQ(data->GetItemObject(99), 0u);
    const int live = GuiKitLiveObjects();
    const ULONG_PTR value = data->GetItemObject(3);
    ASSERT_NE(value, 0u);
    auto* object = reinterpret_cast<TavCurObj*>(value);
    EXPECT_EQ(GuiKitLiveObjects(), live + 1);
    ClDocId id;
    EXPECT_EQ(object->CopyDocId(&id), S_OK);
    EXPECT_EQ(id.GetArtId(), 22u);
    // The caller held the sole reference, so this Release destroys the object and the live count
    // drops back.
    EXPECT_EQ(object->Release(), 0u);
    EXPECT_EQ(GuiKitLiveObjects(), live);

    EXPECT_EQ(data->FindFolder(12), 1);
    EXPECT_EQ(data->FindFolder(21), -1) << "a document's number is no folder";
    EXPECT_EQ(data->ItemIsFolder(0), TRUE);
    EXPECT_EQ(data->ItemIsFolder(2), FALSE);
    EXPECT_EQ(data->ItemIsFolder(99), FALSE);
}

TEST_F(FolderListTest, ListPassThroughsAndTheirAnswersWithoutAList)
{
    ASSERT_EQ(Make(), S_OK);
    auto* data = Query<OrvIListData>(IID_OrvIListData);
    auto* config = Query<OrvIListConfig>(IID_OrvIListConfig);
    BOOL a = 0, b = 0, c = 0;
    EXPECT_EQ(data->GetSortState(&a, &b, &c), E_FAIL);
    EXPECT_EQ(data->SwapItems(0, 1), E_FAIL);
    EXPECT_EQ(data->HasWriteAccess(), FALSE);
    EXPECT_EQ(data->FindFolder(11), -1);
    EXPECT_EQ(data->SearchItem(0, "x", 0), -1);
    EXPECT_EQ(data->GetItemMark(0), 0);
    TavDList* list = nullptr;
    TavFolderView* view = nullptr;
    EXPECT_EQ(config->GetList(&list), E_FAIL);
    EXPECT_EQ(config->GetFolderView(&view), E_FAIL);

    m_pList = new ClGuiKitDocList(StandardItems());
    // SetData needs the list's current object and fails without it. The same list binds normally
    // once it supplies one, so the failed attempt does no lasting harm.
    m_pList->m_bNoCurObj = true;
    EXPECT_EQ(config->SetData(m_pList, nullptr, 7), E_FAIL) << "a list without a current object";
    m_pList->m_bNoCurObj = false;
    ASSERT_EQ(config->SetData(m_pList, nullptr, 9), S_OK);
    EXPECT_EQ(config->GetFolder(), 9u);
    EXPECT_EQ(data->HasWriteAccess(), TRUE);
    // The flag is changed on the list after binding and the answers follow it, so write access is
    // not remembered from SetData. SwapItems depends on the same access.
    m_pList->m_bWritable = false;
    EXPECT_EQ(data->HasWriteAccess(), FALSE);
    EXPECT_EQ(data->SwapItems(0, 1), E_FAIL);
    m_pList->m_bWritable = true;
    EXPECT_EQ(data->SwapItems(0, 1), S_OK);
    EXPECT_STREQ(data->GetFullItemText(0, 0, 0), "Папка А");
    EXPECT_EQ(data->SetCurrentItem(2), S_OK);
    EXPECT_EQ(data->GetCurrentItem(), 2);
    EXPECT_EQ(data->SetCurrentItem(5), E_FAIL);
    EXPECT_EQ(data->MarkItem(4), S_OK);
    EXPECT_EQ(data->GetMarkedItem(), 4);
    // Position -1 stands for the marked item, here the one in row 4.
    EXPECT_EQ(data->GetItemPosition(-1), 4);
    // This takes a stable position, not a row. The two agree for item 2 because the swap touched
    // only rows 0 and 1.
    EXPECT_EQ(data->SetMarkedPosition(2), S_OK);
    EXPECT_EQ(data->GetMarkedItem(), 2);
    ASSERT_EQ(config->GetList(&list), S_OK);
    EXPECT_EQ(list, static_cast<TavDList*>(m_pList));
    list->Release();
}

TEST_F(FolderListTest, MarksOfItemsComeFromTheConfiguredKind)
{
    ASSERT_EQ(MakeBound(), S_OK);
    auto* data = Query<OrvIListData>(IID_OrvIListData);
    auto* marks = new ClGuiKitMarks;
    ASSERT_EQ(m_pProvider->SetMarks(marks, nullptr, 2), S_OK);
    // SetMark works on the list's current object, so the current item has to be chosen first. Both
    // marks go to row 3 under different kinds, and only the 6 stored under the configured kind 2
    // may be reported.
    ASSERT_EQ(data->SetCurrentItem(3), S_OK);
    ASSERT_EQ(marks->SetMark(static_cast<TavCurObj*>(m_pList), 2, 6), S_OK);
    ASSERT_EQ(marks->SetMark(static_cast<TavCurObj*>(m_pList), 1, 9), S_OK);
    EXPECT_EQ(data->GetItemMark(3), 6);
    EXPECT_EQ(data->GetItemMark(2), 0);
    EXPECT_EQ(data->GetItemMark(99), 0);
    marks->Release();
}

TEST_F(FolderListTest, DestructionGivesBackEveryReferenceAndTheModule)
{
    // Both baselines are taken before the provider and the image lists exist, so the final
    // comparisons cover all that is created in between.
    const LONG locks = AfxOleGetLockCount();
    const int lists = ClGuiKitImages::Live();
    auto* view = new ClGuiKitFolderView;
    view->m_nImages = 3;
    auto* marks = new ClGuiKitMarks;
    m_pList = new ClGuiKitDocList(StandardItems());
    ASSERT_EQ(Make(), S_OK);
    EXPECT_EQ(AfxOleGetLockCount(), locks + 1);
    HIMAGELIST markImages = ClGuiKitImages::Make({900});
    ASSERT_EQ(m_pProvider->SetMarks(marks, markImages, 1), S_OK);
    ASSERT_EQ(m_pProvider->SetData(m_pList, view, 7), S_OK);
    ASSERT_EQ(m_pProvider->SetData(m_pList, view, 8), S_OK) << "a second binding releases the first";
    auto* data = Query<OrvIListData>(IID_OrvIListData);
    // Reading a text makes the provider use its columns and sort data before it is destroyed, not
    // just its bindings.
    data->GetItemText(0, 0, ';');
    // These checks show that the provider really holds references; otherwise the counts of 1 after
    // its destruction would prove nothing.
    EXPECT_GT(RefsOf(static_cast<TavDList*>(m_pList)), 1u);
    EXPECT_GT(RefsOf(static_cast<TavFolderView*>(view)), 1u);
    EXPECT_GT(RefsOf(marks), 1u);

    m_pProvider->InternalRelease();
    // The pointer is cleared because the object is gone after the release above.
    m_pProvider = nullptr;
    EXPECT_EQ(RefsOf(static_cast<TavDList*>(m_pList)), 1u);
    EXPECT_EQ(RefsOf(static_cast<TavFolderView*>(view)), 1u);
    EXPECT_EQ(RefsOf(marks), 1u);
    EXPECT_TRUE(ClGuiKitAttr::Alive().empty());
    EXPECT_EQ(AfxOleGetLockCount(), locks);
    // The mark images stay the caller's own: the provider's destruction does not free them, so
    // they are released here before the live lists are compared with the baseline.
    SrvImageList_Release(&markImages);
    EXPECT_EQ(ClGuiKitImages::Live(), lists) << "the provider's four lists are destroyed";
    view->Release();
    marks->Release();
}

}  // namespace
