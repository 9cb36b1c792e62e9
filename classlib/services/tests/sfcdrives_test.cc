// Drive and disc checks over the in-memory OS seam, a test drive map, a
// table of volumes and the scripted message box: SfcCheckDrive answers
// network paths without looking, finds an unknown drive once without an
// event and compares a CD-ROM's label only; SfcTestPath checks existence,
// marks a drive without a root absent, compares labels (with "*" as a
// prefix) on CD-ROM drives or when asked to, and asks for the disc (OK
// reads the drive again, Cancel gives up; a drive that takes no disc is
// not asked for one), never asking in silent mode or
// when no box can be shown. The host's volume tables: mount points, empty
// media drives, and labels with escapes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "classlib/services/sfcdrives.h"
#include "classlib/services/tests/boxdouble.h"
#include "classlib/services/tests/sfcdevicedoubles.h"
#include "platform/win/drives.h"
#include "platform/win/testenv.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDriveG = 6;

class SfcDrivesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SfcGetDeviceMonitor()->TestReset();
        ASSERT_TRUE(m_env.PutFile("/media/cd/docs/page.htm", "x"));
        ASSERT_TRUE(m_env.PutFile("/data/base/base.ini", "x"));
        ASSERT_TRUE(m_env.PutFile("/net/share/docs/page.htm", "x"));
        ASSERT_EQ(m_env.MakeDir("/media/empty"), 0);
        ASSERT_TRUE(SetDriveMapping("D:", "/media/cd", DRIVE_CDROM));
        ASSERT_TRUE(SetDriveMapping("E:", "/data", DRIVE_FIXED));
        ASSERT_TRUE(SetDriveMapping("F:", "/media/missing", DRIVE_REMOVABLE));
        ASSERT_TRUE(SetDriveMapping("G:", "/media/empty", DRIVE_CDROM));
        ASSERT_TRUE(SetDriveMapping("\\\\srv\\share", "/net/share", DRIVE_REMOTE));
        m_volumes.m_labels = {{"D:\\", "Disc_2024"}, {"E:\\", "DATA"}, {"\\\\srv\\share\\", "NETVOL"}};
    }
    void TearDown() override
    {
        SfcGetDeviceMonitor()->TestReset();
        ResetDriveMap();
    }
    const ClSfcDriveEntry& Drive(int index) { return *SfcGetDeviceMonitor()->GetDrive(index); }

    ClTestEnv m_env;
    ClTestEnvScope m_scope{&m_env};
    ClTableVolumes m_volumes;
    ClRecordingDeviceSink m_sink{SfcGetDeviceMonitor()};
};

TEST_F(SfcDrivesTest, CheckDriveTable)
{
    const struct {
        const char* m_label;
        const char* m_path;
        int m_expected;
    } cases[] = {
        {nullptr, nullptr, 0},
        {"X", "\\\\nowhere\\share\\file", 1},  // network: nothing looked at
        {nullptr, "docs\\page.htm", 0},
        {nullptr, "1:\\", 0},
        {nullptr, "", 0},
        {nullptr, "D:\\docs", 1},
        {"disc_2024", "d:\\docs", 1},
        {"OTHER", "D:\\docs", 0},  // a CD-ROM with another label
        {"OTHER", "E:\\base", 1},  // not a CD-ROM: the label is not compared
        {nullptr, "F:\\x", 0},
        {nullptr, "G:\\x", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.m_path ? c.m_path : "<null>") + " / " + (c.m_label ? c.m_label : "<null>"));
        EXPECT_EQ(SfcCheckDrive(c.m_label, c.m_path), c.m_expected);
    }
    EXPECT_EQ(Drive(kDriveD).m_nState, SFC_DRIVE_MOUNTED);
    EXPECT_STREQ(Drive(kDriveD).m_strLabel, "Disc_2024");
    EXPECT_EQ(Drive(kDriveF).m_nState, SFC_DRIVE_ABSENT);
    EXPECT_EQ(Drive(kDriveG).m_nState, SFC_DRIVE_NOVOLUME);
    EXPECT_TRUE(m_sink.m_events.empty());
    // Each drive was looked at once; known drives are answered from the monitor.
    EXPECT_EQ(m_volumes.m_asked, (std::vector<std::string>{"D:\\", "E:\\", "G:\\"}));
    m_volumes.m_labels.erase("D:\\");
    EXPECT_EQ(SfcCheckDrive(nullptr, "D:\\docs"), 1);
}

TEST_F(SfcDrivesTest, TestPathWithoutLabelChecksExistence)
{
    ClScriptedBoxes boxes;
    EXPECT_EQ(SfcTestPath(nullptr, "D:\\docs\\", nullptr, 0, 0), 1);
    EXPECT_EQ(SfcTestPath("", "E:\\base\\base.ini", nullptr, 0, 1), 1);
    EXPECT_EQ(SfcTestPath("OTHER", "E:\\base", nullptr, 0, 0), 1);  // not a CD-ROM, not asked to check
    EXPECT_EQ(SfcTestPath(nullptr, "", nullptr, 0, 0), 0);
    EXPECT_EQ(SfcTestPath(nullptr, nullptr, nullptr, 0, 0), 0);
    EXPECT_TRUE(boxes.m_calls.empty());
    EXPECT_TRUE(m_volumes.m_asked.empty());

    EXPECT_EQ(SfcTestPath(nullptr, "E:\\base\\gone.ini", nullptr, 1, 0), 0);
    EXPECT_TRUE(boxes.m_calls.empty());
    EXPECT_EQ(SfcTestPath(nullptr, "E:\\base\\gone.ini", nullptr, 0, 0), 0);
    ASSERT_EQ(boxes.m_calls.size(), 1u);
    // Named by the host path the user knows, not the Windows name.
    EXPECT_EQ(boxes.m_calls[0].m_text, "Путь /data/base/gone.ini отсутствует");
    EXPECT_EQ(boxes.m_calls[0].m_type, MB_OK | MB_ICONWARNING);
}

TEST_F(SfcDrivesTest, TestPathMarksADriveWithoutRootAbsent)
{
    EXPECT_EQ(SfcTestPath(nullptr, "F:\\docs", nullptr, 1, 0), 0);
    EXPECT_EQ(Drive(kDriveF).m_nState, SFC_DRIVE_ABSENT);
    EXPECT_EQ(Drive(kDriveF).m_nType, static_cast<int>(DRIVE_NO_ROOT_DIR));
    EXPECT_EQ(m_sink.m_events,
              (std::vector<ClDriveEvent>{{1, kDriveF, static_cast<int>(DRIVE_NO_ROOT_DIR), SFC_DRIVE_ABSENT}}));
}

TEST_F(SfcDrivesTest, TestPathComparesLabelsWithStarAsPrefix)
{
    const struct {
        const char* m_expected;
        int m_result;
    } cases[] = {
        {"Disc_2024", 1}, {"DISC_2024", 1}, {"disc*", 1}, {"Disc_2024*", 1}, {"*", 1},
        {"Disc_2025", 0}, {"Disk*", 0},     {"Disc_2024_extra*", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_expected);
        EXPECT_EQ(SfcTestPath(c.m_expected, "D:\\docs\\page.htm", nullptr, 1, 0), c.m_result);
    }
    EXPECT_EQ(SfcTestPath("DATA", "E:\\base", nullptr, 1, 1), 1);
    EXPECT_EQ(SfcTestPath("netvol", "\\\\srv\\share\\docs\\", nullptr, 1, 1), 1);
    EXPECT_EQ(SfcTestPath("netvol", "\\\\srv\\share", nullptr, 1, 1), 1);
    EXPECT_EQ(SfcTestPath("netvol", "\\\\srv", nullptr, 1, 1), 0);
    // The right disc with the path missing on it.
    EXPECT_EQ(SfcTestPath("disc*", "D:\\docs\\gone.htm", nullptr, 1, 0), 0);
    EXPECT_EQ(Drive(kDriveD).m_nState, SFC_DRIVE_MOUNTED);
    // A hard disk's or a share's label is never read: no disc brings one.
    for (const char* root : {"E:\\", "\\\\srv\\share\\"})
        EXPECT_EQ(std::count(m_volumes.m_asked.begin(), m_volumes.m_asked.end(), root), 0) << root;
}

TEST_F(SfcDrivesTest, TestPathAsksForTheDisc)
{
    ClScriptedBoxes boxes(IDCANCEL);
    EXPECT_EQ(SfcTestPath("WRONG", "D:\\docs", "Collection 5", 0, 0), 0);
    EXPECT_EQ(SfcTestPath("WRONG", "D:\\docs", nullptr, 0, 0), 0);
    EXPECT_EQ(SfcTestPath("WRONG", "G:\\docs", "", 0, 0), 0);  // an empty drive
    ASSERT_EQ(boxes.m_calls.size(), 3u);
    EXPECT_EQ(boxes.m_calls[0].m_text, "Вставьте в устройство D:\\ компакт диск\r\n\"Collection 5\"");
    EXPECT_EQ(boxes.m_calls[0].m_type, MB_OKCANCEL | MB_ICONWARNING);
    EXPECT_EQ(boxes.m_calls[1].m_text, "Вставьте в устройство D:\\ компакт диск\r\nWRONG");
    EXPECT_EQ(boxes.m_calls[2].m_text, "Вставьте в устройство G:\\ компакт диск\r\nWRONG");
    EXPECT_EQ(Drive(kDriveG).m_nState, SFC_DRIVE_NOVOLUME);
}

TEST_F(SfcDrivesTest, OkReadsTheDriveAgainUntilTheDiscIsThere)
{
    ClScriptedBoxes boxes(IDOK);
    m_volumes.m_labels.erase("D:\\");
    // The user inserts the wrong disc after the first question and the right one after the second.
    m_volumes.m_beforeRead = [&] {
        if (boxes.m_calls.size() == 1)
            m_volumes.m_labels["D:\\"] = "OTHER";
        if (boxes.m_calls.size() == 2)
            m_volumes.m_labels["D:\\"] = "RIGHT";
    };
    EXPECT_EQ(SfcTestPath("right", "D:\\docs", "The disc", 0, 0), 1);
    EXPECT_EQ(boxes.m_calls.size(), 2u);
    EXPECT_EQ(m_volumes.m_asked.size(), 3u);
    EXPECT_EQ(m_sink.m_events, (std::vector<ClDriveEvent>{{1, kDriveD, 5, SFC_DRIVE_NOVOLUME},
                                                          {1, kDriveD, 5, SFC_DRIVE_MOUNTED}}));
    EXPECT_STREQ(Drive(kDriveD).m_strLabel, "RIGHT");
}

// A disc goes into a CD-ROM or a removable drive only. On any other drive
// (a base copied to a hard disk keeps its disc's label) no disc can bring
// the label: nobody is asked for one and the path's existence decides, in
// silent mode too. (Asked more than twice, the box turns to Cancel, so
// that asking for ever shows as a count instead of a hang.)
TEST_F(SfcDrivesTest, ADriveThatTakesNoDiscIsNotAskedForOne)
{
    const struct {
        const char* m_path;
        int m_silent;
        int m_result;
        std::vector<std::string> m_boxes;
    } cases[] = {
        {"E:\\base", 0, 1, {}},
        {"E:\\base", 1, 1, {}},
        {"E:\\base\\gone.ini", 0, 0, {"Путь /data/base/gone.ini отсутствует"}},
        {"\\\\srv\\share\\docs", 0, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.m_path) + (c.m_silent ? " silent" : ""));
        ClScriptedBoxes boxes(IDOK);
        m_volumes.m_beforeRead = [&boxes] {
            if (boxes.m_calls.size() > 2)
                boxes.m_answer = IDCANCEL;
        };
        EXPECT_EQ(SfcTestPath("OTHER", c.m_path, "Диск базы", c.m_silent, 1), c.m_result);
        std::vector<std::string> shown;
        for (const ClBoxCall& call : boxes.m_calls)
            shown.push_back(call.m_text);
        EXPECT_EQ(shown, c.m_boxes);
    }
}

TEST_F(SfcDrivesTest, NeverAsksWhenSilentOrWhenNobodyCanAnswer)
{
    {
        ClScriptedBoxes boxes(IDOK);
        EXPECT_EQ(SfcTestPath("WRONG", "D:\\docs", nullptr, 1, 0), 0);
        const BOOL previous = SfcSetSilentMode(TRUE);
        EXPECT_EQ(SfcTestPath("WRONG", "D:\\docs", nullptr, 0, 0), 0);
        EXPECT_EQ(SfcTestPath(nullptr, "D:\\gone", nullptr, 0, 0), 0);
        SfcSetSilentMode(previous);
        EXPECT_TRUE(boxes.m_calls.empty());
    }
    // No box hook: the default answer would be OK for ever; the disc counts as refused.
    const SFC_MESSAGEBOX_HOOK previous = SfcSetMessageBoxHook(nullptr);
    EXPECT_EQ(SfcTestPath("WRONG", "D:\\docs", nullptr, 0, 0), 0);
    SfcSetMessageBoxHook(previous);
}

// ---- The host's volume tables, over real folders and a written mount table

class SfcHostVolumeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/sfcvolXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_base = fs::canonical(pattern);
        for (const char* folder : {"dev", "by-label", "cd", "empty", "data/base", "my disc"})
            fs::create_directories(m_base / folder);
        std::ofstream(m_base / "dev" / "sr0") << "";
        std::ofstream(m_base / "dev" / "sr1") << "";
        fs::create_symlink("../dev/sr0", m_base / "by-label" / "My\\x20Disc");
        // Names on the host are UTF-8 (narrow literals here are Windows-1251).
        fs::create_symlink("../dev/sr1", m_base / "by-label" / reinterpret_cast<const char*>(u8"Диск"));
        const std::string base = m_base.string();
        std::ofstream(m_base / "mountinfo")
            << "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/nonexistent-root rw\n"
            << "broken line\n"
            << "40 22 11:0 / " << base << "/cd ro,relatime shared:2 - iso9660 " << base << "/dev/sr0 ro\n"
            << "41 22 11:1 / " << base << "/my\\040disc ro - udf " << base << "/dev/sr1 ro\n";
        ASSERT_TRUE(SetDriveMapping("D:", base + "/cd", DRIVE_CDROM));
        ASSERT_TRUE(SetDriveMapping("G:", base + "/empty", DRIVE_CDROM));
        ASSERT_TRUE(SetDriveMapping("E:", base + "/data", DRIVE_FIXED));
        ASSERT_TRUE(SetDriveMapping("H:", base + "/my disc", DRIVE_REMOVABLE));
        ASSERT_TRUE(SetDriveMapping("F:", base + "/missing", DRIVE_REMOVABLE));
    }
    void TearDown() override
    {
        ResetDriveMap();
        fs::remove_all(m_base);
    }

    fs::path m_base;
};

TEST_F(SfcHostVolumeTest, MountedVolumesAndTheirLabels)
{
    const std::string mountInfo = (m_base / "mountinfo").string();
    const std::string byLabel = (m_base / "by-label").string();
    const struct {
        const char* m_root;
        BOOL m_readable;
        const char* m_label;
    } cases[] = {
        {"D:\\", TRUE, "My Disc"},
        {"H:\\", TRUE, "Диск"},  // UTF-8 on the host, Windows-1251 here
        {"E:\\", TRUE, ""},       // a fixed drive on the root file system, which has no label
        {"G:\\", FALSE, ""},      // an empty CD-ROM drive: its folder is no mount point
        {"F:\\", FALSE, ""},
        {"Q:\\", FALSE, ""},
        {"not a root", FALSE, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_root);
        CString label("stale");
        EXPECT_EQ(SfcReadHostVolumeLabel(c.m_root, mountInfo.c_str(), byLabel.c_str(), &label), c.m_readable);
        EXPECT_STREQ(label, c.m_label);
    }
}

}  // namespace
