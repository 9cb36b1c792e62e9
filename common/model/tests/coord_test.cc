// Coordinates and their arrays: COORDINATE's signed distance, A_COORD's
// value order (also for values 2^31 apart, where a signed difference
// would misorder), duplicate removal, reserved room, packing through the
// array (unsorted input refused) and unpacking that leaves the array alone
// when nothing comes out; DBA_ARRAY's search.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "common/model/coord.h"
#include "common/model/coordpack.h"

namespace {

// Copies the elements in stored order, so a comparison checks their order as well as their values.
std::vector<DWORD> Elements(const CArray<DWORD, DWORD>& array)
{
    return std::vector<DWORD>(array.GetData(), array.GetData() + array.GetSize());
}

// Appends the values as given, without sorting or dropping duplicates, so a test can set up
// unsorted input.
void Fill(A_COORD* array, const std::vector<DWORD>& values)
{
    for (DWORD v : values)
        array->AddCoordinate(v);
}

TEST(Coordinate, HoldsValueAndComparesAsSignedDistance)
{
    COORDINATE zero;
    EXPECT_EQ(zero.GetULongCoodinate(), 0u);
    COORDINATE a(10);
    COORDINATE b;
    b = 3u;
    EXPECT_EQ(a.Compare(b), 7);
    EXPECT_EQ(b.Compare(&a), -7);
    b.SetCoodinate(0xFFFFFFFF);
    EXPECT_EQ(b.GetULongCoodinate(), 0xFFFFFFFFu);
    // 10 - 0xFFFFFFFF is 11 modulo 2^32, so the larger value looks like the smaller one here.
    EXPECT_EQ(a.Compare(b), 11);  // wraps: a distance, not an order
    a = b;
    EXPECT_EQ(a.Compare(b), 0);
}

TEST(ACoord, SortOrdersByValueEvenForValuesFarApart)
{
    A_COORD array;
    // Taken as a signed 32-bit number, 0x90000000 - 5 = 0x8FFFFFFB is negative and would put
    // 0x90000000 before 5; 0 and 0x80000000 lie exactly 2^31 apart.
    Fill(&array, {0x90000000, 5, 0xFFFFFFFF, 0x10000000, 0, 0x80000000});
    array.Sort();
    EXPECT_EQ(Elements(array), (std::vector<DWORD>{0, 5, 0x10000000, 0x80000000, 0x90000000, 0xFFFFFFFF}));
}

TEST(ACoord, CompressKeepsOneOfEachValue)
{
    A_COORD array;
    // The repeated 7s are partly apart and the input is unsorted, so the expected 1, 3, 7 shows
    // that the result comes out in order too.
    Fill(&array, {7, 3, 7, 7, 1});
    array.Compress();
    EXPECT_EQ(Elements(array), (std::vector<DWORD>{1, 3, 7}));

    A_COORD empty;
    empty.Compress();
    EXPECT_EQ(empty.GetSize(), 0);
}

TEST(ACoord, AddAndSetCoordinate)
{
    A_COORD array;
    EXPECT_EQ(A_COORD::GetSizeElement(), 4);
    // The answer is the index of the new element.
    EXPECT_EQ(array.AddCoordinate(9), 0);
    EXPECT_EQ(array.AddCoordinate(8), 1);
    array.SetCoordinate(0, 4);
    CDWordArray source;
    source.Add(100);
    source.Add(50);
    // The array overload appends behind the two elements present and answers the new size, 4, not
    // the 2 added; 100 before 50 shows that it does not sort.
    EXPECT_EQ(array.SetCoordinate(&source), 4);
    EXPECT_EQ(Elements(array), (std::vector<DWORD>{4, 8, 100, 50}));
}

TEST(ACoord, AllocCoordArrReservesRoom)
{
    A_COORD empty;
    empty.AllocCoordArr(300);
    EXPECT_EQ(empty.GetSize(), 0);
    empty.AddCoordinate(1);
    EXPECT_EQ(empty.GetMaxSize(), 300);  // the first addition allocates all of it

    A_COORD some;
    Fill(&some, {1, 2, 3});
    some.AllocCoordArr(50);
    EXPECT_EQ(Elements(some), (std::vector<DWORD>{1, 2, 3}));
    EXPECT_GE(some.GetMaxSize(), 50);
    const INT_PTR room = some.GetMaxSize();
    some.AllocCoordArr(2);  // already large enough: nothing changes
    EXPECT_EQ(some.GetMaxSize(), room);
    EXPECT_EQ(some.GetSize(), 3);
}

TEST(ACoord, PackAndUnpackThroughTheArray)
{
    A_COORD array;
    Fill(&array, {1, 2, 0x10005});
    WORD* packed = nullptr;
    const DWORD size = array.PackArrayCoord(&packed);
    // 2 bytes of block count, a 2-byte counter for each of the two blocks (high words 0 and 1) and
    // three 2-byte low words: 2 + 4 + 6 = 12.
    ASSERT_EQ(size, 12u);

    A_COORD back;
    // The 77 must be gone afterwards: a successful unpack replaces the old elements instead of
    // appending.
    Fill(&back, {77});
    EXPECT_EQ(back.UnpackArrayCoord(reinterpret_cast<const BYTE*>(packed), size), 12u);
    EXPECT_EQ(Elements(back), (std::vector<DWORD>{1, 2, 0x10005}));
    // One byte short: refused, the array keeps its elements.
    EXPECT_EQ(back.UnpackArrayCoord(reinterpret_cast<const BYTE*>(packed), size - 1), 0u);
    EXPECT_EQ(Elements(back), (std::vector<DWORD>{1, 2, 0x10005}));
    // The packed buffer belongs to the caller and is released with free, not delete.
    std::free(packed);
}

TEST(ACoord, UnpackOfNoCoordinatesLeavesArrayUnchanged)
{
    // A block count of 0, and below it a count of 2 with two zero counters. Both are well formed,
    // so the answer is the bytes read, 2 and 6, whereas 0 means refusal.
    const BYTE noBlocks[] = {0x00, 0x00};
    const BYTE emptyBlocks[] = {0x02, 0x00, 0x00, 0x00, 0x00, 0x00};
    A_COORD array;
    Fill(&array, {4, 5});
    EXPECT_EQ(array.UnpackArrayCoord(noBlocks, sizeof noBlocks), 2u);
    EXPECT_EQ(array.UnpackArrayCoord(emptyBlocks, sizeof emptyBlocks), 6u);
    EXPECT_EQ(Elements(array), (std::vector<DWORD>{4, 5}));
}

TEST(ACoord, PackRefusesUnsortedElements)
{
    A_COORD array;
    Fill(&array, {5, 3});
    WORD* packed = reinterpret_cast<WORD*>(&array);  // must be replaced by null
    EXPECT_EQ(array.PackArrayCoord(&packed), 0u);
    EXPECT_EQ(packed, nullptr);
    array.Sort();
    // One block now: 2 bytes of count, 2 of counter and two 2-byte values make 8.
    EXPECT_EQ(array.PackArrayCoord(&packed), 8u);
    std::free(packed);
}

TEST(DbaArray, FindElementGivesFirstIndexOrMinusOne)
{
    DBA_ARRAY array;
    EXPECT_EQ(array.GetGrowBy(), 1000);
    EXPECT_EQ(array.FindElement(1), -1);
    array.Add(7);
    array.Add(9);
    array.Add(7);
    EXPECT_EQ(array.FindElement(7), 0);
    EXPECT_EQ(array.FindElement(9), 1);
    EXPECT_EQ(array.FindElement(8), -1);
    // The first addition already took a full growth step of 1000, which the later two fit into.
    EXPECT_EQ(array.GetMaxSize(), 1000);
}

}  // namespace
