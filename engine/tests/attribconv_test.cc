// Conversions of attribute values between text and their stored form, by
// storage kind and type, with the caller's buffer size respected; the
// three-way comparison; the reference-counted list of definitions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "classlib/services/sfcdate.h"
#include "engine/attrib/attrfield.h"
#include "engine/attrib/attriblist.h"
#include "engine/tests/attribkit.h"
#include "engine/tests/storekit.h"
#include "platform/win/lebytes.h"

namespace {

// A definition of the given type and storage kind, read from a definition.
class ConvTest : public ::testing::Test {
protected:
    void SetUp() override { CleareError(); }
    void TearDown() override
    {
        if (m_store)
            m_store->Release();
        CleareError();
    }
    // Each call releases the store made by the call before, so a pointer from an earlier call must
    // not be used after the next one.
    ClAttribBase* Attrib(int type, int kind)
    {
        if (m_store)
            m_store->Release();
        m_store = new attribtest::ClDefOnlyStore;
        const std::string text = "[Global]\n[Global\\Attributes\\A]\nTypeId=20\nType=" + std::to_string(type) +
                                 "\nValueStg=" + std::to_string(kind) + "\n";
        const std::string path = attribtest::WriteFile(m_folder, "Conv.def", text);
        // ASSERT_TRUE returns without a value and cannot stand in a function that returns a
        // pointer, so a failed read is only recorded and the lookup still runs.
        EXPECT_TRUE(m_store->ReadDefinition(path.c_str(), ACC_OPEN_READ));
        return m_store->FindAttrib(20);
    }

    containertest::TempFolder m_folder;
    attribtest::ClDefOnlyStore* m_store = nullptr;
};

TEST_F(ConvTest, TextToStoredAndBack)
{
    // C prefixes count: "0x10" gives 16 and "070" gives 7 * 8 = 56. In type 1, kind 0, 65535 is
    // stored as 0xFFFF and comes back as 4294967295, while 65536 is refused. Type 4 brings
    // 4294967296, one past 32 bits, down to 0xFFFFFFFF. "7" and its terminator fit in 2 bytes, yet
    // that capacity is refused because the result takes 4.
    const struct {
        int type, kind;
        const char* text;
        size_t capacity;
        bool accepted;
        uint32_t stored;   // the 4-byte result, when the result has 4 bytes
        const char* back;  // Internal2Str of the result (null: not checked)
    } cases[] = {
        {1, 0, "65535", 8, true, 0xFFFF, "4294967295"},
        {1, 0, "65536", 8, false, 0, nullptr},
        {1, 0, "0x10", 8, true, 16, "16"},
        {1, 0, "4294967295", 16, true, 0xFFFF, "4294967295"},
        {1, 0, "7", 2, false, 0, nullptr},
        {1, 2, "070", 8, true, 56, "56"},
        {1, 2, "-1", 8, true, 0xFFFFFFFFu, "4294967295"},
        {2, 1, "-5", 8, true, 0xFFFFFFFBu, "4294967291"},
        {4, 1, "4294967296", 16, true, 0xFFFFFFFFu, "4294967295"},
        {2, 1, "7", 2, false, 0, nullptr},
        {3, 1, "15.03.2024", 16, true, clDATE(2024, 3, 15).GetBufDate(), "15/03/2024"},
        {3, 1, "31.02.2024", 16, false, 0, nullptr},
        {3, 1, "1.1.2000", 3, false, 0, nullptr},
    };
    for (const auto& c : cases) {
        ClAttribBase* attrib = Attrib(c.type, c.kind);
        ASSERT_NE(attrib, nullptr);
        std::string buffer(c.text);
        // The buffer is never smaller than the capacity passed on, nor than the whole text:
        // "1.1.2000" keeps its 9 bytes although the call is told 3. A refusal thus comes from the
        // stated capacity alone.
        buffer.resize(std::max(buffer.size() + 1, c.capacity), 0);
        const bool accepted = attrib->Str2Internal(buffer.data(), c.capacity);
        EXPECT_EQ(accepted, c.accepted) << c.text << " type " << c.type << " kind " << c.kind;
        if (!accepted || !c.back)
            continue;
        EXPECT_EQ(LeLoad32(reinterpret_cast<const uint8_t*>(buffer.data())), c.stored) << c.text;
        char out[32];
        ASSERT_TRUE(attrib->Internal2Str(buffer.data(), out, sizeof out)) << c.text;
        EXPECT_STREQ(out, c.back) << c.text;
    }
}

TEST_F(ConvTest, TextsStayInPlace)
{
    ClAttribBase* text = Attrib(1, 1);
    // Backslash and letter are separate characters here, so the text has 8. Each known pair
    // shrinks to one character, giving 6, which is why the conversion fits in place; the unknown
    // pair at the end stays.
    char line[] = "a\\r\\nb\\x";
    EXPECT_TRUE(text->Str2Internal(line, sizeof line));
    EXPECT_STREQ(line, "a\r\nb\\x");
    char out[4];
    EXPECT_FALSE(text->Internal2Str("abcd", out, sizeof out));
    EXPECT_TRUE(text->Internal2Str("abc", out, sizeof out));
    // The buffer still holds "abc" from the call above, so the empty string proves that a null
    // value overwrites it.
    EXPECT_TRUE(text->Internal2Str(nullptr, out, sizeof out));
    EXPECT_STREQ(out, "");
    EXPECT_FALSE(text->Internal2Str("abc", nullptr, 4));
    char name[] = "x";
    EXPECT_TRUE(Attrib(6, 1)->Str2Internal(name, sizeof name));
    EXPECT_STREQ(name, "x");
}

TEST_F(ConvTest, NumberIntoSmallBuffer)
{
    ClAttribBase* number = Attrib(2, 1);
    uint8_t value[4];
    // Room for two digits and the terminator: 99 fits exactly, 1000 would need 5 bytes.
    char out[3];
    LeStore32(value, 1000);
    EXPECT_FALSE(number->Internal2Str(value, out, sizeof out));
    LeStore32(value, 99);
    EXPECT_TRUE(number->Internal2Str(value, out, sizeof out));
    EXPECT_STREQ(out, "99");
}

TEST_F(ConvTest, CompareIsThreeWayAndSignedOnlyForType2)
{
    uint8_t big[4], small[4];
    LeStore32(big, 0x80000000u);
    LeStore32(small, 1);
    EXPECT_LT(Attrib(2, 1)->CompareAttrib(big, small), 0);
    EXPECT_GT(Attrib(4, 1)->CompareAttrib(big, small), 0);
    // Far apart values whose difference would overflow.
    LeStore32(big, 0x7FFFFFFFu);
    LeStore32(small, 0xFFFFFFFFu);
    // Signed, these are 2147483647 and -1; subtracting gives 2147483648, one past the largest int,
    // and the sign would flip. Unsigned, the second is 4294967295, so type 4 orders them the other
    // way.
    EXPECT_GT(Attrib(2, 1)->CompareAttrib(big, small), 0);
    EXPECT_LT(Attrib(4, 1)->CompareAttrib(big, small), 0);
    // A null operand and a text type both answer 0, so 0 does not prove that two values are equal.
    EXPECT_EQ(Attrib(4, 1)->CompareAttrib(big, nullptr), 0);
    EXPECT_EQ(Attrib(1, 1)->CompareAttrib("a", "b"), 0);
    uint8_t early[4], late[4];
    // The earlier date has the larger day and month, so the order holds only if the year weighs
    // most in the stored number.
    LeStore32(early, clDATE(1999, 12, 31).GetBufDate());
    LeStore32(late, clDATE(2000, 1, 1).GetBufDate());
    EXPECT_LT(Attrib(3, 1)->CompareAttrib(early, late), 0);
}

TEST_F(ConvTest, FixedLengths)
{
    const struct {
        int type, kind, length;
    } cases[] = {{1, 0, 2}, {1, 2, 4}, {2, 1, 4}, {3, 1, 4}, {4, 1, 4}, {1, 1, 0}, {5, 1, 0}, {6, 1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Attrib(c.type, c.kind)->GetAttribFixLen(), c.length) << c.type << "/" << c.kind;
    CleareError();
    EXPECT_EQ(Attrib(1, 3)->GetAttribFixLen(), -1);
    EXPECT_EQ(enginetest::ChainCodes(), (std::vector<uint16_t>{8561}));
}

// Stored bytes come from outside: a count is cut to the values the bytes
// hold, so a hostile count neither reads past them nor makes readers walk
// thousands of absent values.
TEST(AttrFieldBytes, CountsNeverPassTheBytes)
{
    // The first two bytes are the count, low byte first; "fixed" is the value size, 0 meaning
    // zero-terminated texts. 0x30, 0x75 claims 30000 values, but the 4 bytes left hold 2. An empty
    // text between two others counts, a text without its terminator does not. 0xFE, 0xFF gives 0
    // although one value would fit, as a negative count would.
    const struct {
        std::vector<uint8_t> bytes;
        size_t fixed;
        int count;
    } cases[] = {
        {{3, 0, 'a', 0, 0, 'b', 0}, 0, 3},
        {{5, 0, 'x', 0}, 0, 1},
        {{5, 0, 'x'}, 0, 0},
        {{0x30, 0x75, 1, 0, 2, 0}, 2, 2},
        {{2, 0, 1, 0, 0}, 4, 0},
        {{0xFE, 0xFF, 0, 0}, 2, 0},
        {{7}, 2, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AttrFieldCount(c.bytes.data(), c.bytes.size(), c.fixed), c.count)
            << ::testing::PrintToString(c.bytes);
        ClAttrFieldValues values;
        values.Load(c.bytes.data(), c.bytes.size(), c.fixed);
        EXPECT_EQ(values.m_values.size(), static_cast<size_t>(c.count));
    }
    const uint8_t texts[] = {2, 0, 'a', 0, 'b'};
    EXPECT_STREQ(reinterpret_cast<const char*>(AttrFieldValue(texts, sizeof texts, 0, 0)), "a");
    EXPECT_EQ(AttrFieldValue(texts, sizeof texts, 0, 1), nullptr);
}

TEST(AttribList, HoldsOneReferencePerElement)
{
    ClAttribList list;
    ClAttribBase* items[3];
    for (int i = 0; i < 3; ++i) {
        items[i] = new ClAttribBase;
        ASSERT_TRUE(items[i]->Init(nullptr, i == 0 ? ATTR_ID_TITLE : i == 1 ? ATTR_ID_PATH : ATTR_ID_REVISION));
        list.Add(items[i]);
    }
    // The list's reference only: RemoveAt releases the third once.
    items[2]->AddRef();
    // The third item has 3 references here: its creator's, the list's and the one just added.
    // RemoveAt takes it to 2, so the two releases below answer 1 and 0.
    list.RemoveAt(2, 1);
    EXPECT_EQ(list.GetSize(), 2);
    EXPECT_EQ(items[2]->Release(), 1);
    EXPECT_EQ(items[2]->Release(), 0);
    EXPECT_EQ(list.FindAttribById(ATTR_ID_PATH), items[1]);
    EXPECT_EQ(list.GetAt(5), nullptr);
    list.SetSize(3);
    EXPECT_EQ(list.GetAt(2), nullptr);
    EXPECT_EQ(items[0]->Release(), 1);
    EXPECT_EQ(items[1]->Release(), 1);
}

}  // namespace
