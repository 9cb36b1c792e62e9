// Reference-book ids: the key form and its order, the 32-bit and document
// id forms, the archive forms (an array's count never outruns its bytes),
// and the references full ids hold on their stores, counted by a fake
// store that records its destruction.
#include <gtest/gtest.h>

#include <vector>

#include "engine/store/accessdocbase.h"
#include "engine/store/refbookid.h"
#include "engine/tests/countingstore.h"
#include "engine/tests/refbookidkit.h"
#include "platform/framework/memfile.h"

namespace {

using enginetest::Id;

// The id's key bytes, for comparing whole keys in the tests below. The vector gets its size from
// GetSizeBuff before GetBuff writes into it, and GetBuff has to report 6 bytes: two for the high
// part and four for the low.
std::vector<uint8_t> Key(const REF_BOOK_ID& id)
{
    std::vector<uint8_t> key(id.GetSizeBuff());
    EXPECT_EQ(id.GetBuff(key.data()), 6u);
    return key;
}

TEST(RefBookId, KeyFormIsBigEndianAndReadsBack)
{
    // Each part is stored most significant byte first, the high part leading: high 0x0102 and low
    // 0x0304 give 01 02 00 00 03 04. Reading the expected bytes back, not the ones just written,
    // keeps a matching mistake in both directions from passing.
    const struct {
        uint16_t high;
        uint32_t low;
        std::vector<uint8_t> key;
    } cases[] = {
        {1, 2, {0x00, 0x01, 0x00, 0x00, 0x00, 0x02}},
        {0x0102, 0x0304, {0x01, 0x02, 0x00, 0x00, 0x03, 0x04}},
        {0xFFFF, 0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        const REF_BOOK_ID id = Id(c.high, c.low);
        EXPECT_EQ(Key(id), c.key);
        REF_BOOK_ID back;
        back.SetId(c.key.data());
        EXPECT_EQ(back.GetHightId(), c.high);
        EXPECT_EQ(back.GetLowId(), c.low);
    }
}

TEST(RefBookId, ShortStoredValuesReadAsTheEmptyId)
{
    // Bytes 0 to 5 spell Id(1, 2); the seventh, 0x77, must have no effect. Lengths 0 to 5
    // therefore give the empty id, while 6 and 7 both give Id(1, 2).
    const uint8_t bytes[] = {0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x77};
    for (size_t length = 0; length <= sizeof bytes; ++length) {
        // Starting from a non-empty id shows that a short value overwrites the old one instead of
        // leaving it in place.
        REF_BOOK_ID id = Id(9, 9);
        id.SetId(bytes, length);
        EXPECT_EQ(id, length < 6 ? EMPTY_BOOK_ID : Id(1, 2)) << length;
    }
}

TEST(RefBookId, CompareOrdersLikeTheKeyBytes)
{
    // The greater id stands first in each pair. A high part of 1 beats the largest low part, and
    // 0x80000000 against 1 would come out reversed if low parts were compared as signed numbers.
    const struct {
        REF_BOOK_ID a, b;
    } greater[] = {
        {Id(1, 0), Id(0, 0xFFFFFFFF)},
        {Id(0, 0x80000000), Id(0, 1)},
        {ROOT_BOOK_ID, Id(0xFFFF, 0xFFFFFFFE)},
        {FIRST_BOOK_ID, Id(0, 0xFFFFFFFF)},
    };
    for (const auto& c : greater) {
        EXPECT_EQ(c.a.Compare(&c.b), 1);
        EXPECT_EQ(c.b.Compare(&c.a), -1);
        // Vectors compare byte by byte, so this ties Compare to the order in which stored keys
        // sort.
        EXPECT_GT(Key(c.a), Key(c.b));
        EXPECT_NE(c.a, c.b);
    }
    const REF_BOOK_ID same = Id(3, 4);
    EXPECT_EQ(Id(3, 4).Compare(&same), 0);
}

TEST(RefBookId, SetIdForms)
{
    REF_BOOK_ID id;
    // All ones is the one special 32-bit value here: it sets the high part to 0xFFFF as well. The
    // value just below it, 0xFFFFFFFE, gets a high part of 0.
    id.SetId(0xFFFFFFFFu);
    EXPECT_EQ(id, ROOT_BOOK_ID);
    EXPECT_EQ(ROOT_BOOK_ID.GetHightId(), 0xFFFF);
    id.SetId(0xFFFFFFFEu);
    EXPECT_EQ(id, Id(0, 0xFFFFFFFE));

    // The document number 41 becomes the low part and the upper half of the field, 3, the high
    // part. The lower half, 7, has no room in an id, so converting back gives 0x00030000.
    const ClDocId doc(41, 0x00030007);
    id.SetId(&doc);
    EXPECT_EQ(id, Id(3, 41));
    const ClDocId back = id;
    EXPECT_EQ(back.GetArtId(), 41u);
    EXPECT_EQ(back.GetFieldId(), 0x00030000u) << "the sub-position is not kept";

    REF_BOOK_ID wrap = Id(0, 0xFFFFFFFF);
    wrap += 1;
    EXPECT_EQ(wrap, EMPTY_BOOK_ID) << "the high part is never carried into";
    EXPECT_TRUE(wrap.IsEmpty());
    EXPECT_EQ(FIRST_BOOK_ID, Id(1, 1));
}

TEST(RefBookId, EqualityAsALogicLeaf)
{
    const REF_BOOK_ID a = Id(2, 5);
    const FULL_REF_BOOK_ID full(Id(2, 5), nullptr);
    EXPECT_TRUE(a.IsEqual(full));
    EXPECT_FALSE(a.IsEqual(Id(2, 6)));
    // This leaf claims to equal everything, so the false answer below shows that the id judges the
    // other operand's kind itself and does not ask it.
    struct Other : ClFndLogicObj {
        int IsEqual(const ClFndLogicObj&) const override { return 1; }
    } other;
    EXPECT_FALSE(a.IsEqual(other));
}

std::vector<uint8_t> Store(FULL_REF_BOOK_ID_ARR& ids)
{
    CMemFile file;
    {
        // The archive buffers its output, so it is closed before the file's length is taken; the
        // bytes could otherwise be incomplete.
        CArchive ar(&file, CArchive::store);
        ids.SerializeObj(ar);
        ar.Close();
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Loads bytes into ids; true when the archive did not fail.
bool Load(std::vector<uint8_t> bytes, FULL_REF_BOOK_ID_ARR& ids)
{
    // The file works on the by-value copy of the bytes, which lives until the function returns.
    // After a failure ids keeps what was loaded up to that point.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    ids.SerializeObj(ar);
    return !ar.IsFailed();
}


TEST(RefBookIdArchive, ThreeIdsTake22BytesAndLoadWithoutAStore)
{
    int destroyed = 0;
    auto* store = new ClCountingStore(&destroyed);
    {
        FULL_REF_BOOK_ID_ARR ids;
        ids.AddFullRefId(Id(0, 1), store);
        ids.AddFullRefId(Id(0x0102, 0x0304), store);
        ids.AddFullRefId(ROOT_BOOK_ID, store);
        ids[1].SetField(7);
        const std::vector<uint8_t> bytes = Store(ids);
        // Four bytes of count and three ids of six bytes make 22. Unlike the key form, the archive
        // writes each part least significant byte first, so 0x0102 is 2, 1. The field set to 7 is
        // not among the bytes.
        EXPECT_EQ(bytes, (std::vector<uint8_t>{3, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 1, 4, 3, 0, 0,
                                                0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
        FULL_REF_BOOK_ID_ARR loaded;
        // An element already holding the store shows that loading replaces the array's contents
        // and gives up the old reference.
        loaded.AddFullRefId(Id(5, 5), store);
        ASSERT_TRUE(Load(bytes, loaded));
        ASSERT_EQ(loaded.GetSize(), 3);
        for (INT_PTR i = 0; i < 3; ++i) {
            EXPECT_EQ(static_cast<const REF_BOOK_ID&>(loaded[i]), static_cast<const REF_BOOK_ID&>(ids[i]));
            EXPECT_FALSE(loaded[i].IsValid());
            EXPECT_EQ(loaded[i].GetField(), 0u);
        }
        // One reference belongs to the test and three to the elements of ids; the loaded ids have
        // none until SetAccDocBase adds three more, making 7.
        EXPECT_EQ(store->References(), 4) << "the emptied element let go of the store";
        loaded.SetAccDocBase(store);
        EXPECT_EQ(store->References(), 7);
    }
    EXPECT_EQ(destroyed, 0);
    store->Release();
    EXPECT_EQ(destroyed, 1);
}

TEST(RefBookIdArchive, ACountBeyondTheBytesStopsAtTheEnd)
{
    // After the four count bytes every whole id takes six. In the second case the count says 2,
    // but only two bytes follow the first id, so the partial one is not added and the size stays
    // 1.
    const struct {
        std::vector<uint8_t> bytes;
        INT_PTR loaded;
    } cases[] = {
        {{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 1, 0, 0, 0}, 1},  // four billion ids, one present
        {{0x02, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}, 1},     // the second id cut short
        {{0x01, 0}, 0},                                  // the count itself cut short
        {{}, 0},
    };
    for (const auto& c : cases) {
        FULL_REF_BOOK_ID_ARR ids;
        EXPECT_FALSE(Load(c.bytes, ids));
        EXPECT_EQ(ids.GetSize(), c.loaded);
    }
}

TEST(FullRefBookId, CopiesHoldOneReferenceEach)
{
    int destroyed = 0;
    auto* store = new ClCountingStore(&destroyed);
    {
        FULL_REF_BOOK_ID a(Id(0, 3), store);
        a.SetField(9);
        FULL_REF_BOOK_ID b(a);
        FULL_REF_BOOK_ID c;
        c = a;
        // The test's own reference plus one each for a, b and c.
        EXPECT_EQ(store->References(), 4);
        EXPECT_EQ(b.GetField(), 9u);
        EXPECT_EQ(c.GetField(), 9u);
        EXPECT_TRUE(b == a);
        c = c;  // keeps its store
        EXPECT_EQ(c.GetAccDocBase(), store);
        c.EmptyId();
        EXPECT_EQ(c.GetField(), 9u) << "the field outlives EmptyId";
        EXPECT_FALSE(c.IsValid());
        EXPECT_EQ(store->References(), 3);
    }
    EXPECT_EQ(store->References(), 1);
    store->Release();
    EXPECT_EQ(destroyed, 1);

    // The last reference may be a full id's: emptying it destroys the store.
    destroyed = 0;
    // The store starts with the creator's reference and the id adds a second. Releasing the first
    // leaves the id as sole owner, so a self-assignment that let go before taking hold again would
    // destroy the store.
    FULL_REF_BOOK_ID last(Id(0, 1), new ClCountingStore(&destroyed));
    last.GetAccDocBase()->Release();
    EXPECT_EQ(destroyed, 0);
    last = last;
    EXPECT_EQ(destroyed, 0);
    last.SetAccDocBase(nullptr);
    EXPECT_EQ(destroyed, 1);
}

TEST(FullRefBookId, StoresTellEqualIdsApart)
{
    int destroyed = 0;
    auto* one = new ClCountingStore(&destroyed);
    auto* two = new ClCountingStore(&destroyed);
    {
        FULL_REF_BOOK_ID_ARR ids;
        EXPECT_EQ(ids.AddFullRefId(Id(0, 4), one), 0);
        const FULL_REF_BOOK_ID other(Id(0, 4), two);
        EXPECT_FALSE(other == ids[0]);
        EXPECT_EQ(ids.FindItem(other), -1);
        EXPECT_EQ(ids.FindItem(FULL_REF_BOOK_ID(Id(0, 4), one)), 0);

        // The array has one element, so index 5 is out of range and the new element lands at 1,
        // the index returned. Replacing element 0 afterwards drops the last id on the first store,
        // leaving only the test's reference there.
        EXPECT_EQ(ids.SetFullRefId(5, other), 1) << "past the end: appended, not placed";
        EXPECT_EQ(ids.SetFullRefId(0, other), 0);
        EXPECT_EQ(one->References(), 1);
        EXPECT_EQ(ids.FindItem(other), 0);

        for (INT_PTR i : {INT_PTR{-1}, ids.GetSize()}) {
            const FULL_REF_BOOK_ID& empty = ids.GetFullRefId(i);
            EXPECT_EQ(&empty, &EMPTY_FULL_BOOK_ID);
        }
        EXPECT_EQ(&ids.GetFullRefId(1), &ids[1]);

        ids.AddFullRefId(Id(0, 2), one);
        ids.AddFullRefId(Id(1, 0), two);
        ids.AddFullRefId(Id(0, 3), one);
        ids.Sort();
        std::vector<uint32_t> lows;
        for (INT_PTR i = 0; i < ids.GetSize(); ++i)
            lows.push_back(ids[i].GetLowId());
        // The high part is compared first, so Id(1, 0) comes last although its low part is the
        // smallest.
        EXPECT_EQ(lows, (std::vector<uint32_t>{2, 3, 4, 4, 0}));
        EXPECT_EQ(ids[4].GetHightId(), 1);
    }
    EXPECT_EQ(one->References(), 1);
    EXPECT_EQ(two->References(), 1);
    one->Release();
    two->Release();
    EXPECT_EQ(destroyed, 2);
}

}  // namespace
