// The cabinet directory over cabinets made by gcab (stored and MSZIP, each
// also with the "OSCF" signature) and hand-built ones: every file is found
// by its name in any case and with either separator, at the position of
// its own file entry; the search path gives the cabinet's full path; the
// stored "CFHD" image round-trips and merges; corrupt images are refused
// without changing what is loaded; cabinets that cannot be read give the
// documented error records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "base/cabdir.h"
#include "base/hash.h"
#include "base/tests/cabdirkit.h"

using namespace cabdirtest;

namespace {

// Runs each test over the same four files, once per combination of compression and signature. The
// files cover a subfolder, mixed case, an empty file and one of 70000 bytes, which needs more than
// one 32 KB data block.
class CabDirGcabTest : public ::testing::TestWithParam<GcabCase> {
protected:
    void SetUp() override
    {
        m_cab = cabtest::MakeGcabCabinet({{"Data/Doc.htm", cabtest::TextBytes(700)},
                                          {"readme.txt", cabtest::TextBytes(40)},
                                          {"empty.txt", {}},
                                          {"img/Logo.bin", cabtest::PatternBytes(70000, 2)}},
                                         GetParam().zip);
        // The fixed cabinet header alone takes 36 bytes, so a usable cabinet must be longer. The
        // check also guards the write to m_cab[0].
        ASSERT_GT(m_cab.size(), 36u) << "gcab made no cabinet";
        // Only the first byte changes: 'M' leaves "MSCF" as it is and 'O' turns it into "OSCF".
        m_cab[0] = static_cast<uint8_t>(GetParam().signature);
        PutBytes(m_env, "/base/cabs/set.cab", m_cab);
    }
    Bytes m_cab;
    ClTestEnv m_env;
    // Declared after m_env, so the scope ends before the environment it points to is destroyed.
    ClTestEnvScope m_scope{&m_env};
};

TEST_P(CabDirGcabTest, FindsEveryFileAtItsOwnEntryInAnyCase)
{
    ClCabDir dir;
    ASSERT_EQ(dir.CreateDir("C:\\base\\cabs\\", "set.cab"), S_OK) << dir.GetError()->code;
    EXPECT_EQ(dir.GetError()->failed, 0);
    EXPECT_EQ(dir.GetInfo()->cFiles, 4);
    // The stored names keep their case but have backslashes, although gcab was given forward
    // slashes.
    struct Case {
        const char* lookup;
        const char* stored;
    };
    const Case cases[] = {
        {"data/doc.htm", "Data\\Doc.htm"},   {"DATA\\DOC.HTM", "Data\\Doc.htm"},
        {"Data/Doc.htm", "Data\\Doc.htm"},   {"README.TXT", "readme.txt"},
        {"empty.txt", "empty.txt"},          {"IMG\\logo.BIN", "img\\Logo.bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lookup);
        CABDIRENTRY entry{};
        ASSERT_EQ(dir.Find(c.lookup, &entry, 0), S_OK);
        EXPECT_STREQ(entry.cabinet, "set.cab");
        // The position is checked against the cabinet's raw bytes, so a mix-up between two entries
        // shows even when the lookup itself succeeds.
        EXPECT_EQ(NameAt(m_cab, entry.position), c.stored);
    }
    CABDIRENTRY entry{};
    // A file name without its folder does not match, and a trailing blank is not trimmed.
    EXPECT_EQ(dir.Find("doc.htm", &entry, 0), E_FAIL);
    EXPECT_EQ(dir.Find("data/doc.htm ", &entry, 0), E_FAIL);
}

TEST_P(CabDirGcabTest, SearchPathGivesTheCabinetsFullPath)
{
    ClCabDir dir;
    ASSERT_EQ(dir.CreateDir("C:\\base\\cabs\\", "set.cab"), S_OK);
    CABDIRENTRY entry{};
    // The last argument 1 asks for a full path, which needs a search path; without one the call
    // gives E_INVALIDARG rather than E_FAIL.
    EXPECT_EQ(dir.Find("readme.txt", &entry, 1), E_INVALIDARG);
    // A missing folder and an empty element between the semicolons are both passed over, and the
    // last folder gets its separator added.
    dir.SetPath("C:\\nowhere;;C:\\base\\cabs");
    ASSERT_EQ(dir.Find("readme.txt", &entry, 1), S_OK);
    EXPECT_STREQ(entry.cabinet, "C:\\base\\cabs\\set.cab");
    EXPECT_EQ(NameAt(m_cab, entry.position), "readme.txt");
    // The cabinet lies one level deeper, in cabs, and subfolders are not searched. The name is
    // still in the table, so only the path search can fail here.
    dir.SetPath("C:\\base");
    EXPECT_EQ(dir.Find("readme.txt", &entry, 1), E_FAIL);
    // Null removes the path again, which brings back the error of the first call.
    dir.SetPath(nullptr);
    EXPECT_EQ(dir.Find("readme.txt", &entry, 1), E_INVALIDARG);
}

TEST_P(CabDirGcabTest, StoredImageRoundTrips)
{
    ClCabDir built;
    ASSERT_EQ(built.CreateDir("C:\\base\\cabs\\", "set.cab"), S_OK);
    void* image = nullptr;
    const unsigned size = built.GetDir(&image);
    ASSERT_NE(image, nullptr);
    // The tag and the 32-bit bucket count take 8 bytes, so a larger image also holds table data.
    ASSERT_GT(size, 8u);
    EXPECT_EQ(std::memcmp(image, "CFHD", 4), 0);

    ClCabDir loaded;
    EXPECT_EQ(loaded.LoadDir(image, size), S_OK);
    // The two tables are compared through Find, so the test does not depend on the layout of the
    // image beyond its tag.
    for (const char* name : {"data/doc.htm", "readme.txt", "empty.txt", "img/logo.bin"}) {
        SCOPED_TRACE(name);
        CABDIRENTRY want{}, got{};
        ASSERT_EQ(built.Find(name, &want, 0), S_OK);
        ASSERT_EQ(loaded.Find(name, &got, 0), S_OK);
        EXPECT_EQ(got.position, want.position);
        EXPECT_STREQ(got.cabinet, want.cabinet);
    }
    // GetDir hands the image over to the caller, who releases it with free.
    std::free(image);
}

// The label becomes the test's name suffix; the bool selects MSZIP and the character is the first
// signature byte.
INSTANTIATE_TEST_SUITE_P(Cabinets, CabDirGcabTest,
                         ::testing::Values(GcabCase{"stored", false, 'M'}, GcabCase{"mszip", true, 'M'},
                                           GcabCase{"stored_oscf", false, 'O'}, GcabCase{"mszip_oscf", true, 'O'}),
                         [](const auto& info) { return std::string(info.param.label); });

// Both cabinets hold a common.txt, so the cabinet name in a found entry tells which one won;
// other.txt exists only in the second.
class CabDirTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_first = StoredCabinet({{"Ёлка\\Шар.txt", cabtest::TextBytes(10)}, {"common.txt", cabtest::TextBytes(20)}});
        m_second = StoredCabinet({{"common.txt", cabtest::TextBytes(30)}, {"other.txt", cabtest::TextBytes(5)}});
        PutBytes(m_env, "/c/one.cab", m_first);
        PutBytes(m_env, "/c/two.cab", m_second);
    }
    Bytes m_first, m_second;
    ClTestEnv m_env;
    ClTestEnvScope m_scope{&m_env};
};

TEST_F(CabDirTest, RussianNamesCompareThroughTheCaseTable)
{
    ClCabDir dir;
    ASSERT_EQ(dir.CreateDir("C:\\c\\", "one.cab"), S_OK);
    CABDIRENTRY entry{};
    for (const char* name : {"ёлка/шар.TXT", "ЁЛКА\\ШАР.txt"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(dir.Find(name, &entry, 0), S_OK);
        EXPECT_EQ(NameAt(m_first, entry.position), "Ёлка\\Шар.txt");
    }
    // Е is not Ё.
    EXPECT_EQ(dir.Find("елка/шар.txt", &entry, 0), E_FAIL);
}

// CreateDir adds to the table already loaded. For a name in both cabinets the first one loaded
// wins, so the order of the calls matters.
TEST_F(CabDirTest, SecondCabinetAddsAndAnExistingNameKeepsItsEntry)
{
    ClCabDir dir;
    ASSERT_EQ(dir.CreateDir("C:\\c\\", "one.cab"), S_OK);
    ASSERT_EQ(dir.CreateDir("C:\\c\\", "two.cab"), S_OK);
    CABDIRENTRY entry{};
    ASSERT_EQ(dir.Find("common.txt", &entry, 0), S_OK);
    EXPECT_STREQ(entry.cabinet, "one.cab");
    EXPECT_EQ(NameAt(m_first, entry.position), "common.txt");
    ASSERT_EQ(dir.Find("other.txt", &entry, 0), S_OK);
    EXPECT_STREQ(entry.cabinet, "two.cab");
    EXPECT_EQ(NameAt(m_second, entry.position), "other.txt");
}

// Loading an image follows the same rule as a second CreateDir: new names are added, and
// common.txt stays with one.cab although the image names two.cab.
TEST_F(CabDirTest, LoadDirMergesIntoAnExistingTable)
{
    ClCabDir second;
    ASSERT_EQ(second.CreateDir("C:\\c\\", "two.cab"), S_OK);
    void* image = nullptr;
    const unsigned size = second.GetDir(&image);
    ASSERT_NE(image, nullptr);

    ClCabDir dir;
    ASSERT_EQ(dir.CreateDir("C:\\c\\", "one.cab"), S_OK);
    EXPECT_EQ(dir.LoadDir(image, size), S_OK);
    CABDIRENTRY entry{};
    ASSERT_EQ(dir.Find("common.txt", &entry, 0), S_OK);
    EXPECT_STREQ(entry.cabinet, "one.cab");
    ASSERT_EQ(dir.Find("other.txt", &entry, 0), S_OK);
    EXPECT_STREQ(entry.cabinet, "two.cab");
    std::free(image);
}

// LoadDir returns S_OK for a refused image as well, so only the lookups afterwards can show that
// nothing was taken over.
TEST_F(CabDirTest, CorruptImagesAreRefusedAndChangeNothing)
{
    ClCabDir source;
    ASSERT_EQ(source.CreateDir("C:\\c\\", "two.cab"), S_OK);
    void* image = nullptr;
    const unsigned size = source.GetDir(&image);
    ASSERT_NE(image, nullptr);
    // The copy lets the image be freed at once and gives each case its own bytes to damage.
    const Bytes good(static_cast<uint8_t*>(image), static_cast<uint8_t*>(image) + size);
    std::free(image);

    struct Case {
        const char* label;
        Bytes bytes;
    };
    std::vector<Case> cases;
    Bytes wrongTag = good;
    wrongTag[0] = 'X';
    cases.push_back({"wrong tag", wrongTag});
    cases.push_back({"truncated", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() - 3))});
    // Keeps the tag and the bucket count but none of the buckets the count promises.
    cases.push_back({"header only", Bytes(good.begin(), good.begin() + 8)});
    Bytes wildBucket = good;
    // The buckets are 32-bit offsets from byte 8 on, and 0 marks an empty one. The first nonzero
    // value is thus a bucket in use, and 0x7FFFFFF0 sends it far outside the image.
    for (size_t at = 8; at + 4 <= good.size(); at += 4) {
        if (LeLoad32(&good[at]) != 0) {
            LeStore32(&wildBucket[at], 0x7FFFFFF0);
            break;
        }
    }
    cases.push_back({"bucket offset outside", wildBucket});
    Bytes hugeCount = good;
    // The size of this many buckets, 4 * 0xFFFFFFFF, does not fit 32 bits: it would wrap to
    // 0xFFFFFFFC.
    LeStore32(&hugeCount[4], 0xFFFFFFFF);
    cases.push_back({"bucket count past the end", hugeCount});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // An empty directory shows that no part of the image gets in, not even the entries before
        // the damage.
        ClCabDir fresh;
        EXPECT_EQ(fresh.LoadDir(c.bytes.data(), static_cast<unsigned>(c.bytes.size())), S_OK);
        CABDIRENTRY entry{};
        EXPECT_EQ(fresh.Find("other.txt", &entry, 0), E_FAIL);
        EXPECT_EQ(fresh.Find("common.txt", &entry, 0), E_FAIL);

        // A filled directory shows that the refusal leaves the earlier entries in place and merges
        // nothing into them.
        ClCabDir loaded;
        ASSERT_EQ(loaded.CreateDir("C:\\c\\", "one.cab"), S_OK);
        EXPECT_EQ(loaded.LoadDir(c.bytes.data(), static_cast<unsigned>(c.bytes.size())), S_OK);
        EXPECT_EQ(loaded.Find("other.txt", &entry, 0), E_FAIL);
        ASSERT_EQ(loaded.Find("common.txt", &entry, 0), S_OK);
        EXPECT_STREQ(entry.cabinet, "one.cab");
    }
}

TEST_F(CabDirTest, ItemsWhoseDataIsNoEntryAreNotFound)
{
    // A well-formed image whose items hold no position and name.
    ClHash<char[]> table(7, 1, 4096);
    // An item's data is a 4-byte little-endian position and then the cabinet name with its NUL.
    // Here the position is 1, and "ab" has no NUL within the stored size.
    const char noNul[] = {1, 0, 0, 0, 'a', 'b'};
    table.Store("NO-NUL", noNul, sizeof(noNul));
    // The literal's own NUL is the fourth byte, so the position is complete but no name follows.
    table.Store("SHORT", "\1\0\0", 4);
    // Gives 4 + 300 + 1 = 305 bytes: well formed with its NUL, but the name is too long for an
    // entry. The size is passed explicitly because the leading zero bytes would end a C string at
    // once.
    std::string longName(4, '\0');
    longName += std::string(300, 'n');
    table.Store("LONG", longName.c_str(), static_cast<unsigned short>(longName.size() + 1));
    // sizeof counts 4 position bytes, 6 characters and the NUL, 11 in all.
    const char fine[] = "\x10\0\0\0ok.cab";
    table.Store("FINE", fine, sizeof(fine));
    void* image = nullptr;
    const unsigned size = table.StoreHash(&image);
    ASSERT_NE(image, nullptr);

    ClCabDir dir;
    EXPECT_EQ(dir.LoadDir(image, size), S_OK);
    CABDIRENTRY entry{};
    EXPECT_EQ(dir.Find("no-nul", &entry, 0), E_FAIL);
    EXPECT_EQ(dir.Find("short", &entry, 0), E_FAIL);
    EXPECT_EQ(dir.Find("long", &entry, 0), E_FAIL);
    // The good item is found under a lower-case name although its key is "FINE", which shows that
    // the failures above come from the items' data and not from the case of the keys.
    ASSERT_EQ(dir.Find("fine", &entry, 0), S_OK);
    EXPECT_EQ(entry.position, 0x10u);
    EXPECT_STREQ(entry.cabinet, "ok.cab");
    std::free(image);
}

TEST_F(CabDirTest, WithoutTableNothingIsFoundOrStored)
{
    ClCabDir dir;
    CABDIRENTRY entry{};
    EXPECT_EQ(dir.Find("common.txt", &entry, 0), E_FAIL);
    // Starts as a non-null value, so the check below proves that GetDir itself sets the pointer to
    // null.
    void* image = reinterpret_cast<void*>(1);
    EXPECT_EQ(dir.GetDir(&image), 0u);
    EXPECT_EQ(image, nullptr);
}

TEST_F(CabDirTest, CabinetsThatCannotBeReadGiveTheirErrors)
{
    PutBytes(m_env, "/c/text.cab", cabtest::TextBytes(100));
    // Sixty bytes keep the 36-byte header with its signature, so the file is recognised as a
    // cabinet and fails later, as corrupt. The plain text fails at the signature.
    Bytes truncated(m_first.begin(), m_first.begin() + 60);
    PutBytes(m_env, "/c/cut.cab", truncated);
    struct Case {
        const char* file;
        int code;
    };
    const Case cases[] = {
        {"missing.cab", CABERR_OPEN},
        {"text.cab", CABERR_NOT_CABINET},
        {"cut.cab", CABERR_CORRUPT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A new directory for each case keeps an error record from carrying over to the next one.
        ClCabDir dir;
        EXPECT_EQ(dir.CreateDir("C:\\c\\", c.file), E_FAIL);
        EXPECT_EQ(dir.GetError()->code, c.code);
        EXPECT_EQ(dir.GetError()->failed, 1);
    }
}

}  // namespace
