// What the engine and the storage objects use of the class library's file,
// path and user-interface services, called as they call them: a store's
// path tested with its disc's label and title as a base opens it, a drive
// checked with the disc label as the idle step and the favourites do, a
// bloated compound file compacted with the portfolio's limits, the
// message box with the application's caption, the top window a locked
// base's notice goes to, and the image lists of attributes and folders.
// Folders lie on the host, mapped as a drive where a drive matters; the
// window layer's boxes, windows and image lists are test doubles.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcdevices.h"
#include "classlib/services/sfcdrives.h"
#include "classlib/services/sfcfilestg.h"
#include "classlib/services/sfcwin.h"
#include "classlib/services/tests/boxdouble.h"
#include "classlib/services/tests/imagelistdouble.h"
#include "classlib/services/tests/sfcdevicedoubles.h"
#include "platform/win/drives.h"
#include "recdb/tests/containerkit.h"

namespace {

namespace fs = std::filesystem;

// A disc with a page, mapped as the CD-ROM drive D:, and a fixed drive E:.
class ClasslibFilesContract : public ::testing::Test {
protected:
    void SetUp() override
    {
        SfcGetDeviceMonitor()->TestReset();
        fs::create_directories(m_disc + "docs");
        containertest::WriteHostFile(m_disc + "docs/page.htm", {'x'});
        fs::create_directories(m_fixed + "base");
        ASSERT_TRUE(SetDriveMapping("D:", m_disc.substr(0, m_disc.size() - 1), DRIVE_CDROM));
        ASSERT_TRUE(SetDriveMapping("E:", m_fixed.substr(0, m_fixed.size() - 1), DRIVE_FIXED));
        m_volumes.m_labels = {{"D:\\", "BASE01"}, {"E:\\", "DATA"}};
    }
    void TearDown() override
    {
        ResetDriveMap();
        SfcGetDeviceMonitor()->TestReset();
    }

    containertest::TempFolder m_temp;
    const std::string m_disc = m_temp.Path() + "disc/";
    const std::string m_fixed = m_temp.Path() + "fixed/";
    ClTableVolumes m_volumes;
};

// A base's paths as its opening tests them: label, path, title, quiet or
// not, and the volume checked on every kind of drive.
TEST_F(ClasslibFilesContract, AStorePathIsTestedWithItsDiscsLabelAndTitle)
{
    ClScriptedBoxes boxes(IDCANCEL);
    const struct {
        const char* m_label;
        const char* m_path;
        int m_quiet;
        int m_expected;
        size_t m_boxes;
    } cases[] = {
        {"BASE01", "D:\\docs\\", 1, 1, 0},         // the right disc; one trailing "\" dropped
        {"base*", "D:\\docs\\page.htm", 1, 1, 0},  // a label prefix, case ignored
        {"OTHER", "D:\\docs", 1, 0, 0},            // another disc, quiet: no question
        {"OTHER", "D:\\docs", 0, 0, 1},            // asked for, refused
        {"", "D:\\docs\\gone.htm", 1, 0, 0},       // no label: existence only
        {"", "D:\\docs\\gone.htm", 0, 0, 1},       // the missing path reported
        {"", "", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.m_label) + " " + c.m_path + " quiet " + std::to_string(c.m_quiet));
        boxes.m_calls.clear();
        EXPECT_EQ(SfcTestPath(c.m_label, c.m_path, "Диск базы", c.m_quiet, 1), c.m_expected);
        EXPECT_EQ(boxes.m_calls.size(), c.m_boxes);
    }
    // The question names the drive and the disc's title.
    boxes.m_calls.clear();
    EXPECT_EQ(SfcTestPath("OTHER", "D:\\docs", "Диск базы", 0, 1), 0);
    ASSERT_EQ(boxes.m_calls.size(), 1u);
    EXPECT_NE(boxes.m_calls[0].m_text.find("Вставьте в устройство D:\\ компакт диск"), std::string::npos)
        << boxes.m_calls[0].m_text;
    EXPECT_NE(boxes.m_calls[0].m_text.find("\"Диск базы\""), std::string::npos);
    // The user changes the disc and answers OK: the path is found then.
    ClScriptedBoxes ok(IDOK);
    const size_t asked = m_volumes.m_asked.size();
    m_volumes.m_beforeRead = [this, asked] {
        if (m_volumes.m_asked.size() > asked + 1)
            m_volumes.m_labels["D:\\"] = "OTHER";
    };
    EXPECT_EQ(SfcTestPath("OTHER", "D:\\docs", "Диск базы", 0, 1), 1);
    EXPECT_EQ(ok.m_calls.size(), 1u);
}

// A drive as the favourites and the idle step check it: the source folder
// with the base's disc label; a network path is not looked at.
TEST_F(ClasslibFilesContract, ADriveIsCheckedWithTheDiscLabel)
{
    const struct {
        const char* m_label;
        const char* m_path;
        int m_expected;
    } cases[] = {
        {"base01", "D:\\docs", 1}, {"OTHER", "D:\\docs", 0}, {"", "D:\\docs", 1},
        {"OTHER", "E:\\base", 1},  // not a CD-ROM: the label is not compared
        {"", "\\\\server\\share\\base", 1}, {"", "base\\docs", 0}, {"", "Q:\\docs", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.m_label) + " " + c.m_path);
        EXPECT_EQ(SfcCheckDrive(c.m_label, c.m_path), c.m_expected);
    }
}

// A compound file as the portfolio's close compacts it: more than 2,000,000
// bytes long and less than half of it used.
TEST_F(ClasslibFilesContract, ACompoundFileIsCompactedWithThePortfoliosLimits)
{
    constexpr ULONG kMinimum = 2000000;
    constexpr ULONG kPercentage = 50;
    const std::string path = m_fixed + "base/Portf.stg";
    IStorage* storage = SrvStgCreate(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE);
    ASSERT_NE(storage, nullptr);
    for (const char16_t* name : {u"big", u"kept"}) {
        IStream* stream = nullptr;
        ASSERT_EQ(storage->CreateStream(name, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream), S_OK);
        const std::string bytes(name[0] == u'b' ? 3000000 : 5000, name[0] == u'b' ? 'b' : 'k');
        ULONG written = 0;
        ASSERT_EQ(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written), S_OK);
        stream->Release();
    }
    ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    // Not worth it while the big stream is there.
    const uintmax_t full = fs::file_size(path);
    EXPECT_EQ(SrvStgCompress(path.c_str(), kMinimum, kPercentage), 1);
    EXPECT_EQ(fs::file_size(path), full);
    ASSERT_EQ(storage->DestroyElement(u"big"), S_OK);
    ASSERT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    storage->Release();
    ASSERT_GT(fs::file_size(path), kMinimum);

    EXPECT_EQ(SrvStgCompress(path.c_str(), kMinimum, kPercentage), 1);
    EXPECT_LT(fs::file_size(path), 100000u);
    storage = SrvStgOpen(path.c_str(), STGM_READ | STGM_SHARE_EXCLUSIVE);
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(SrvStgStreamSize(storage), 5000u);
    storage->Release();
    for (const char* leftover : {kSrvStgCopyName, kSrvStgWorkName})
        EXPECT_FALSE(fs::exists(m_fixed + "base/" + leftover)) << leftover;
    EXPECT_EQ(SrvStgCompress("", kMinimum, kPercentage), 0);
}

// The storage objects' boxes: no owner, the application's caption (none
// given), the user's answer back; nothing shown in silent mode.
TEST(ClasslibUiContract, MessageBoxesAnswerTheUsersChoice)
{
    ClScriptedBoxes boxes(IDNO);
    EXPECT_EQ(SfcMessageBox(nullptr, "База заблокирована", nullptr, MB_ICONEXCLAMATION | MB_YESNO), IDNO);
    EXPECT_EQ(IDNO, 7);
    ASSERT_EQ(boxes.m_calls.size(), 1u);
    EXPECT_EQ(boxes.m_calls[0].m_text, "База заблокирована");
    EXPECT_EQ(boxes.m_calls[0].m_caption, "<null>");
    EXPECT_EQ(boxes.m_calls[0].m_type, MB_ICONEXCLAMATION | MB_YESNO);
    const BOOL was = SfcSetSilentMode(TRUE);
    EXPECT_EQ(SfcMessageBox(nullptr, "не показано", "Поиск", MB_OK), 0);
    SfcSetSilentMode(was);
    EXPECT_EQ(boxes.m_calls.size(), 1u);
}

// The window layer's windows and image lists, as doubles.
namespace windows {
const HWND kMain = reinterpret_cast<HWND>(0x100);
const HWND kFrame = reinterpret_cast<HWND>(0x200);
const HWND kChild = reinterpret_cast<HWND>(0x201);
HWND g_main = kMain;
HWND TopWindow(HWND window)
{
    return window == kChild || window == kFrame ? kFrame : nullptr;
}
HWND MainWindow()
{
    return g_main;
}
}  // namespace windows

class ClasslibWindowsContract : public ::testing::Test {
protected:
    void SetUp() override
    {
        SFC_WINDOW_HOOKS hooks{};
        hooks.pfnTopWindow = &windows::TopWindow;
        hooks.pfnMainWindow = &windows::MainWindow;
        imagelisttest::FillImageListHooks(&hooks);
        SfcSetWindowHooks(&hooks);
        windows::g_main = windows::kMain;
    }
    void TearDown() override { SfcSetWindowHooks(nullptr); }
};

// A locked base's notice goes to the top window of none: the main window;
// without one there is nobody to post to.
TEST_F(ClasslibWindowsContract, TheTopWindowOfNoneIsTheMainWindow)
{
    EXPECT_EQ(SfcGetTopWindow(nullptr), windows::kMain);
    EXPECT_EQ(SfcGetTopWindow(windows::kChild), windows::kFrame);
    EXPECT_EQ(SfcGetTopWindow(reinterpret_cast<HWND>(0x999)), windows::kMain);  // not a window of ours
    windows::g_main = nullptr;
    EXPECT_EQ(SfcGetTopWindow(nullptr), nullptr);
}

// An attribute's "ImageList" specification loaded, handed out as a copy of
// the whole list, a folder's images combined with its overlays, and each
// list released once.
TEST_F(ClasslibWindowsContract, AttributeAndFolderImageLists)
{
    const int live = imagelisttest::g_liveLists;
    HIMAGELIST own = SrvImageList_Create("OrvStore.dll,#310,16,1,3");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(imagelisttest::Images(own), (std::vector<int>{11, 12, 13}));
    EXPECT_EQ(imagelisttest::g_liveLists, live + 1) << "the whole picture is let go";
    EXPECT_EQ(SrvImageList_Create("missing.dll,#310"), nullptr);
    EXPECT_EQ(SrvImageList_Create(""), nullptr);

    HIMAGELIST copy = SrvImageList_Combination(nullptr, own, 0, -1, nullptr, 0, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, own);
    EXPECT_EQ(imagelisttest::Images(copy), imagelisttest::Images(own));
    HIMAGELIST overlays = SrvImageList_Create("OrvStore.dll,#311");
    ASSERT_NE(overlays, nullptr);
    HIMAGELIST folder = SrvImageList_Combination(nullptr, own, 0, -1, overlays, 3, -1);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(imagelisttest::Images(folder), (std::vector<int>{11, 12, 13, 13, 14}));
    // A range that is not there in full makes nothing.
    EXPECT_EQ(SrvImageList_Combination(nullptr, own, 0, -1, overlays, 4, 2), nullptr);

    for (HIMAGELIST* list : {&own, &copy, &overlays, &folder}) {
        SrvImageList_Release(list);
        EXPECT_EQ(*list, nullptr);
    }
    SrvImageList_Release(&own);  // released already: left alone
    EXPECT_EQ(imagelisttest::g_liveLists, live);
}

}  // namespace
