// One hive of the registry stand-in: its tree in memory and its text file
// ("<hive name>.reg" in the registry folder), reached through the OS seam.
//
// The tree follows the file: it is read on first use and read again when the
// file's size or modification time differs from what this process last read
// or wrote (another process changed it). Every change is saved at once and
// durably: the text goes to a temporary file beside the hive file, which is
// synced and renamed over it, and the folder is synced. A save that fails
// drops the tree, so that the next use reads the file again and memory never
// claims what the disk does not hold.
//
// A hive file that cannot be read (other than being absent) makes the hive
// unusable until the file can be read: reads and writes report the error
// instead of replacing the file with an empty tree.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/win/registrytree.h"

class ClRegHive {
public:
    explicit ClRegHive(std::string name) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }

    // Brings the tree up to date with the file in folder. ERROR_SUCCESS, or
    // the Win32 error that stopped the reading.
    [[nodiscard]] DWORD Refresh(const std::string& folder);
    // The tree; valid after a successful Refresh.
    ClRegKey& Root() { return *m_root; }
    // Writes the tree to its file in folder (created with its parents).
    [[nodiscard]] DWORD Save(const std::string& folder);
    // Forgets the tree; the next Refresh reads the file.
    void Drop();

private:
    struct ClStamp {
        bool m_exists = false;
        uint64_t m_size = 0;
        int64_t m_modified = 0;
        bool operator==(const ClStamp& other) const = default;
    };

    std::string FilePath(const std::string& folder) const;
    [[nodiscard]] DWORD ReadStamp(const std::string& path, ClStamp* stamp) const;
    [[nodiscard]] DWORD Load(const std::string& path, const ClStamp& stamp);

    std::string m_name;
    std::unique_ptr<ClRegKey> m_root;  // null until read, and after Drop
    ClStamp m_stamp;                   // of the file as last read or written
};
