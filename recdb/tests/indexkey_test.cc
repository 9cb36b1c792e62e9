// Key images and nodes: the ordering of key components of every data type
// (ascending and descending, strings by their code values, prefixes first,
// NaN after numbers, the dba slot ignored, images cut short read only
// within their bytes), the length of well-formed images, and node records
// decoded or refused with the code each defect owes.
#include <gtest/gtest.h>

#include <cmath>

#include "recdb/dictionaryfield.h"
#include "recdb/indexnode.h"
#include "recdb/tests/indexkit.h"

namespace {

using indextest::Component;
using indextest::KeyImage;

// One comparison: two images and the result expected when a is compared with b under desc. The
// images are held by value, so they outlive the temporary KeyImage builders that the table is
// filled from.
struct OrderCase {
    const char* name;
    IDX_KEY_DESC desc;
    IdxEntry a, b;
    int expected;
};

// Several rows tell two plausible rules apart. The bytes FF FF, for example, are 65535 under the
// unsigned type and sort after 1, but are -1 under the signed type and sort before it.
TEST(IndexKeyOrder, ComponentsCompareByTheirTypes)
{
    const IDX_KEY_COMPONENT u16 = Component(kDbTypeU16, 2), s16 = Component(kDbTypeS16, 2),
                            u32 = Component(kDbTypeU32, 4), s32 = Component(kDbTypeS32, 4),
                            f32 = Component(kDbTypeFloat, 4), f64 = Component(kDbTypeDouble, 8),
                            str = Component(kDbTypeString, 40, kDbPartVariable),
                            strDesc = Component(kDbTypeString, 40, kDbPartVariable | kDbPartDescending),
                            fixedBytes = Component(kDbTypeBytes, 3),
                            varBytes = Component(kDbTypeBytes, 10, kDbPartVariable),
                            s32Desc = Component(kDbTypeS32, 4, kDbPartDescending);
    // Both < and > are false for a NaN, so its place needs a rule of its own: it sorts after even
    // 1e30, and two NaNs count as equal.
    const float nanF = std::nanf("");
    // The byte run "b" sorts after "abc" though its length byte is lower (1 against 3): contents
    // decide first, and length counts only when one run is a prefix of the other. A descending
    // component turns just its own result: after equal u16 values, 5 against 7 gives 1 instead of
    // -1, while in the next row the u16 settles the order before s32Desc matters. The character
    // 0xC0 is 192 and follows 'z' (122); read as a signed char it would be -64 and come first.
    const OrderCase cases[] = {
        {"u16 unsigned", {{u16}}, KeyImage().U16(0xFFFF), KeyImage().U16(1), 1},
        {"s16 signed", {{s16}}, KeyImage().S16(-1), KeyImage().S16(1), -1},
        {"u32 unsigned", {{u32}}, KeyImage().U32(0x80000000u), KeyImage().U32(1), 1},
        {"s32 signed", {{s32}}, KeyImage().S32(INT32_MIN), KeyImage().S32(1), -1},
        {"float", {{f32}}, KeyImage().F32(-1.5f), KeyImage().F32(2.0f), -1},
        {"NaN after numbers", {{f32}}, KeyImage().F32(nanF), KeyImage().F32(1e30f), 1},
        {"NaN equals NaN", {{f32}}, KeyImage().F32(nanF), KeyImage().F32(nanF), 0},
        {"double equal", {{f64}}, KeyImage().F64(2.5), KeyImage().F64(2.5), 0},
        {"descending string: B before A", {{strDesc}}, KeyImage().Str("B"), KeyImage().Str("A"), -1},
        {"prefix first", {{str}}, KeyImage().Str("AB"), KeyImage().Str("ABC"), -1},
        {"case by code value", {{str}}, KeyImage().Str("a"), KeyImage().Str("B"), 1},
        {"bytes above 0x7F unsigned", {{str}}, KeyImage().Str("\xC0"), KeyImage().Str("z"), 1},
        {"fixed bytes", {{fixedBytes}}, KeyImage().Fixed("\x01\x02\x03"), KeyImage().Fixed("\x01\x02\x04"), -1},
        {"variable bytes: shorter first", {{varBytes}}, KeyImage().VarBytes("ab"), KeyImage().VarBytes("abc"), -1},
        {"variable bytes: first difference", {{varBytes}}, KeyImage().VarBytes("b"), KeyImage().VarBytes("abc"), 1},
        {"second component decides, descending", {{u16, s32Desc}}, KeyImage().U16(1).S32(5),
         KeyImage().U16(1).S32(7), 1},
        {"first component decides", {{u16, s32Desc}}, KeyImage().U16(1).S32(9), KeyImage().U16(2).S32(7), -1},
        {"dba slot not compared", {{u32}}, KeyImage(5).U32(1), KeyImage(9).U32(1), 0},
    };
    for (const OrderCase& c : cases) {
        EXPECT_EQ(indextest::Order(c.desc, c.a, c.b), c.expected) << c.name;
        // Negating 0 leaves 0, so ties are checked both ways too. The exact match also holds the
        // comparison to -1, 0 and 1 for these rows, not just to the right sign.
        EXPECT_EQ(indextest::Order(c.desc, c.b, c.a), -c.expected) << c.name << " (swapped)";
    }
}

TEST(IndexKeyOrder, ImagesCutShortAreReadOnlyWithinTheirBytes)
{
    const IDX_KEY_DESC desc{{Component(kDbTypeString, 40, kDbPartVariable), Component(kDbTypeU32, 4)}};
    const IdxEntry whole = KeyImage().Str("abc").U32(7);
    // A length byte that claims more than the image holds, and a missing
    // second component: both compare as far as they go, then sort first.
    IdxEntry overlong = KeyImage().Str("abc");
    // Byte 4 is the string's length byte, right behind the four dba bytes. It now claims 200 bytes
    // where only 4 are left ("abc" and its zero).
    overlong[4] = 200;
    EXPECT_EQ(indextest::Order(desc, overlong, whole), -1);
    const IdxEntry noSecond = KeyImage().Str("abc");
    EXPECT_EQ(indextest::Order(desc, noSecond, whole), -1);
    // An image of the dba slot alone, with no component at all.
    EXPECT_EQ(indextest::Order(desc, IdxEntry(4, 0), whole), -1);
}

TEST(IndexKeyImage, LengthOfWellFormedImagesOnly)
{
    const IDX_KEY_DESC desc{{Component(kDbTypeString, 250, kDbPartVariable), Component(kDbTypeU16, 2)}};
    const IdxEntry ok = KeyImage().Str("hello").U16(3);
    // The length includes the dba slot: 4 + (1 + 6) + 2 = 13 bytes. A result of 0 marks an image
    // that is not well formed.
    EXPECT_EQ(IdxKeyImageLength(desc, ok.data(), ok.data() + ok.size()), ok.size());
    // The variable component runs past the limit.
    EXPECT_EQ(IdxKeyImageLength(desc, ok.data(), ok.data() + 9), 0u);
    // The fixed component is missing its last byte.
    EXPECT_EQ(IdxKeyImageLength(desc, ok.data(), ok.data() + ok.size() - 1), 0u);
    // An image over 256 bytes.
    const IdxEntry tooLong = KeyImage().Str(std::string(250, 'x')).U16(3);
    // Both components are complete within the limit here, but the sum is 4 + (1 + 251) + 2 = 258.
    EXPECT_EQ(IdxKeyImageLength(desc, tooLong.data(), tooLong.data() + tooLong.size()), 0u);
}

TEST(IndexNode, EncodedNodesDecodeBack)
{
    IDX_NODE node;
    node.m_level = 2;
    node.m_entries = {KeyImage(7).U32(1), KeyImage(8).Str("xyz")};
    const std::vector<uint8_t> bytes = node.Encode();
    ASSERT_EQ(bytes.size(), node.RecordLength());
    // The header, the entries of 4 + 4 and 4 + (1 + 4) bytes, and a table with one length byte for
    // each entry: 24 bytes.
    EXPECT_EQ(bytes.size(), 5u + 8 + 9 + 2);
    IDX_NODE back;
    ASSERT_EQ(IdxDecodeNode(bytes.data(), static_cast<uint32_t>(bytes.size()), 2, &back), 0);
    EXPECT_EQ(back.m_entries, node.m_entries);
    // Bytes past the length table are not read.
    std::vector<uint8_t> longer = bytes;
    longer.resize(longer.size() + 10, 0xEE);
    ASSERT_EQ(IdxDecodeNode(longer.data(), static_cast<uint32_t>(longer.size()), 2, &back), 0);
    EXPECT_EQ(back.m_entries, node.m_entries);
}

// The undamaged record is 23 bytes long: a header of 5, two entries of 8 and a table of 2.
TEST(IndexNode, DefectiveNodesAreRefused)
{
    IDX_NODE node;
    node.m_entries = {KeyImage(7).U32(1), KeyImage(8).U32(2)};
    const std::vector<uint8_t> good = node.Encode();
    struct Case {
        const char* name;
        void (*damage)(std::vector<uint8_t>&);
        // The level the decoder is told to expect, not one written into the record.
        uint8_t level;
        uint16_t expected;
    };
    // The last index is one less than the entry count, so 681 stands for 682 entries and -1 for
    // none. Of the two table rows, 8 + 9 = 17 misses the 16-byte entry area, while 3 + 13 does add
    // up to 16 but leaves an entry too short for its 4-byte dba.
    const Case cases[] = {
        {"header cut", [](std::vector<uint8_t>& b) { b.resize(4); }, 0, 417},
        {"wrong level", [](std::vector<uint8_t>& b) { (void)b; }, 1, 413},
        {"too many entries", [](std::vector<uint8_t>& b) { IdxSetNodeLastIndex(b.data(), 681); }, 0, 421},
        {"no entries", [](std::vector<uint8_t>& b) { IdxSetNodeLastIndex(b.data(), -1); }, 0, 421},
        {"entry area past the record", [](std::vector<uint8_t>& b) { IdxSetNodeEntryBytes(b.data(), 400); }, 0, 417},
        {"table does not add up", [](std::vector<uint8_t>& b) { b[b.size() - 1] = 9; }, 0, 418},
        {"entry shorter than a dba",
         [](std::vector<uint8_t>& b) { b[b.size() - 2] = 3, b[b.size() - 1] = 13; }, 0, 418},
        {"record cut inside the table", [](std::vector<uint8_t>& b) { b.pop_back(); }, 0, 417},
    };
    for (const Case& c : cases) {
        // Each row damages its own copy. The size is read after the damage, since some rows
        // shorten the record.
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        IDX_NODE out;
        EXPECT_EQ(IdxDecodeNode(bytes.data(), static_cast<uint32_t>(bytes.size()), c.level, &out), c.expected)
            << c.name;
    }
}

}  // namespace
