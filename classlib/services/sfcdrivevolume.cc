#include "classlib/services/sfcdrivevolume.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/win/codepage.h"
#include "platform/win/drives.h"
#include "platform/win/hexdigit.h"
#include "platform/win/winpath.h"

namespace fs = std::filesystem;

namespace {

SFC_VOLUMELABEL_HOOK g_volumeLabelHook = nullptr;

struct MountEntry {
    std::string m_point;   // canonical host folder
    std::string m_source;  // the mounted device or other source
};

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// The mount table's octal escapes ("\040" for a blank) decoded.
std::string DecodeOctal(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && text.size() - i >= 4 && IsOctal(text[i + 1]) && IsOctal(text[i + 2]) &&
            IsOctal(text[i + 3])) {
            out += static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0'));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The device manager's "\xHH" escapes in a by-label name decoded.
std::string DecodeHex(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && text.size() - i >= 4 && text[i + 1] == 'x' && HexDigitValue(text[i + 2]) >= 0 &&
            HexDigitValue(text[i + 3]) >= 0) {
            out += static_cast<char>(HexDigitValue(text[i + 2]) * 16 + HexDigitValue(text[i + 3]));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The entries of a mount table in the format of /proc/self/mountinfo: the
// fifth field is the mount point, the second after the " - " separator the
// source. Lines of another shape are skipped.
std::vector<MountEntry> ReadMountTable(const char* path)
{
    std::vector<MountEntry> mounts;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;)
            words.push_back(word);
        size_t dash = 0;
        while (dash < words.size() && words[dash] != "-")
            ++dash;
        if (words.size() < 5 || dash < 5 || dash + 2 >= words.size())
            continue;
        mounts.push_back({DecodeOctal(words[4]), DecodeOctal(words[dash + 2])});
    }
    return mounts;
}

// True when folder is point or lies below it.
bool IsBelow(const std::string& folder, const std::string& point)
{
    if (folder.compare(0, point.size(), point) != 0)
        return false;
    return folder.size() == point.size() || point == "/" || folder[point.size()] == '/';
}

std::string CanonicalOrEmpty(const fs::path& path)
{
    std::error_code error;
    fs::path canonical = fs::canonical(path, error);
    return error ? std::string() : canonical.string();
}

// The label published for device, or "" when it has none.
std::string LabelOfDevice(const std::string& device, const char* byLabelFolder)
{
    const std::string target = CanonicalOrEmpty(device);
    if (target.empty())
        return {};
    std::error_code error;
    for (fs::directory_iterator it(byLabelFolder, error), end; !error && it != end; it.increment(error)) {
        if (CanonicalOrEmpty(it->path()) == target)
            return DecodeHex(it->path().filename().string());
    }
    return {};
}

}  // namespace

SFC_VOLUMELABEL_HOOK SfcSetVolumeLabelHook(SFC_VOLUMELABEL_HOOK hook)
{
    SFC_VOLUMELABEL_HOOK previous = g_volumeLabelHook;
    g_volumeLabelHook = hook;
    return previous;
}

BOOL SfcReadVolumeLabel(LPCSTR root, CString* label)
{
    if (g_volumeLabelHook)
        return g_volumeLabelHook(root, label);
    return SfcReadHostVolumeLabel(root, "/proc/self/mountinfo", "/dev/disk/by-label", label);
}

BOOL SfcReadHostVolumeLabel(LPCSTR root, const char* mountInfoPath, const char* byLabelFolder, CString* label)
{
    label->Empty();
    std::string canonicalRoot, rest, hostFolder;
    UINT type = DRIVE_UNKNOWN;
    if (!root || !WinSplitRoot(root, &canonicalRoot, &rest) || !LookupDrive(canonicalRoot, &hostFolder, &type))
        return FALSE;
    const std::string folder = CanonicalOrEmpty(hostFolder);
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error))
        return FALSE;
    const MountEntry* volume = nullptr;
    const std::vector<MountEntry> mounts = ReadMountTable(mountInfoPath);
    for (const MountEntry& mount : mounts) {
        // The longest mount point wins; a later mount on the same point hides an earlier one.
        if (IsBelow(folder, mount.m_point) && (!volume || mount.m_point.size() >= volume->m_point.size()))
            volume = &mount;
    }
    const bool mediaDrive = type == DRIVE_CDROM || type == DRIVE_REMOVABLE;
    if (mediaDrive && (!volume || volume->m_point != folder))
        return FALSE;  // an empty drive: only its bare mount folder is there
    if (volume && !volume->m_source.empty() && volume->m_source[0] == '/')  // a device, not "tmpfs" or a share
        *label = Utf8ToAnsi(LabelOfDevice(volume->m_source, byLabelFolder)).c_str();
    return TRUE;
}
