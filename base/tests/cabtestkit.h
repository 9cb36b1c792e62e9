// Test kit for the cabinet reader: in-memory files behind the reader's I/O
// functions, a recording notification callback, a builder of cabinets that no
// tool makes (reserve areas, cabinet sets, LZX), and cabinets made by gcab.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/cabreader.h"

namespace cabtest {

using Bytes = std::vector<uint8_t>;

// The files the reader can open, by the name it opens (path + name), and
// the outputs the callbacks hand out. One set for the process.
struct MemFiles {
    std::map<std::string, Bytes> files;
    std::map<CABHANDLE, Bytes> outputs;
    int64_t writeBudget = -1;  // bytes writes may still take; -1 no limit
    int closedOutputs = 0;
};
MemFiles& Fs();
void ResetFs();
CABHANDLE NewOutput();
// An input handle on an in-memory file, at its start.
CABHANDLE OpenInput(const char* name);
// Gives the reader the in-memory functions and the error record.
void UseMemIo(ClCabReader& reader, CABERROR* error);

// One notification as the callback saw it.
struct Seen {
    int type;
    std::string name;
    uint32_t cb;
    uint16_t iFolder;
};

// Records every notification; by default extracts every file into a new
// output and accepts every close. Policy, when set, answers instead.
struct Walker {
    std::vector<Seen> seen;
    std::map<std::string, CABHANDLE> outputs;
    std::function<CABHANDLE(int, CABNOTIFICATION*)> policy;

    static CABHANDLE Callback(int type, CABNOTIFICATION* notification);
    CABHANDLE Default(int type, CABNOTIFICATION* notification);
    Bytes Output(const std::string& name) const;
    std::vector<int> Types() const;
};

// Runs a whole walk of the in-memory cabinet "name".
BOOL RunCopy(ClCabReader& reader, CABERROR& error, Walker& walker, const char* name, const char* path = "");

// A cabinet to build. Block checksums are computed unless csum is given.
struct BlockSpec {
    Bytes data;
    uint16_t cbUncomp;
    bool computeChecksum = true;
    uint32_t csum = 0;
};
struct FolderSpec {
    uint16_t typeCompress = 0;
    std::vector<BlockSpec> blocks;
};
struct FileSpec {
    std::string name;
    uint32_t size;
    uint32_t offset;
    uint16_t iFolder;
    uint16_t attribs = 0x20;
};
struct CabSpec {
    uint16_t flags = 0;
    uint16_t setID = 0x1234;
    uint16_t iCabinet = 0;
    std::string prevCabinet, prevDisk, nextCabinet, nextDisk;
    uint16_t cbHeaderReserve = 0;
    uint8_t cbFolderReserve = 0;
    uint8_t cbDataReserve = 0;
    std::vector<FolderSpec> folders;
    std::vector<FileSpec> files;
};
Bytes BuildCabinet(const CabSpec& spec);

// The bytes cut into stored blocks.
FolderSpec StoredFolder(const Bytes& data, size_t blockSize = 32768);
// The bytes as an LZX folder (window 2^15) of uncompressed LZX blocks, one
// 32 KiB frame per data block.
FolderSpec LzxFolder(const Bytes& data);

// A row of the tables run over gcab's cabinets: stored or MSZIP, and the
// signature the cabinet is given.
struct GcabCase {
    const char* label;
    bool zip;
    char signature;
};

// A cabinet made by gcab of the named files, compressed with MSZIP when zip.
Bytes MakeGcabCabinet(const std::vector<std::pair<std::string, Bytes>>& files, bool zip);

Bytes PatternBytes(size_t size, uint32_t seed);
Bytes TextBytes(size_t size);

}  // namespace cabtest
