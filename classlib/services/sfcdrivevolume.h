// The volume of a drive root: whether one is readable there, and its label.
//
// On the host a root maps to a folder (the drive map of
// "platform/win/drives.h"). The volume there is the file system mounted on
// that folder or, for a fixed or remote drive, the one holding it; for a
// CD-ROM or removable drive only a file system mounted on the folder itself
// counts, so an empty drive (a bare mount folder) has no readable volume.
// The label is the one the system's device manager publishes under
// /dev/disk/by-label for the mounted device (its escapes decoded, converted
// to Windows-1251); a volume without one has an empty label.
//
// Tests and platforms without those tables install a hook that answers
// instead (SfcSetVolumeLabelHook).
#pragma once

#include "platform/framework/cstring.h"
#include "platform/win/types.h"

// root: "X:\" or "\\server\share\". TRUE with the label when a volume is
// readable there; FALSE otherwise (label emptied).
typedef BOOL (*SFC_VOLUMELABEL_HOOK)(LPCSTR root, CString* label);

// Installs the hook (null: the host's tables) and returns the previous one.
SFC_VOLUMELABEL_HOOK SfcSetVolumeLabelHook(SFC_VOLUMELABEL_HOOK hook);

// Reads the volume label of root through the hook, or from the host.
BOOL SfcReadVolumeLabel(LPCSTR root, CString* label);

// The host's answer (no hook), for the tests of the host tables: the mount
// table text (the format of /proc/self/mountinfo) and the by-label folder
// are given.
BOOL SfcReadHostVolumeLabel(LPCSTR root, const char* mountInfoPath, const char* byLabelFolder, CString* label);
