// The cabinet container's refusals: a table of damaged NAME.CBS files and
// cabinets, each refused at the open of the container, at the open of the
// stream, or at the read that would use the damage; none crashes, loops or
// reads outside NAME.CBS or the block buffer (the sanitizer build checks).
// The undamaged form opens and reads, so each case fails for its own damage.
#include <gtest/gtest.h>

#include <functional>

#include "base/tests/cabtestkit.h"
#include "platform/win/lebytes.h"
#include "recdb/containercab.h"
#include "recdb/tests/containerkit.h"

using namespace containertest;

namespace {

// The size the data is cut into, and the size written into NAME.CBS unless a case changes it; the
// sound case reads back only while the two agree.
constexpr uint32_t kBlock = 1000;

// Stages in the order the test reaches them: a case names the one that must fail, and the stages
// before it must succeed.
enum class Refused { kNothing, kContainerOpen, kStreamOpen, kRead };

// Rows fill the fields by position, so a new field belongs at the end with a default; an empty
// function means no change at that step.
struct Damage {
    const char* name;
    Refused refused;
    uint32_t blockSize;                                  // written into NAME.CBS
    std::function<void(std::vector<CbsStream>&)> streams; // changes the entries before writing
    std::function<void(Bytes&)> cbs;                      // changes the written bytes
    std::string cabinetName = "DB.CAB";
    DWORD mode = kDbModeRead;
    bool junkCabinet = false;
};

class CabinetDamageTest : public ::testing::TestWithParam<Damage> {
protected:
    void SetUp() override
    {
        m_data = Pattern(3 * kDbPageSize + 100, 5);
        std::vector<std::pair<std::string, cabtest::Bytes>> blocks;
        // The last block holds only the remainder, and BlockShorterThanTheSizeNeeds depends on it
        // being shorter than a full block.
        for (size_t at = 0, k = 0; at < m_data.size(); at += kBlock, ++k)
            blocks.emplace_back("b" + std::to_string(k),
                                cabtest::Bytes(m_data.begin() + at, m_data.begin() + std::min(m_data.size(), at + kBlock)));
        m_cabinet = cabtest::MakeGcabCabinet(blocks, false);
        ASSERT_GT(m_cabinet.size(), 36u);
        // Entry k must be the position of block k, so the cabinet has to list its files in the
        // order of blocks; the assertion below compares only the counts.
        for (const auto& [name, position] : CabFilePositions(m_cabinet))
            m_positions.push_back(position);
        ASSERT_EQ(m_positions.size(), blocks.size());
    }

    TempFolder m_folder;
    Bytes m_data;
    Bytes m_cabinet;
    std::vector<uint32_t> m_positions;
};

TEST_P(CabinetDamageTest, IsRefusedWhereTheDamageIsUsed)
{
    const Damage& damage = GetParam();
    std::vector<CbsStream> streams = {{"DATA0.dat", static_cast<uint32_t>(m_data.size()), m_positions}};
    // Calling an empty std::function throws, hence the tests here and before damage.cbs.
    if (damage.streams)
        damage.streams(streams);
    Bytes cbs = MakeCbs(damage.cabinetName, damage.blockSize, streams);
    if (damage.cbs)
        damage.cbs(cbs);
    WriteHostFile(m_folder.Path() + "DB.CBS", cbs);
    WriteHostFile(m_folder.Path() + "DB.CAB", damage.junkCabinet ? Pattern(5000, 3) : m_cabinet);

    DB_CAB_CONTAINER container;
    const bool opened = container.Open((m_folder.Path() + "DB.CBS").c_str(), damage.mode);
    // Compares both ways: a refusal that comes too early fails the case just as a missing one
    // does.
    ASSERT_EQ(opened, damage.refused != Refused::kContainerOpen);
    if (!opened)
        return;
    // Declared after its container, so the stream is destroyed first on each way out.
    std::unique_ptr<DB_DATA_FILE> stream = container.NewFile(0);
    const bool found = stream->Open("DATA0.dat");
    ASSERT_EQ(found, damage.refused != Refused::kStreamOpen);
    if (!found)
        return;
    // Starts as zeros, so a short read reported as a success shows up when the buffer is compared
    // with the data.
    Bytes buffer(m_data.size(), 0);
    uint32_t done = 0;
    ASSERT_EQ(stream->Seek(0), 0u);
    const bool read = stream->Read(buffer.data(), static_cast<uint32_t>(m_data.size()), &done);
    ASSERT_EQ(read, damage.refused != Refused::kRead);
    if (read) {
        EXPECT_EQ(buffer, m_data);
    }
}

// Overwrites four bytes, low byte first; at + 4 must not exceed the size of bytes.
void SetWord(Bytes& bytes, size_t at, uint32_t value)
{
    LeStore32(bytes.data() + at, value);
}

// The cabinet name starts at byte 16 and "DB.CAB" takes 7 bytes with its NUL, so a cut to 20 bytes
// leaves "DB.C" unterminated, and 16 + 7 is the first word of the stream entry, its table offset.
// An offset of 10 lies inside the file but before the entry itself. A size of 0xFFFFFFFF needs
// 4294968 blocks of 1000, and rounding up in 32 bits would wrap to a tiny count. Halving the block
// size also shrinks the stream size, so the table still fits and the failure waits for the read.
const Damage kDamages[] = {
    {"Sound", Refused::kNothing, kBlock},
    {"BlockSizeZero", Refused::kContainerOpen, 0},
    {"BlockSizeHuge", Refused::kContainerOpen, 0xFFFFFFF0u},
    {"FirstEntryPastTheEnd", Refused::kContainerOpen, kBlock, nullptr, [](Bytes& b) { SetWord(b, 0, 0x7FFFFFFF); }},
    {"CabinetNameWithoutNul", Refused::kContainerOpen, kBlock, nullptr, [](Bytes& b) { b.resize(20); }},
    {"ShorterThanItsHeader", Refused::kContainerOpen, kBlock, nullptr, [](Bytes& b) { b.resize(12); }},
    {"CabinetOutsideTheFolder", Refused::kContainerOpen, kBlock, nullptr, nullptr, "..\\DB.CAB"},
    {"CabinetInASubfolder", Refused::kContainerOpen, kBlock, nullptr, nullptr, "sub/DB.CAB"},
    {"NotACabinet", Refused::kContainerOpen, kBlock, nullptr, nullptr, "DB.CAB", kDbModeRead, true},
    {"WriteMode", Refused::kContainerOpen, kBlock, nullptr, nullptr, "DB.CAB", kDbModeWrite},
    {"BlockTableShorterThanTheSize", Refused::kStreamOpen, kBlock,
     [](std::vector<CbsStream>& s) { s[0].blockPositions.pop_back(); }},
    {"StreamSizeFarBeyondTheTable", Refused::kStreamOpen, kBlock,
     [](std::vector<CbsStream>& s) { s[0].size = 0xFFFFFFFFu; }},
    {"TableOffsetPastTheEnd", Refused::kStreamOpen, kBlock, nullptr,
     [](Bytes& b) { SetWord(b, 16 + 7, 0x7FFFFFF0u); }},
    {"EntryNameWithoutNulBeforeTable", Refused::kStreamOpen, kBlock, nullptr,
     [](Bytes& b) { SetWord(b, 16 + 7, 10); }},
    {"BlockFileLargerThanTheBlock", Refused::kRead, kBlock / 2,
     [](std::vector<CbsStream>& s) {
         // The same table, read as blocks of 500: the first cabinet file holds 1000 bytes.
         s[0].size = static_cast<uint32_t>(s[0].blockPositions.size() * (kBlock / 2));
     }},
    {"BlockPositionInsideTheHeader", Refused::kRead, kBlock,
     [](std::vector<CbsStream>& s) { s[0].blockPositions[0] = 3; }},
    {"BlockPositionPastTheCabinet", Refused::kRead, kBlock,
     [](std::vector<CbsStream>& s) { s[0].blockPositions[1] = 0x00FFFFFF; }},
    {"BlockShorterThanTheSizeNeeds", Refused::kRead, kBlock,
     [](std::vector<CbsStream>& s) { s[0].blockPositions[0] = s[0].blockPositions.back(); }},
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Damages, CabinetDamageTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
