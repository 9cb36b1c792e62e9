// The memory stream and the rules it shares with every KitCom stream:
// QueryInterface answers the three stream interfaces and E_NOTIMPL for the
// rest, reference counting deletes at 0, reads copy what is left and say
// S_FALSE at the end, seeks accept positions beyond the end but refuse
// negative ones and ones past 32 bits without moving, and the operations a
// read-only block cannot offer give E_NOTIMPL.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/streammem.h"
#include "base/tests/seekmove.h"

namespace {

// Binds a stream to ten digits, each equal to its offset, so the bytes read show where a read
// began. The array has an eleventh byte for the literal's NUL, which lies outside the length given
// to Create and must never be read.
class StreamMemTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(m_stream.Create(m_bytes, 10), S_OK); }
    ULONG Position()
    {
        ULARGE_INTEGER now{};
        // EXPECT is used because the fatal ASSERT macros work only in functions returning void.
        EXPECT_EQ(m_stream.Seek(SeekMove(0), STREAM_SEEK_CUR, &now), S_OK);
        return static_cast<ULONG>(now.QuadPart);
    }
    unsigned char m_bytes[11] = "0123456789";
    // Declared after m_bytes and so destroyed before it. As a member it must not be released down
    // to 0, since that would delete it.
    ClStreamMem m_stream;
};

TEST_F(StreamMemTest, ReadsWhatIsLeftAndSaysFalseAtTheEnd)
{
    struct Case {
        int64_t seekTo;
        ULONG wanted;
        ULONG expectCount;
        HRESULT expect;
        const char* expectBytes;
    };
    // A read gives the smaller of what is wanted and what is left: at 7, ten wanted bytes become
    // three. Wanting 0 bytes says S_FALSE even at 3, where seven are left.
    const Case cases[] = {
        {0, 4, 4, S_OK, "0123"},
        {7, 10, 3, S_OK, "789"},
        {9, 1, 1, S_OK, "9"},
        {10, 5, 0, S_FALSE, ""},
        {25, 5, 0, S_FALSE, ""},  // beyond the end
        {3, 0, 0, S_FALSE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seekTo);
        ASSERT_EQ(m_stream.Seek(SeekMove(c.seekTo), STREAM_SEEK_SET, nullptr), S_OK);
        char buffer[16] = {};
        // Starting at 99 shows that a read giving nothing still stores 0.
        ULONG count = 99;
        EXPECT_EQ(m_stream.Read(buffer, c.wanted, &count), c.expect);
        EXPECT_EQ(count, c.expectCount);
        EXPECT_EQ(std::string(buffer, count), c.expectBytes);
        EXPECT_EQ(Position(), static_cast<ULONG>(c.seekTo + c.expectCount));
    }
}

TEST_F(StreamMemTest, ReadRefusesNullBufferAndCountIsOptional)
{
    EXPECT_EQ(m_stream.Read(nullptr, 4, nullptr), STG_E_INVALIDPOINTER);
    char buffer[4];
    // This read begins at offset 0, so the refused one before it did not move the stream.
    EXPECT_EQ(m_stream.Read(buffer, 4, nullptr), S_OK);
    EXPECT_EQ(std::memcmp(buffer, "0123", 4), 0);
}

TEST_F(StreamMemTest, SeekTable)
{
    struct Case {
        const char* label;
        int64_t start;
        int64_t move;
        DWORD origin;
        HRESULT expect;
        int64_t expectPosition;
    };
    // Moves from the end count from length 10, so -2 gives 8 and 100 gives 110. Only the low 32
    // bits of a move are used: (5 << 32) | 2 acts as 2.
    const Case cases[] = {
        {"set", 4, 6, STREAM_SEEK_SET, S_OK, 6},
        {"current forward", 4, 3, STREAM_SEEK_CUR, S_OK, 7},
        {"current back", 4, -4, STREAM_SEEK_CUR, S_OK, 0},
        {"end back", 4, -2, STREAM_SEEK_END, S_OK, 8},
        {"beyond end", 4, 100, STREAM_SEEK_END, S_OK, 110},
        {"negative set", 4, -1, STREAM_SEEK_SET, E_FAIL, 4},
        {"before start", 4, -5, STREAM_SEEK_CUR, E_FAIL, 4},
        {"high word ignored", 4, (int64_t{5} << 32) | 2, STREAM_SEEK_SET, S_OK, 2},
        {"bad origin", 4, 0, 3, STG_E_INVALIDFUNCTION, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_EQ(m_stream.Seek(SeekMove(c.start), STREAM_SEEK_SET, nullptr), S_OK);
        ULARGE_INTEGER reported;
        // Both halves are filled beforehand, so a successful Seek that wrote only the low half
        // would be noticed.
        reported.QuadPart = 0xDEADBEEFDEADBEEFull;
        EXPECT_EQ(m_stream.Seek(SeekMove(c.move), c.origin, &reported), c.expect);
        if (c.expect == S_OK) {
            EXPECT_EQ(reported.QuadPart, static_cast<uint64_t>(c.expectPosition));
        }
        EXPECT_EQ(Position(), static_cast<ULONG>(c.expectPosition));
    }
}

TEST_F(StreamMemTest, SeekPastThirtyTwoBitsFailsAndStays)
{
    // It takes two moves to get near the limit, because the low half is taken as signed. Twice
    // 0x7FFFFFFF is 0xFFFFFFFE; 2 more would be 0x100000000, which in 32 bits would wrap to 0.
    ASSERT_EQ(m_stream.Seek(SeekMove(0x7FFFFFFF), STREAM_SEEK_SET, nullptr), S_OK);
    ASSERT_EQ(m_stream.Seek(SeekMove(0x7FFFFFFF), STREAM_SEEK_CUR, nullptr), S_OK);
    EXPECT_EQ(m_stream.Seek(SeekMove(2), STREAM_SEEK_CUR, nullptr), E_FAIL);
    EXPECT_EQ(Position(), 0xFFFFFFFEu);
}

TEST_F(StreamMemTest, CreateRebindsAndRewinds)
{
    char buffer[4];
    ASSERT_EQ(m_stream.Read(buffer, 4, nullptr), S_OK);
    unsigned char other[] = {'x', 'y'};
    // The position was 4, beyond the two new bytes, so the read below gets "xy" only if Create
    // went back to 0.
    EXPECT_EQ(m_stream.Create(other, 2), S_OK);
    ULONG count = 0;
    EXPECT_EQ(m_stream.Read(buffer, 4, &count), S_OK);
    EXPECT_EQ(std::string(buffer, count), "xy");
    // An unbound stream reads nothing.
    ClStreamMem empty;
    EXPECT_EQ(empty.Read(buffer, 4, &count), S_FALSE);
    EXPECT_EQ(count, 0u);
}

TEST_F(StreamMemTest, QueryInterfaceAnswersStreamsOnlyAndCountsReferences)
{
    // Created with new because the last Release deletes it.
    ClStreamMem* stream = new ClStreamMem;
    for (const IID* iid : {&IID_IUnknown, &IID_IStream, &IID_ISequentialStream}) {
        void* object = nullptr;
        EXPECT_EQ(stream->QueryInterface(*iid, &object), S_OK);
        EXPECT_EQ(object, static_cast<IStream*>(stream));
    }
    // A value other than null shows that a refused query clears the pointer.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(stream->QueryInterface(IID_IClassFactory, &object), E_NOTIMPL);
    EXPECT_EQ(object, nullptr);
    // The count starts at 1 and the three answered queries make it 4, so this gives 5. The refused
    // query added nothing.
    EXPECT_EQ(stream->AddRef(), 5u);
    for (ULONG expect = 4; expect > 0; --expect)
        EXPECT_EQ(stream->Release(), expect);
    EXPECT_EQ(stream->Release(), 0u);  // deleted; the sanitizer build checks it
}

TEST_F(StreamMemTest, OperationsOfAWritableStreamAreNotImplemented)
{
    ULARGE_INTEGER zero{};
    STATSTG statstg{};
    IStream* clone = nullptr;
    EXPECT_EQ(m_stream.Write("a", 1, nullptr), E_NOTIMPL);
    EXPECT_EQ(m_stream.SetSize(zero), E_NOTIMPL);
    EXPECT_EQ(m_stream.CopyTo(&m_stream, zero, nullptr, nullptr), E_NOTIMPL);
    EXPECT_EQ(m_stream.Commit(0), E_NOTIMPL);
    EXPECT_EQ(m_stream.Revert(), E_NOTIMPL);
    EXPECT_EQ(m_stream.LockRegion(zero, zero, LOCK_WRITE), E_NOTIMPL);
    EXPECT_EQ(m_stream.UnlockRegion(zero, zero, LOCK_WRITE), E_NOTIMPL);
    EXPECT_EQ(m_stream.Stat(&statstg, STATFLAG_DEFAULT), E_NOTIMPL);
    EXPECT_EQ(m_stream.Clone(&clone), E_NOTIMPL);
}

TEST_F(StreamMemTest, CopyKeepsBindingAndPosition)
{
    ASSERT_EQ(m_stream.Seek(SeekMove(6), STREAM_SEEK_SET, nullptr), S_OK);
    // The copy takes over the position 6 and then moves on its own: of the eight bytes wanted it
    // reads the four that are left.
    ClStreamMem copy(m_stream);
    char buffer[8];
    ULONG count = 0;
    EXPECT_EQ(copy.Read(buffer, 8, &count), S_OK);
    EXPECT_EQ(std::string(buffer, count), "6789");
    EXPECT_EQ(Position(), 6u);  // the original did not move
}

}  // namespace
