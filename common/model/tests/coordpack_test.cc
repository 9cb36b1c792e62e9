// The two packed coordinate forms: the exact bytes of known lists, round
// trips of random lists (the seed is printed), the lists the first form
// refuses, a table of truncated and corrupt blocks that must yield nothing,
// and the unpackers' buffer rules (reuse, capacities in steps of 1024, a
// caller without a capacity, nothing touched when nothing comes out).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/model/coordpack.h"
#include "common/model/tests/coordpacked.h"

namespace {

using coordtest::Bytes;
using coordtest::Coords;
using coordtest::Pack1;
using coordtest::Pack2;
// The signature both unpackers share: the packed bytes and their length, the caller's buffer and
// its capacity in values, both updated in place, and the bytes consumed. It lets one set of checks
// run over both forms.
typedef DWORD (*Unpacker)(const BYTE*, size_t, DWORD**, DWORD*, DWORD*);

// Unpacks into a fresh buffer; consumed receives the bytes consumed.
Coords Unpack(Unpacker unpack, const Bytes& bytes, DWORD* consumed)
{
    // An exact-size copy, so that a read past the end is caught by the sanitizer.
    std::unique_ptr<BYTE[]> copy(new BYTE[bytes.size()]);
    // For an empty list, new BYTE[0] still gives a non-null pointer, so such a case reaches the
    // unpacker as a length of zero; a null pointer has its own test, NullInputIsRefused.
    std::copy(bytes.begin(), bytes.end(), copy.get());
    // A null buffer with capacity 0 makes the unpacker allocate. A refused list leaves the buffer
    // null with a count of 0, and then the empty range and the free below do nothing.
    DWORD* buffer = nullptr;
    DWORD capacity = 0;
    const DWORD count = unpack(copy.get(), bytes.size(), &buffer, &capacity, consumed);
    Coords out(buffer, buffer + count);
    std::free(buffer);
    return out;
}

// A list and its expected bytes. Both directions are checked against these constants, so a mistake
// made alike by packer and unpacker cannot cancel out as it could in a round trip.
struct ClExample {
    const char* m_name;
    Coords m_coords;
    Bytes m_first;   // empty: not a list of the first form
    Bytes m_second;
};

// The last list falls from 0x01000000 to 5, which the first form refuses, so its m_first is empty.
// Its second delta, 5 - 0x01000000, wraps to 0xFF000005, and adding it back wraps to 5 again.
const ClExample kExamples[] = {
    {"two blocks", {1, 2, 0x10005}, {2, 0, 2, 0, 1, 0, 2, 0, 1, 0, 5, 0}, {0x00, 0x01, 0x08, 0x01, 0x01, 0x03, 0x00, 0x01}},
    {"empty blocks before the last", {0x30000}, {4, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, {0x00, 0x01, 0x02, 0x00, 0x00, 0x03}},
    {"one to three bytes", {5, 300, 70000}, {2, 0, 2, 0, 5, 0, 0x2C, 0x01, 1, 0, 0x70, 0x11}, {0x00, 0x01, 0x0A, 0x05, 0x27, 0x01, 0x44, 0x10, 0x01}},
    {"one full group", {1, 2, 3, 4, 5, 6, 7}, {1, 0, 7, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0}, {0x80, 1, 1, 1, 1, 1, 1, 1, 0x01}},
    {"no coordinates", {}, {0, 0}, {0x01}},
    {"four-byte and wrapping deltas", {0x01000000, 5}, {}, {0x00, 0x03, 0x07, 0x00, 0x00, 0x00, 0x01, 0x05, 0x00, 0x00, 0xFF}},
};

TEST(CoordPack, ExamplesPackToTheirBytesAndBack)
{
    for (const ClExample& example : kExamples) {
        SCOPED_TRACE(example.m_name);
        DWORD consumed = 0;
        if (!example.m_first.empty()) {
            EXPECT_EQ(Pack1(example.m_coords), example.m_first);
            EXPECT_EQ(Unpack(&CoordUnpack, example.m_first, &consumed), example.m_coords);
            EXPECT_EQ(consumed, example.m_first.size());
        }
        // Outside the condition above, because the second form takes lists in any order: each
        // example must give its bytes in m_second.
        EXPECT_EQ(Pack2(example.m_coords), example.m_second);
        EXPECT_EQ(Unpack(&CoordUnpack2, example.m_second, &consumed), example.m_coords);
        EXPECT_EQ(consumed, example.m_second.size());
    }
}

TEST(CoordPack, RandomListsRoundTripInBothForms)
{
    // A new seed each run widens the coverage over time; to repeat a failing run, put the printed
    // number here in place of random_device.
    const unsigned seed = std::random_device{}();
    std::printf("coordinate round-trip seed %u\n", seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    for (int round = 0; round < 200; ++round) {
        // Steps of every delta size, so that all four widths and long gaps of empty blocks occur.
        const DWORD maxStep = DWORD{1} << std::uniform_int_distribution<int>(0, 26)(rng);
        // With at most 40 steps of at most 2^26, value stays at or below 0xA0000000, so it cannot
        // wrap and the list stays ascending. A step of 0 gives a repeated value, which the first
        // form accepts.
        const size_t count = std::uniform_int_distribution<size_t>(0, 40)(rng);
        Coords sorted;
        DWORD value = 0;
        for (size_t i = 0; i < count; ++i) {
            value += std::uniform_int_distribution<DWORD>(0, maxStep)(rng);
            if (value >= kCoordPackLimit)
                break;
            sorted.push_back(value);
        }
        Coords any(count);
        for (DWORD& v : any)
            v = rng();

        // Trailing bytes after the list are not consumed.
        Bytes first = Pack1(sorted);
        // Taken before the 0xEE goes on, so a reader that ran into the trailing byte would report
        // one byte too many.
        const size_t firstSize = first.size();
        first.push_back(0xEE);
        DWORD consumed = 0;
        EXPECT_EQ(Unpack(&CoordUnpack, first, &consumed), sorted);
        EXPECT_EQ(consumed, firstSize);
        for (const Coords& list : {sorted, any}) {
            Bytes second = Pack2(list);
            const size_t secondSize = second.size();
            second.push_back(0xEE);
            EXPECT_EQ(Unpack(&CoordUnpack2, second, &consumed), list);
            EXPECT_EQ(consumed, secondSize);
        }
    }
}

TEST(CoordPack, FirstFormRefusesWhatItCannotHold)
{
    // 0xFFFF values from 0x20000 to 0x2FFFE, all in block 2. That is the most one block can hold,
    // since its counter is a 16-bit word.
    Coords fullBlock(0xFFFF);
    for (DWORD i = 0; i < fullBlock.size(); ++i)
        fullBlock[i] = 0x20000 + i;
    Coords overfullBlock = fullBlock;
    overfullBlock.push_back(0x2FFFF);  // 65,536 in block 2
    const struct {
        const char* m_name;
        Coords m_coords;
        bool m_fits;
    } cases[] = {
        {"last that fits", {0xFFFEFFFF}, true},
        {"first that does not", {0xFFFF0000}, false},
        {"top value", {1, 0xFFFFFFFF}, false},
        {"descending", {5, 3}, false},
        {"repeated values are ascending", {3, 3}, true},
        {"65,535 in a block", fullBlock, true},
        {"65,536 in a block", overfullBlock, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_name);
        // Starts non-null so that the check below proves a refusal writes null. CoordPack is
        // called directly because Pack1 returns only the bytes and would hide the pointer.
        WORD* packed = reinterpret_cast<WORD*>(1);
        const DWORD size = CoordPack(static_cast<DWORD>(c.m_coords.size()), c.m_coords.data(), &packed);
        // Zero is free to mean refusal, since even an empty list packs to two bytes.
        EXPECT_EQ(size != 0, c.m_fits);
        EXPECT_EQ(packed != nullptr, c.m_fits);
        if (c.m_fits) {
            DWORD consumed = 0;
            const BYTE* bytes = reinterpret_cast<const BYTE*>(packed);
            EXPECT_EQ(Unpack(&CoordUnpack, Bytes(bytes, bytes + size), &consumed), c.m_coords);
        }
        std::free(packed);
    }
}

TEST(CoordPack, TruncatedAndCorruptBlocksYieldNothing)
{
    const struct {
        const char* m_name;
        Unpacker m_unpack;
        Bytes m_bytes;
    } cases[] = {
        {"1: nothing", &CoordUnpack, {}},
        {"1: half a block count", &CoordUnpack, {1}},
        {"1: block counter missing", &CoordUnpack, {1, 0}},
        {"1: fewer values than counted", &CoordUnpack, {1, 0, 2, 0, 7, 0}},
        {"1: odd byte for a value", &CoordUnpack, {1, 0, 1, 0, 7}},
        {"1: 65,535 blocks announced", &CoordUnpack, {0xFF, 0xFF, 0, 0, 0, 0}},
        {"1: huge counter", &CoordUnpack, {1, 0, 0xFF, 0xFF, 1, 0}},
        {"2: nothing", &CoordUnpack2, {}},
        {"2: escape alone", &CoordUnpack2, {0x00}},
        {"2: escape and B without A", &CoordUnpack2, {0x00, 0x01}},
        {"2: escape, B and a zero A", &CoordUnpack2, {0x00, 0x01, 0x00, 0x01}},
        {"2: delta cut short", &CoordUnpack2, {0x03, 0x05}},
        {"2: group of 7 with 2 deltas", &CoordUnpack2, {0x80, 1, 1}},
        {"2: full group without a next", &CoordUnpack2, {0x80, 1, 1, 1, 1, 1, 1, 1}},
        {"2: four-byte delta cut short", &CoordUnpack2, {0x00, 0x01, 0x03, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_name);
        // A non-zero start shows that a refusal sets consumed to 0 rather than leaving it alone.
        DWORD consumed = 99;
        EXPECT_TRUE(Unpack(c.m_unpack, c.m_bytes, &consumed).empty());
        EXPECT_EQ(consumed, 0u);
    }
    // Every strict prefix of a well-formed list is refused too.
    for (const ClExample& example : kExamples) {
        // An example without a first form has an empty m_first, so the loop over cuts runs no
        // rounds for it.
        for (const auto& [unpack, bytes] : {std::pair{&CoordUnpack, example.m_first}, std::pair{&CoordUnpack2, example.m_second}}) {
            // From the empty prefix up to one byte short. A cut list must not pass for a shorter
            // one: the full group without its last byte has all seven deltas, yet is refused
            // because a further group must follow it.
            for (size_t cut = 0; cut < bytes.size(); ++cut) {
                SCOPED_TRACE(std::string(example.m_name) + " cut at " + std::to_string(cut));
                DWORD consumed = 99;
                EXPECT_TRUE(Unpack(unpack, Bytes(bytes.begin(), bytes.begin() + cut), &consumed).empty());
                EXPECT_EQ(consumed, 0u);
            }
        }
    }
}

TEST(CoordPack, UnpackersKeepTheBufferRules)
{
    // One value more than the step of 1024, so that this list needs a second step.
    Coords many(1025);
    for (DWORD i = 0; i < many.size(); ++i)
        many[i] = i * 3;
    for (const auto& [name, unpack, pack] : {std::tuple{"first form", &CoordUnpack, &Pack1}, std::tuple{"second form", &CoordUnpack2, &Pack2}}) {
        SCOPED_TRACE(name);
        const Bytes three = pack({4, 5, 6});
        const Bytes none = pack({});
        const Bytes large = pack(many);

        // Nothing to unpack into an empty buffer: the pointer stays as it was.
        DWORD* buffer = reinterpret_cast<DWORD*>(8);
        DWORD capacity = 0;
        EXPECT_EQ(unpack(none.data(), none.size(), &buffer, &capacity, nullptr), 0u);
        EXPECT_EQ(buffer, reinterpret_cast<DWORD*>(8));
        // A refused list touches nothing either.
        EXPECT_EQ(unpack(three.data(), three.size() - 1, &buffer, &capacity, nullptr), 0u);
        EXPECT_EQ(buffer, reinterpret_cast<DWORD*>(8));
        EXPECT_EQ(capacity, 0u);

        // From here buffer holds null or what the unpacker allocated, so that it can be freed at
        // the end. The invented address must not reach a call that allocates.
        buffer = nullptr;
        ASSERT_EQ(unpack(three.data(), three.size(), &buffer, &capacity, nullptr), 3u);
        EXPECT_EQ(capacity, 1024u);
        DWORD* first = buffer;
        ASSERT_EQ(unpack(three.data(), three.size(), &buffer, &capacity, nullptr), 3u);
        EXPECT_EQ(buffer, first);  // reused
        // 1025 values do not fit in 1024, so the capacity goes up to 2 * 1024. The address may
        // change here, so first must not be used after this call.
        ASSERT_EQ(unpack(large.data(), large.size(), &buffer, &capacity, nullptr), 1025u);
        EXPECT_EQ(capacity, 2048u);
        EXPECT_EQ(Coords(buffer, buffer + 1025), many);
        // A buffer with room takes a list as it is, and a refused list
        // keeps the buffer and its capacity.
        DWORD* roomy = buffer;
        ASSERT_EQ(unpack(three.data(), three.size(), &buffer, &capacity, nullptr), 3u);
        EXPECT_EQ(Coords(buffer, buffer + 3), (Coords{4, 5, 6}));
        EXPECT_EQ(unpack(large.data(), large.size() - 1, &buffer, &capacity, nullptr), 0u);
        EXPECT_EQ(buffer, roomy);
        EXPECT_EQ(capacity, 2048u);
        std::free(buffer);

        // Without a capacity the caller's buffer is neither reused nor freed.
        DWORD kept[4] = {};
        DWORD* mine = kept;
        // A null capacity says nothing of the room in kept, so the unpacker has to allocate. kept
        // lies on the stack and must not be freed; the new block is the caller's to free.
        ASSERT_EQ(unpack(three.data(), three.size(), &mine, nullptr, nullptr), 3u);
        EXPECT_NE(mine, kept);
        EXPECT_EQ(Coords(mine, mine + 3), (Coords{4, 5, 6}));
        std::free(mine);
    }
}

TEST(CoordPack, NullInputIsRefused)
{
    WORD* words = nullptr;
    BYTE* bytes = nullptr;
    // The count of 2 matters: an empty vector may hand over null data with a count of 0, and that
    // must still pack as an empty list.
    EXPECT_EQ(CoordPack(2, nullptr, &words), 0u);
    EXPECT_EQ(CoordPack2(2, nullptr, &bytes), 0u);
    DWORD* buffer = nullptr;
    DWORD consumed = 5;
    EXPECT_EQ(CoordUnpack(nullptr, 4, &buffer, nullptr, &consumed), 0u);
    EXPECT_EQ(consumed, 0u);
    EXPECT_EQ(CoordUnpack2(nullptr, 4, &buffer, nullptr, &consumed), 0u);
    EXPECT_EQ(buffer, nullptr);
}

}  // namespace
