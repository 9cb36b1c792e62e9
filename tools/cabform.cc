/*
 * Cuts a base's data files into block files in a temporary folder, has gcab store them in one
 * cabinet, then reads that cabinet's file table back to learn where each block's entry lies. One
 * order ties the steps together: data file by data file, block by block, the names go to gcab, are
 * checked against the table and are consumed again when the directory file is built. The target
 * folder is written to only after the cabinet has passed that check. Making a new base puts one
 * step in front: the plain files are made in a second temporary folder and packed from there.
 */
#include "tools/cabform.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/cabformat.h"
#include "platform/win/lebytes.h"
#include "platform/win/spawn.h"
#include "recdb/containercbs.h"
#include "recdb/dictionary.h"
#include "tools/basemaker.h"
#include "platform/win/winpath.h"
#include "tools/toolfail.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

bool ReadHost(const fs::path& path, Bytes* bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file is normal here; only a real read error sets bad(). An empty
    // file gives empty bytes and true.
    return !in.bad();
}

bool WriteHost(const fs::path& path, const Bytes& bytes)
{
    // An existing file is refused, not replaced, which keeps a base already in the target folder
    // from being overwritten.
    if (fs::exists(path))
        return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing first flushes the buffer, so a write that fails only then still shows in fail().
    out.close();
    return !out.fail();
}

// The data-file names that NAME.DBS lists.
bool DataFileNames(const Bytes& dbs, std::vector<std::string>* names)
{
    DB_DICTIONARY dictionary;
    const uint8_t* end = nullptr;
    // The file names start where the dictionary's decoding stopped, so end is valid only once the
    // first call has succeeded.
    return DbDecodeDictionary(dbs.data(), dbs.data() + dbs.size(), &dictionary, &end) &&
           DbDecodeFileNames(end, dbs.data() + dbs.size(), dictionary.m_fileCount, names);
}

// A folder under the temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "orvcabXXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards. On
        // failure m_path stays empty, which callers must test.
        if (mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~ScratchFolder()
    {
        // With an error code remove_all reports a failed removal here instead of throwing out of
        // the destructor.
        std::error_code ignored;
        if (!m_path.empty())
            fs::remove_all(m_path, ignored);
    }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// Looks through PATH from left to right and gives the first executable match, or an empty string.
// For "/usr/bin:/bin" the pieces are 0 to 8 and 9 to 13; then at is 14 and the loop ends. Empty
// pieces are skipped.
std::string FindProgram(const char* name)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    for (size_t at = 0; at <= dirs.size();) {
        const size_t end = std::min(dirs.find(':', at), dirs.size());
        const fs::path candidate = fs::path(dirs.substr(at, end - at)) / name;
        if (end > at && access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        at = end + 1;
    }
    return "";
}

// Runs gcab to make cabinet of the files (host paths), stored without
// their folders; waits for it.
bool RunGcab(const fs::path& cabinet, const std::vector<std::string>& files, std::string* error)
{
    const std::string gcab = FindProgram("gcab");
    if (gcab.empty())
        return ToolFail(error, "gcab is not installed");
    std::vector<std::string> args = {"-c", "-n", cabinet.string()};
    args.insert(args.end(), files.begin(), files.end());
    int pid = 0;
    if (WinSpawnProcess(gcab, args, &pid) != 0)
        return ToolFail(error, "gcab cannot be started");
    int status = 0;
    // A gcab ended by a signal counts as failed, as does one with a nonzero status.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return ToolFail(error, "gcab failed");
    return true;
}

// The cabinet position of every file entry (CFFILE), in entry order, with
// the names checked against those given.
bool FileEntryPositions(const Bytes& cabinet, const std::vector<std::string>& names, std::vector<uint32_t>* positions)
{
    if (cabinet.size() < CabHeaderView::kSize)
        return false;
    const CabHeaderView header(std::span<const uint8_t, CabHeaderView::kSize>(cabinet.data(), CabHeaderView::kSize));
    // Equal counts make sure that success yields exactly one position per name.
    if (header.CFiles() != names.size() || (header.Flags() & CAB_FLAG_RESERVE_PRESENT))
        return false;
    uint64_t at = header.CoffFiles();
    for (const std::string& name : names) {
        // The bounds test must come first: the comparison reads name.size() bytes behind the fixed
        // part. Each entry is the fixed part, the name and a zero, so "f0b0" moves at by kSize +
        // 5.
        if (at + CabFileView::kSize + name.size() + 1 > cabinet.size() ||
            name.compare(0, name.size(), reinterpret_cast<const char*>(cabinet.data() + at + CabFileView::kSize),
                         name.size()) != 0)
            return false;
        positions->push_back(static_cast<uint32_t>(at));
        at += CabFileView::kSize + name.size() + 1;
    }
    return true;
}

void Append32(Bytes* out, uint32_t value)
{
    out->resize(out->size() + 4);
    LeStore32(out->data() + out->size() - 4, value);
}

// NAME.CBS: the header with the cabinet's name, then one entry per data
// file (its table right after its name) listing its blocks' positions.
Bytes DirectoryFile(const std::string& cabinetName, const std::vector<std::string>& streams,
                    const std::vector<uint32_t>& sizes, const std::vector<uint32_t>& positions)
{
    Bytes out(DbCbsHeader::kNameOffset, 0);
    out.insert(out.end(), cabinetName.begin(), cabinetName.end());
    out.push_back(0);
    // The header's length includes the cabinet name and its zero, so it can be stored only once
    // both are in place.
    LeStore32(out.data() + 0, static_cast<uint32_t>(out.size()));
    LeStore32(out.data() + 8, kClCabBlockSize);
    // Runs on across all data files, never restarting, so positions must be in the order in which
    // the blocks were cut.
    size_t next = 0;
    for (size_t i = 0; i < streams.size(); ++i) {
        // This length covers the fixed part, the name and its zero, but not the table behind them.
        Append32(&out, static_cast<uint32_t>(DbCbsEntry::kFixedSize + streams[i].size() + 1));
        Append32(&out, sizes[i]);
        out.insert(out.end(), streams[i].begin(), streams[i].end());
        out.push_back(0);
        // One position per started block: 70000 bytes give three, at 0, 32768 and 65536. An empty
        // data file gets an entry with no table.
        for (uint32_t at = 0; at < sizes[i]; at += kClCabBlockSize)
            Append32(&out, positions[next++]);
    }
    return out;
}

}  // namespace

bool ClPackCabinet(const std::string& sourceFolder, const std::string& name, const std::string& targetFolder,
                   std::string* error)
{
    const fs::path source(sourceFolder), target(targetFolder);
    Bytes dbs, dbv;
    std::vector<std::string> streams;
    if (!ReadHost(source / (name + ".DBS"), &dbs) || !ReadHost(source / (name + ".DBV"), &dbv) ||
        !DataFileNames(dbs, &streams))
        return ToolFail(error, "cannot read the base " + name + " in " + sourceFolder);
    ScratchFolder scratch;
    if (scratch.Path().empty())
        return ToolFail(error, "cannot make a temporary folder");
    std::vector<std::string> blockFiles, blockNames;
    std::vector<uint32_t> sizes;
    for (size_t i = 0; i < streams.size(); ++i) {
        Bytes data;
        if (!ReadHost(source / streams[i], &data))
            return ToolFail(error, "cannot read the data file " + streams[i]);
        sizes.push_back(static_cast<uint32_t>(data.size()));
        // The last block may be short: 70000 bytes as data file 0 become f0b0 and f0b1 of 32768
        // bytes and f0b2 of 4464.
        for (size_t at = 0, k = 0; at < data.size(); at += kClCabBlockSize, ++k) {
            const std::string blockName = "f" + std::to_string(i) + "b" + std::to_string(k);
            const size_t end = std::min(data.size(), at + kClCabBlockSize);
            if (!WriteHost(scratch.Path() / blockName, Bytes(data.begin() + at, data.begin() + end)))
                return ToolFail(error, "cannot write a block file");
            blockFiles.push_back((scratch.Path() / blockName).string());
            blockNames.push_back(blockName);
        }
    }
    // A cabinet header counts its files in 16 bits.
    if (blockNames.size() > 0xFFFF)
        return ToolFail(error, "the data files have more blocks than a cabinet holds");
    const std::string cabinetName = name + ".CAB";
    const fs::path built = scratch.Path() / cabinetName;
    if (!RunGcab(built, blockFiles, error))
        return false;
    Bytes cabinet;
    std::vector<uint32_t> positions;
    if (!ReadHost(built, &cabinet) || !FileEntryPositions(cabinet, blockNames, &positions))
        return ToolFail(error, "the cabinet gcab made does not list the blocks in order");
    // The directory file comes last, so it is written only when the three files it belongs with
    // are complete.
    if (!WriteHost(target / (name + ".DBS"), dbs) || !WriteHost(target / (name + ".DBV"), dbv) ||
        !WriteHost(target / cabinetName, cabinet) ||
        !WriteHost(target / (name + ".CBS"), DirectoryFile(cabinetName, streams, sizes, positions)))
        return ToolFail(error, "cannot write the cabinet form into " + targetFolder + " (do its files exist already?)");
    return true;
}

bool ClMakeCabinetBase(const ClBaseRequest& request, std::string* error)
{
    std::string targetFolder;
    if (WinResolvePath(request.m_folder.c_str(), &targetFolder) != 0)
        return ToolFail(error, "cannot find the folder " + request.m_folder);
    ScratchFolder aside;
    std::string asideFolder;
    // The request's folder is not a host path, so the temporary folder's path is converted before
    // it takes that place.
    if (aside.Path().empty() || !WinPathFromHost(aside.Path().string(), &asideFolder))
        return ToolFail(error, "cannot make a temporary folder");
    ClBaseRequest plain = request;
    plain.m_folder = asideFolder;
    plain.m_form = ClBaseForm::kPlainFiles;
    return ClMakeBase(plain, error) &&
           ClPackCabinet(aside.Path().string(), ClBaseFileName(request.m_name), targetFolder, error);
}
