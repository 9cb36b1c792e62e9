/*
 * Decides whether a date reminder has come due and shows it. Start takes the reminder text from
 * its caller or from the ini data's current section and passes it to IsDue, which splits it, works
 * out the due date and compares it with today. A due message goes to the installed hook or,
 * without one, to a plain message box. The hook is a single variable shared by all callers, so the
 * latest installation wins.
 */
#include "common/model/orvdatecheck.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcdate.h"
#include "classlib/services/sfctext.h"
#include "classlib/services/srvinidata.h"
#include "platform/win/osenv.h"
#include "platform/win/timeapi.h"
#include "platform/win/winpath.h"

namespace {

ORV_DATECHECK_HOOK g_dateCheckHook = nullptr;

// The local calendar date of a file's last change; FALSE when the file is missing.
BOOL FileModifiedDate(const CString& fileName, clDATE* date)
{
    std::string host;
    ClOsFileInfo info;
    // A directory counts as a missing file.
    if (WinResolvePath(fileName, &host) != 0 || ClOsEnv::Current().Stat(host, &info) != 0 || info.m_isDir)
        return FALSE;
    // Goes through local time before the date is taken: a change at 23:30 UTC belongs to the next
    // day where clocks are two hours ahead.
    const FILETIME utc = HostNanosToFileTime(info.m_times.m_modified);
    FILETIME local;
    SYSTEMTIME parts;
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &parts))
        return FALSE;
    return date->LoadDate(parts.wYear, parts.wMonth, parts.wDay);
}

// A decimal number of months, the whole text; FALSE for anything else.
BOOL ParseMonths(const CString& text, int* months)
{
    const char* begin = text;
    if (!*begin)
        return FALSE;
    char* end = nullptr;
    // strtol reports overflow only through errno and does not clear it on success, so an old
    // ERANGE would spoil a good number.
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    // "3x" is refused because parsing stops at the x. The limits, plus and minus 178956970, keep
    // twelve times the value within an int; negative months are accepted.
    if (*end || errno == ERANGE || value < INT_MIN / 12 || value > INT_MAX / 12)
        return FALSE;
    *months = static_cast<int>(value);
    return TRUE;
}

}  // namespace

BOOL ClOrvDateCheckDialog::IsDue(LPCSTR value, CString* message, BOOL* showCheckBox)
{
    if (!value || !value[0])
        return FALSE;
    CString text, when, flag, file;
    SfcParseString(value, '#', &text, &when, &flag, &file, nullptr);
    if (text.IsEmpty())
        return FALSE;
    clDATE due;
    if (file.IsEmpty()) {
        // The empty text loads as the empty date, which is no date to wait for.
        if (when.IsEmpty() || !due.LoadDate(static_cast<const char*>(when)) || !due.CheckDate())
            return FALSE;
    } else {
        int months = 0;
        if (!ParseMonths(when, &months) || !FileModifiedDate(file, &due))
            return FALSE;
        // For "Renew#6#1#a.dat" with a.dat last changed on 10 January, the due date becomes 10
        // July.
        due.MonthAdd(months);
        if (!due.CheckDate())
            return FALSE;
    }
    // Only a later date is refused, so the reminder already shows on the day itself.
    if (due > clDATE::GetCurrentDate())
        return FALSE;
    text.Replace("\\n", "\n");
    *message = text;
    *showCheckBox = flag != "0";
    return TRUE;
}

ORV_DATECHECK_HOOK OrvSetDateCheckHook(ORV_DATECHECK_HOOK hook)
{
    const ORV_DATECHECK_HOOK previous = g_dateCheckHook;
    g_dateCheckHook = hook;
    return previous;
}

void ClOrvDateCheckDialog::Start(LPCSTR value, ISrvIniData* ini)
{
    ISrvIniData* kept = nullptr;
    if (!value) {
        if (!ini || FAILED(ini->GetKeyValue("DateOverdue", &value, nullptr)) || !value)
            return;
        kept = ini;
    }
    CString message;
    BOOL showCheckBox = FALSE;
    if (!IsDue(value, &message, &showCheckBox))
        return;
    // Only the hook gets showCheckBox and kept; the message box offers no way to turn the reminder
    // off.
    if (g_dateCheckHook)
        g_dateCheckHook(message, showCheckBox, kept);
    else
        SfcMessageBox(nullptr, message, nullptr, MB_OK | MB_ICONINFORMATION);
}
