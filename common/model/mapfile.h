// Base files mapped into memory, each view entered in the process-wide
// registry ("common/model/mapfileregistry.h") so that an in-page error in
// it can be told apart and answered ("common/model/inpage.h").
//
// A view shows the whole file. Read access opens the file sharing reading
// and maps it read-only; with GENERIC_WRITE in the desired access the file
// is opened without sharing and mapped for reading and writing, and what is
// written to the view reaches the file. An empty file cannot be mapped
// (ERROR_FILE_INVALID), as there would be no view to register. The
// registry and the CD-title map are process-wide, used from the GUI
// thread, and unlocked.
#pragma once

#include "platform/win/types.h"

// What the registry keeps of a view, as OvcMapFile reports it. The texts
// belong to the registry and live until the view is unmapped.
struct SOvcMappedFile {
    LPCSTR m_path;         // the file's full path
    HANDLE m_file;         // the open file
    HANDLE m_mapping;      // the mapping that holds the view
    LPCSTR m_volumeLabel;  // the label of the CD the file lies on; null when not on a CD
};

// Maps fileName whole. fileSize (may be null) receives the size in bytes,
// mapped (may be null) what the registry keeps. Returns the view's base
// address; null on failure with the last error set (a file of 4 GiB or
// more gives ERROR_FILE_INVALID, as its size has no 32-bit form). When
// memory is short while address space is reserved
// ("common/model/mapfilereserve.h"), the reservation is given back and the
// mapping tried once more.
LPVOID OvcMapFile(LPCSTR fileName, DWORD desiredAccess, DWORD* fileSize, SOvcMappedFile* mapped);

// Unmaps a view that OvcMapFile returned and closes its mapping and file.
// FALSE, changing nothing, for any other address.
BOOL OvcUnmapFile(LPCVOID base);

// Stores title as the disc title of the volume label (replacing an earlier
// one); the disc question of an in-page error names the disc by it. TRUE.
BOOL OvcStoreCDTitle(LPCSTR title, LPCSTR label);

// The title stored for label; null when none was stored.
LPCSTR OvcFindCDTitle(LPCSTR label);
