/*
 * Tracks the type, state and label of drives from device-change messages and tells connected sinks
 * when a type or state changes. WindowProc passes a message to OnDeviceChange; a general change
 * notice there leads to a comparison of the readable volumes with the last snapshot, and each
 * difference is handled as one volume's arrival or removal. An arrival probes the drive, a removal
 * takes its state from the message flags, and both store their result through UpdateDrive, which
 * fires the event. A separate atomic hook posts thread messages and serves to wake idle work after
 * an arrival.
 */
#include "classlib/services/sfcdevices.h"

#include <atomic>
#include <new>
#include <string>

#include "classlib/services/sfcdrivevolume.h"
#include "classlib/services/sfcevents.h"
#include "classlib/services/srvsink.h"
#include "platform/win/drives.h"

ORV_DEFINE_GUID(IID_ISfcDeviceEvents, 0xFC4D67A0, 0x1EDB, 0x11D5, 0xB5, 0xEA, 0x00, 0x50, 0xBA, 0x85, 0x50, 0xC5);

namespace {

// Read by the mount watcher's thread too.
std::atomic<SFC_POSTTHREADMESSAGE_HOOK> g_postThreadMessageHook{nullptr};

// The drive of a unit mask: its lowest bit set, or -1 for none.
int LowestDrive(DWORD unitMask)
{
    for (int index = 0; index < SFC_DRIVE_COUNT; ++index)
        if (unitMask & (DWORD{1} << index))
            return index;
    return -1;
}

// The root of a lettered drive ("X:" and a backslash).
std::string DriveRoot(int index) { return std::string(1, static_cast<char>('A' + index)) + ":\\"; }

// Made when KitMfc is loaded, destroyed when it is unloaded.
ClSfcDeviceMonitor g_monitor;

}  // namespace

// Enables the connection point container that GetContainer later asks for.
ClSfcDeviceMonitor::ClSfcDeviceMonitor() { EnableConnections(); }

ClSfcDeviceMonitor::~ClSfcDeviceMonitor() = default;

LRESULT ClSfcDeviceMonitor::WindowProc(UINT message, WPARAM wParam, LPARAM lParam, bool* handled)
{
    *handled = message == WM_DEVICECHANGE;
    if (!*handled)
        return 0;
    OnDeviceChange(wParam, reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam));
    return TRUE;
}

void ClSfcDeviceMonitor::OnDeviceChange(WPARAM event, const DEV_BROADCAST_HDR* header)
{
    // Tested before the header is looked at, because this event is handled without one and lParam
    // may be null.
    if (event == DBT_DEVNODES_CHANGED) {
        RescanVolumes();
        return;
    }
    if (event != DBT_DEVICEARRIVAL && event != DBT_DEVICEREMOVECOMPLETE)
        return;
    // The stated size must cover the whole volume structure before the cast below, which reads the
    // unit mask and flags that lie beyond the common header.
    if (!header || header->dbch_devicetype != DBT_DEVTYP_VOLUME || header->dbch_size < sizeof(DEV_BROADCAST_VOLUME))
        return;
    const auto* volume = reinterpret_cast<const DEV_BROADCAST_VOLUME*>(header);
    const int index = LowestDrive(volume->dbcv_unitmask);
    if (index < 0)
        return;
    if (event == DBT_DEVICEREMOVECOMPLETE) {
        const int state = (volume->dbcv_flags & DBTF_MEDIA) ? SFC_DRIVE_NOVOLUME : SFC_DRIVE_ABSENT;
        // A removal keeps the drive type already known and clears the label; the drive itself is
        // not probed.
        UpdateDrive(index, m_drives[index].m_nType, state, "");
        return;
    }
    OnVolumeChange(event, index);
}

// This method and OnDeviceChange call each other without looping: a removal found by a rescan is
// packed as a volume message and sent there, where it ends in UpdateDrive, while an arrival
// received there comes here to be probed.
void ClSfcDeviceMonitor::OnVolumeChange(WPARAM event, int index)
{
    DEV_BROADCAST_VOLUME volume = {sizeof(DEV_BROADCAST_VOLUME), DBT_DEVTYP_VOLUME, 0, DWORD{1} << index, 0};
    if (event == DBT_DEVICEREMOVECOMPLETE) {
        // The drive's folder still there: only the medium went.
        if (GetDriveTypeA(DriveRoot(index).c_str()) != DRIVE_NO_ROOT_DIR)
            volume.dbcv_flags = DBTF_MEDIA;
        OnDeviceChange(event, reinterpret_cast<const DEV_BROADCAST_HDR*>(&volume));
        return;
    }
    ProbeDrive(index, true);
    // A new volume may let unfinished work go on: wake idle processing.
    if (m_drives[index].m_nState == SFC_DRIVE_MOUNTED)
        (void)SfcPostThreadMessage(WM_USER, 0, 0);
}

DWORD ClSfcDeviceMonitor::ReadableVolumes()
{
    DWORD volumes = 0;
    for (int index = 0; index < 26; ++index) {
        const std::string root = DriveRoot(index);
        CString label;
        if (GetDriveTypeA(root.c_str()) != DRIVE_NO_ROOT_DIR && SfcReadVolumeLabel(root.c_str(), &label))
            volumes |= DWORD{1} << index;
    }
    return volumes;
}

void ClSfcDeviceMonitor::TakeVolumeSnapshot()
{
    m_dwVolumes = ReadableVolumes();
    m_bVolumesKnown = true;
}

void ClSfcDeviceMonitor::RescanVolumes()
{
    // The first notice has nothing to compare with, so it only records the volumes and fires
    // nothing. Calling TakeVolumeSnapshot beforehand lets that first notice report differences.
    if (!m_bVolumesKnown) {
        TakeVolumeSnapshot();
        return;
    }
    const DWORD now = ReadableVolumes();
    // Each set bit is a drive that differs. With 0x0C before (C and D) and 0x14 now (C and E),
    // this is 0x18: D is handled as a removal and E as an arrival.
    const DWORD changed = now ^ m_dwVolumes;
    // Stored before the loop, so a rescan started while the differences are being handled would
    // not find the same ones again.
    m_dwVolumes = now;
    for (int index = 0; index < 26; ++index) {
        if (changed & (DWORD{1} << index))
            OnVolumeChange((now & (DWORD{1} << index)) ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE, index);
    }
}

const ClSfcDriveEntry* ClSfcDeviceMonitor::GetDrive(int index) const
{
    return index >= 0 && index < SFC_DRIVE_COUNT ? &m_drives[index] : nullptr;
}

int ClSfcDeviceMonitor::DriveIndex(char letter)
{
    if (letter >= 'a' && letter <= 'z')
        return letter - 'a';
    if (letter >= 'A' && letter <= 'Z')
        return letter - 'A';
    return -1;
}

// The entry is stored even when fire is false, so a later call with the same type and state counts
// as no change and fires nothing.
void ClSfcDeviceMonitor::UpdateDrive(int index, int type, int state, const char* label, bool fire)
{
    if (index < 0 || index >= SFC_DRIVE_COUNT)
        return;
    ClSfcDriveEntry& entry = m_drives[index];
    const bool changed = entry.m_nType != type || entry.m_nState != state;
    entry.m_nType = type;
    entry.m_nState = state;
    entry.m_strLabel = label ? label : "";
    if (!changed || !fire)
        return;
    // The entry already holds the new values here, so a sink that calls GetDrive during the event
    // reads the new state.
    if (IConnectionPointContainer* container = GetContainer()) {
        (void)SfcFireEvent(container, IID_ISfcDeviceEvents, SFC_DISPID_DRIVECHANGED, VTS_I4 VTS_I4 VTS_I4, index,
                           type, state);
        container->Release();
    }
}

void ClSfcDeviceMonitor::ProbeDrive(int index, bool fire)
{
    if (index < 0 || index >= 26)
        return;
    const std::string root = DriveRoot(index);
    const int type = static_cast<int>(GetDriveTypeA(root.c_str()));
    CString label;
    int state = SFC_DRIVE_ABSENT;
    // The volume is read only when the root exists; whether its label can be read decides between
    // mounted and no volume.
    if (type != static_cast<int>(DRIVE_NO_ROOT_DIR))
        state = SfcReadVolumeLabel(root.c_str(), &label) ? SFC_DRIVE_MOUNTED : SFC_DRIVE_NOVOLUME;
    UpdateDrive(index, type, state, label, fire);
}

IConnectionPointContainer* ClSfcDeviceMonitor::GetContainer()
{
    void* container = nullptr;
    if (FAILED(InternalQueryInterface(&IID_IConnectionPointContainer, &container)))
        return nullptr;
    return static_cast<IConnectionPointContainer*>(container);
}

// Drops the snapshot too, so the next rescan only records volumes again. Connected sinks stay
// connected.
void ClSfcDeviceMonitor::TestReset()
{
    for (ClSfcDriveEntry& entry : m_drives)
        entry = ClSfcDriveEntry();
    m_dwVolumes = 0;
    m_bVolumesKnown = false;
}

ClSfcDeviceMonitor* SfcGetDeviceMonitor() { return &g_monitor; }

ClSfcEventSink* SfcCreateDeviceNotificationSink(CCmdTarget* target)
{
    // This reference is needed only while connecting and is released whether or not that succeeds.
    // A sink that fails to connect is deleted, so the caller gets either a connected sink or null.
    IConnectionPointContainer* container = SfcGetDeviceMonitor()->GetContainer();
    if (!container)
        return nullptr;
    auto* sink = new (std::nothrow) ClSfcEventSink;
    if (sink && !sink->CreateEventConnections(target, container, IID_ISfcDeviceEvents, 0, 0xFFFFFFFF)) {
        delete sink;
        sink = nullptr;
    }
    container->Release();
    return sink;
}

SFC_POSTTHREADMESSAGE_HOOK SfcSetPostThreadMessageHook(SFC_POSTTHREADMESSAGE_HOOK hook)
{
    return g_postThreadMessageHook.exchange(hook);
}

BOOL SfcPostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Loaded once, so the null test and the call use the same pointer even if another thread
    // replaces the hook in between.
    const SFC_POSTTHREADMESSAGE_HOOK hook = g_postThreadMessageHook.load();
    return hook ? hook(message, wParam, lParam) : FALSE;
}
