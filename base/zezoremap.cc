#include "base/zezoremap.h"

#include <memory>
#include <string>

#include "platform/win/osenv.h"
#include "platform/win/winpath.h"

namespace {

// Tables as Init makes them: no buckets until restored, a pool of 20 blocks
// of 4 MiB.
constexpr unsigned kTablePoolBlocks = 20;
constexpr unsigned kTablePoolBlockSize = 0x400000;

ClHash<unsigned int>* NewTable() { return new ClHash<unsigned int>(0, kTablePoolBlocks, kTablePoolBlockSize); }

void DeleteTables(ClZezoRemapTables& tables) {
    delete tables.m_tableA;
    delete tables.m_tableB;
    delete tables.m_tableC;
    tables = ClZezoRemapTables();
}

// Restores the tables from the images after the header; false when an image
// lies outside the file or is refused.
bool RestoreImages(const BYTE* file, uint64_t fileSize, ClZezoRemapTables& tables) {
    const uint64_t sizeA = ZezoRemapSizeA(file);
    const uint64_t sizeB = ZezoRemapSizeB(file);
    const uint64_t startB = kZezoRemapHeaderSize + sizeA;
    const uint64_t startC = startB + sizeB;
    if (startC > fileSize) return false;
    if (tables.m_tableA->RestoreHash(file + kZezoRemapHeaderSize, static_cast<unsigned>(sizeA)) != S_OK) return false;
    if (tables.m_tableB->RestoreHash(file + startB, static_cast<unsigned>(sizeB)) != S_OK) return false;
    // Image C has no size of its own: it runs to the end of the file.
    const uint64_t sizeC = fileSize - startC;
    if (tables.m_tableC && (sizeC > 0xFFFFFFFFu ||
                            tables.m_tableC->RestoreHash(file + startC, static_cast<unsigned>(sizeC)) != S_OK))
        return false;
    return true;
}

}  // namespace

ClZezoRemapTables ReadZezoRemapFile(const char* path, int kind, bool withTableC) {
    ClZezoRemapTables tables;
    if (path == nullptr) return tables;
    tables.m_tableA = NewTable();
    tables.m_tableB = NewTable();
    if (withTableC) tables.m_tableC = NewTable();

    std::string hostPath;
    std::unique_ptr<ClOsMapping> mapping;
    const bool accepted = WinResolvePath(path, &hostPath) == 0 &&
                          ClOsEnv::Current().MapFile(hostPath, 0, 0, &mapping) == 0 &&
                          mapping->Size() >= kZezoRemapHeaderSize &&
                          ZezoRemapKind(mapping->Data()) == static_cast<DWORD>(kind) &&
                          RestoreImages(mapping->Data(), mapping->Size(), tables);
    if (!accepted) DeleteTables(tables);
    return tables;
}
