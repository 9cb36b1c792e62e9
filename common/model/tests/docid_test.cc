// Document ids: construction from a field number (the third value unused),
// the order by ArtId then FieldId (CmpDocId's three answers and the
// operators built on it) with ++ carrying into ArtId, the merge
// primitives Compare, Same and GetMin in both precision modes
// (whole-document ids matching and losing to fields), undefined ids, the
// id array's growth by 1000, and positions scaled to 0x7FFFFFFF with
// 64-bit intermediates.
#include <gtest/gtest.h>

#include "common/model/docid.h"

namespace {

TEST(DocId, ConstructionAndFieldParts)
{
    // Field 3 goes into the upper 16 bits, 3 * 0x10000 = 0x30000, and the 5 leaves no trace.
    ClDocId fromField(7, WORD{3}, WORD{5});
    EXPECT_EQ(fromField.GetArtId(), 7u);
    EXPECT_EQ(fromField.GetFieldId(), 0x30000u);

    ClDocId id(7, 0x30002u);
    // GetRefineFieldId only returns the value with its low 16 bits cleared; RefineFieldId stores
    // it in the id.
    EXPECT_EQ(id.GetRefineFieldId(), 0x30000u);
    id.RefineFieldId();
    EXPECT_EQ(id.GetFieldId(), 0x30000u);

    // An ArtId of 0 leaves the id undefined even though its FieldId is set.
    EXPECT_TRUE(ClDocId(0, 0x10000u).IsUndef());
    EXPECT_TRUE(ClDocId().IsEmpty());
    ClDocId defined(1, 2u);
    EXPECT_FALSE(defined.IsUndef());
    defined.SetUndef();
    EXPECT_EQ(defined.GetFieldId(), 0u);
    EXPECT_TRUE(defined.IsUndef());
}

TEST(DocId, OrderIsArtThenFieldUnsigned)
{
    // Listed in ascending order, so comparing the indexes gives the expected answer for all 25
    // pairs. The values with the top bit set would come too early in a signed comparison.
    const ClDocId ids[] = {ClDocId(1, 0u), ClDocId(1, 0xFFFFu), ClDocId(1, 0x80000000u), ClDocId(2, 0u),
                           ClDocId(0x80000000u, 0u)};
    for (size_t i = 0; i < std::size(ids); ++i) {
        for (size_t j = 0; j < std::size(ids); ++j) {
            EXPECT_EQ(ids[i] < ids[j], i < j) << i << "," << j;
            EXPECT_EQ(ids[i] == ids[j], i == j) << i << "," << j;
            EXPECT_EQ(ids[i] >= ids[j], i >= j) << i << "," << j;
            EXPECT_EQ(ids[i] != ids[j], i != j) << i << "," << j;
            EXPECT_EQ(ids[i] > ids[j], i > j) << i << "," << j;
            EXPECT_EQ(ids[i] <= ids[j], i <= j) << i << "," << j;
            EXPECT_EQ(ids[i].CmpDocId(ids[j]), i < j ? -1 : (i > j ? 1 : 0)) << i << "," << j;
        }
    }
}

TEST(DocId, IncrementCarriesIntoArtId)
{
    ClDocId id(7, 0xFFFFFFFFu);
    // FieldId wraps from 0xFFFFFFFF to 0 and ArtId goes from 7 to 8, which is the next id in the
    // order.
    ++id;
    EXPECT_EQ(id, ClDocId(8, 0u));
    ++id;
    EXPECT_EQ(id, ClDocId(8, 1u));
}

TEST(DocId, CompareLooksAtFieldNumbersOnly)
{
    // loose and precise are the answers for a last argument of FALSE and TRUE. They differ only
    // where one id has field number 0, the whole document: loosely it equals field 5, precisely 0
    // sorts before 5.
    struct Case {
        ClDocId a, b;
        int loose, precise;
    } cases[] = {
        {ClDocId(7, 0x30002u), ClDocId(7, 0x30009u), 0, 0},   // sub-positions never decide
        {ClDocId(7, 0u), ClDocId(7, 0x50000u), 0, -1},        // whole document matches when loose
        {ClDocId(7, 0x50000u), ClDocId(7, 0u), 0, 1},
        {ClDocId(7, 0x40000u), ClDocId(7, 0x50000u), -1, -1},
        {ClDocId(8, 0u), ClDocId(7, 0xFFFF0000u), 1, 1},
        {ClDocId(0x80000000u, 0u), ClDocId(1, 0u), 1, 1},     // unsigned ArtIds
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClDocId::Compare(c.a, c.b, FALSE), c.loose) << c.a.GetArtId() << ":" << c.a.GetFieldId();
        EXPECT_EQ(ClDocId::Compare(c.a, c.b, TRUE), c.precise) << c.a.GetArtId() << ":" << c.a.GetFieldId();
        // Same answers whether Compare finds the two equal.
        EXPECT_EQ(ClDocId::Same(c.a, c.b, FALSE), c.loose == 0) << c.a.GetArtId() << ":" << c.a.GetFieldId();
        EXPECT_EQ(ClDocId::Same(c.a, c.b, TRUE), c.precise == 0) << c.a.GetArtId() << ":" << c.a.GetFieldId();
    }
}

TEST(DocId, GetMinPrefersFieldsOverTheWholeDocumentWhenLoose)
{
    // Not a plain minimum: for the same field number the larger sub-position wins in either mode,
    // so 0x30001 and 0x30004 give 0x30004. Different documents give the smaller id.
    struct Case {
        ClDocId a, b;
        BOOL precise;
        ClDocId expected;
    } cases[] = {
        {ClDocId(7, 0u), ClDocId(7, 0x50000u), FALSE, ClDocId(7, 0x50000u)},
        {ClDocId(7, 0u), ClDocId(7, 0x50000u), TRUE, ClDocId(7, 0u)},
        {ClDocId(7, 0x30001u), ClDocId(7, 0x30004u), FALSE, ClDocId(7, 0x30004u)},  // larger sub-position
        {ClDocId(7, 0x30004u), ClDocId(7, 0x30001u), TRUE, ClDocId(7, 0x30004u)},
        {ClDocId(9, 0u), ClDocId(8, 0x70000u), FALSE, ClDocId(8, 0x70000u)},
        {ClDocId(7, 0x20000u), ClDocId(7, 0x10000u), TRUE, ClDocId(7, 0x10000u)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClDocId::GetMin(c.a, c.b, c.precise), c.expected) << c.a.GetFieldId() << " " << c.b.GetFieldId();
}

TEST(DocIdArr, FirstElementAllocatesRoomForAThousand)
{
    ClDocIdArr ids;
    EXPECT_EQ(ids.GetGrowBy(), 1000);
    EXPECT_EQ(ids.GetMaxSize(), 0);
    ids.Add(ClDocId(1, 0u));
    EXPECT_EQ(ids.GetMaxSize(), 1000);
    // Ids 2 to 1000 fill the first thousand places; 1001 needs the second thousand, and the last
    // check shows that it landed at index 1000.
    for (DWORD i = 2; i <= 1001; ++i)
        ids.Add(ClDocId(i, 0u));
    EXPECT_EQ(ids.GetSize(), 1001);
    EXPECT_EQ(ids.GetMaxSize(), 2000);
    EXPECT_EQ(ids[1000], ClDocId(1001, 0u));
}

TEST(DocPosition, ScalesWithTruncation)
{
    ClOrvDocPosition half(200, 100);
    // 100 * 0x7FFFFFFF / 200 is 1073741823.5, cut to 1073741823. Scaling that to 400 gives just
    // under 200, hence 199: a position scaled there and back may lose one.
    EXPECT_EQ(half.GetValue(), 1073741823);
    EXPECT_EQ(half.Get(400), 199);
    EXPECT_EQ(half.Get(0), 0);
    EXPECT_EQ(ClOrvDocPosition(200, 200).GetValue(), 0x7FFFFFFF);
    EXPECT_EQ(ClOrvDocPosition(200, 200).Get(0x7FFFFFFF), 0x7FFFFFFF);  // 64-bit product
    EXPECT_TRUE(ClOrvDocPosition(0, 5).IsEmpty());
    EXPECT_TRUE(ClOrvDocPosition(200, -1).IsEmpty());
    EXPECT_TRUE(ClOrvDocPosition().IsEmpty());
}

TEST(DocPosition, PutScalesNegativePositionsIntoEmptyOnes)
{
    ClOrvDocPosition position;
    position.Put(200, -1);
    // -0x7FFFFFFF / 200 is about -10737418.2, cut towards zero. The negative value is kept, but it
    // counts as empty and reads back as 0.
    EXPECT_EQ(position.GetValue(), -10737418);
    EXPECT_TRUE(position.IsEmpty());
    EXPECT_EQ(position.Get(400), 0);
    position.Put(0, 5);
    // With a total of 0 there is nothing to divide by, so the value becomes -1, whatever the
    // position.
    EXPECT_EQ(position.GetValue(), -1);
    position.Put(4, 1);
    EXPECT_EQ(position.GetValue(), 0x7FFFFFFF / 4);
    // Assignment stores the number as it is; unlike Put, it does no scaling.
    position = 12;
    EXPECT_EQ(position.GetValue(), 12);
    position.Empty();
    EXPECT_TRUE(position.IsEmpty());
}

}  // namespace
