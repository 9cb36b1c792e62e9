/*
 * Keeps one process-wide table from Windows roots to host folders and searches it in both
 * directions. Roots are brought to one canonical form and then case-folded to make the key, so
 * every change and lookup by root goes through the same two steps. The table fills itself on first
 * use, under the mutex that the public functions take before touching it. The internal helpers
 * take no lock themselves and rely on their caller holding it.
 */
#include "platform/win/drives.h"

#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/win/codepage.h"
#include "platform/win/osenv.h"
#include "platform/win/winpath.h"

namespace {

struct DriveEntry {
    std::string m_root;        // canonical: "C:" or "\\server\share" as first given
    std::string m_hostFolder;  // no trailing '/' except for "/" itself
    UINT m_type;
};

// m_mutex guards both other fields. It is not recursive, so code that holds it must not call a
// public function of the map such as LookupDrive.
struct DriveMap {
    std::mutex m_mutex;
    bool m_loaded = false;
    std::map<std::string, DriveEntry> m_entries;  // by folded root
};

DriveMap& Map()
{
    static DriveMap s_map;
    return s_map;
}

// Works byte by byte on Windows-1251 text, so Cyrillic share names also match in either case. Only
// keys are folded; m_root keeps the spelling given.
std::string Fold(const std::string& text)
{
    std::string folded = text;
    for (char& c : folded)
        c = static_cast<char>(Cp1251FoldCase(static_cast<uint8_t>(c)));
    return folded;
}

// "X:" or "\\server\share" with either separator; canonical form out.
bool CanonicalRoot(const std::string& root, std::string* canonical)
{
    // Clearing bit 0x20 turns a letter into upper case: 'c' (0x63) becomes 'C' (0x43).
    if (root.size() == 2 && root[1] == ':' && ((root[0] >= 'A' && root[0] <= 'Z') || (root[0] >= 'a' && root[0] <= 'z'))) {
        *canonical = std::string(1, static_cast<char>(root[0] & ~0x20)) + ":";
        return true;
    }
    std::string path = root;
    for (char& c : path)
        c = c == '/' ? '\\' : c;
    // The shortest share, "\\a\b", has five characters.
    if (path.size() < 5 || path[0] != '\\' || path[1] != '\\')
        return false;
    // The search starts behind the two leading separators. An empty server, an empty share name
    // and any further separator, even a trailing one, are rejected: "\\srv\share\" is not a root
    // here.
    size_t split = path.find('\\', 2);
    if (split == std::string::npos || split == 2 || split + 1 >= path.size() ||
        path.find('\\', split + 1) != std::string::npos)
        return false;
    *canonical = path;
    return true;
}

// The caller holds the mutex. A malformed root is dropped silently, which lets a bad ORV_DRIVES
// entry pass without stopping the rest.
void AddEntry(DriveMap& map, const std::string& root, std::string hostFolder, UINT type)
{
    std::string canonical;
    if (!CanonicalRoot(root, &canonical))
        return;
    if (hostFolder.empty()) {
        map.m_entries.erase(Fold(canonical));
        return;
    }
    // FindDriveOfHostPath looks at the character right behind the folder, so "/mnt/" must be
    // stored as "/mnt".
    while (hostFolder.size() > 1 && hostFolder.back() == '/')
        hostFolder.pop_back();
    if (type == DRIVE_UNKNOWN)
        type = canonical[0] == '\\' ? DRIVE_REMOTE : DRIVE_FIXED;
    // A later entry for the same root replaces the earlier one, including its spelling.
    map.m_entries[Fold(canonical)] = DriveEntry{canonical, hostFolder, type};
}

UINT TypeByName(const std::string& name)
{
    if (name == "fixed")
        return DRIVE_FIXED;
    if (name == "removable")
        return DRIVE_REMOVABLE;
    if (name == "remote")
        return DRIVE_REMOTE;
    if (name == "cdrom")
        return DRIVE_CDROM;
    return DRIVE_UNKNOWN;
}

void LoadDefaults(DriveMap& map)
{
    map.m_entries.clear();
    // Comes before the environment is read, so that an ORV_DRIVES entry for C: can override it.
    AddEntry(map, "C:", "/", DRIVE_FIXED);
    const char* spec = std::getenv("ORV_DRIVES");
    std::string text = spec ? spec : "";
    size_t pos = 0;
    // With an empty text the loop runs once on an empty item, which has no '=' and is skipped. The
    // last item sets pos to size + 1, which ends the loop.
    while (pos <= text.size()) {
        size_t end = text.find(';', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string item = text.substr(pos, end - pos);
        size_t eq = item.find('=');
        // The host folder must be absolute; anything else is ignored.
        if (eq != std::string::npos && eq + 1 < item.size() && item[eq + 1] == '/') {
            std::string folder = item.substr(eq + 1);
            UINT type = DRIVE_UNKNOWN;
            // Only a known type name behind the last comma is cut off. "/media/cdrom,cdrom" gives
            // the folder "/media/cdrom", while "/mnt/a,b" keeps its comma as part of the name.
            size_t comma = folder.rfind(',');
            if (comma != std::string::npos && TypeByName(folder.substr(comma + 1)) != DRIVE_UNKNOWN) {
                type = TypeByName(folder.substr(comma + 1));
                folder.resize(comma);
            }
            std::string root = item.substr(0, eq);
            if (root.size() == 1)
                root += ':';  // "D=..." names drive D:
            AddEntry(map, root, folder, type);
        }
        pos = end + 1;
    }
    map.m_loaded = true;
}

DriveMap& LoadedMap()
{
    DriveMap& map = Map();
    if (!map.m_loaded)
        LoadDefaults(map);
    return map;
}

}  // namespace

bool SetDriveMapping(const std::string& root, const std::string& hostFolder, UINT driveType)
{
    std::string canonical;
    if (!CanonicalRoot(root, &canonical))
        return false;
    std::lock_guard<std::mutex> lock(Map().m_mutex);
    // The defaults are loaded before the change. Otherwise the first later lookup would load them
    // and clear this mapping.
    AddEntry(LoadedMap(), canonical, hostFolder, driveType);
    return true;
}

void ResetDriveMap()
{
    std::lock_guard<std::mutex> lock(Map().m_mutex);
    // Map() rather than LoadedMap(), which on first use would load the defaults twice.
    LoadDefaults(Map());
}

bool LookupDrive(const std::string& root, std::string* hostFolder, UINT* driveType)
{
    std::string canonical;
    if (!CanonicalRoot(root, &canonical))
        return false;
    std::lock_guard<std::mutex> lock(Map().m_mutex);
    DriveMap& map = LoadedMap();
    auto it = map.m_entries.find(Fold(canonical));
    if (it == map.m_entries.end())
        return false;
    *hostFolder = it->second.m_hostFolder;
    *driveType = it->second.m_type;
    return true;
}

bool FindDriveOfHostPath(const std::string& hostPath, std::string* root, std::string* rest)
{
    std::lock_guard<std::mutex> lock(Map().m_mutex);
    DriveMap& map = LoadedMap();
    const DriveEntry* best = nullptr;
    for (const auto& [key, entry] : map.m_entries) {
        const std::string& folder = entry.m_hostFolder;
        // A plain prefix is not enough: "/mnt/share" holds "/mnt/share/a" but not "/mnt/shared".
        bool inside = folder == "/" ? !hostPath.empty() && hostPath[0] == '/'
                                    : hostPath.compare(0, folder.size(), folder) == 0 &&
                                          (hostPath.size() == folder.size() || hostPath[folder.size()] == '/');
        // The longest folder wins; between equal ones, a drive letter before a share.
        if (inside && (!best || folder.size() > best->m_hostFolder.size() ||
                       (folder.size() == best->m_hostFolder.size() && entry.m_root < best->m_root)))
            best = &entry;
    }
    if (!best)
        return false;
    *root = best->m_root;
    *rest = best->m_hostFolder == "/" ? hostPath : hostPath.substr(best->m_hostFolder.size());
    // Also reached for a mapped folder written with a trailing slash: "/mnt/share/" leaves "/",
    // which becomes "".
    if (rest->size() == 1)
        rest->clear();  // the host root itself
    return true;
}

UINT GetDriveTypeA(LPCSTR rootPathName)
{
    std::string root;
    if (rootPathName) {
        root = rootPathName;
    } else {
        char current[MAX_PATH];
        DWORD length = GetCurrentDirectoryA(sizeof current, current);
        // A length of at least the buffer size means the path did not fit, so current holds
        // nothing usable.
        if (length == 0 || length >= sizeof current)
            return DRIVE_UNKNOWN;
        std::string rest;
        if (!WinSplitRoot(current, &root, &rest))
            return DRIVE_UNKNOWN;
    }
    std::string canonical;
    // Only "C:" and "C:" with one separator pass; "C:\dir" is no root. The separator is cut
    // because LookupDrive takes the bare form.
    if (root.size() >= 2 && root[1] == ':') {
        if (root.size() > 3 || (root.size() == 3 && root[2] != '\\' && root[2] != '/'))
            return DRIVE_NO_ROOT_DIR;
        root.resize(2);
    } else {
        std::string rest;
        if (!WinSplitRoot(root, &canonical, &rest) || canonical[0] != '\\' || (!rest.empty() && rest != "\\"))
            return DRIVE_NO_ROOT_DIR;
        root = canonical;
    }
    std::string hostFolder;
    UINT type = DRIVE_UNKNOWN;
    if (!LookupDrive(root, &hostFolder, &type))
        return DRIVE_NO_ROOT_DIR;
    // The map's mutex is already released here, so a slow host folder does not hold up other
    // lookups.
    ClOsFileInfo info;
    if (ClOsEnv::Current().Stat(hostFolder, &info) != 0 || !info.m_isDir)
        return DRIVE_NO_ROOT_DIR;
    return type;
}
