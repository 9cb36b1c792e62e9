#include "classlib/services/sfcdrives.h"

#include <cstring>
#include <string>

#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcdisplaypath.h"
#include "classlib/services/sfcdevices.h"
#include "classlib/services/sfcdrivevolume.h"
#include "platform/win/drives.h"
#include "platform/win/fileapi.h"

namespace {

bool HasText(const char* text) { return text && *text; }

bool IsNetworkPath(const std::string& path) { return path.size() >= 2 && path[0] == '\\' && path[1] == '\\'; }

// Whether a volume label is the expected one: equal ignoring case, or, for
// an expected label with "*", beginning with the part before the "*".
bool LabelMatches(const CString& volume, const char* expected)
{
    if (volume.CompareNoCase(expected) == 0)
        return true;
    const char* star = std::strchr(expected, '*');
    if (!star)
        return false;
    const int headLength = static_cast<int>(star - expected);
    const CString head(std::string(expected, headLength).c_str());
    return volume.GetLength() >= headLength && volume.Left(headLength).CompareNoCase(head) == 0;
}

// Whether anybody can answer a box: without a hook every box answers its
// default button unseen, and a question repeated on OK would never end.
bool SomeoneCanAnswer()
{
    const SFC_MESSAGEBOX_HOOK hook = SfcSetMessageBoxHook(nullptr);
    SfcSetMessageBoxHook(hook);
    return hook != nullptr;
}

int CheckExists(const std::string& path, int silent)
{
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return 1;
    if (!silent) {
        CString text;
        text.Format("Путь %s отсутствует", SfcDisplayPath(path.c_str()).GetString());
        SfcMessageBox(nullptr, text, nullptr, MB_OK | MB_ICONWARNING);
    }
    return 0;
}

// The root of a network path: up to and including the "\" after the share
// name, or the whole path plus "\" when nothing follows the share; false
// without a "\" after the server name.
bool NetworkRoot(const std::string& path, std::string* root)
{
    const size_t server = path.find('\\', 2);
    if (server == std::string::npos)
        return false;
    const size_t share = path.find('\\', server + 1);
    *root = share == std::string::npos ? path + "\\" : path.substr(0, share + 1);
    return true;
}

}  // namespace

int SfcCheckDrive(const char* label, const char* path)
{
    if (!path)
        return 0;
    if (path[0] == '\\' && path[1] == '\\')
        return 1;
    if (*path && path[1] != ':')
        return 0;
    const int index = ClSfcDeviceMonitor::DriveIndex(path[0]);
    if (index < 0)
        return 0;
    ClSfcDeviceMonitor* monitor = SfcGetDeviceMonitor();
    if (monitor->GetDrive(index)->m_nState == SFC_DRIVE_UNKNOWN)
        monitor->ProbeDrive(index, false);
    const ClSfcDriveEntry& drive = *monitor->GetDrive(index);
    if (drive.m_nState != SFC_DRIVE_MOUNTED)
        return 0;
    return !HasText(label) || drive.m_nType != static_cast<int>(DRIVE_CDROM) ||
                   drive.m_strLabel.CompareNoCase(label) == 0
               ? 1
               : 0;
}

int SfcTestPath(const char* label, const char* path, const char* discName, int silent, int checkVolumeAlways)
{
    if (!HasText(path))
        return 0;
    std::string checked = path;
    if (checked.back() == '\\' || checked.back() == '/')
        checked.pop_back();
    ClSfcDeviceMonitor* monitor = SfcGetDeviceMonitor();
    int index = -1;
    std::string root;
    int type = static_cast<int>(DRIVE_REMOTE);
    if (IsNetworkPath(checked)) {
        if (!NetworkRoot(checked, &root))
            return 0;
    } else {
        root = checked.substr(0, 2) + "\\";
        if (checked.size() >= 2 && checked[1] == ':')
            index = ClSfcDeviceMonitor::DriveIndex(checked[0]);
        type = static_cast<int>(GetDriveTypeA(root.c_str()));
        if (type == static_cast<int>(DRIVE_NO_ROOT_DIR)) {
            monitor->UpdateDrive(index, type, SFC_DRIVE_ABSENT, "");
            return 0;
        }
    }
    // Only a CD-ROM or a removable drive takes a disc. On any other drive
    // (a base copied to a hard disk keeps its disc's label) no disc can
    // bring the label, and asking for one would never end: the path's
    // existence decides there.
    const bool takesDiscs = type == static_cast<int>(DRIVE_CDROM) || type == static_cast<int>(DRIVE_REMOVABLE);
    if (!HasText(label) || !takesDiscs || (!checkVolumeAlways && type != static_cast<int>(DRIVE_CDROM)))
        return CheckExists(checked, silent);

    for (;;) {
        CString volume;
        if (SfcReadVolumeLabel(root.c_str(), &volume)) {
            monitor->UpdateDrive(index, type, SFC_DRIVE_MOUNTED, volume);
            if (LabelMatches(volume, label))
                return CheckExists(checked, silent);
        } else {
            monitor->UpdateDrive(index, type, SFC_DRIVE_NOVOLUME, "");
        }
        if (silent || !SomeoneCanAnswer())
            return 0;
        const std::string disc = HasText(discName) ? "\"" + std::string(discName) + "\"" : std::string(label);
        CString question;
        question.Format("Вставьте в устройство %s компакт диск\r\n%s", root.c_str(), disc.c_str());
        if (SfcMessageBox(nullptr, question, nullptr, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
            return 0;
    }
}
