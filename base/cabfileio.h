// The cabinet reader's file functions over the Win32 file API, shared by
// the cabinet directory and the cabinet-entry stream.
//
// Cabinets are opened existing, for reading, shared for reading; the handle
// is the Win32 handle as a CABHANDLE (-1 on failure). Seek returns the new
// position, or -1 when it fails or passes 2 GiB.
//
// Output handles: a user that extracts into its own memory installs a
// ClCabOutput for the walk (ClCabOutputScope) and hands out Handle() in the
// copy-file notification. Write and close on that handle reach the output
// object; every other handle is a Win32 handle. The reader closes an output
// handle itself after a failed extraction, so close must know it.
#pragma once

#include "base/cabreader.h"

class ClCabOutput {
public:
    // Bytes written, or -1.
    virtual int32_t WriteOutput(const void* buffer, uint32_t cb) = 0;
    CABHANDLE Handle() const { return reinterpret_cast<CABHANDLE>(this); }

protected:
    ~ClCabOutput() = default;
};

// Makes output the thread's current output for its lifetime.
class ClCabOutputScope {
public:
    explicit ClCabOutputScope(ClCabOutput* output);
    ~ClCabOutputScope();
    ClCabOutputScope(const ClCabOutputScope&) = delete;
    ClCabOutputScope& operator=(const ClCabOutputScope&) = delete;

private:
    ClCabOutput* m_previous;
};

CABHANDLE CabWinOpen(const char* name, int flags, int mode);
int32_t CabWinRead(CABHANDLE hf, void* buffer, uint32_t cb);
int32_t CabWinWrite(CABHANDLE hf, const void* buffer, uint32_t cb);
int CabWinClose(CABHANDLE hf);
int32_t CabWinSeek(CABHANDLE hf, int32_t distance, int origin);

// Gives the reader these functions and the error record.
void CabUseWinIo(ClCabReader& reader, CABERROR* error);
