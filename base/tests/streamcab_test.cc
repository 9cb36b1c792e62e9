// Cabinet-entry streams over gcab cabinets (stored and MSZIP, "MSCF" and
// "OSCF") and hand-built ones in the OS seam's test environment: entries
// come out byte-equal whether found by searching, by position or through a
// directory; Stat reports the entry; the process-wide cache shares one
// buffer between streams of one entry, keeps it at count 0 after both are
// released, and when every record is referenced a new entry is still read
// but not registered; missing entries, wrong positions and corrupt
// cabinets give their error codes and cache nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/streamcab.h"
#include "base/streamcache.h"
#include "base/tests/cabdirkit.h"
#include "platform/com/combase.h"
#include "platform/win/timeapi.h"

using namespace cabdirtest;

namespace {

// A stream from the factory, released at the end of the scope.
struct StreamRef {
    // DllCanUnload serves as the factory here and hands back a stream that already carries one
    // reference. That reference belongs to this struct, so a StreamRef must not be copied: both
    // copies would release it.
    StreamRef() : stream(DllCanUnload(nullptr)) {}
    ~StreamRef()
    {
        // Null after a test has released the stream by hand and cleared the pointer; without that
        // clearing the reference would be given back twice.
        if (stream)
            stream->Release();
    }
    ClStreamCab* operator->() const { return stream; }
    ClStreamCab* stream;
};

// Reads from the current position, not from the start, and stops at the first result other than
// S_OK. It relies on a short last chunk still returning S_OK: a 700-byte entry gives one read with
// count 700, then S_FALSE ends the loop.
Bytes ReadAll(IStream* stream)
{
    Bytes out;
    uint8_t chunk[1000];
    ULONG count = 0;
    while (stream->Read(chunk, sizeof(chunk), &count) == S_OK)
        out.insert(out.end(), chunk, chunk + count);
    return out;
}

// Copies the whole entry wherever the read position stands, and doesn't move it. A null buffer and
// an entry of no bytes both come out as an empty vector, so tests that expect no buffer call
// GetBuffer themselves.
Bytes BufferOf(ClStreamCab* stream)
{
    DWORD size = 0;
    unsigned char* data = stream->GetBuffer(&size);
    return data ? Bytes(data, data + size) : Bytes{};
}

// Every test starts and ends with no unreferenced record in the cache.
class CacheScope : public ::testing::Test {
protected:
    // The cache outlives each test's environment and finds records by cabinet path and entry name.
    // Several tests use C:\c\many.cab, so a record left behind could answer an Open that is meant
    // to read the cabinet. Only records at count 0 go, which is why streams live in the test body
    // and are released before TearDown.
    void SetUp() override { ClStreamCache::Process().TestDropUnreferenced(); }
    void TearDown() override { ClStreamCache::Process().TestDropUnreferenced(); }
    ClTestEnv m_env;
    // Declared after m_env so that it is built once the environment exists and is destroyed before
    // it.
    ClTestEnvScope m_scope{&m_env};
};

class StreamCabGcabTest : public CacheScope, public ::testing::WithParamInterface<GcabCase> {
protected:
    // Hides the base SetUp, so the cache has to be emptied by the explicit call.
    void SetUp() override
    {
        CacheScope::SetUp();
        // The sizes cover a name with a folder part, an entry without data and entries that span
        // several data blocks. A cabinet block holds at most 32768 unpacked bytes, so 100000 bytes
        // need at least 4 blocks and 150000 at least 5.
        m_files = {{"Data/Doc.htm", cabtest::TextBytes(700)},
                   {"empty.txt", {}},
                   {"big.bin", cabtest::PatternBytes(100000, 1)},
                   {"text.txt", cabtest::TextBytes(150000)}};
        Bytes cab = cabtest::MakeGcabCabinet(m_files, GetParam().zip);
        // A fatal check, so an empty result never reaches the write to cab[0] below.
        ASSERT_GT(cab.size(), 36u) << "gcab made no cabinet";
        // Only the first letter of the signature changes: 'M' keeps "MSCF", 'O' turns it into
        // "OSCF".
        cab[0] = static_cast<uint8_t>(GetParam().signature);
        PutBytes(m_env, "/base/set.cab", cab);
    }
    std::vector<std::pair<std::string, Bytes>> m_files;
};

TEST_P(StreamCabGcabTest, EntriesComeOutByteEqual)
{
    for (const auto& [name, bytes] : m_files) {
        SCOPED_TRACE(name);
        StreamRef stream;
        // Starts at -1 so that the check for 0 proves Open wrote the flag.
        int flag = -1;
        // Position 0 makes Open search the cabinet for the name.
        ASSERT_EQ(stream->Open("C:\\base\\set.cab", name.c_str(), &flag, 0), S_OK) << stream->GetError()->code;
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(BufferOf(stream.stream), bytes);
        EXPECT_EQ(ReadAll(stream.stream), bytes);
        EXPECT_GE(stream->GetCacheIndex(), 0);
    }
}

TEST_P(StreamCabGcabTest, DirectoryPositionsLeadStraightToEntries)
{
    ClCabDir dir;
    ASSERT_EQ(dir.CreateDir("C:\\base\\", "set.cab"), S_OK);
    dir.SetPath("C:\\base");
    for (const auto& [name, bytes] : m_files) {
        SCOPED_TRACE(name);
        CABDIRENTRY entry{};
        // Find supplies both things Open needs to skip the search: the cabinet's path and the
        // entry's position inside it.
        ASSERT_EQ(dir.Find(name.c_str(), &entry, 1), S_OK);
        StreamRef stream;
        ASSERT_EQ(stream->Open(entry.cabinet, name.c_str(), nullptr, static_cast<LONG>(entry.position)), S_OK);
        EXPECT_EQ(BufferOf(stream.stream), bytes);
        ClStreamCache::Process().TestDropUnreferenced();
        StreamRef fromDir;
        ASSERT_EQ(fromDir->OpenFromDir(&dir, name.c_str(), nullptr), S_OK);
        EXPECT_EQ(ReadAll(fromDir.stream), bytes);
    }
    StreamRef unknown;
    // The plain -1 here equals what Open gives for the same code, since 0x80040000 | 0xFFFFFFFF is
    // 0xFFFFFFFF.
    EXPECT_EQ(unknown->OpenFromDir(&dir, "nothing.txt", nullptr), -1);
    EXPECT_EQ(unknown->GetError()->code, -1);
    EXPECT_EQ(unknown->GetError()->failed, 1);
}

// Each label becomes part of a test name, where gtest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cabinets, StreamCabGcabTest,
                         ::testing::Values(GcabCase{"stored", false, 'M'}, GcabCase{"mszip", true, 'M'},
                                           GcabCase{"stored_oscf", false, 'O'}, GcabCase{"mszip_oscf", true, 'O'}),
                         [](const auto& info) { return std::string(info.param.label); });

class StreamCabTest : public CacheScope {
protected:
    void SetUp() override
    {
        CacheScope::SetUp();
        // More entries than the 32 the cache can hold referenced at once, so the test that fills
        // the cache still has unused ones to open.
        m_entries = NumberedEntries(40);
        m_cab = StoredCabinet(m_entries);
        PutBytes(m_env, "/c/many.cab", m_cab);
    }
    std::vector<Entry> m_entries;
    Bytes m_cab;
};

TEST_F(StreamCabTest, SecondOpenSharesTheBufferUntilTheSlotIsNeeded)
{
    ClStreamCache& cache = ClStreamCache::Process();
    StreamRef first;
    ASSERT_EQ(first->Open("C:\\c\\many.cab", "file03.txt", nullptr, 0), S_OK);
    StreamRef second;
    // Same cabinet and entry with other letter case and slashes: the cache lookup has to treat
    // both spellings as one key, or the entry would be read into a second buffer.
    ASSERT_EQ(second->Open("c:/C/MANY.CAB", "FILE03.TXT", nullptr, 0), S_OK);
    const int index = first->GetCacheIndex();
    ASSERT_GE(index, 0);
    EXPECT_EQ(second->GetCacheIndex(), index);
    DWORD size = 0;
    EXPECT_EQ(second->GetBuffer(&size), first->GetBuffer(nullptr));
    EXPECT_EQ(size, m_entries[3].bytes.size());
    EXPECT_EQ(cache.GetRecord(index)->m_refCount, 2);

    unsigned char* shared = first->GetBuffer(nullptr);
    // Released by hand so the count can be watched going 2, 1, 0; clearing the pointer keeps the
    // destructor from releasing again.
    first->Release();
    first.stream = nullptr;
    EXPECT_EQ(cache.GetRecord(index)->m_refCount, 1);
    second->Release();
    second.stream = nullptr;
    // At count 0 the record keeps its place and its buffer until a new entry takes the slot.
    ASSERT_NE(cache.GetRecord(index), nullptr);
    EXPECT_EQ(cache.GetRecord(index)->m_refCount, 0);

    // A later open is served from the record that stayed.
    StreamRef third;
    ASSERT_EQ(third->Open("C:\\c\\many.cab", "file03.txt", nullptr, 0), S_OK);
    // The same address shows that the entry was not read into a new buffer. The old pointer is
    // still valid only because nothing was opened in between.
    EXPECT_EQ(third->GetBuffer(nullptr), shared);
    EXPECT_EQ(ReadAll(third.stream), m_entries[3].bytes);
}

TEST_F(StreamCabTest, WithEveryRecordReferencedAnEntryIsReadButNotRegistered)
{
    // One reference on each of 32 different entries pins every record. This depends on SetUp
    // having emptied the cache and on the streams staying alive in the vector.
    std::vector<StreamRef> held(32);
    for (size_t i = 0; i < held.size(); ++i) {
        ASSERT_EQ(held[i]->Open("C:\\c\\many.cab", m_entries[i].name.c_str(), nullptr, 0), S_OK);
        EXPECT_GE(held[i]->GetCacheIndex(), 0) << i;
    }
    StreamRef extra;
    ASSERT_EQ(extra->Open("C:\\c\\many.cab", m_entries[35].name.c_str(), nullptr, 0), S_OK);
    // Index -1 with readable bytes means that the stream owns its buffer instead of sharing a
    // record's.
    EXPECT_EQ(extra->GetCacheIndex(), -1);
    EXPECT_EQ(ReadAll(extra.stream), m_entries[35].bytes);
    // Opened again, the stream frees the buffer it owned (the sanitizer build
    // checks it) and now finds a slot.
    held.pop_back();
    // Dropping the last holder took the record of entry 31 to count 0, which makes it the one that
    // can be replaced.
    ASSERT_EQ(extra->Open("C:\\c\\many.cab", m_entries[35].name.c_str(), nullptr, 0), S_OK);
    EXPECT_GE(extra->GetCacheIndex(), 0);
    EXPECT_EQ(BufferOf(extra.stream), m_entries[35].bytes);
}

TEST_F(StreamCabTest, MissingEntriesAndWrongPositionsFail)
{
    ClCabDir dir;
    ASSERT_EQ(dir.CreateDir("C:\\c\\", "many.cab"), S_OK);
    CABDIRENTRY other{};
    // The directory is used only to learn where file07.txt sits, as a real position that doesn't
    // belong to file02.txt.
    ASSERT_EQ(dir.Find("file07.txt", &other, 0), S_OK);
    struct Case {
        const char* label;
        const char* entry;
        LONG position;
        int code;  // of the error record; the result is 0x80040000 | code
    };
    // A nonzero position is binding: when the name found there differs, Open fails with -1 and
    // doesn't fall back to searching. A position outside the cabinet counts as corruption, not as
    // a missing entry.
    const Case cases[] = {
        {"absent entry", "nothing.txt", 0, -1},
        {"position of another entry", "file02.txt", static_cast<LONG>(other.position), -1},
        {"position inside an entry", "file02.txt", static_cast<LONG>(other.position + 3), -1},
        {"position past the end", "file02.txt", 0x100000, CABERR_CORRUPT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StreamRef stream;
        // For code -1 the OR sets all bits, so the result is 0xFFFFFFFF; a small positive code
        // stays visible in the low bits, as in 0x80040004.
        EXPECT_EQ(stream->Open("C:\\c\\many.cab", c.entry, nullptr, c.position),
                  static_cast<HRESULT>(0x80040000u | static_cast<uint32_t>(c.code)));
        EXPECT_EQ(stream->GetError()->code, c.code);
        EXPECT_EQ(stream->GetBuffer(nullptr), nullptr);
        EXPECT_EQ(stream->GetCacheIndex(), -1);
        // GetInfo returns -1 when no record exists for the pair, so a failed Open must not leave
        // one behind.
        EXPECT_EQ(ClStreamCache::Process().GetInfo("C:\\c\\many.cab", c.entry), -1);
    }
}

// An entry that continues from a previous cabinet yields nothing here: a
// stream sent to its position by a directory ends its walk with "not
// found" instead of going back to it forever.
TEST_F(StreamCabTest, APositionOfAnEntryContinuedFromBeforeIsNotFound)
{
    cabtest::CabSpec spec;
    spec.flags = CAB_FLAG_PREV_CABINET;
    spec.prevCabinet = "prev.cab";
    spec.prevDisk = "disk";
    const Bytes data = cabtest::TextBytes(64);
    spec.folders = {cabtest::StoredFolder(data)};
    // The special folder index, not the cabinet flag alone, marks this entry as continued from the
    // previous cabinet.
    spec.files = {{"part.txt", 64, 0, CAB_IFOLDER_CONTINUED_FROM_PREV}};
    const Bytes cab = cabtest::BuildCabinet(spec);
    PutBytes(m_env, "/c/part.cab", cab);
    LONG position = 0;
    // Tries each offset until an entry name reads as part.txt. Zero can mean "not found yet"
    // because the cabinet's signature sits at offset 0.
    for (uint32_t p = 0; p < cab.size() && !position; ++p) {
        if (NameAt(cab, p) == "part.txt")
            position = static_cast<LONG>(p);
    }
    ASSERT_NE(position, 0);
    StreamRef stream;
    EXPECT_EQ(stream->Open("C:\\c\\part.cab", "part.txt", nullptr, position), static_cast<HRESULT>(0xFFFFFFFFu));
    EXPECT_EQ(stream->GetError()->code, -1);
    EXPECT_EQ(stream->GetBuffer(nullptr), nullptr);
}

TEST_F(StreamCabTest, UnreadableCabinetsGiveTheirErrorsAndCacheNothing)
{
    // A folder whose one block declares far more than it holds, and an
    // entry that claims nearly 4 GiB of it.
    cabtest::CabSpec huge;
    huge.folders = {cabtest::StoredFolder(cabtest::TextBytes(1000))};
    // The claimed size is 4294967040 bytes, 256 short of 4 GiB, against 1000 bytes of data. Open
    // has to end in an error, not in a buffer of the claimed size.
    huge.files = {{"huge.bin", 0xFFFFFF00u, 0, 0}};
    PutBytes(m_env, "/c/huge.cab", cabtest::BuildCabinet(huge));
    // In a cabinet the entry list comes before the data, so cutting 500 bytes off the end leaves
    // file39.txt listed but its data incomplete.
    Bytes cut(m_cab.begin(), m_cab.begin() + static_cast<long>(m_cab.size() - 500));
    PutBytes(m_env, "/c/cut.cab", cut);
    PutBytes(m_env, "/c/text.cab", cabtest::TextBytes(200));
    Bytes badVersion = m_cab;
    // Byte 24 of a cabinet header is the minor version, so this one claims 1.4 instead of 1.3.
    badVersion[24] = 4;
    PutBytes(m_env, "/c/v14.cab", badVersion);

    struct Case {
        const char* cabinet;
        const char* entry;
        HRESULT expect;
    };
    // The low bits tell the failures apart: 1 for a cabinet that can't be opened, 2 for a wrong
    // signature and also for a wrong version, 4 for damaged data.
    const Case cases[] = {
        {"C:\\c\\none.cab", "file00.txt", static_cast<HRESULT>(0x80040001)},
        {"C:\\c\\text.cab", "file00.txt", static_cast<HRESULT>(0x80040002)},
        {"C:\\c\\v14.cab", "file00.txt", static_cast<HRESULT>(0x80040002)},
        {"C:\\c\\cut.cab", "file39.txt", static_cast<HRESULT>(0x80040004)},
        {"C:\\c\\huge.cab", "huge.bin", static_cast<HRESULT>(0x80040004)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cabinet);
        StreamRef stream;
        EXPECT_EQ(stream->Open(c.cabinet, c.entry, nullptr, 0), c.expect);
        EXPECT_EQ(stream->GetBuffer(nullptr), nullptr);
        EXPECT_EQ(stream->GetCacheIndex(), -1);
        EXPECT_EQ(ClStreamCache::Process().GetInfo(c.cabinet, c.entry), -1);
        char byte;
        // Starts at 1 so that the check for 0 proves Read sets the count even on a stream whose
        // Open failed.
        ULONG count = 1;
        EXPECT_EQ(stream->Read(&byte, 1, &count), S_FALSE);
        EXPECT_EQ(count, 0u);
    }
}

TEST_F(StreamCabTest, StatReportsTheEntry)
{
    StreamRef first;
    ASSERT_EQ(first->Open("C:\\c\\many.cab", "file05.txt", nullptr, 0), S_OK);
    // The second stream is served from the cache and reports the same.
    StreamRef stream;
    ASSERT_EQ(stream->Open("C:\\c\\many.cab", "file05.txt", nullptr, 0), S_OK);
    ASSERT_EQ(stream->GetCacheIndex(), first->GetCacheIndex());
    STATSTG statstg;
    ASSERT_EQ(stream->Stat(&statstg, STATFLAG_DEFAULT), S_OK);
    ASSERT_NE(statstg.pwcsName, nullptr);
    EXPECT_EQ(std::u16string(statstg.pwcsName), u"file05.txt");
    // Stat allocates the name and the caller has to free it.
    CoTaskMemFree(statstg.pwcsName);
    EXPECT_EQ(statstg.type, static_cast<DWORD>(STGTY_STREAM));
    EXPECT_EQ(statstg.cbSize.QuadPart, m_entries[5].bytes.size());
    EXPECT_EQ(statstg.grfMode, 0x20u);
    // The kit's entries are dated 2025-01-01 12:00:00.
    SYSTEMTIME when{2025, 1, 0, 1, 12, 0, 0, 0};
    FILETIME expect{};
    // The zero in third place is the day of the week, which the conversion ignores.
    ASSERT_TRUE(SystemTimeToFileTime(&when, &expect));
    // A cabinet entry stores a single time, so all three fields repeat it, with no time zone
    // shift.
    for (const FILETIME& time : {statstg.mtime, statstg.ctime, statstg.atime}) {
        EXPECT_EQ(time.dwLowDateTime, expect.dwLowDateTime);
        EXPECT_EQ(time.dwHighDateTime, expect.dwHighDateTime);
    }
    // Without a name nothing is allocated, so there is nothing to free after this call.
    ASSERT_EQ(stream->Stat(&statstg, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(statstg.pwcsName, nullptr);
    EXPECT_EQ(stream->Stat(&statstg, 2), STG_E_INVALIDFLAG);
    EXPECT_EQ(stream->Stat(nullptr, 0), STG_E_INVALIDPOINTER);
}

TEST_F(StreamCabTest, SystemFlagOfTheHeaderIsReported)
{
    PutBytes(m_env, "/c/flagged.cab", StoredCabinet({{"a.txt", cabtest::TextBytes(9)}}, 0x2000));
    // The first round's stream is released when the round ends, but its record stays at count 0
    // and answers the second round. The flag therefore has to be kept in the record, not only read
    // from the header.
    for (int round = 0; round < 2; ++round) {  // read, then from the cache
        SCOPED_TRACE(round);
        StreamRef stream;
        int flag = -1;
        ASSERT_EQ(stream->Open("C:\\c\\flagged.cab", "a.txt", &flag, 0), S_OK);
        EXPECT_EQ(flag, 1);
    }
}

TEST_F(StreamCabTest, FactoryMakesAnEmptyCountedStream)
{
    // The argument is no valid address, so the factory must not follow it.
    ClStreamCab* stream = DllCanUnload(reinterpret_cast<void*>(0x1234));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetCacheIndex(), -1);
    EXPECT_EQ(stream->GetError()->failed, 0);
    DWORD size = 7;
    EXPECT_EQ(stream->GetBuffer(&size), nullptr);
    EXPECT_EQ(size, 0u);
    void* object = nullptr;
    // Adds a second reference to the same object, which is why the two Release calls below return
    // 1 and then 0.
    EXPECT_EQ(stream->QueryInterface(IID_IStream, &object), S_OK);
    EXPECT_EQ(stream->Write("a", 1, nullptr), E_NOTIMPL);
    EXPECT_EQ(stream->Release(), 1u);
    EXPECT_EQ(stream->Release(), 0u);
}

TEST_F(StreamCabTest, SeekFollowsTheMemoryStreamRules)
{
    StreamRef stream;
    ASSERT_EQ(stream->Open("C:\\c\\many.cab", "file01.txt", nullptr, 0), S_OK);
    const Bytes& bytes = m_entries[1].bytes;
    LARGE_INTEGER move;
    move.QuadPart = -10;
    ULARGE_INTEGER at{};
    // The offset counts from the end, so -10 leaves exactly the last ten bytes to read.
    ASSERT_EQ(stream->Seek(move, STREAM_SEEK_END, &at), S_OK);
    EXPECT_EQ(at.QuadPart, bytes.size() - 10);
    EXPECT_EQ(ReadAll(stream.stream), Bytes(bytes.end() - 10, bytes.end()));
    move.QuadPart = -1;
    // A target before the start is refused, while the next call shows that one past the end is
    // accepted and only reading there yields nothing.
    EXPECT_EQ(stream->Seek(move, STREAM_SEEK_SET, &at), E_FAIL);
    move.QuadPart = 5;
    ASSERT_EQ(stream->Seek(move, STREAM_SEEK_END, nullptr), S_OK);
    char byte;
    ULONG count = 1;
    EXPECT_EQ(stream->Read(&byte, 1, &count), S_FALSE);
}

}  // namespace
