// The checker against deliberately broken bases: one base filled through
// the engine is copied for each case, one kind of damage is written into
// the copy through the page layer, and the checker must fail with a line
// that names the damage. The command reports the same with exit status 1.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>

#include "platform/win/lebytes.h"
#include "recdb/dbapage.h"
#include "recdb/dbopen.h"
#include "recdb/pagecache.h"
#include "recdb/pagelayout.h"
#include "recdb/settreenode.h"
#include "recdb/slotdirectory.h"
#include "recdb/tests/containerkit.h"
#include "recdb/tests/dbopenkit.h"
#include "tools/checker.h"
#include "tools/tests/checkerkit.h"

namespace {

namespace fs = std::filesystem;
using namespace checkertest;
using containertest::TempFolder;
using Bytes = std::vector<uint8_t>;

Bytes U32(uint32_t v)
{
    Bytes out(4);
    LeStore32(out.data(), v);
    return out;
}

// The link value at link field `field` of a record of the current database.
uint32_t LinkValue(uint16_t file, dba record, uint16_t type, uint16_t field)
{
    const Bytes part = Read(file, LengthPart(file, record));
    const uint32_t at = LinkOffset(type, field);
    return at + 4 <= part.size() ? LeLoad32(part.data() + at) : 0;
}

bool PatchLink(uint16_t file, dba record, uint16_t type, uint16_t field, uint32_t value)
{
    return Patch(file, LengthPart(file, record), LinkOffset(type, field), U32(value));
}

// Changes one 16-bit word of a page of data file `file` (physical page number).
bool PatchPageWord(uint16_t file, uint32_t physical, uint32_t word, const std::function<uint16_t(uint16_t)>& change)
{
    uint8_t* page = MmGetPage(_db_current->File(file), physical, 1, MM_FIX | MM_CHANGED);
    if (page == nullptr)
        return false;
    LeStore16(page + 2 * word, change(LeLoad16(page + 2 * word)));
    return MmReleasePage(page, MM_RELEASE_KEEP) != nullptr;
}

dba DataPart(uint16_t file, dba root)
{
    const Bytes bytes = Read(file, root);
    return bytes.size() == 10 ? LeLoad32(bytes.data() + 6) : 0;
}

class CheckerDamage : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_base = new TempFolder;
        s_filled = new Filled;
        ASSERT_EQ(dbtest::MakeBase("checker", s_base->Path(), containertest::Kind::kPlain), "");
        // No deletions: the trees keep the shapes the cases rely on (an
        // inner root over leaves in the group's tree, the list and the index).
        ASSERT_EQ(Fill(dbtest::DbsPath(s_base->Path()), 1300, 0, 0, s_filled), "");
    }
    static void TearDownTestSuite()
    {
        delete s_base;
        delete s_filled;
    }
    void SetUp() override
    {
        for (const auto& entry : fs::directory_iterator(s_base->Path()))
            fs::copy(entry.path(), m_copy.Path() + entry.path().filename().string());
    }
    std::string Dbs() const { return dbtest::DbsPath(m_copy.Path()); }

    static TempFolder* s_base;
    static Filled* s_filled;
    TempFolder m_copy;
};

TempFolder* CheckerDamage::s_base = nullptr;
Filled* CheckerDamage::s_filled = nullptr;

TEST_F(CheckerDamage, TheUndamagedCopyChecksClean)
{
    std::vector<std::string> problems;
    EXPECT_TRUE(ClCheckDatabase(Dbs(), &problems));
    for (const std::string& line : problems)
        ADD_FAILURE() << line;
}

struct Damage {
    const char* name;
    std::function<bool(const Filled&)> change;
    const char* expected;  // a part of one reported line
};

TEST_F(CheckerDamage, EachKindOfDamageIsReported)
{
    const dba person = s_filled->m_people[5];
    const std::vector<Damage> cases = {
        {"space map entry below the page's free bytes",
         [](const Filled&) { return PatchPageWord(0, DbMapPagePhysical(0), 0, [](uint16_t w) { return uint16_t(w ^ 1); }); },
         "its space map entry says"},
        {"header summary below a space map entry",
         [](const Filled&) { return PatchPageWord(0, 0, 0, [](uint16_t w) { return DbMapWithFree(w, 0); }); },
         "above its header summary"},
        {"overlapping slots",
         [](const Filled&) {
             // Slot 3 of data page 1 made to start at byte 0, inside slot 1.
             return PatchPageWord(0, DbDataPagePhysical(1), 2047 - 3, [](uint16_t w) { return uint16_t(w & 0xF000); });
         },
         "slot 3 starts before slot 2"},
        {"deleted flag in a page header without a deleted slot",
         [](const Filled&) {
             return PatchPageWord(0, DbDataPagePhysical(1), 2047, [](uint16_t w) { return uint16_t(w | 0x8000); });
         },
         "the header's deleted flag without a deleted slot"},
        {"two roots sharing one length part",
         [](const Filled& f) { return Patch(0, f.m_people[6], 2, U32(LengthPart(0, f.m_people[7]))); },
         "reached twice"},
        {"stored length that the data part does not hold",
         [person](const Filled&) {
             // The name's 1-byte stored length follows the link area.
             const dba part = LengthPart(0, person);
             const Bytes bytes = Read(0, part);
             const uint32_t at = _db_current->m_dictionary.Record(kPerson).LinkAreaSize();
             return Patch(0, part, at, {uint8_t(bytes.at(at) + 1)});
         },
         "its fields take"},
        {"root of a record type that does not exist",
         [person](const Filled&) { return Patch(0, person, 0, {99, 0}); },
         "which does not exist"},
        {"set tree entries out of order",
         [](const Filled& f) {
             const uint32_t root = LinkValue(1, f.m_group, kGroup, kGroupPeople);
             const dba leaf = DbtNodeAddress(LeLoad32(Read(1, DbtNodeAddress(root)).data()));
             const Bytes bytes = Read(1, leaf);
             return Patch(1, leaf, 0, Bytes(bytes.begin() + 4, bytes.begin() + 8)) &&
                    Patch(1, leaf, 4, Bytes(bytes.begin(), bytes.begin() + 4));
         },
         "are out of order"},
        {"numbered set count that its subtree does not hold",
         [](const Filled& f) {
             const uint32_t root = LinkValue(0, f.m_list, kList, kListPeople);
             const Bytes bytes = Read(0, DbtNodeAddress(root));
             return Patch(0, DbtNodeAddress(root), 4, U32(LeLoad32(bytes.data() + 4) + 1));
         },
         "partners, its subtree holds"},
        {"index separator that is not its child's last key",
         [](const Filled& f) {
             const dba root = LinkValue(1, f.m_group, kGroup, kGroupById);
             const Bytes bytes = Read(1, root);
             // Entry 0 starts at byte 5: its dba, then the id.
             return bytes.at(0) > 0 && Patch(1, root, 9, U32(LeLoad32(bytes.data() + 9) - 1));
         },
         "is not the last key of its child"},
        {"one-sided set link",
         [person](const Filled&) { return PatchLink(0, person, kPerson, kPersonGroups, 0); },
         "does not name it back"},
        {"one-sided key member link",
         [person](const Filled&) { return PatchLink(0, person, kPerson, kPersonIdKey, 0); },
         "whose key member link does not name this owner"},
        {"indexed record whose fields give another key",
         [person](const Filled&) { return Patch(0, DataPart(0, person), 0, U32(5000)); },
         "whose fields give another key"},
        {"long field length that its chunks do not hold",
         [](const Filled& f) { return Patch(1, DataPart(1, f.m_group), 1, U32(kBodyLength - 1)); },
         "but its chunks hold"},
        {"long field chunks out of order",
         [](const Filled& f) { return Patch(1, DataPart(1, f.m_chunks[1]), 16, U32(7)); },
         "chunk orders do not run"},
        {"record that nothing reaches",
         [](const Filled&) {
             dba made = 0;
             uint8_t* bytes = nullptr;
             return DbpCreateRecord(0, 0, 20, &made, &bytes) && DbpReleaseRecord(bytes);
         },
         "that no root, tree or index reaches"},
    };
    for (const Damage& damage : cases) {
        SCOPED_TRACE(damage.name);
        TempFolder copy;
        for (const auto& entry : fs::directory_iterator(s_base->Path()))
            fs::copy(entry.path(), copy.Path() + entry.path().filename().string());
        ASSERT_EQ(ChangeBase(dbtest::DbsPath(copy.Path()), [&] { return damage.change(*s_filled); }), "");
        std::vector<std::string> problems;
        EXPECT_FALSE(ClCheckDatabase(dbtest::DbsPath(copy.Path()), &problems));
        std::string all;
        for (const std::string& line : problems)
            all += line + "\n";
        EXPECT_NE(all.find(damage.expected), std::string::npos) << all;
    }
}

// The description files damaged as discs damage them, which the engine's
// stores then refuse: each is reported, not found sound as a database of
// nothing.
TEST_F(CheckerDamage, ZeroedDescriptionFilesAreReported)
{
    const struct {
        const char* m_name;
        const char* m_file;
        size_t m_zeroed;  // bytes zeroed from the start; 0: all of them
        const char* m_expected;
    } cases[] = {
        {"an all-zero NAME.DBS", "DB.DBS", 0, "names no data file or no record type"},
        {"a NAME.DBS with its first 512 bytes zeroed", "DB.DBS", 512, "names no data file or no record type"},
        {"an all-zero NAME.DBV", "DB.DBV", 0, "has no name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_name);
        TempFolder copy;
        for (const auto& entry : fs::directory_iterator(s_base->Path()))
            fs::copy(entry.path(), copy.Path() + entry.path().filename().string());
        const std::string file = copy.Path() + c.m_file;
        Bytes bytes = containertest::ReadHostFile(file);
        std::fill(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(c.m_zeroed ? std::min(c.m_zeroed, bytes.size()) : bytes.size()), 0);
        containertest::WriteHostFile(file, bytes);
        std::vector<std::string> problems;
        EXPECT_FALSE(ClCheckDatabase(dbtest::DbsPath(copy.Path()), &problems));
        std::string all;
        for (const std::string& line : problems)
            all += line + "\n";
        EXPECT_NE(all.find(c.m_expected), std::string::npos) << all;
    }
}

// Random bytes of the data files overwritten, or a file cut short: the
// checker reports what it finds and never reads outside the data. The
// seed is printed; ORV_TEST_SEED runs one again.
TEST_F(CheckerDamage, RandomlyDamagedFilesAreWalkedSafely)
{
    const char* given = std::getenv("ORV_TEST_SEED");
    const uint32_t seed = given ? static_cast<uint32_t>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
    std::printf("damaging with seed %u\n", seed);
    std::mt19937 random(seed);
    for (int round = 0; round < 30; ++round) {
        TempFolder copy;
        for (const auto& entry : fs::directory_iterator(s_base->Path()))
            fs::copy(entry.path(), copy.Path() + entry.path().filename().string());
        const std::string file = copy.Path() + (random() % 2 ? "DB.dat" : "DB1.dat");
        Bytes bytes = containertest::ReadHostFile(file);
        if (round % 5 == 4)
            bytes.resize(bytes.size() / 4096 / 2 * 4096 + random() % 4096);
        for (uint32_t n = 1 + random() % 16; n > 0 && !bytes.empty(); --n)
            bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        containertest::WriteHostFile(file, bytes);
        std::vector<std::string> problems;
        ClCheckDatabase(dbtest::DbsPath(copy.Path()), &problems);
        EXPECT_EQ(_db_current, nullptr) << "round " << round;
    }
}

// The command's exit status: 0 for a sound base, 1 for a damaged one.
int RunCheckCommand(const std::string& dbs) { return checkertest::RunToolProgram("orvdbcheck", {dbs}); }

TEST_F(CheckerDamage, CommandExitsNonZeroOnDamage)
{
    if (!fs::exists(fs::read_symlink("/proc/self/exe").parent_path() / "orvdbcheck"))
        GTEST_SKIP() << "orvdbcheck is not built beside the tests";
    EXPECT_EQ(RunCheckCommand(Dbs()), 0);
    const dba person = s_filled->m_people[7];
    ASSERT_EQ(ChangeBase(Dbs(), [&] { return PatchLink(0, person, kPerson, kPersonGroups, 0); }), "");
    EXPECT_EQ(RunCheckCommand(Dbs()), 1);
}

}  // namespace
