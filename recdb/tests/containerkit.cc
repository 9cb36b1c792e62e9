/*
 * Builds one database's data files on disk in a chosen form. Plain files are written as they are,
 * and a storage file is filled through the container class itself. For a cabinet, the data is
 * first cut into named blocks and packed; the positions of the packed entries are then read from
 * the cabinet bytes and put into the table file that ties each data file to its blocks. Folder
 * paths are joined to names without a separator, so they must end in '/'.
 */
#include "recdb/tests/containerkit.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/tests/cabtestkit.h"
#include "platform/win/lebytes.h"
#include "recdb/containerstg.h"

namespace containertest {

const char* KindName(Kind kind)
{
    switch (kind) {
    case Kind::kPlain: return "Plain";
    case Kind::kStg: return "Stg";
    case Kind::kCabMscf: return "CabMscf";
    case Kind::kCabOscf: return "CabOscf";
    case Kind::kCabMszip: return "CabMszip";
    }
    return "?";
}

bool IsCabinet(Kind kind)
{
    return kind == Kind::kCabMscf || kind == Kind::kCabOscf || kind == Kind::kCabMszip;
}

TempFolder::TempFolder()
{
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/recdbXXXXXX";
    m_path = std::string(mkdtemp(pattern)) + "/";
}

TempFolder::~TempFolder()
{
    // Given an error code, remove_all reports a failure there instead of throwing filesystem_error
    // out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void WriteHostFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadHostFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes Pattern(size_t size, uint32_t seed)
{
    return cabtest::PatternBytes(size, seed);
}

std::vector<std::pair<std::string, uint32_t>> CabFilePositions(const Bytes& cabinet)
{
    std::vector<std::pair<std::string, uint32_t>> positions;
    if (cabinet.size() < 36)
        return positions;
    uint32_t at = LeLoad32(cabinet.data() + 16);
    const uint16_t count = LeLoad16(cabinet.data() + 28);
    for (uint16_t i = 0; i < count && at + 16 < cabinet.size(); ++i) {
        const char* name = reinterpret_cast<const char*>(cabinet.data() + at + 16);
        positions.emplace_back(name, at);
        // An entry is 16 fixed bytes, the name and its NUL: "s0b0" takes 16 + 4 + 1 = 21 bytes,
        // and the next entry follows directly.
        at += 16 + static_cast<uint32_t>(std::string(name).size()) + 1;
    }
    return positions;
}

Bytes MakeCbs(const std::string& cabinetName, uint32_t blockSize, const std::vector<CbsStream>& streams)
{
    Bytes out(16, 0);
    out.insert(out.end(), cabinetName.begin(), cabinetName.end());
    out.push_back(0);
    // Length of the header with the name: 16 + 6 + 1 = 23 for "DB.CAB".
    LeStore32(out.data(), static_cast<uint32_t>(out.size()));
    LeStore32(out.data() + 8, blockSize);
    for (const CbsStream& stream : streams) {
        const size_t entry = out.size();
        out.resize(entry + 8);
        out.insert(out.end(), stream.name.begin(), stream.name.end());
        out.push_back(0);
        out.resize(out.size() + 3, 0xEE);  // padding before the table
        // Taken before the positions are appended, so it is the table's offset from the entry's
        // start: 8 + 5 + 1 + 3 = 17 for "A.dat".
        LeStore32(out.data() + entry, static_cast<uint32_t>(out.size() - entry));
        LeStore32(out.data() + entry + 4, stream.size);
        for (uint32_t position : stream.blockPositions) {
            out.resize(out.size() + 4);
            LeStore32(out.data() + out.size() - 4, position);
        }
    }
    return out;
}

namespace {

bool MakeStg(const std::string& folder, const std::vector<DataFile>& files)
{
    const std::string path = folder + "DB.STG";
    if (!DB_STG_CONTAINER::CreateStorageFile(path.c_str()))
        return false;
    DB_STG_CONTAINER container;
    if (!container.Open(path.c_str(), kDbModeWrite))
        return false;
    for (const DataFile& file : files) {
        if (!container.CreateDataFile(file.name.c_str()))
            return false;
        std::unique_ptr<DB_DATA_FILE> stream = container.NewFile(0);
        uint32_t done = 0;
        if (!stream->Open(file.name.c_str()) ||
            !stream->Write(file.bytes.data(), static_cast<uint32_t>(file.bytes.size()), &done))
            return false;
    }
    // Each stream was released at the end of its loop pass, so none is open when the commit runs.
    return container.Commit();
}

bool MakeCab(Kind kind, const std::string& folder, const std::vector<DataFile>& files, uint32_t blockSize)
{
    std::vector<std::pair<std::string, cabtest::Bytes>> blocks;
    for (size_t i = 0; i < files.size(); ++i) {
        // A first file of 2500 bytes in blocks of 1000 gives s0b0 and s0b1 of 1000 bytes and s0b2
        // of 500; an empty file gives no block. blockSize must not be 0, or the loop never
        // advances.
        for (size_t at = 0, k = 0; at < files[i].bytes.size(); at += blockSize, ++k) {
            const size_t end = std::min(files[i].bytes.size(), at + blockSize);
            blocks.emplace_back("s" + std::to_string(i) + "b" + std::to_string(k),
                                cabtest::Bytes(files[i].bytes.begin() + at, files[i].bytes.begin() + end));
        }
    }
    Bytes cabinet = cabtest::MakeGcabCabinet(blocks, kind == Kind::kCabMszip);
    if (cabinet.size() < 36)
        return false;
    const auto positions = CabFilePositions(cabinet);
    std::vector<CbsStream> streams;
    size_t next = 0;
    for (const DataFile& file : files) {
        CbsStream stream{file.name, static_cast<uint32_t>(file.bytes.size()), {}};
        for (size_t at = 0; at < file.bytes.size(); at += blockSize) {
            // Positions are matched to blocks by order, so next runs on across files; a cabinet
            // listing its entries in another order is refused here instead of yielding a table
            // with wrong positions.
            if (next >= positions.size() || positions[next].first != blocks[next].first)
                return false;
            stream.blockPositions.push_back(positions[next++].second);
        }
        streams.push_back(stream);
    }
    // Only the first signature byte changes, MSCF becoming OSCF, so the positions read above still
    // hold.
    if (kind == Kind::kCabOscf)
        cabinet[0] = 'O';
    WriteHostFile(folder + "DB.CAB", cabinet);
    WriteHostFile(folder + "DB.CBS", MakeCbs("DB.CAB", blockSize, streams));
    return true;
}

}  // namespace

bool MakeStore(Kind kind, const std::string& folder, const std::vector<DataFile>& files, uint32_t blockSize)
{
    switch (kind) {
    case Kind::kPlain:
        for (const DataFile& file : files)
            WriteHostFile(folder + file.name, file.bytes);
        return true;
    case Kind::kStg:
        return MakeStg(folder, files);
    default:
        return MakeCab(kind, folder, files, blockSize);
    }
}

}  // namespace containertest
