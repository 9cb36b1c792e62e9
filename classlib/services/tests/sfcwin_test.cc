// The class library's window functions over a window-layer double: the
// picture descriptions ("#n" numeric, width 16, refused forms), image lists
// cut to a range, appended and combined with their failure rules, icons,
// the resource module kept and put back, the context menu's choices of
// popup and owner, and the frame and top-window fallbacks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "classlib/services/sfcwin.h"
#include "classlib/services/tests/imagelistdouble.h"

namespace {

using namespace imagelisttest;

// Holds the arguments of the latest TrackMenu call as one text. Empty means the hook was not
// reached, so it must be cleared before each check of that kind.
std::string g_menuCall;

HICON LoadIcon(const PictureDesc* desc)
{
    // A copy is kept so that a test can look at the parsed description after the call has
    // returned. The image list tests read the same variable.
    g_lastDesc = *desc;
    return reinterpret_cast<HICON>(0x10);
}

// Writes menu, id, module, popup name and owner in that order, separated by blanks. Handles appear
// in decimal, so owner 0x500 reads as 1280, and a null popup name becomes "-". The point is not
// recorded.
UINT TrackMenu(HMENU menu, UINT menuId, HINSTANCE module, LPCSTR subMenu, const POINT* point, HWND owner)
{
    g_menuCall = std::to_string(reinterpret_cast<uintptr_t>(menu)) + " " + std::to_string(menuId) + " " +
                 std::to_string(reinterpret_cast<uintptr_t>(module)) + " " + (subMenu ? subMenu : "-") + " " +
                 std::to_string(reinterpret_cast<uintptr_t>(owner));
    // Any value other than 0 would do: 0 is what refused calls return, so 77 shows that the hook's
    // own result was passed on.
    return 77;
}

// A variable, not a constant, because ContextMenuChoices sets it to null to play a program without
// a main window.
HWND g_main = reinterpret_cast<HWND>(0x500);

// Knows one window, 0x1. The doubles answer with different handles (0x2 here, 0x3 for the top
// window, 0x500 for the main one), so a result tells which hook gave it.
HWND ParentFrame(HWND window)
{
    return window == reinterpret_cast<HWND>(0x1) ? reinterpret_cast<HWND>(0x2) : nullptr;
}

HWND TopWindow(HWND window)
{
    return window == reinterpret_cast<HWND>(0x1) ? reinterpret_cast<HWND>(0x3) : nullptr;
}

HWND MainWindow()
{
    return g_main;
}

// Installs the doubles before each test and takes them out afterwards, because the hooks are
// global state that would otherwise reach the next test. A test may therefore remove the hooks
// itself without putting them back.
class SfcWinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SFC_WINDOW_HOOKS hooks{};
        FillImageListHooks(&hooks);
        hooks.pfnIconLoad = &LoadIcon;
        hooks.pfnContextMenu = &TrackMenu;
        hooks.pfnParentFrame = &ParentFrame;
        hooks.pfnTopWindow = &TopWindow;
        hooks.pfnMainWindow = &MainWindow;
        SfcSetWindowHooks(&hooks);
        // Lists still alive from an earlier test must not count in this one's balance.
        g_liveLists = 0;
        g_menuCall.clear();
    }
    void TearDown() override { SfcSetWindowHooks(nullptr); }
};

}  // namespace

TEST(PictureDesc, ImageListDescriptions)
{
    // Members left out of a row are zero, so a refused form needs just its text and false. In the
    // second row the blanks around each part are dropped and "#130" becomes the numeric resource
    // "130", while "#13a" keeps its "#".
    const struct {
        const char* m_text;
        bool m_ok;
        const char* m_module;
        const char* m_resource;
        bool m_numeric;
        int m_width, m_first, m_count;
    } cases[] = {
        {"OrvGui.dll,IDB_TREE", true, "OrvGui.dll", "IDB_TREE", false, 16, 0, 0},
        {" OrvGui.dll , #130 , 20 ", true, "OrvGui.dll", "130", true, 20, 0, 0},
        {"m,#130,16,2,3", true, "m", "130", true, 16, 2, 3},
        {"m,#13a", true, "m", "#13a", false, 16, 0, 0},  // not all digits: a name
        {"m,#", true, "m", "#", false, 16, 0, 0},
        {"m,b,,1,2", true, "m", "b", false, 16, 1, 2},   // empty width: the default
        {"m", false}, {",b", false}, {"m,", false}, {"", false}, {nullptr, false},
        {"m,b,0", false}, {"m,b,-16", false}, {"m,b,wide", false}, {"m,b,16,x", false}, {"m,b,16,1,2z", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_text ? c.m_text : "(null)");
        // A fresh description for each row, so that a default cannot be a value left by the row
        // before.
        PictureDesc desc;
        ASSERT_EQ(SfcParseImageListDesc(c.m_text, &desc), c.m_ok);
        if (!c.m_ok)
            continue;
        EXPECT_EQ(desc.m_module, c.m_module);
        EXPECT_EQ(desc.m_resource, c.m_resource);
        EXPECT_EQ(desc.m_numeric, c.m_numeric);
        EXPECT_EQ(desc.m_width, c.m_width);
        EXPECT_EQ(desc.m_first, c.m_first);
        EXPECT_EQ(desc.m_count, c.m_count);
    }
}

// One description is reused for every call, so m_hasIndex going from true back to false shows that
// a parse sets it anew. The index itself arrives in m_first.
TEST(PictureDesc, IconDescriptions)
{
    PictureDesc desc;
    ASSERT_TRUE(SfcParseIconDesc("OrvGcom.dll,#28675", &desc));
    EXPECT_TRUE(desc.m_numeric);
    EXPECT_FALSE(desc.m_hasIndex) << "the icon resource itself";
    ASSERT_TRUE(SfcParseIconDesc("m,IDB_ICONS,24,3", &desc));
    EXPECT_TRUE(desc.m_hasIndex);
    EXPECT_EQ(desc.m_width, 24);
    EXPECT_EQ(desc.m_first, 3);
    ASSERT_TRUE(SfcParseIconDesc("m,IDB_ICONS,24", &desc));
    EXPECT_FALSE(desc.m_hasIndex) << "an index needs a width and the width an index";
    EXPECT_FALSE(SfcParseIconDesc("m,i,24,-1", &desc));
    EXPECT_FALSE(SfcParseIconDesc("m,,24,1", &desc));
}

TEST_F(SfcWinTest, CreateCutsARangeOnlyWhenFirstAndCountAreAboveZero)
{
    HIMAGELIST whole = SrvImageList_Create("OrvGui.dll,#130");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(Images(whole), (std::vector<int>{10, 11, 12, 13, 14}));
    EXPECT_EQ(g_lastDesc.m_width, 16);
    // The images of the whole list are numbered from 10, so first 1 and count 2 give 11 and 12.
    HIMAGELIST part = SrvImageList_Create("OrvGui.dll,#130,16,1,2");
    EXPECT_EQ(Images(part), (std::vector<int>{11, 12}));
    HIMAGELIST fromZero = SrvImageList_Create("OrvGui.dll,#130,16,0,2");
    EXPECT_EQ(Count(fromZero), 5) << "first 0 keeps the whole list";
    // Just index 4 exists from there on. A count that runs past the end is cut short and is no
    // failure here, unlike in SrvImageList_Combination.
    HIMAGELIST beyond = SrvImageList_Create("OrvGui.dll,#130,16,4,9");
    EXPECT_EQ(Images(beyond), (std::vector<int>{14}));
    // Two different failures: this text is well formed but its picture cannot be loaded, while
    // "bad" has no resource part and fails in parsing.
    EXPECT_EQ(SrvImageList_Create("missing.dll,#130"), nullptr);
    EXPECT_EQ(SrvImageList_Create("bad"), nullptr);
    // Release gets the address of the loop's copy, so the four outer variables keep their old
    // handles and must not be used after this.
    for (HIMAGELIST list : {whole, part, fromZero, beyond})
        SrvImageList_Release(&list);
    EXPECT_EQ(g_liveLists, 0) << "the whole list is destroyed after a cut";
    // Both a null handle and a null address have to be accepted.
    HIMAGELIST none = nullptr;
    SrvImageList_Release(&none);
    SrvImageList_Release(nullptr);
}

// The result is the number of images added. The source holds 10 to 14: from index 3 two are left,
// from index 4 with count 3 one is added before index 5 fails, and index 9 fails at once. Images
// added before a failure stay in the target, hence 13, 14, 14.
TEST_F(SfcWinTest, AddStopsAtTheFirstFailure)
{
    HIMAGELIST source = SrvImageList_Create("m,b");
    HIMAGELIST target = NewList({});
    EXPECT_EQ(SrvImageList_Add(target, source, 3, -1), 2) << "negative count: all from first";
    EXPECT_EQ(SrvImageList_Add(target, source, 4, 3), 1);
    EXPECT_EQ(SrvImageList_Add(target, source, 9, 1), 0);
    EXPECT_EQ(Images(target), (std::vector<int>{13, 14, 14}));
    EXPECT_EQ(SrvImageList_Add(nullptr, source, 0, 1), 0);
    EXPECT_EQ(SrvImageList_Add(target, nullptr, 0, 1), 0);
}

TEST_F(SfcWinTest, CombinationFillsEmptiesAndFails)
{
    HIMAGELIST one = NewList({1, 2, 3});
    HIMAGELIST two = NewList({7, 8});
    EXPECT_EQ(SrvImageList_Combination(nullptr, nullptr, 0, 1, nullptr, 0, 1), nullptr);

    // Without a target a new list is made: two images of the first list from index 1, then all of
    // the second.
    HIMAGELIST made = SrvImageList_Combination(nullptr, one, 1, 2, two, 0, -1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Images(made), (std::vector<int>{2, 3, 7, 8}));
    // A target that is passed in is emptied first, so the four earlier images are gone and just
    // image 1 of the second list remains. The count of 5 for the null list is not held against the
    // call.
    EXPECT_EQ(SrvImageList_Combination(made, nullptr, 0, 5, two, 1, 1), made) << "a null list is left out";
    EXPECT_EQ(Images(made), (std::vector<int>{8}));

    // Taken after the lists above were made, so it includes them, and a change shows a list leaked
    // or wrongly destroyed.
    const int live = g_liveLists;
    // From index 2 the first list has one image, and one is less than the two asked for.
    EXPECT_EQ(SrvImageList_Combination(nullptr, one, 2, 2, two, 0, 1), nullptr) << "a count not met";
    EXPECT_EQ(g_liveLists, live) << "the list made for it is destroyed";
    EXPECT_EQ(SrvImageList_Combination(made, one, 0, 1, two, 0, 5), nullptr);
    EXPECT_EQ(g_liveLists, live) << "a caller's target is never destroyed";
}

TEST_F(SfcWinTest, CountAndOverlaysGoThroughTheHooks)
{
    HIMAGELIST list = NewList({4, 5, 6});
    EXPECT_EQ(SrvImageList_GetImageCount(list), 3);
    EXPECT_EQ(SrvImageList_GetImageCount(nullptr), 0);
    EXPECT_TRUE(SrvImageList_SetOverlayImage(list, 2, 1));
    EXPECT_FALSE(SrvImageList_SetOverlayImage(list, 3, 2)) << "the list refuses an image it lacks";
    EXPECT_FALSE(SrvImageList_SetOverlayImage(nullptr, 0, 1));
    // The double stores the overlay number first and the image second, the reverse of the call's
    // order. A single pair also shows that the refused calls recorded nothing.
    EXPECT_EQ(AsList(list)->m_overlays, (std::vector<std::pair<int, int>>{{1, 2}}));

    // The list itself is still alive; the functions just have no way to reach it.
    SfcSetWindowHooks(nullptr);
    EXPECT_EQ(SrvImageList_GetImageCount(list), 0) << "without hooks";
    EXPECT_FALSE(SrvImageList_SetOverlayImage(list, 0, 1));
}

TEST_F(SfcWinTest, IconsGoThroughTheHookOnlyForGoodDescriptions)
{
    EXPECT_EQ(SfcLoadIcon("m,#5"), reinterpret_cast<HICON>(0x10));
    EXPECT_EQ(g_lastDesc.m_resource, "5");
    EXPECT_EQ(SfcLoadIcon("m"), nullptr);
    EXPECT_EQ(SfcLoadIcon(nullptr), nullptr);
    SfcSetWindowHooks(nullptr);
    EXPECT_EQ(SfcLoadIcon("m,#5"), nullptr);
    EXPECT_EQ(SrvImageList_Create("m,#5"), nullptr);
}

// The guard sets its module as the current one and puts the earlier one back when it goes out of
// scope, so guards have to nest.
TEST_F(SfcWinTest, ResourceModuleIsKeptAndPutBack)
{
    const HINSTANCE a = reinterpret_cast<HINSTANCE>(0xA0);
    const HINSTANCE b = reinterpret_cast<HINSTANCE>(0xB0);
    // SetUp does not reset the module, so this relies on every guard having put its predecessor
    // back.
    EXPECT_EQ(SfcGetResourceHandle(), nullptr);
    {
        SFC_MANAGE_RESOURCE first(a);
        EXPECT_EQ(SfcGetResourceHandle(), a);
        {
            SFC_MANAGE_RESOURCE second(b);
            EXPECT_EQ(SfcGetResourceHandle(), b);
            EXPECT_EQ(second.m_previous, a);
            SfcContextMenu(200, "Popup", nullptr, nullptr);
            // No menu, id 200, module 0xB0 as 176, the popup name, and the main window 0x500 as
            // 1280.
            EXPECT_EQ(g_menuCall, "0 200 176 Popup 1280") << "the current module, the main window";
        }
        EXPECT_EQ(SfcGetResourceHandle(), a);
        SFC_MANAGE_RESOURCE copy(b);
        // Assignment takes over the remembered module too: copy held a as its predecessor and now
        // holds the null of first. At the closing brace copy goes before first, and null is
        // current again.
        copy = first;
        EXPECT_EQ(copy.m_previous, nullptr);
    }
    EXPECT_EQ(SfcGetResourceHandle(), nullptr);
}

TEST_F(SfcWinTest, ContextMenuChoices)
{
    const HWND owner = reinterpret_cast<HWND>(0x9);
    EXPECT_EQ(SfcContextMenu(0, "Popup", nullptr, owner), 0u);
    EXPECT_EQ(SfcContextMenu(12, nullptr, nullptr, owner), 0u) << "no popup name";
    EXPECT_EQ(SfcContextMenu(12, "", nullptr, owner), 0u);
    EXPECT_TRUE(g_menuCall.empty());
    // 0x10000 is the first value too large for a 16-bit resource id, so it is passed on as a menu
    // handle, with id and module 0 and no popup name needed.
    EXPECT_EQ(SfcContextMenu(0x10000, nullptr, nullptr, owner), 77u);
    EXPECT_EQ(g_menuCall, "65536 0 0 - 9") << "a menu object is the popup itself";
    g_main = nullptr;
    g_menuCall.clear();
    EXPECT_EQ(SfcContextMenu(12, "Popup", nullptr, nullptr), 0u) << "no owner and no main window";
    EXPECT_TRUE(g_menuCall.empty());
    // SetUp does not restore this. The checks above are EXPECTs, which do not leave the test on
    // failure, so this line is reached.
    g_main = reinterpret_cast<HWND>(0x500);
}

TEST_F(SfcWinTest, FramesAndTopWindows)
{
    const HWND known = reinterpret_cast<HWND>(0x1);
    const HWND stranger = reinterpret_cast<HWND>(0x7);
    EXPECT_EQ(SfcGetParentFrame(known), reinterpret_cast<HWND>(0x2));
    // A window without a frame gives null, whereas SfcGetTopWindow falls back to the main window
    // below.
    EXPECT_EQ(GetParentFrame(stranger), nullptr);
    EXPECT_EQ(GetParentFrame(nullptr), nullptr);
    EXPECT_EQ(SfcGetTopWindow(known), reinterpret_cast<HWND>(0x3));
    EXPECT_EQ(SfcGetTopWindow(stranger), g_main);
    EXPECT_EQ(SfcGetTopWindow(nullptr), g_main);
}
