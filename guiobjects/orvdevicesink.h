// What the objects for bases on removable media share: their device
// notification sink, and the drive events it brings them.
#pragma once

#include "platform/framework/cmdtarget.h"

class ClSfcEventSink;

// The drive type of a CD-ROM drive in a drive event.
constexpr int kOrvCdRomDrive = 5;

// A device notification sink connected to a target's event-sink map
// (DriveChanged, control id 0xFFFFFFFF), owned: made anew by Connect and
// disconnected before it is let go, so that no drive event reaches a
// target that is gone.
class ClOrvDeviceSink {
public:
    ClOrvDeviceSink() = default;
    ~ClOrvDeviceSink() { Drop(); }
    ClOrvDeviceSink(const ClOrvDeviceSink&) = delete;
    ClOrvDeviceSink& operator=(const ClOrvDeviceSink&) = delete;

    // A new sink for target, the one held before dropped first.
    void Connect(CCmdTarget* target);
    void Drop();
    bool IsConnected() const { return m_pSink != nullptr; }

private:
    ClSfcEventSink* m_pSink = nullptr;
};

// The drive, type and state a drive event carries; false for an event
// with other arguments.
bool OrvDriveEventArgs(const AFX_EVENT* event, int* drive, int* type, int* state);
