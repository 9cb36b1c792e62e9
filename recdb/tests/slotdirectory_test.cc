// The slot directory of a data page on its own: records inserted (one by
// one or as a group), resized and removed keep the page's rules (no gaps, offsets in slot order, flag
// bits kept, deleted slots of length 0 and reused lowest first); a page
// never takes a 1024th slot; and every way a stored directory can break
// its rules is refused by IsSound.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/win/lebytes.h"
#include "recdb/slotdirectory.h"

namespace {

// The page starts as 0xEE so that bytes the directory leaves unwritten can be told from zeroed
// ones. bytes must stay declared before dir, which takes a pointer to its data during
// construction.
struct Page {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kDbPageBytes, 0xEE);
    ClSlotDirectory dir{bytes.data()};
    Page() { dir.Initialise(); }
    // w counts little-endian 16-bit words from the start of the page: word 2047 is the header in
    // the last two bytes, and slot n's entry is word 2047 - n.
    uint16_t Word(uint32_t w) const { return LeLoad16(bytes.data() + 2 * w); }
    void SetWord(uint32_t w, uint16_t v) { LeStore16(bytes.data() + 2 * w, v); }
    // Inserts a record filled with fill.
    uint16_t Add(uint16_t size, uint8_t fill)
    {
        uint16_t used = 0;
        const uint16_t slot = dir.Insert(size, &used);
        uint8_t* record = nullptr;
        uint16_t length = 0;
        EXPECT_TRUE(dir.Locate(slot, &record, &length));
        std::memset(record, fill, length);
        return slot;
    }
    std::vector<uint8_t> Bytes(uint32_t slot) const
    {
        uint8_t* record = nullptr;
        uint16_t length = 0;
        if (!dir.Locate(slot, &record, &length))
            return {};
        return std::vector<uint8_t>(record, record + length);
    }
};

std::vector<uint8_t> FilledWith(size_t n, uint8_t v) { return std::vector<uint8_t>(n, v); }

TEST(SlotDirectory, FreshPageUsesFourBytes)
{
    Page p;
    EXPECT_EQ(p.Word(2047), 0);
    // With no slots the terminator sits where slot 1's entry will go; header and terminator take 4
    // of the 4096 bytes.
    EXPECT_EQ(p.Word(2046), 0xC000);
    EXPECT_EQ(p.dir.FreeBytes(), 4092);
    EXPECT_TRUE(p.dir.IsSound());
}

TEST(SlotDirectory, AppendedRecordsAreZeroedAndContiguous)
{
    Page p;
    uint16_t used = 0;
    EXPECT_EQ(p.dir.Insert(10, &used), 1);
    // 10 record bytes and 2 for the new entry. The zeros checked next must come from Insert, as
    // the page was filled with 0xEE.
    EXPECT_EQ(used, 12);
    EXPECT_EQ(p.Bytes(1), FilledWith(10, 0));
    EXPECT_EQ(p.Add(5, 0x22), 2);
    EXPECT_EQ(p.dir.Offset(2), 10);
    EXPECT_EQ(p.dir.End(), 15);
    EXPECT_EQ(p.dir.FreeBytes(), 4092 - 4 - 15);
    EXPECT_TRUE(p.dir.IsSound());
}

TEST(SlotDirectory, AnAppendedGroupIsWhatAsManyInsertsMake)
{
    struct Case {
        const char* m_name;
        std::vector<uint16_t> m_before;  // records on the page first
        std::vector<uint16_t> m_group;
    };
    const Case cases[] = {
        {"a fresh page", {}, {5, 10, 4}},
        {"after records", {7, 3}, {5, 10}},
        {"empty records among them", {2}, {0, 6, 0, 1}},
        {"one record", {9}, {40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        Page inserted, appended;
        for (uint16_t size : c.m_before) {
            inserted.Add(size, 0x11);
            appended.Add(size, 0x11);
        }
        uint16_t usedByInserts = 0;
        std::vector<uint16_t> insertedSlots;
        for (uint16_t size : c.m_group) {
            uint16_t used = 0;
            insertedSlots.push_back(inserted.dir.Insert(size, &used));
            usedByInserts = static_cast<uint16_t>(usedByInserts + used);
        }
        std::vector<uint16_t> appendedSlots(c.m_group.size());
        EXPECT_EQ(appended.dir.Append(c.m_group.data(), static_cast<uint32_t>(c.m_group.size()), appendedSlots.data()),
                  usedByInserts);
        EXPECT_EQ(appendedSlots, insertedSlots);
        // Whole pages are compared, so Append must also leave the unused 0xEE bytes alone. In the
        // first case both sides use 19 record bytes and 6 entry bytes, 25 in all.
        EXPECT_EQ(appended.bytes, inserted.bytes);
        EXPECT_TRUE(appended.dir.IsSound());
    }
}

TEST(SlotDirectory, RemovingAMiddleRecordLeavesAZeroLengthSlotThatIsReused)
{
    Page p;
    p.Add(4, 1);
    p.Add(6, 2);
    p.Add(8, 3);
    // Only the 6 record bytes come back: slot 3 follows, so slot 2 keeps its entry and slot 3 its
    // number. Both then start at offset 4, which makes slot 2's length 0. Reusing it later costs
    // no entry bytes.
    EXPECT_EQ(p.dir.Remove(2), 6);
    EXPECT_TRUE(p.dir.HasDeleted());
    EXPECT_TRUE(p.dir.IsDeleted(2));
    EXPECT_EQ(p.dir.Offset(2), p.dir.Offset(3));
    EXPECT_EQ(p.Bytes(3), FilledWith(8, 3));
    EXPECT_TRUE(p.dir.IsSound());

    uint16_t used = 0;
    EXPECT_EQ(p.dir.Insert(3, &used), 2);  // the deleted slot number comes back
    EXPECT_EQ(used, 3);
    EXPECT_FALSE(p.dir.HasDeleted());
    EXPECT_EQ(p.Bytes(2), FilledWith(3, 0));
    EXPECT_EQ(p.Bytes(3), FilledWith(8, 3));
    EXPECT_TRUE(p.dir.IsSound());
}

TEST(SlotDirectory, AReusedSlotLosesTheRootMarkOfTheRecordItHeld)
{
    Page p;
    p.Add(10, 1);
    // This second record keeps slot 1 from being dropped as a trailing slot, so its entry is still
    // there to be reused.
    p.Add(10, 2);
    p.dir.MarkRoot(1);
    p.dir.Remove(1);
    uint16_t used = 0;
    ASSERT_EQ(p.dir.Insert(5, &used), 1);
    EXPECT_EQ(p.dir.Entry(1) & kSlotRootMark, 0) << "a record part in a former root's slot is no root";
    EXPECT_TRUE(p.dir.IsSound());
}

TEST(SlotDirectory, RemovingTheLastRecordDropsTrailingDeletedSlots)
{
    Page p;
    for (uint8_t i = 1; i <= 4; ++i)
        p.Add(10, i);
    EXPECT_EQ(p.dir.Remove(2), 10);
    EXPECT_EQ(p.dir.Remove(3), 10);
    // Slot 4 goes with slots 3 and 2: 10 bytes and 2 per entry removed.
    EXPECT_EQ(p.dir.Remove(4), 10 + 2 * 3);
    EXPECT_EQ(p.dir.Count(), 1);
    EXPECT_FALSE(p.dir.HasDeleted());
    EXPECT_EQ(p.dir.End(), 10);
    EXPECT_TRUE(p.dir.IsSound());
    // Emptying the page answers 4095 instead of a byte count; the ordinary sum would be 10 + 2 =
    // 12.
    EXPECT_EQ(p.dir.Remove(1), 4095);  // nothing left in use
}

TEST(SlotDirectory, RemovingTheLastRecordKeepsAnEarlierDeletedMark)
{
    Page p;
    for (uint8_t i = 1; i <= 3; ++i)
        p.Add(10, i);
    p.dir.Remove(1);
    // Slot 2 is in use and stops the dropping, so slot 1 stays deleted, still counts towards Count
    // and keeps the header mark set.
    EXPECT_EQ(p.dir.Remove(3), 12);
    EXPECT_EQ(p.dir.Count(), 2);
    EXPECT_TRUE(p.dir.HasDeleted());
    EXPECT_TRUE(p.dir.IsSound());
}

TEST(SlotDirectory, ResizeMovesOnlyWhatFollowsAndKeepsFlagBits)
{
    Page p;
    p.Add(4, 1);
    p.Add(4, 2);
    p.Add(4, 3);
    p.dir.MarkRoot(3);
    ASSERT_TRUE(p.dir.Resize(3, 9));  // the last one: only the terminator moves
    EXPECT_EQ(p.dir.Offset(3), 8);
    EXPECT_EQ(p.dir.End(), 17);
    EXPECT_EQ(p.Bytes(3), (std::vector<uint8_t>{3, 3, 3, 3, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(p.dir.Resize(1, 6));  // a middle one: every later offset moves
    // Two more bytes in slot 1 shift offsets 4 and 8 to 6 and 10. The root mark shares its word
    // with the offset, so rewriting the offset must carry it along.
    EXPECT_EQ(p.dir.Offset(2), 6);
    EXPECT_EQ(p.dir.Offset(3), 10);
    EXPECT_EQ(p.dir.Entry(3) & kSlotRootMark, kSlotRootMark);
    EXPECT_EQ(p.Bytes(2), FilledWith(4, 2));
    ASSERT_TRUE(p.dir.Resize(1, 1));
    EXPECT_EQ(p.Bytes(1), FilledWith(1, 1));
    EXPECT_EQ(p.Bytes(2), FilledWith(4, 2));
    EXPECT_TRUE(p.dir.IsSound());
}

TEST(SlotDirectory, GrowingBeyondTheFreeBytesIsRefusedUnchanged)
{
    Page p;
    p.Add(4000, 1);
    const std::vector<uint8_t> before = p.bytes;
    EXPECT_EQ(p.dir.FreeBytes(), 4092 - 2 - 4000);
    // 90 bytes are free and the entry is already paid for, so 4000 + 90 = 4090 is the largest size
    // that fits; 4091 misses by one byte.
    EXPECT_FALSE(p.dir.Resize(1, 4091));
    EXPECT_EQ(p.bytes, before);
    EXPECT_TRUE(p.dir.Resize(1, 4090));
    EXPECT_EQ(p.dir.FreeBytes(), 0);
}

TEST(SlotDirectory, APageTakesNoSlotBeyond1023)
{
    Page p;
    for (int i = 0; i < 1023; ++i) {
        ASSERT_TRUE(p.dir.CanTake(0));
        uint16_t used = 0;
        ASSERT_EQ(p.dir.Insert(0, &used), i + 1);
    }
    // 1023 empty records cost only their entries, 2046 bytes, and leave 2046 free, so the refusal
    // comes from the slot limit and not from lack of space.
    EXPECT_GT(p.dir.FreeBytes(), 2);
    EXPECT_FALSE(p.dir.CanTake(0));
    // A deleted slot can still be reused.
    p.dir.Remove(500);
    EXPECT_TRUE(p.dir.CanTake(0));
}

// Each case breaks one rule of a sound two-record page.
struct BrokenCase {
    const char* what;
    void (*breakIt)(Page& p);
};

// The sound page holds 2 in word 2047, offsets 0 and 10 in words 2046 and 2045, and 0xC000 | 20 in
// word 2044. Offset 30 thus lies beyond the end at 20, and an end of 4090 runs into the directory,
// which starts at byte 4088. Where slot 1 is marked deleted the header mark is set too, so that
// only its 10 bytes break a rule.
const BrokenCase kBroken[] = {
    {"header bits 12-14", [](Page& p) { p.SetWord(2047, 0x1002); }},
    {"count too large for the page", [](Page& p) { p.SetWord(2047, 0x0FFF); }},
    {"terminator without its bits", [](Page& p) { p.SetWord(2044, 20); }},
    {"end beyond the directory", [](Page& p) { p.SetWord(2044, 0xC000 | 4090); }},
    {"first record not at byte 0", [](Page& p) { p.SetWord(2046, 2); }},
    {"offsets out of order", [](Page& p) { p.SetWord(2045, 0x0FFF & 30); }},
    {"slot bits 13-14", [](Page& p) { p.SetWord(2045, 0x2000 | 10); }},
    {"deleted slot with bytes", [](Page& p) { p.SetWord(2046, 0x8000); p.SetWord(2047, 0x8002); }},
    {"deleted slot without the header mark", [](Page& p) { p.SetWord(2045, 0x8000 | 10); p.SetWord(2044, 0xC000 | 10); }},
    {"header mark without a deleted slot", [](Page& p) { p.SetWord(2047, 0x8002); }},
    {"empty page with an end", [](Page& p) { p.SetWord(2047, 0); p.SetWord(2046, 0xC000 | 8); }},
};

TEST(SlotDirectory, BrokenDirectoriesAreNotSound)
{
    for (const BrokenCase& c : kBroken) {
        // A new page for each case keeps one broken rule from hiding another, and the check before
        // breakIt shows that the break alone makes the difference.
        Page p;
        p.Add(10, 1);
        p.Add(10, 2);
        ASSERT_TRUE(p.dir.IsSound());
        c.breakIt(p);
        EXPECT_FALSE(p.dir.IsSound()) << c.what;
    }
}

}  // namespace
