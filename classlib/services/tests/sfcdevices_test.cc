// The device monitor's handling of device messages, over the in-memory OS
// seam, a drive map, a table of volumes and a recording sink: an arrival
// finds the drive's type and volume, fires DriveChanged and posts the idle
// wake-up only when a readable volume came; a removal empties the label and
// leaves the medium's drive present or the drive absent; only volume
// arrivals and removals count, at the lowest drive of the unit mask; events
// fire only when the type or the state changes. A change of the mount
// table (DBT_DEVNODES_CHANGED) is turned into the arrivals and removals of
// the volumes that came or went since the snapshot. The process's monitor
// offers the ISfcDeviceEvents connection point, and a device notification
// sink delivers its events to a target's event-sink map until deleted.
#include <gtest/gtest.h>

#include "classlib/services/sfcdevices.h"
#include "classlib/services/srvsink.h"
#include "classlib/services/tests/sfcdevicedoubles.h"
#include "platform/win/drives.h"
#include "platform/win/testenv.h"

namespace {

// Takes DriveChanged from the device monitor's sink (control id 0xFFFFFFFF).
class ClDriveTarget : public CCmdTarget {
public:
    BOOL OnDriveChanged(AFX_EVENT* event)
    {
        const DISPPARAMS* params = event->m_pDispParams;
        if (params && params->cArgs == 3)
            m_events.push_back({event->m_dispid, params->rgvarg[2].lVal, params->rgvarg[1].lVal,
                                params->rgvarg[0].lVal});
        return TRUE;
    }
    std::vector<ClDriveEvent> m_events;
    DECLARE_EVENTSINK_MAP()
};

BEGIN_EVENTSINK_MAP(ClDriveTarget, CCmdTarget)
    ON_EVENT(ClDriveTarget, 0xFFFFFFFF, SFC_DISPID_DRIVECHANGED, OnDriveChanged)
END_EVENTSINK_MAP()

constexpr int kCdRom = static_cast<int>(DRIVE_CDROM);

class SfcDeviceMonitorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_env.MakeDir("/media"), 0);
        ASSERT_EQ(m_env.MakeDir("/media/cd"), 0);
        ASSERT_EQ(m_env.MakeDir("/media/usb"), 0);
        ASSERT_TRUE(SetDriveMapping("D:", "/media/cd", DRIVE_CDROM));
        ASSERT_TRUE(SetDriveMapping("E:", "/media/usb", DRIVE_REMOVABLE));
        ASSERT_TRUE(SetDriveMapping("F:", "/media/missing", DRIVE_REMOVABLE));
        m_volumes.m_labels["D:\\"] = "DISC1";
    }
    void TearDown() override { ResetDriveMap(); }

    LRESULT Send(WPARAM event, DWORD unitMask, WORD flags = 0, DWORD deviceType = DBT_DEVTYP_VOLUME)
    {
        DEV_BROADCAST_VOLUME volume = {sizeof(DEV_BROADCAST_VOLUME), deviceType, 0, unitMask, flags};
        bool handled = false;
        const LRESULT result =
            m_monitor.WindowProc(WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(&volume), &handled);
        EXPECT_TRUE(handled);
        return result;
    }
    const ClSfcDriveEntry& Drive(int index) { return *m_monitor.GetDrive(index); }

    ClTestEnv m_env;
    ClTestEnvScope m_scope{&m_env};
    ClTableVolumes m_volumes;
    ClRecordingThreadPost m_posts;
    ClSfcDeviceMonitor m_monitor;
    ClRecordingDeviceSink m_sink{&m_monitor};
};

TEST_F(SfcDeviceMonitorTest, ArrivalFindsTheDriveAndWakesIdleForAReadableVolume)
{
    EXPECT_EQ(Send(DBT_DEVICEARRIVAL, 1u << kDriveD), TRUE);
    EXPECT_EQ(Drive(kDriveD).m_nState, SFC_DRIVE_MOUNTED);
    EXPECT_EQ(Drive(kDriveD).m_nType, kCdRom);
    EXPECT_STREQ(Drive(kDriveD).m_strLabel, "DISC1");
    EXPECT_EQ(m_sink.m_events, (std::vector<ClDriveEvent>{{1, kDriveD, kCdRom, SFC_DRIVE_MOUNTED}}));
    EXPECT_EQ(m_posts.m_messages, (std::vector<UINT>{WM_USER}));

    // Arrivals without a readable volume or without a root: no wake-up.
    Send(DBT_DEVICEARRIVAL, 1u << kDriveE);
    Send(DBT_DEVICEARRIVAL, 1u << kDriveF);
    EXPECT_EQ(Drive(kDriveE).m_nState, SFC_DRIVE_NOVOLUME);
    EXPECT_EQ(Drive(kDriveF).m_nState, SFC_DRIVE_ABSENT);
    EXPECT_EQ(Drive(kDriveF).m_nType, static_cast<int>(DRIVE_NO_ROOT_DIR));
    EXPECT_EQ(m_posts.m_messages.size(), 1u);
    EXPECT_EQ(m_sink.m_events.size(), 3u);
}

TEST_F(SfcDeviceMonitorTest, RemovalOfTheMediumOrOfTheDrive)
{
    Send(DBT_DEVICEARRIVAL, 1u << kDriveD);
    Send(DBT_DEVICEREMOVECOMPLETE, 1u << kDriveD, DBTF_MEDIA);
    EXPECT_EQ(Drive(kDriveD).m_nState, SFC_DRIVE_NOVOLUME);
    EXPECT_EQ(Drive(kDriveD).m_nType, kCdRom);
    EXPECT_STREQ(Drive(kDriveD).m_strLabel, "");
    Send(DBT_DEVICEREMOVECOMPLETE, 1u << kDriveD);
    EXPECT_EQ(Drive(kDriveD).m_nState, SFC_DRIVE_ABSENT);
    EXPECT_EQ(m_sink.m_events, (std::vector<ClDriveEvent>{{1, kDriveD, kCdRom, SFC_DRIVE_MOUNTED},
                                                          {1, kDriveD, kCdRom, SFC_DRIVE_NOVOLUME},
                                                          {1, kDriveD, kCdRom, SFC_DRIVE_ABSENT}}));
    EXPECT_EQ(m_posts.m_messages.size(), 1u);
}

TEST_F(SfcDeviceMonitorTest, OnlyVolumeArrivalsAndRemovalsAtTheLowestDriveCount)
{
    Send(DBT_DEVICEARRIVAL, (1u << kDriveD) | (1u << kDriveE));
    EXPECT_EQ(Drive(kDriveD).m_nState, SFC_DRIVE_MOUNTED);
    EXPECT_EQ(Drive(kDriveE).m_nState, SFC_DRIVE_UNKNOWN);

    Send(DBT_DEVICEARRIVAL, 1u << kDriveE, 0, 5);  // not a volume
    Send(DBT_DEVICEARRIVAL, 0);                     // no drive
    Send(0x8001, 1u << kDriveE);                    // a query, not an arrival
    bool handled = false;
    EXPECT_EQ(m_monitor.WindowProc(WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0, &handled), TRUE);
    EXPECT_TRUE(handled);
    DEV_BROADCAST_HDR tooShort = {sizeof(DEV_BROADCAST_HDR), DBT_DEVTYP_VOLUME, 0};
    m_monitor.WindowProc(WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&tooShort), &handled);
    EXPECT_EQ(m_monitor.WindowProc(WM_USER, DBT_DEVICEARRIVAL, 0, &handled), 0);
    EXPECT_FALSE(handled);

    EXPECT_EQ(Drive(kDriveE).m_nState, SFC_DRIVE_UNKNOWN);
    EXPECT_EQ(m_sink.m_events.size(), 1u);
}

TEST_F(SfcDeviceMonitorTest, EventsOnlyWhenTypeOrStateChange)
{
    m_monitor.UpdateDrive(kDriveD, kCdRom, SFC_DRIVE_MOUNTED, "ONE");
    m_monitor.UpdateDrive(kDriveD, kCdRom, SFC_DRIVE_MOUNTED, "TWO");  // the label alone: no event
    EXPECT_STREQ(Drive(kDriveD).m_strLabel, "TWO");
    m_monitor.UpdateDrive(kDriveD, static_cast<int>(DRIVE_REMOVABLE), SFC_DRIVE_MOUNTED, "TWO");
    m_monitor.UpdateDrive(kDriveD, kCdRom, SFC_DRIVE_NOVOLUME, "", false);  // stored without an event
    EXPECT_EQ(Drive(kDriveD).m_nState, SFC_DRIVE_NOVOLUME);
    m_monitor.UpdateDrive(31, kCdRom, SFC_DRIVE_MOUNTED, "");  // beyond Z: still an entry
    m_monitor.UpdateDrive(32, kCdRom, SFC_DRIVE_MOUNTED, "");
    m_monitor.UpdateDrive(-1, kCdRom, SFC_DRIVE_MOUNTED, "");
    EXPECT_EQ(m_monitor.GetDrive(32), nullptr);
    EXPECT_EQ(m_sink.m_events,
              (std::vector<ClDriveEvent>{{1, kDriveD, kCdRom, SFC_DRIVE_MOUNTED},
                                         {1, kDriveD, static_cast<int>(DRIVE_REMOVABLE), SFC_DRIVE_MOUNTED},
                                         {1, 31, kCdRom, SFC_DRIVE_MOUNTED}}));
}

TEST_F(SfcDeviceMonitorTest, MountTableChangesBecomeArrivalsAndRemovals)
{
    bool handled = false;
    // Without a snapshot the first change only takes one.
    m_monitor.WindowProc(WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0, &handled);
    EXPECT_TRUE(handled);
    EXPECT_TRUE(m_sink.m_events.empty());

    m_volumes.m_labels["E:\\"] = "STICK";  // a volume arrives on E:
    m_volumes.m_labels.erase("D:\\");     // the disc leaves D:, whose folder stays
    m_monitor.WindowProc(WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0, &handled);
    EXPECT_EQ(Drive(kDriveD).m_nState, SFC_DRIVE_NOVOLUME);
    EXPECT_EQ(Drive(kDriveE).m_nState, SFC_DRIVE_MOUNTED);
    EXPECT_STREQ(Drive(kDriveE).m_strLabel, "STICK");
    EXPECT_EQ(m_posts.m_messages, (std::vector<UINT>{WM_USER}));

    ASSERT_TRUE(SetDriveMapping("E:", ""));  // the whole drive goes
    m_monitor.WindowProc(WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0, &handled);
    m_monitor.WindowProc(WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0, &handled);  // nothing new
    EXPECT_EQ(Drive(kDriveE).m_nState, SFC_DRIVE_ABSENT);
    const int removable = static_cast<int>(DRIVE_REMOVABLE);
    EXPECT_EQ(m_sink.m_events, (std::vector<ClDriveEvent>{{1, kDriveD, 0, SFC_DRIVE_NOVOLUME},
                                                          {1, kDriveE, removable, SFC_DRIVE_MOUNTED},
                                                          {1, kDriveE, removable, SFC_DRIVE_ABSENT}}));
}

TEST(SfcDeviceMonitorProcess, OffersTheDeviceEventsPoint)
{
    ClSfcDeviceMonitor* monitor = SfcGetDeviceMonitor();
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(SfcGetDeviceMonitor(), monitor);
    ClRecordingDeviceSink sink(monitor);
    monitor->UpdateDrive(25, kCdRom, SFC_DRIVE_NOVOLUME, "");
    EXPECT_EQ(sink.m_events, (std::vector<ClDriveEvent>{{1, 25, kCdRom, SFC_DRIVE_NOVOLUME}}));
    monitor->TestReset();
    EXPECT_EQ(monitor->GetDrive(25)->m_nState, SFC_DRIVE_UNKNOWN);
}

TEST(SfcDeviceMonitorProcess, NotificationSinkDeliversToTheTarget)
{
    EXPECT_EQ(SfcCreateDeviceNotificationSink(nullptr), nullptr);
    ClDriveTarget target;
    ClSfcEventSink* sink = SfcCreateDeviceNotificationSink(&target);
    ASSERT_NE(sink, nullptr);
    EXPECT_TRUE(sink->IsConnected());
    ClSfcDeviceMonitor* monitor = SfcGetDeviceMonitor();
    monitor->UpdateDrive(kDriveD, kCdRom, SFC_DRIVE_MOUNTED, "DISC");
    delete sink;  // disconnects
    monitor->UpdateDrive(kDriveD, kCdRom, SFC_DRIVE_ABSENT, "");
    EXPECT_EQ(target.m_events, (std::vector<ClDriveEvent>{{1, kDriveD, kCdRom, SFC_DRIVE_MOUNTED}}));
    monitor->TestReset();
}

}  // namespace
