// The cabinet reader against cabinets made by gcab (stored and MSZIP, each
// also with the "OSCF" signature), hand-built cabinets (reserve areas,
// cabinet sets, LZX) and a table of corrupt cabinets. It proves that files
// come out byte-equal, that notifications arrive in the documented order with
// the documented contents, that the user's answers steer the walk, and that
// every corruption is refused with its error code instead of a crash or hang.
#include <gtest/gtest.h>

#include <cstring>

#include "base/cabformat.h"
#include "base/cabreader.h"
#include "base/tests/cabtestkit.h"

using namespace cabtest;

namespace {

// Each test gets a fresh gcab cabinet for its parameter, stored as dir/set.cab in the in-memory
// file table. m_files keeps the original contents in cabinet order, so the tests can compare the
// walker's outputs by index or by name.
class CabGcabTest : public ::testing::TestWithParam<GcabCase> {
protected:
    void SetUp() override
    {
        // The file table is one static object shared by the tests, so leftovers such as a write
        // budget or a count of closed outputs have to go before the cabinet is stored.
        ResetFs();
        // The sizes reach different paths: an empty file has nothing to decode, while 100000 and
        // 150000 bytes are more than one 32 KiB block can hold.
        m_files = {{"Data/Doc.htm", TextBytes(700)},
                   {"empty.txt", {}},
                   {"big.bin", PatternBytes(100000, 1)},
                   {"text.txt", TextBytes(150000)}};
        Bytes cab = MakeGcabCabinet(m_files, GetParam().zip);
        // 36 bytes is the fixed header. MakeGcabCabinet returns empty bytes when gcab cannot be
        // started, and this fatal check then stops the test before cab[0] is touched.
        ASSERT_GT(cab.size(), 36u) << "gcab made no cabinet";
        // The two signatures differ in this byte alone. Checksums cover the data blocks and not
        // the header, so nothing has to be recomputed.
        cab[0] = static_cast<uint8_t>(GetParam().signature);
        Fs().files["dir/set.cab"] = cab;
    }
    std::vector<std::pair<std::string, Bytes>> m_files;
};

TEST_P(CabGcabTest, ExtractsEveryFileByteEqualWithNotificationsInOrder)
{
    ClCabReader reader;
    CABERROR error{};
    Walker walker;
    ASSERT_TRUE(RunCopy(reader, error, walker, "set.cab", "dir/")) << error.code;
    EXPECT_EQ(error.failed, 0);
    // Cabinet info, enumerate, copy/close per file, and the closing enumerate.
    EXPECT_EQ(walker.Types(), (std::vector<int>{0, 5, 2, 3, 2, 3, 2, 3, 2, 3, 5}));
    // In an enumerate notification iFolder is the number of file entries still ahead, here the
    // four files.
    EXPECT_EQ(walker.seen[1].iFolder, 4);
    for (const auto& [name, bytes] : m_files) {
        // The path is stored with a backslash, and the walker keeps its outputs under the stored
        // name, so the lookup needs the translated form.
        std::string stored = name == "Data/Doc.htm" ? "Data\\Doc.htm" : name;
        EXPECT_EQ(walker.Output(stored), bytes) << stored;
    }
    // Info, enumerate, and the copy and close of the first file take indexes 0 to 3, so 4 is the
    // second copy. An empty file still gets its notifications, with size 0.
    EXPECT_EQ(walker.seen[4].name, "empty.txt");
    EXPECT_EQ(walker.seen[4].cb, 0u);
}

TEST_P(CabGcabTest, ExtractsChosenFilesInAnyOrder)
{
    // A first walk collects the position of each file entry; the second
    // extracts them last first, so that the folder has to start again.
    ClCabReader reader;
    CABERROR error{};
    std::vector<uint32_t> positions;
    int remaining = -1;
    Walker lister;
    lister.policy = [&](int type, CABNOTIFICATION* n) -> CABHANDLE {
        if (type == CABNOTIFY_ENUMERATE) {
            if (remaining < 0)
                remaining = n->iFolder;
            // Answering 1 brings the next enumerate after a single entry, with that entry's
            // position in cb. The count runs 4, 3, 2, 1, giving four positions, and at 0 the
            // answer 0 ends the walk.
            n->iFolder = remaining > 0 ? 1 : 0;
            if (remaining-- > 0)
                positions.push_back(n->cb);
        }
        return 0;
    };
    ASSERT_TRUE(RunCopy(reader, error, lister, "set.cab", "dir/"));
    ASSERT_EQ(positions.size(), 4u);

    // Going from entry 3 to entry 0 is a step backwards in the data; going from entry 0 to entry 2
    // passes over entry 1, which is not asked for.
    std::vector<uint32_t> order = {positions[3], positions[0], positions[2]};
    size_t next = 0;
    Walker walker;
    walker.policy = [&](int type, CABNOTIFICATION* n) -> CABHANDLE {
        if (type == CABNOTIFY_ENUMERATE) {
            // Writing cb sends the walk to the chosen entry. Three files take four enumerates,
            // because the last one finds the list used up and answers 0.
            n->iFolder = next < order.size() ? 1 : 0;
            if (next < order.size())
                n->cb = order[next++];
            return 0;
        }
        return walker.Default(type, n);
    };
    ASSERT_TRUE(RunCopy(reader, error, walker, "set.cab", "dir/")) << error.code;
    EXPECT_EQ(walker.Output("text.txt"), m_files[3].second);
    EXPECT_EQ(walker.Output("Data\\Doc.htm"), m_files[0].second);
    EXPECT_EQ(walker.Output("big.bin"), m_files[2].second);
    // Output gives empty bytes for an empty file and for a missing one alike, so the map itself
    // has to show that the file was skipped.
    EXPECT_EQ(walker.outputs.count("empty.txt"), 0u);
}

TEST_P(CabGcabTest, AbortAfterTheWantedFileEndsWithErrorElevenAfterItWasClosed)
{
    ClCabReader reader;
    CABERROR error{};
    Walker walker;
    // The wanted file is the first entry, so its close is answered before -1 refuses the second
    // copy. Its output is therefore complete although Copy fails.
    walker.policy = [&](int type, CABNOTIFICATION* n) -> CABHANDLE {
        if (type == CABNOTIFY_COPY_FILE)
            return std::string(n->psz1) == "Data\\Doc.htm" ? walker.Default(type, n) : -1;
        return walker.Default(type, n);
    };
    EXPECT_FALSE(RunCopy(reader, error, walker, "set.cab", "dir/"));
    EXPECT_EQ(error.code, CABERR_ABORTED);
    EXPECT_EQ(error.failed, 1);
    EXPECT_EQ(walker.Output("Data\\Doc.htm"), m_files[0].second);
    EXPECT_EQ(walker.Types(), (std::vector<int>{0, 5, 2, 3, 2}));
}

TEST_P(CabGcabTest, EveryTruncationIsRefused)
{
    // This has to be a copy and not a reference, because the loop overwrites the same table entry
    // with the shortened cabinets.
    const Bytes whole = Fs().files["dir/set.cab"];
    // Lengths up to 400 advance byte by byte through the header and the start of the cabinet;
    // after that 1397, 2394 and so on sample the rest.
    for (size_t length = 0; length < whole.size(); length += (length < 400 ? 1 : 997)) {
        Fs().files["dir/set.cab"] = Bytes(whole.begin(), whole.begin() + length);
        ClCabReader reader;
        CABERROR error{};
        Walker walker;
        EXPECT_FALSE(RunCopy(reader, error, walker, "set.cab", "dir/")) << length;
        EXPECT_EQ(error.failed, 1) << length;
        // Below 36 bytes there is no whole header to recognise. From 36 on the header can be read,
        // and what is missing behind it counts as corruption.
        EXPECT_EQ(error.code, length < 36 ? CABERR_NOT_CABINET : CABERR_CORRUPT) << length;
    }
}

// The labels become part of the test names, where gtest accepts letters, digits and underscores,
// so a new label must keep to these.
INSTANTIATE_TEST_SUITE_P(Signatures, CabGcabTest,
                         ::testing::Values(GcabCase{"StoredMSCF", false, 'M'}, GcabCase{"StoredOSCF", false, 'O'},
                                           GcabCase{"MszipMSCF", true, 'M'}, GcabCase{"MszipOSCF", true, 'O'}),
                         [](const auto& info) { return std::string(info.param.label); });

// A stored cabinet of two files in two folders, the second one two blocks.
CabSpec TwoFolderSpec()
{
    CabSpec spec;
    // 5000 bytes in blocks of 4096 give 4096 and 904, so a case can damage blocks[1] while the
    // block before it still decodes.
    spec.folders = {StoredFolder(TextBytes(300)), StoredFolder(PatternBytes(5000, 3), 4096)};
    spec.files = {{"a.txt", 300, 0, 0}, {"b.bin", 5000, 0, 1}};
    return spec;
}

// A new reader for each call keeps reader state from passing between walks. The file table is not
// reset here, so counters add up when a test calls this repeatedly.
BOOL CopyOne(const Bytes& cab, CABERROR& error, Walker& walker)
{
    Fs().files["one.cab"] = cab;
    ClCabReader reader;
    return RunCopy(reader, error, walker, "one.cab");
}

TEST(CabReaderTest, IsCabinetReportsTheHeaderAndRefusesOthers)
{
    // Bytes that are not a cabinet give result 0 with no error set, whereas another version gives
    // 0 with CABERR_VERSION and the patched version byte, 4, in detail.
    struct Case {
        const char* label;
        std::function<void(Bytes&)> change;
        int result;
        int code;
        int detail;
    };
    const Case cases[] = {
        {"plain", [](Bytes&) {}, 1, 0, 0},
        {"OSCF", [](Bytes& b) { b[0] = 'O'; }, 1, 0, 0},
        {"non-zero after signature", [](Bytes& b) { b[4] = 1; }, 0, 0, 0},
        {"other signature", [](Bytes& b) { b[1] = 'Z'; }, 0, 0, 0},
        {"version 1.4", [](Bytes& b) { b[24] = 4; }, 0, CABERR_VERSION, 4},
        {"short", [](Bytes& b) { b.resize(35); }, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ResetFs();
        CabSpec spec = TwoFolderSpec();
        spec.flags = CAB_FLAG_NEXT_CABINET;
        spec.nextCabinet = "next.cab";
        spec.nextDisk = "disk 2";
        Bytes cab = BuildCabinet(spec);
        c.change(cab);
        Fs().files["x.cab"] = cab;
        ClCabReader reader;
        CABERROR error{};
        // IsCabinet is called without Copy, so the callbacks and the error record have to be set
        // up first.
        UseMemIo(reader, &error);
        CABHANDLE hf = OpenInput("x.cab");
        CABINFO info{};
        EXPECT_EQ(reader.IsCabinet(hf, &info), c.result) << c.label;
        EXPECT_EQ(error.code, c.code) << c.label;
        EXPECT_EQ(error.detail, c.detail) << c.label;
        if (c.result) {
            EXPECT_EQ(info.cbCabinet, cab.size());
            EXPECT_EQ(info.cFolders, 2);
            EXPECT_EQ(info.cFiles, 2);
            EXPECT_EQ(info.setID, 0x1234);
            // hasNext holds the flag bit itself, 2, and not a plain 1, so callers should test it
            // for non-zero.
            EXPECT_EQ(info.hasNext, 2);
            EXPECT_EQ(info.hasPrevious, 0);
            EXPECT_EQ(info.hasReserve, 0);
        }
    }
}

TEST(CabReaderTest, ReadsReserveAreasAndChecksumsOverThem)
{
    ResetFs();
    CabSpec spec = TwoFolderSpec();
    spec.flags = CAB_FLAG_RESERVE_PRESENT | CAB_FLAG_PREV_CABINET;
    spec.prevCabinet = "prev.cab";
    spec.prevDisk = "disk 1";
    // Odd sizes shift what follows to odd offsets: 36 header bytes, 4 size bytes, 9 reserve bytes
    // and 16 bytes of names put the folder entries at 65. A reader that ignored the reserve would
    // read filler instead.
    spec.cbHeaderReserve = 9;
    spec.cbFolderReserve = 3;
    // The block header grows by 5 filler bytes, which the checksum includes; a reader that left
    // them out would get another sum.
    spec.cbDataReserve = 5;
    CABERROR error{};
    Walker walker;
    ASSERT_TRUE(CopyOne(BuildCabinet(spec), error, walker)) << error.code;
    EXPECT_EQ(walker.Output("a.txt"), TextBytes(300));
    EXPECT_EQ(walker.Output("b.bin"), PatternBytes(5000, 3));
}

TEST(CabReaderTest, BlockWithChecksumZeroIsAcceptedUnchecked)
{
    ResetFs();
    CabSpec spec = TwoFolderSpec();
    // BuildCabinet then writes csum as it stands in the BlockSpec. Both blocks of b.bin are
    // changed, while a.txt keeps its computed checksum.
    for (BlockSpec& block : spec.folders[1].blocks)
        block.computeChecksum = false;
    CABERROR error{};
    Walker walker;
    ASSERT_TRUE(CopyOne(BuildCabinet(spec), error, walker)) << error.code;
    EXPECT_EQ(walker.Output("b.bin"), PatternBytes(5000, 3));
}

TEST(CabReaderTest, LzxFolderDecodesTwoFilesAcrossFrames)
{
    ResetFs();
    // The frames hold 32768, 32768 and 4465 bytes, and the odd last one takes a padding byte. The
    // boundary at 40000 lies 7232 bytes into the second frame, so that frame serves both files.
    Bytes data = PatternBytes(70001, 9);
    CabSpec spec;
    spec.folders = {LzxFolder(data)};
    spec.files = {{"first", 40000, 0, 0}, {"second", 30001, 40000, 0}};
    CABERROR error{};
    Walker walker;
    ASSERT_TRUE(CopyOne(BuildCabinet(spec), error, walker)) << error.code;
    EXPECT_EQ(walker.Output("first"), Bytes(data.begin(), data.begin() + 40000));
    EXPECT_EQ(walker.Output("second"), Bytes(data.begin() + 40000, data.end()));

    // The second file alone: the decoder passes over the first.
    Walker chooser;
    chooser.policy = [&](int type, CABNOTIFICATION* n) -> CABHANDLE {
        if (type == CABNOTIFY_COPY_FILE && std::string(n->psz1) == "first")
            return 0;
        return chooser.Default(type, n);
    };
    ASSERT_TRUE(CopyOne(BuildCabinet(spec), error, chooser)) << error.code;
    EXPECT_EQ(chooser.Output("second"), Bytes(data.begin() + 40000, data.end()));
}

TEST(CabReaderTest, CloseFileAnswerAndShortWritesFailWithErrorEight)
{
    ResetFs();
    Bytes cab = BuildCabinet(TwoFolderSpec());
    {
        CABERROR error{};
        Walker walker;
        walker.policy = [&](int type, CABNOTIFICATION* n) -> CABHANDLE {
            return type == CABNOTIFY_CLOSE_FILE ? 0 : walker.Default(type, n);
        };
        EXPECT_FALSE(CopyOne(cab, error, walker));
        EXPECT_EQ(error.code, CABERR_WRITE);
        EXPECT_EQ(Fs().closedOutputs, 0);  // the handle was the user's by then
    }
    {
        CABERROR error{};
        Walker walker;
        // a.txt needs 300 bytes, so MemWrite takes 100 and says so, which the reader must treat as
        // a failure. The table is not reset in between: the closed count of 1 relies on the first
        // part leaving it at 0.
        Fs().writeBudget = 100;
        EXPECT_FALSE(CopyOne(cab, error, walker));
        EXPECT_EQ(error.code, CABERR_WRITE);
        EXPECT_EQ(Fs().closedOutputs, 1);  // the reader closed the output it failed on
        EXPECT_EQ(walker.Types(), (std::vector<int>{0, 5, 2}));
    }
}

TEST(CabReaderTest, CloseFileNotificationReportsTheExecuteBit)
{
    ResetFs();
    CabSpec spec = TwoFolderSpec();
    // 0x61 is the execute bit 0x40 plus 0x21. The notification delivers them apart, as attribs
    // 0x21 and cb 1; the second file, without that bit, gives 0x20 and 0.
    spec.files[0].attribs = 0x61;
    CABERROR error{};
    Walker walker;
    std::vector<std::pair<uint16_t, uint32_t>> closes;
    walker.policy = [&](int type, CABNOTIFICATION* n) -> CABHANDLE {
        if (type == CABNOTIFY_CLOSE_FILE)
            closes.emplace_back(n->attribs, n->cb);
        return walker.Default(type, n);
    };
    ASSERT_TRUE(CopyOne(BuildCabinet(spec), error, walker));
    EXPECT_EQ(closes, (std::vector<std::pair<uint16_t, uint32_t>>{{0x21, 1}, {0x20, 0}}));
}

// Each case breaks one thing in the two-folder cabinet and names the error
// the walk must end with.
TEST(CabReaderTest, CorruptCabinetsAreRefusedWithTheirError)
{
    // spec edits the description before the build, so offsets and checksums agree with the edit;
    // bytes patches the finished cabinet. For example, cbUncomp 299 is covered by a matching
    // checksum, so the walk reaches CABERR_DECODER instead of failing on the sum.
    struct Case {
        const char* label;
        std::function<void(CabSpec&)> spec;
        std::function<void(Bytes&)> bytes;
        int code;
    };
    // Both members are called for each case, and calling an empty std::function throws, so the
    // unused side needs a function that does nothing.
    auto none = [](CabSpec&) {};
    auto same = [](Bytes&) {};
    const Case cases[] = {
        {"signature followed by non-zero", none, [](Bytes& b) { b[4] = 7; }, CABERR_NOT_CABINET},
        {"unknown signature", none, [](Bytes& b) { b[0] = 'X'; }, CABERR_NOT_CABINET},
        {"version 1.4", none, [](Bytes& b) { b[24] = 4; }, CABERR_VERSION},
        {"reserve flag without reserve sizes", none,
         [](Bytes& b) {
             // The flag announces four bytes of reserve sizes from offset 36; the cut at 38 leaves
             // two of them.
             b[30] |= CAB_FLAG_RESERVE_PRESENT;
             b.resize(38);
         },
         CABERR_NOT_CABINET},
        {"header reserve past the end", none,
         [](Bytes& b) {
             // The bytes at 36, until now the first folder entry, are read as reserve sizes, and
             // 0xFFFF asks for 65535 bytes in a cabinet of 5420.
             b[30] |= CAB_FLAG_RESERVE_PRESENT;
             b[36] = 0xFF;
             b[37] = 0xFF;
         },
         CABERR_NOT_CABINET},
        {"next cabinet name without NUL", none,
         [](Bytes& b) {
             // The flag makes the reader expect a name at 36, where 300 letters run to the end of
             // the file without a terminator.
             b[30] |= CAB_FLAG_NEXT_CABINET;
             b.resize(36);
             b.insert(b.end(), 300, 'n');
         },
         CABERR_CORRUPT},
        {"coffFiles past the end", none, [](Bytes& b) { LeStore32(b.data() + 16, 0x7FFF0000); }, CABERR_CORRUPT},
        {"coffFiles beyond 2 GiB", none, [](Bytes& b) { LeStore32(b.data() + 16, 0xFFFFFF00); }, CABERR_CORRUPT},
        {"more files than entries", none, [](Bytes& b) { LeStore16(b.data() + 28, 40); }, CABERR_CORRUPT},
        {"file in a folder that does not exist", [](CabSpec& s) { s.files[1].iFolder = 9; }, same, CABERR_CORRUPT},
        {"continued file in a cabinet without folders",
         [](CabSpec& s) {
             s.files[1].iFolder = CAB_IFOLDER_CONTINUED_TO_NEXT;
             s.folders.clear();
         },
         same, CABERR_CORRUPT},
        {"folder data past the end", none,
         [](Bytes& b) { LeStore32(b.data() + CabHeaderView::kSize, 0x7FFFFFF0); }, CABERR_CORRUPT},
        {"more blocks than the file holds",
         [](CabSpec& s) {
             // The folder holds 5000 bytes and no next cabinet is named, so the data ends 4000
             // bytes short.
             s.files[1].size = 9000;
         },
         same, CABERR_CORRUPT},
        {"file far beyond its folder", [](CabSpec& s) { s.files[1].size = 0xFFFFFFF0; }, same, CABERR_CORRUPT},
        {"bad checksum",
         [](CabSpec& s) {
             // The damage is in the second block, so 4096 bytes of b.bin precede the wrong sum.
             s.folders[1].blocks[1].computeChecksum = false;
             s.folders[1].blocks[1].csum = 0x12345678;
         },
         same, CABERR_CORRUPT},
        {"block larger than 32 KiB uncompressed",
         [](CabSpec& s) { s.folders[0].blocks[0].cbUncomp = 40000; }, same, CABERR_CORRUPT},
        {"stored block of another size", [](CabSpec& s) { s.folders[0].blocks[0].cbUncomp = 299; }, same,
         CABERR_DECODER},
        {"compression type 5", [](CabSpec& s) { s.folders[1].typeCompress = 5; }, same, CABERR_BAD_COMPRESSION},
        {"compression type 15", [](CabSpec& s) { s.folders[0].typeCompress = 15; }, same, CABERR_BAD_COMPRESSION},
        {"MSZIP folder of noise", [](CabSpec& s) { s.folders[1].typeCompress = CAB_COMPRESS_MSZIP; }, same,
         CABERR_DECODER},
        {"Quantum window out of range",
         [](CabSpec& s) { s.folders[1].typeCompress = CAB_COMPRESS_QUANTUM | (25 << 8); }, same, CABERR_DECODER},
        {"LZX folder of noise", [](CabSpec& s) { s.folders[1].typeCompress = CAB_COMPRESS_LZX | (15 << 8); }, same,
         CABERR_DECODER},
        {"LZX window out of range", [](CabSpec& s) { s.folders[1].typeCompress = CAB_COMPRESS_LZX | (31 << 8); },
         same, CABERR_DECODER},
    };
    for (const Case& c : cases) {
        ResetFs();
        CabSpec spec = TwoFolderSpec();
        c.spec(spec);
        Bytes cab = BuildCabinet(spec);
        c.bytes(cab);
        CABERROR error{};
        Walker walker;
        // The walker accepts both files, so a fault in folders[1] data is met after a.txt has been
        // extracted.
        EXPECT_FALSE(CopyOne(cab, error, walker)) << c.label;
        EXPECT_EQ(error.code, c.code) << c.label;
        EXPECT_EQ(error.failed, 1) << c.label;
    }
}

TEST(CabReaderTest, EnumerateAnswersSteerTheWalk)
{
    ResetFs();
    Bytes cab = BuildCabinet(TwoFolderSpec());
    {
        // -1 aborts.
        CABERROR error{};
        Walker walker;
        walker.policy = [](int type, CABNOTIFICATION*) -> CABHANDLE { return type == CABNOTIFY_ENUMERATE ? -1 : 0; };
        EXPECT_FALSE(CopyOne(cab, error, walker));
        EXPECT_EQ(error.code, CABERR_ABORTED);
    }
    {
        // A position the reader cannot seek to aborts.
        CABERROR error{};
        Walker walker;
        // cb is the position of the next file entry. 0x90000000 is above 0x7FFFFFFF, the largest
        // distance the signed 32-bit seek callback can take.
        walker.policy = [](int type, CABNOTIFICATION* n) -> CABHANDLE {
            if (type == CABNOTIFY_ENUMERATE)
                n->cb = 0x90000000;
            return 0;
        };
        EXPECT_FALSE(CopyOne(cab, error, walker));
        EXPECT_EQ(error.code, CABERR_ABORTED);
    }
    {
        // A count of 0 ends the walk at once, normally.
        CABERROR error{};
        Walker walker;
        walker.policy = [](int type, CABNOTIFICATION* n) -> CABHANDLE {
            if (type == CABNOTIFY_ENUMERATE)
                n->iFolder = 0;
            return 0;
        };
        EXPECT_TRUE(CopyOne(cab, error, walker));
        EXPECT_EQ(walker.Types(), (std::vector<int>{0, 5}));
    }
}

// A set of two stored cabinets: "span" starts in the first and ends in the
// second, across a block split between them; "after" follows it in the
// continued folder.
struct CabinetSet {
    Bytes first = TextBytes(300);
    // The 6000 bytes are cut at 2000, 3000 and 5000. The first cabinet holds one whole block and
    // 1000 bytes of a split one; the second holds the other 2000 bytes and a last block of 1000.
    Bytes span = PatternBytes(6000, 11);
    Bytes after = PatternBytes(500, 12);

    // secondPath goes straight before the file name, so it needs its trailing slash. Another path
    // or set ID gives a second cabinet that is not where the reader looks, or does not belong to
    // the set.
    void Install(const std::string& secondPath, uint16_t secondSetID = 0x1234)
    {
        CabSpec one;
        one.flags = CAB_FLAG_NEXT_CABINET;
        one.nextCabinet = "two.cab";
        one.nextDisk = "Disk 2";
        FolderSpec spanning;
        // An uncompressed size of 0 marks a block that goes on in the next cabinet. The part there
        // carries the size of the joined block: 1000 bytes here and 2000 there make 3000.
        spanning.blocks = {BlockSpec{Bytes(span.begin(), span.begin() + 2000), 2000},
                           BlockSpec{Bytes(span.begin() + 2000, span.begin() + 3000), 0}};
        one.folders = {StoredFolder(first), spanning};
        one.files = {{"first", 300, 0, 0}, {"span", 6000, 0, CAB_IFOLDER_CONTINUED_TO_NEXT}};

        CabSpec two;
        two.flags = CAB_FLAG_PREV_CABINET;
        two.prevCabinet = "one.cab";
        two.prevDisk = "Disk 1";
        two.setID = secondSetID;
        two.iCabinet = 1;
        FolderSpec rest;
        rest.blocks = {BlockSpec{Bytes(span.begin() + 3000, span.begin() + 5000), 3000},
                       BlockSpec{Bytes(span.begin() + 5000, span.end()), 1000}, BlockSpec{after, 500}};
        two.folders = {rest};
        // Offsets count from where the folder began in the first cabinet, so "after" is at 6000
        // although 3000 bytes precede it here. The continued file is listed again with its full
        // size.
        two.files = {{"span", 6000, 0, CAB_IFOLDER_CONTINUED_FROM_PREV}, {"after", 500, 6000, 0}};

        Fs().files["set/one.cab"] = BuildCabinet(one);
        Fs().files[secondPath + "two.cab"] = BuildCabinet(two);
    }
};

TEST(CabReaderTest, FileSpanningTwoCabinetsIsJoined)
{
    ResetFs();
    CabinetSet set;
    set.Install("set/");
    ClCabReader reader;
    CABERROR error{};
    Walker walker;
    std::vector<std::string> nextRequests;
    walker.policy = [&](int type, CABNOTIFICATION* n) -> CABHANDLE {
        if (type == CABNOTIFY_NEXT_CABINET)
            nextRequests.push_back(std::string(n->psz1) + "|" + n->psz2 + "|" + n->psz3 + "|" +
                                   std::to_string(n->iCabinet));
        return walker.Default(type, n);
    };
    ASSERT_TRUE(RunCopy(reader, error, walker, "one.cab", "set/")) << error.code;
    // Within "span" come 4, the request, and 0, the info of the second cabinet, before 3 closes
    // the joined file. Its repeated entry in the second cabinet brings no further copy
    // notification.
    EXPECT_EQ(walker.Types(), (std::vector<int>{0, 5, 2, 3, 2, 4, 0, 3, 2, 3, 5}));
    EXPECT_EQ(nextRequests, (std::vector<std::string>{"two.cab|Disk 2|set/|1"}));
    EXPECT_EQ(walker.Output("first"), set.first);
    EXPECT_EQ(walker.Output("span"), set.span);
    EXPECT_EQ(walker.Output("after"), set.after);
}

TEST(CabReaderTest, NextCabinetRequestIsRepeatedUntilTheUserFindsIt)
{
    ResetFs();
    CabinetSet set;
    set.Install("disk2/");
    ClCabReader reader;
    CABERROR error{};
    Walker walker;
    std::vector<int> lastErrors;
    walker.policy = [&](int type, CABNOTIFICATION* n) -> CABHANDLE {
        if (type == CABNOTIFY_NEXT_CABINET) {
            // fdie tells why the last attempt failed: 0 at first, then CABERR_OPEN because
            // set/two.cab does not exist. The user corrects the path by writing into the psz3
            // buffer.
            lastErrors.push_back(n->fdie);
            if (lastErrors.size() == 2)
                std::strcpy(n->psz3, "disk2/");
        }
        return walker.Default(type, n);
    };
    ASSERT_TRUE(RunCopy(reader, error, walker, "one.cab", "set/")) << error.code;
    EXPECT_EQ(lastErrors, (std::vector<int>{0, CABERR_OPEN}));
    // Failed attempts are told through fdie and must not remain in the error record once the
    // cabinet is found.
    EXPECT_EQ(error.failed, 0);
    EXPECT_EQ(walker.Output("span"), set.span);
}

TEST(CabReaderTest, NextCabinetRequestsAreCappedAndAbortable)
{
    struct Case {
        const char* label;
        const char* secondPath;
        uint16_t secondSetID;
        CABHANDLE answer;
        int code;
        size_t requests;
    };
    // Answering 0 without changing the path gives four requests, then failure with the error of
    // the attempts. A cabinet of another set can be opened, but its ID 0x9999 does not match
    // 0x1234.
    const Case cases[] = {
        {"never found", "elsewhere/", 0x1234, 0, CABERR_OPEN, 4},
        {"another set", "set/", 0x9999, 0, CABERR_WRONG_CABINET, 4},
        {"user aborts", "elsewhere/", 0x1234, -1, CABERR_ABORTED, 1},
    };
    for (const Case& c : cases) {
        ResetFs();
        CabinetSet set;
        set.Install(c.secondPath, c.secondSetID);
        ClCabReader reader;
        CABERROR error{};
        Walker walker;
        size_t requests = 0;
        walker.policy = [&](int type, CABNOTIFICATION* n) -> CABHANDLE {
            if (type == CABNOTIFY_NEXT_CABINET) {
                ++requests;
                return c.answer;
            }
            return walker.Default(type, n);
        };
        EXPECT_FALSE(RunCopy(reader, error, walker, "one.cab", "set/")) << c.label;
        EXPECT_EQ(error.code, c.code) << c.label;
        EXPECT_EQ(requests, c.requests) << c.label;
        // "first" was handed over at its close notification, and MemClose does not count inputs,
        // so the 1 stands for "span".
        EXPECT_EQ(Fs().closedOutputs, 1) << c.label;  // the unfinished output
    }
}

TEST(CabReaderTest, FolderRunningOutWithoutNextCabinetIsCorrupt)
{
    ResetFs();
    CabSpec spec = TwoFolderSpec();
    spec.files[1].size = 9000;
    CABERROR error{};
    Walker walker;
    EXPECT_FALSE(CopyOne(BuildCabinet(spec), error, walker));
    EXPECT_EQ(error.code, CABERR_CORRUPT);
    // Without the next-cabinet flag no request (4) is made, and the short b.bin gets no close
    // notification (3).
    EXPECT_EQ(walker.Types(), (std::vector<int>{0, 5, 2, 3, 2}));
}

TEST(CabReaderTest, MissingCabinetIsErrorOne)
{
    ResetFs();
    ClCabReader reader;
    CABERROR error{};
    Walker walker;
    EXPECT_FALSE(RunCopy(reader, error, walker, "absent.cab", "dir/"));
    EXPECT_EQ(error.code, CABERR_OPEN);
}

}  // namespace
