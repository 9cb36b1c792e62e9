// Drive and disc checks over the process's device monitor
// ("classlib/services/sfcdevices.h").
//
// SfcCheckDrive answers from what the monitor knows of a drive, finding it
// first when still unknown. SfcTestPath checks that a path exists and, for
// a disc, that the right volume is in the drive, asking the user to insert
// it through SfcMessageBox (so silent mode suppresses the questions).
//
// Where these differ from the functions they continue: when nobody can be
// asked (no message-box hook is installed, so the box would answer OK
// without showing anything) SfcTestPath takes the missing disc as refused
// instead of asking again for ever; and a label is checked only on a drive
// that takes discs (a CD-ROM or removable drive): on any other no disc can
// bring it, so the path's existence decides.
#pragma once

#include "platform/win/types.h"

// 1 when the drive of path holds a readable volume and, for a CD-ROM drive
// with a label given, the volume carries that label (ignoring case); a
// network path ("\\...") is 1 without looking; otherwise 0.
int SfcCheckDrive(const char* label, const char* path);

// 1 when path exists and, for a label to check, the right volume is in its
// drive. label may end in "*" to accept every label beginning with the part
// before it (ignoring case). discName names the disc in the question (null:
// the label). silent: no message boxes. checkVolumeAlways: check the label
// on removable drives too, not only on CD-ROM drives.
int SfcTestPath(const char* label, const char* path, const char* discName, int silent, int checkVolumeAlways);
