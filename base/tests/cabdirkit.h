// Test kit for the cabinet directory and cabinet-entry streams: cabinets of
// named entries in one stored folder, put into the OS seam's test
// environment, and a reader of the file entry at a position.
#pragma once

#include <string>
#include <vector>

#include "base/tests/cabtestkit.h"
#include "platform/win/testenv.h"

namespace cabdirtest {

using cabtest::Bytes;
using cabtest::GcabCase;

struct Entry {
    std::string name;  // as stored in the cabinet (Windows-1251)
    Bytes bytes;
};

// One stored folder holding the entries in order; header flags as given.
// File entries carry the DOS date 2025-01-01 and time 12:00:00.
Bytes StoredCabinet(const std::vector<Entry>& entries, uint16_t flags = 0);
// Entries "file00.txt", "file01.txt", ... with distinct contents.
std::vector<Entry> NumberedEntries(int count);

// Puts bytes at the host path of the test environment.
void PutBytes(ClTestEnv& env, const std::string& hostPath, const Bytes& bytes);
// The name of the file entry at position in cab; empty when none fits there.
std::string NameAt(const Bytes& cab, uint32_t position);

}  // namespace cabdirtest
