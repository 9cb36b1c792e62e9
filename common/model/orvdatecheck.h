// The date reminder of a base: its configuration's "DateOverdue" value
// "message#when#flag#file" names a message to show once a date has come.
//
// - Without a file part, "when" is a date (clDATE's text forms).
// - With a file part, "when" is a decimal number of months added to the
//   file's modification date in local time; the file must exist.
// - The reminder is due when that date is not after today.
// - In the message every backslash followed by "n" is a line break.
// - A flag part "0" hides the "do not show again" check box.
// Anything unreadable (an empty message, no date, a bad number of months,
// a missing file) shows nothing.
//
// This is the window-free half of the reminder dialog. The common GUI
// library installs the dialog (OrvSetDateCheckHook) when it loads; without
// it Start shows the message through SfcMessageBox. GUI thread.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/win/types.h"

struct ISrvIniData;

// Shows a due reminder: its message (line breaks made), whether the "do
// not show again" check box shows, and the ini data whose "DateOverdue"
// the check box clears (null: none to clear).
typedef void (*ORV_DATECHECK_HOOK)(LPCSTR message, BOOL showCheckBox, ISrvIniData* ini);
// Installs hook (null: the message box again); the previous one.
ORV_DATECHECK_HOOK OrvSetDateCheckHook(ORV_DATECHECK_HOOK hook);

class ClOrvDateCheckDialog {
public:
    // With value null, reads "DateOverdue" of ini's current section (a
    // missing key or no ini: nothing); only then is ini handed on, so that
    // the reminder can be turned off. Shows the reminder when it is due.
    static void Start(LPCSTR value, ISrvIniData* ini);

    // The rules: TRUE when value names a reminder due today (clDATE's
    // today), with its message (line breaks made) and whether the check
    // box shows.
    static BOOL IsDue(LPCSTR value, CString* message, BOOL* showCheckBox);
};
