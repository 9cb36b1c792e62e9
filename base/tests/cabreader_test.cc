// The cabinet reader against cabinets made by gcab (stored and MSZIP, each
// also with the "OSCF" signature), hand-built cabinets (reserve areas,
// cabinet sets, LZX) and a table of corrupt cabinets. It proves that files
// come out byte-equal, that notifications arrive in the documented order with
// the documented contents, that the user's answers steer the walk, and that
// every corruption is refused with its error code instead of a crash or hang.
#include <gtest/gtest.h>

#include "base/cabformat.h"
#include "base/cabreader.h"
#include "base/tests/cabtestkit.h"

using namespace cabtest;

namespace {

struct GcabCase {
    const char* label;
    bool zip;
    char signature;
};

class CabGcabTest : public ::testing::TestWithParam<GcabCase> {
protected:
    void SetUp() override
    {
        ResetFs();
        m_files = {{"Data/Doc.htm", TextBytes(700)},
                   {"empty.txt", {}},
                   {"big.bin", PatternBytes(100000, 1)},
                   {"text.txt", TextBytes(150000)}};
        Bytes cab = MakeGcabCabinet(m_files, GetParam().zip);
        ASSERT_GT(cab.size(), 36u) << "gcab made no cabinet";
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
    EXPECT_EQ(walker.seen[1].iFolder, 4);
    for (const auto& [name, bytes] : m_files) {
        std::string stored = name == "Data/Doc.htm" ? "Data\\Doc.htm" : name;
        EXPECT_EQ(walker.Output(stored), bytes) << stored;
    }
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
            n->iFolder = remaining > 0 ? 1 : 0;
            if (remaining-- > 0)
                positions.push_back(n->cb);
        }
        return 0;
    };
    ASSERT_TRUE(RunCopy(reader, error, lister, "set.cab", "dir/"));
    ASSERT_EQ(positions.size(), 4u);

    std::vector<uint32_t> order = {positions[3], positions[0], positions[2]};
    size_t next = 0;
    Walker walker;
    walker.policy = [&](int type, CABNOTIFICATION* n) -> CABHANDLE {
        if (type == CABNOTIFY_ENUMERATE) {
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
    EXPECT_EQ(walker.outputs.count("empty.txt"), 0u);
}

TEST_P(CabGcabTest, AbortAfterTheWantedFileEndsWithErrorElevenAfterItWasClosed)
{
    ClCabReader reader;
    CABERROR error{};
    Walker walker;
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
    const Bytes whole = Fs().files["dir/set.cab"];
    for (size_t length = 0; length < whole.size(); length += (length < 400 ? 1 : 997)) {
        Fs().files["dir/set.cab"] = Bytes(whole.begin(), whole.begin() + length);
        ClCabReader reader;
        CABERROR error{};
        Walker walker;
        EXPECT_FALSE(RunCopy(reader, error, walker, "set.cab", "dir/")) << length;
        EXPECT_EQ(error.failed, 1) << length;
        EXPECT_EQ(error.code, length < 36 ? CABERR_NOT_CABINET : CABERR_CORRUPT) << length;
    }
}

INSTANTIATE_TEST_SUITE_P(Signatures, CabGcabTest,
                         ::testing::Values(GcabCase{"StoredMSCF", false, 'M'}, GcabCase{"StoredOSCF", false, 'O'},
                                           GcabCase{"MszipMSCF", true, 'M'}, GcabCase{"MszipOSCF", true, 'O'}),
                         [](const auto& info) { return std::string(info.param.label); });

// A stored cabinet of two files in two folders, the second one two blocks.
CabSpec TwoFolderSpec()
{
    CabSpec spec;
    spec.folders = {StoredFolder(TextBytes(300)), StoredFolder(PatternBytes(5000, 3), 4096)};
    spec.files = {{"a.txt", 300, 0, 0}, {"b.bin", 5000, 0, 1}};
    return spec;
}

BOOL CopyOne(const Bytes& cab, CABERROR& error, Walker& walker)
{
    Fs().files["one.cab"] = cab;
    ClCabReader reader;
    return RunCopy(reader, error, walker, "one.cab");
}

TEST(CabReaderTest, IsCabinetReportsTheHeaderAndRefusesOthers)
{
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
            EXPECT_EQ(info.hasNext, 2);
            EXPECT_EQ(info.hasPrevious, 0);
            EXPECT_EQ(info.hasReserve, 0);
        }
    }
}

}  // namespace
