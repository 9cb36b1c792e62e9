// Test kit for the containers: a temporary folder holding one database's
// data files in each container form. Cabinet forms are made with gcab (one
// cabinet file per block) and described by a NAME.CBS written from the
// layout table; the "OSCF" form is the same cabinet with that signature.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "recdb/container.h"

namespace containertest {

using Bytes = std::vector<uint8_t>;

enum class Kind { kPlain, kStg, kCabMscf, kCabOscf, kCabMszip };
const char* KindName(Kind kind);
bool IsCabinet(Kind kind);

struct DataFile {
    std::string name;
    Bytes bytes;
};

// A fresh folder under the temporary folder, removed by the destructor.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    // The folder's path with a trailing '/'.
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

void WriteHostFile(const std::string& path, const Bytes& bytes);
Bytes ReadHostFile(const std::string& path);

// Writes the data files into folder as kind: plain files, DB.STG, or
// DB.CBS with DB.CAB cut into blocks of blockSize bytes. False when a tool
// failed.
bool MakeStore(Kind kind, const std::string& folder, const std::vector<DataFile>& files, uint32_t blockSize = 1000);

// The NAME.CBS bytes for streams whose blocks lie at the given cabinet positions.
struct CbsStream {
    std::string name;
    uint32_t size;
    std::vector<uint32_t> blockPositions;
};
Bytes MakeCbs(const std::string& cabinetName, uint32_t blockSize, const std::vector<CbsStream>& streams);

// Positions of the cabinet's file entries (CFFILE), by file name.
std::vector<std::pair<std::string, uint32_t>> CabFilePositions(const Bytes& cabinet);

// Bytes whose every value depends on seed and position.
Bytes Pattern(size_t size, uint32_t seed);

}  // namespace containertest
