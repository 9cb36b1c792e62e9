// The text search control's highlight data read from hostile bytes: the
// flag, the text and the optional distance, and the refusals (too short,
// no NUL inside the data); and written: byte-exact, and read back as given.
#include "common/model/texthilight.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/model/hilightdata.h"

namespace {

std::vector<uint8_t> Bytes(uint32_t flag, const std::string& text, const std::vector<uint8_t>& tail)
{
    std::vector<uint8_t> out{static_cast<uint8_t>(flag), static_cast<uint8_t>(flag >> 8),
                             static_cast<uint8_t>(flag >> 16), static_cast<uint8_t>(flag >> 24)};
    out.insert(out.end(), text.begin(), text.end());
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

TEST(TextHilight, ReadsFlagTextAndDistance)
{
    const struct {
        std::vector<uint8_t> bytes;
        bool ok;
        uint32_t refine;
        std::string text;
        uint32_t distance;
    } cases[] = {
        {Bytes(1, "стол книга", {0, 3, 0, 0, 0}), true, 1, "стол книга", 3},
        {Bytes(0x100, "a", {0, 9, 0, 0, 0, 0xEE}), true, 1, "a", 9},  // bytes after the distance
        {Bytes(0, "a | b", {0}), true, 0, "a | b", 6},                 // no distance
        {Bytes(0, "a", {0, 5, 0}), true, 0, "a", 6},                   // a cut distance
        {Bytes(0, "", {0}), true, 0, "", 6},                           // 5 bytes: the empty text
        {Bytes(1, "", {}), false, 0, "", 0},                           // 4 bytes
        {{1, 0}, false, 0, "", 0},
        {Bytes(1, "abc", {}), false, 0, "", 0},  // no NUL inside the data
    };
    for (const auto& c : cases) {
        TAV_TEXT_HILIGHT read;
        read.m_strText = "before";
        EXPECT_EQ(ReadTextHilight(c.bytes.data(), c.bytes.size(), &read), c.ok) << c.bytes.size();
        if (!c.ok) {
            EXPECT_STREQ(read.m_strText.GetString(), "before");
            continue;
        }
        EXPECT_EQ(read.m_nRefine, c.refine);
        EXPECT_EQ(read.m_strText.GetString(), c.text);
        EXPECT_EQ(read.m_nDistance, c.distance);
    }
    TAV_TEXT_HILIGHT read;
    EXPECT_FALSE(ReadTextHilight(nullptr, 8, &read));
}

TEST(TextHilight, WritesWhatItReadsBack)
{
    const struct {
        uint32_t refine;
        const char* text;
        uint32_t distance;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {0, "стол книга", 3, Bytes(0, "стол книга", {0, 3, 0, 0, 0})},
        {7, "a", 0x01020304, Bytes(1, "a", {0, 4, 3, 2, 1})},  // any refinement is the flag 1
        {0, "", 6, Bytes(0, "", {0, 6, 0, 0, 0})},
    };
    for (const auto& c : cases) {
        TAV_TEXT_HILIGHT words;
        words.m_nRefine = c.refine;
        words.m_strText = c.text;
        words.m_nDistance = c.distance;
        ClHilightData data;
        ASSERT_TRUE(WriteTextHilight(20, words, &data)) << c.text;
        EXPECT_EQ(data.GetId(), 20);
        EXPECT_EQ(std::vector<uint8_t>(data.GetData(), data.GetData() + data.GetDataLength()), c.bytes) << c.text;
        TAV_TEXT_HILIGHT read;
        ASSERT_TRUE(ReadTextHilight(data.GetData(), data.GetDataLength(), &read));
        EXPECT_EQ(read.m_nRefine, c.refine != 0 ? 1u : 0u);
        EXPECT_STREQ(read.m_strText.GetString(), c.text);
        EXPECT_EQ(read.m_nDistance, c.distance);
    }
    TAV_TEXT_HILIGHT words;
    EXPECT_FALSE(WriteTextHilight(20, words, nullptr));
    // A text too long for highlight data leaves the data as it was.
    words.m_strText = CString(std::string(ClHilightData::kMaxLength, 'a').c_str());
    ClHilightData data;
    EXPECT_FALSE(WriteTextHilight(20, words, &data));
    EXPECT_TRUE(data.IsEmpty());
}

}  // namespace
