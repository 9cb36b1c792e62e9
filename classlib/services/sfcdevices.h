// The device monitor: what the process knows of its 32 drives, kept up to
// date by device arrival and removal messages and reported to the sinks of
// ISfcDeviceEvents.
//
// One monitor per process (SfcGetDeviceMonitor), made when KitMfc is loaded
// and destroyed when it is unloaded; used from the GUI thread only. There is
// no hidden window here: the window layer hands the monitor its device
// messages through WindowProc, and posts the idle wake-up (WM_USER to the
// thread that loaded KitMfc) through the hook it installs with
// SfcSetPostThreadMessageHook.
//
// The host announces no volume arrivals of its own: the mount watcher
// ("sfcdeviceswatch.h") posts WM_DEVICECHANGE with DBT_DEVNODES_CHANGED when
// the mount table changes, and the monitor then compares the drives'
// volumes with those it saw last and handles each difference as the volume
// arrival or removal it is.
//
// Drive entries: index 0 is drive A, 25 drive Z; 26-31 belong to no drive
// letter. Each holds the drive type (as GetDriveTypeA answers), the state
// (SFC_DRIVE_STATE) and the volume label. A change of type or state fires
// DriveChanged (dispatch id 1; drive index, type and state, all VT_I4) to
// every connected sink; a label is stored without an event.
#pragma once

#include "platform/framework/cmdtarget.h"
#include "platform/framework/connpoint.h"
#include "platform/framework/cstring.h"

class ClSfcEventSink;

extern const IID IID_ISfcDeviceEvents;  // {FC4D67A0-1EDB-11D5-B5EA-0050BA8550C5}
constexpr DISPID SFC_DISPID_DRIVECHANGED = 1;

enum SFC_DRIVE_STATE {
    SFC_DRIVE_UNKNOWN = 0,   // not yet found
    SFC_DRIVE_ABSENT = 1,    // no root folder
    SFC_DRIVE_MOUNTED = 2,   // a readable volume
    SFC_DRIVE_NOVOLUME = 3,  // present, without a readable volume
};

constexpr int SFC_DRIVE_COUNT = 32;

// Device messages with their Windows values and layouts (the message
// numbers are in "platform/framework/winmsg.h").
constexpr WPARAM DBT_DEVNODES_CHANGED = 0x0007;
constexpr WPARAM DBT_DEVICEARRIVAL = 0x8000;
constexpr WPARAM DBT_DEVICEREMOVECOMPLETE = 0x8004;
constexpr DWORD DBT_DEVTYP_VOLUME = 0x00000002;
constexpr WORD DBTF_MEDIA = 0x0001;  // the medium went, not the drive
constexpr WORD DBTF_NET = 0x0002;

struct DEV_BROADCAST_HDR {
    DWORD dbch_size;
    DWORD dbch_devicetype;
    DWORD dbch_reserved;
};

struct DEV_BROADCAST_VOLUME {
    DWORD dbcv_size;
    DWORD dbcv_devicetype;
    DWORD dbcv_reserved;
    DWORD dbcv_unitmask;  // bit 0: drive A
    WORD dbcv_flags;
};

struct ClSfcDriveEntry {
    int m_nType = 0;
    int m_nState = SFC_DRIVE_UNKNOWN;
    CString m_strLabel;
};

class ClSfcDeviceMonitor : public CCmdTarget {
public:
    ClSfcDeviceMonitor();
    ~ClSfcDeviceMonitor() override;

    // The monitor's message handling: WM_DEVICECHANGE is handled and answered
    // TRUE; every other message gets 0 and *handled false, for the default
    // procedure.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam, bool* handled);

    // The entry of a drive index (0-31), or null.
    const ClSfcDriveEntry* GetDrive(int index) const;
    // The index of a drive letter in either case, or -1.
    static int DriveIndex(char letter);

    // Sets an entry's type, state and label; fires DriveChanged when fire is
    // set and the type or the state changed. Indexes outside 0-31 are ignored.
    void UpdateDrive(int index, int type, int state, const char* label, bool fire = true);
    // Finds a lettered drive's type, state and label now (the root's drive
    // type, then its volume) and stores them, firing when fire is set.
    void ProbeDrive(int index, bool fire);

    // Notes which lettered drives hold a readable volume now; the next
    // DBT_DEVNODES_CHANGED reports the differences from this.
    void TakeVolumeSnapshot();

    // The connection point's container (a new reference).
    IConnectionPointContainer* GetContainer();

    // Forgets every entry (tests start from a monitor that knows nothing).
    void TestReset();

    void OnFinalRelease() override {}  // lives until KitMfc is unloaded

private:
    void OnDeviceChange(WPARAM event, const DEV_BROADCAST_HDR* header);
    void OnVolumeChange(WPARAM event, int index);
    // Bit n set: drive n holds a readable volume now.
    static DWORD ReadableVolumes();
    // Handles each volume that came or went since the snapshot as its arrival or removal.
    void RescanVolumes();

    ClSfcDriveEntry m_drives[SFC_DRIVE_COUNT];
    DWORD m_dwVolumes = 0;  // the snapshot: bit n for drive n
    bool m_bVolumesKnown = false;
    CConnectionPoint m_xDeviceEvents{this, IID_ISfcDeviceEvents};
};

// The process's monitor.
ClSfcDeviceMonitor* SfcGetDeviceMonitor();

// A new event sink connected to the process's monitor, delivering
// DriveChanged to target's event-sink map (control id 0xFFFFFFFF,
// substitute dispatch id 0); null for a null target or when the connection
// fails. The caller deletes the sink, which disconnects it.
ClSfcEventSink* SfcCreateDeviceNotificationSink(CCmdTarget* target);

// Posts a message to the thread that loaded KitMfc (no window); TRUE when posted.
typedef BOOL (*SFC_POSTTHREADMESSAGE_HOOK)(UINT message, WPARAM wParam, LPARAM lParam);
// Installs the hook (null: none, and nothing is posted); returns the
// previous one. The hook may be called from any thread.
SFC_POSTTHREADMESSAGE_HOOK SfcSetPostThreadMessageHook(SFC_POSTTHREADMESSAGE_HOOK hook);
// Posts through the hook; FALSE without one.
BOOL SfcPostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam);
