/*
 * Runs the cabinet reader against memory instead of disk and makes the cabinets it reads. The I/O
 * callbacks work on the table behind Fs and on a table of open inputs; both outlive a single test,
 * so ResetFs has to run before a test stores its files. RunCopy connects the callbacks to a reader
 * and passes a Walker, which records the notifications and creates the outputs. Cabinets are laid
 * out from a CabSpec by BuildCabinet or made by the gcab program in a temporary directory, and two
 * generators supply repeatable contents.
 */
#include "base/tests/cabtestkit.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/cabformat.h"

extern char** environ;

namespace cabtest {

namespace {

// Inside the unnamed namespace this name hides the function OpenInput declared for the tests. The
// position belongs to the handle, so two handles on one file move independently.
struct OpenInput {
    std::string name;
    int64_t position;
};
std::map<CABHANDLE, OpenInput> g_inputs;
// Inputs and outputs draw from one counter, so a handle belongs to one table. Starting at 100
// keeps clear of 0 and -1, which mean skip and abort as answers, and ResetFs lets the count run
// on.
CABHANDLE g_nextHandle = 100;

CABHANDLE MemOpen(const char* name, int, int)
{
    if (!Fs().files.count(name))
        return -1;
    CABHANDLE hf = g_nextHandle++;
    g_inputs[hf] = OpenInput{name, 0};
    return hf;
}

int32_t MemRead(CABHANDLE hf, void* buffer, uint32_t cb)
{
    auto it = g_inputs.find(hf);
    if (it == g_inputs.end())
        return -1;
    const Bytes& file = Fs().files[it->second.name];
    int64_t at = it->second.position;
    // Clamps the read to what is left: with 10 bytes and position 8, a request for 4 gives 2. A
    // position past the end makes the difference negative and gives 0, not an error.
    int64_t count = std::max<int64_t>(0, std::min<int64_t>(cb, static_cast<int64_t>(file.size()) - at));
    if (count > 0)
        std::memcpy(buffer, file.data() + at, static_cast<size_t>(count));
    it->second.position += count;
    return static_cast<int32_t>(count);
}

int32_t MemWrite(CABHANDLE hf, const void* buffer, uint32_t cb)
{
    auto it = Fs().outputs.find(hf);
    if (it == Fs().outputs.end())
        return -1;
    uint32_t count = cb;
    // A negative budget means no limit. With 100 left, a write of 300 stores 100 bytes and returns
    // 100, and the next write returns 0.
    if (Fs().writeBudget >= 0) {
        count = static_cast<uint32_t>(std::min<int64_t>(cb, Fs().writeBudget));
        Fs().writeBudget -= count;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
    it->second.insert(it->second.end(), bytes, bytes + count);
    return static_cast<int32_t>(count);
}

int MemClose(CABHANDLE hf)
{
    if (g_inputs.erase(hf))
        return 0;
    // A closed output stays in the table, so its contents can still be compared after the walk;
    // closing just raises the counter.
    if (Fs().outputs.count(hf)) {
        ++Fs().closedOutputs;
        return 0;
    }
    return -1;
}

int32_t MemSeek(CABHANDLE hf, int32_t distance, int origin)
{
    auto it = g_inputs.find(hf);
    if (it == g_inputs.end())
        return -1;
    int64_t size = static_cast<int64_t>(Fs().files[it->second.name].size());
    // Origin 0 counts from the start, 1 from the current position and other values from the end. A
    // target before the start fails, but one past the end is accepted and later reads give 0
    // bytes.
    int64_t base = origin == 0 ? 0 : origin == 1 ? it->second.position : size;
    int64_t target = base + distance;
    if (target < 0)
        return -1;
    it->second.position = target;
    return static_cast<int32_t>(target);
}

void Append(Bytes& out, const uint8_t* bytes, size_t count) { out.insert(out.end(), bytes, bytes + count); }

void AppendName(Bytes& out, const std::string& name)
{
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
}

// Bits into 16-bit little-endian words, most significant bit first, as LZX
// reads them.
struct BitWriter {
    // out receives whole 16-bit words only; the bits of an unfinished word wait in word and count,
    // so Align has to come before out is used.
    Bytes out;
    uint32_t word = 0;
    int count = 0;
    void Put(uint32_t value, int bits)
    {
        for (int i = bits - 1; i >= 0; --i) {
            word = (word << 1) | ((value >> i) & 1);
            if (++count == 16) {
                out.push_back(static_cast<uint8_t>(word));
                out.push_back(static_cast<uint8_t>(word >> 8));
                word = 0;
                count = 0;
            }
        }
    }
    // The outer remainder keeps a full word from being added when the bits are already aligned:
    // count 12 adds 4 zeros, count 0 adds none.
    void Align() { Put(0, (16 - count) % 16); }
};

}  // namespace

MemFiles& Fs()
{
    static MemFiles files;
    return files;
}

void ResetFs()
{
    // Replacing the whole object also restores the write budget and the closed count. Handles from
    // before the reset are no longer known to the callbacks.
    Fs() = MemFiles{};
    g_inputs.clear();
}

CABHANDLE NewOutput()
{
    CABHANDLE hf = g_nextHandle++;
    Fs().outputs[hf] = Bytes{};
    return hf;
}

CABHANDLE OpenInput(const char* name) { return MemOpen(name, CAB_OPEN_FLAGS, CAB_OPEN_MODE); }

void UseMemIo(ClCabReader& reader, CABERROR* error)
{
    reader.SetIo(&MemOpen, &MemRead, &MemWrite, &MemClose, &MemSeek, error);
}

CABHANDLE Walker::Callback(int type, CABNOTIFICATION* notification)
{
    Walker* walker = static_cast<Walker*>(notification->pv);
    bool named = type == CABNOTIFY_PARTIAL_FILE || type == CABNOTIFY_COPY_FILE || type == CABNOTIFY_CLOSE_FILE ||
                 type == CABNOTIFY_NEXT_CABINET;
    // Recorded before the policy runs, so seen holds what the reader sent even if the policy
    // rewrites cb or iFolder. The name is kept just for the types listed above.
    walker->seen.push_back(Seen{type, named && notification->psz1 ? notification->psz1 : "", notification->cb,
                                notification->iFolder});
    return walker->policy ? walker->policy(type, notification) : walker->Default(type, notification);
}

// Accepts each file by giving it a new output, confirms a close with 1 and answers 0 to the rest,
// which lets the walk go on. Policies call it for the notifications they do not handle themselves.
CABHANDLE Walker::Default(int type, CABNOTIFICATION* notification)
{
    if (type == CABNOTIFY_COPY_FILE) {
        CABHANDLE hf = NewOutput();
        outputs[notification->psz1] = hf;
        return hf;
    }
    return type == CABNOTIFY_CLOSE_FILE ? 1 : 0;
}

Bytes Walker::Output(const std::string& name) const
{
    auto it = outputs.find(name);
    return it == outputs.end() ? Bytes{} : Fs().outputs[it->second];
}

std::vector<int> Walker::Types() const
{
    std::vector<int> types;
    for (const Seen& s : seen)
        types.push_back(s.type);
    return types;
}

BOOL RunCopy(ClCabReader& reader, CABERROR& error, Walker& walker, const char* name, const char* path)
{
    UseMemIo(reader, &error);
    return reader.Copy(name, path, 0, &Walker::Callback, &walker);
}

Bytes BuildCabinet(const CabSpec& spec)
{
    bool reserve = spec.flags & CAB_FLAG_RESERVE_PRESENT;
    Bytes names;
    if (spec.flags & CAB_FLAG_PREV_CABINET) {
        AppendName(names, spec.prevCabinet);
        AppendName(names, spec.prevDisk);
    }
    if (spec.flags & CAB_FLAG_NEXT_CABINET) {
        AppendName(names, spec.nextCabinet);
        AppendName(names, spec.nextDisk);
    }
    size_t folderEntry = CabFolderView::kSize + (reserve ? spec.cbFolderReserve : 0);
    size_t dataHeader = CabDataView::kSize + (reserve ? spec.cbDataReserve : 0);
    // The order is header, reserve sizes and area, names, folder entries, file entries, data. For
    // two folders and files "a.txt" and "b.bin" without flags, folders start at 36, files at 52
    // and data at 96.
    size_t foldersAt = CabHeaderView::kSize + (reserve ? 4 + spec.cbHeaderReserve : 0) + names.size();
    size_t filesAt = foldersAt + spec.folders.size() * folderEntry;
    size_t filesSize = 0;
    for (const FileSpec& file : spec.files)
        filesSize += CabFileView::kSize + file.name.size() + 1;

    Bytes folders, files, data;
    size_t dataAt = filesAt + filesSize;
    for (const FolderSpec& folder : spec.folders) {
        uint8_t entry[CabFolderView::kSize];
        // data.size() is read before this folder's blocks are added, so it gives the offset of its
        // first block. In that example the first folder adds 8 + 300 bytes, and the second starts
        // at 404.
        CabWriteFolder(static_cast<uint32_t>(dataAt + data.size()), static_cast<uint16_t>(folder.blocks.size()),
                       folder.typeCompress, entry);
        Append(folders, entry, sizeof(entry));
        folders.insert(folders.end(), folderEntry - CabFolderView::kSize, 0xA5);
        for (const BlockSpec& block : folder.blocks) {
            // CabWriteData fills the fixed part, so the filler remains in the reserve bytes behind
            // it.
            Bytes header(dataHeader, 0xA5);
            CabWriteData(0, static_cast<uint16_t>(block.data.size()), block.cbUncomp,
                         std::span<uint8_t, CabDataView::kSize>(header.data(), CabDataView::kSize));
            uint32_t csum = block.csum;
            if (block.computeChecksum) {
                // The sum over the data seeds the sum over the header from byte 4 on, which takes
                // in both sizes and the reserve but not the checksum field itself.
                csum = CabChecksum(block.data, 0);
                csum = CabChecksum(std::span<const uint8_t>(header.data() + 4, header.size() - 4), csum);
            }
            LeStore32(header.data(), csum);
            Append(data, header.data(), header.size());
            Append(data, block.data.data(), block.data.size());
        }
    }
    for (const FileSpec& file : spec.files) {
        uint8_t entry[CabFileView::kSize];
        CabWriteFile(file.size, file.offset, file.iFolder, 0x5A21, 0x6000, file.attribs, entry);
        Append(files, entry, sizeof(entry));
        AppendName(files, file.name);
    }

    CabHeaderFields fields;
    fields.cbCabinet = static_cast<uint32_t>(dataAt + data.size());
    fields.coffFiles = static_cast<uint32_t>(filesAt);
    fields.cFolders = static_cast<uint16_t>(spec.folders.size());
    fields.cFiles = static_cast<uint16_t>(spec.files.size());
    fields.flags = spec.flags;
    fields.setID = spec.setID;
    fields.iCabinet = spec.iCabinet;
    Bytes out(CabHeaderView::kSize);
    CabWriteHeader(fields, std::span<uint8_t, CabHeaderView::kSize>(out.data(), CabHeaderView::kSize));
    if (reserve) {
        out.push_back(static_cast<uint8_t>(spec.cbHeaderReserve));
        out.push_back(static_cast<uint8_t>(spec.cbHeaderReserve >> 8));
        out.push_back(spec.cbFolderReserve);
        out.push_back(spec.cbDataReserve);
        out.insert(out.end(), spec.cbHeaderReserve, 0x5A);
    }
    // These appends have to follow the order used for foldersAt, filesAt and dataAt, or the stored
    // offsets point to the wrong place.
    Append(out, names.data(), names.size());
    Append(out, folders.data(), folders.size());
    Append(out, files.data(), files.size());
    Append(out, data.data(), data.size());
    return out;
}

FolderSpec StoredFolder(const Bytes& data, size_t blockSize)
{
    FolderSpec folder;
    // The last block takes the remainder, and empty data gives a folder without blocks. blockSize
    // must be above 0 for the loop to advance, and must fit in 16 bits.
    for (size_t at = 0; at < data.size(); at += blockSize) {
        size_t count = std::min(blockSize, data.size() - at);
        folder.blocks.push_back(BlockSpec{Bytes(data.begin() + at, data.begin() + at + count),
                                          static_cast<uint16_t>(count)});
    }
    return folder;
}

FolderSpec LzxFolder(const Bytes& data)
{
    FolderSpec folder;
    folder.typeCompress = CAB_COMPRESS_LZX | (15 << 8);
    for (size_t at = 0; at < data.size(); at += CAB_BLOCK_MAX) {
        size_t count = std::min<size_t>(CAB_BLOCK_MAX, data.size() - at);
        BitWriter bits;
        if (at == 0)
            bits.Put(0, 1);  // no call translation
        // The first frame has 1 + 3 + 24 = 28 bits and is padded with 4, later ones have 27 and
        // are padded with 5, so the bit part is 4 bytes either way.
        bits.Put(3, 3);      // an uncompressed block
        bits.Put(static_cast<uint32_t>(count >> 8), 16);
        bits.Put(static_cast<uint32_t>(count & 0xFF), 8);
        bits.Align();
        Bytes block = bits.out;
        // An uncompressed LZX block starts with the three repeated match offsets as 32-bit
        // little-endian values, here set to 1. With the bit part this puts 16 bytes before the
        // data.
        for (int r = 0; r < 3; ++r) {
            uint8_t one[4] = {1, 0, 0, 0};
            Append(block, one, 4);
        }
        Append(block, data.data() + at, count);
        // Keeps the block at an even length, as LZX works in 16-bit words. The padding is not part
        // of the uncompressed size.
        if (count & 1)
            block.push_back(0);
        folder.blocks.push_back(BlockSpec{block, static_cast<uint16_t>(count)});
    }
    return folder;
}

Bytes MakeGcabCabinet(const std::vector<std::pair<std::string, Bytes>>& files, bool zip)
{
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/cabtestXXXXXX";
    fs::path dir = mkdtemp(pattern);
    std::vector<std::string> args = {"gcab", "-c"};
    if (zip)
        args.push_back("-z");
    args.push_back("out.cab");
    for (const auto& [name, bytes] : files) {
        fs::create_directories((dir / name).parent_path());
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before gcab starts.
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                           static_cast<std::streamsize>(bytes.size()));
        args.push_back(name);
    }
    // These pointers refer to the strings in args, which must not change until the program has
    // been started.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Running inside the directory lets gcab take the relative names, so the temporary path does
    // not end up in the cabinet.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid;
    Bytes out;
    if (posix_spawnp(&pid, "gcab", &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        std::ifstream in(dir / "out.cab", std::ios::binary);
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    posix_spawn_file_actions_destroy(&actions);
    fs::remove_all(dir);
    return out;
}

Bytes PatternBytes(size_t size, uint32_t seed)
{
    Bytes out(size);
    // A shift-and-xor generator stays at 0 once there; adding 1 starts seed 0 at state 1. The same
    // seed gives the same bytes.
    uint32_t x = seed * 2654435761u + 1;
    for (uint8_t& b : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<uint8_t>(x);
    }
    return out;
}

Bytes TextBytes(size_t size)
{
    static const char kWords[] = "the quick brown fox jumps over the lazy dog while cabinets hold documents ";
    Bytes out(size);
    // Steps through the text by 7 and shifts by one more every 97 bytes, giving repetitive but not
    // strictly periodic data. A byte depends on its index alone, so a shorter result is a prefix
    // of a longer one.
    for (size_t i = 0; i < size; ++i)
        out[i] = static_cast<uint8_t>(kWords[(i * 7 + i / 97) % (sizeof(kWords) - 1)]);
    return out;
}

}  // namespace cabtest
