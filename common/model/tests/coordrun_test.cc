// A run of ascending positions read as far as it is asked: each ask gives
// the first position not below its bound, and the run ends in damage (a
// malformed list, a position that does not rise) only when an ask reaches
// it, having given every position before. The lists are packed by the
// packer, in the form the word index writes, into exact-size copies so
// that a read past the end is caught by the sanitizer.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/model/coordrun.h"
#include "common/model/tests/coordpacked.h"

namespace {

using coordtest::Bytes;
using coordtest::Coords;
using coordtest::Pack2;

// The bytes, kept for the run's life.
class ClRunOver {
public:
    explicit ClRunOver(const Bytes& bytes) : m_bytes(new BYTE[bytes.size()])
    {
        std::copy(bytes.begin(), bytes.end(), m_bytes.get());
        m_run.Start()->Start(ClCoordCursor::Form::kSecond, m_bytes.get(), m_bytes.get() + bytes.size());
    }
    ClCoordRun& Run() { return m_run; }

private:
    std::unique_ptr<BYTE[]> m_bytes;
    ClCoordRun m_run;
};

TEST(CoordRun, EachAskGivesTheFirstPositionNotBelowIt)
{
    // Nine positions: two groups, deltas of one to four bytes.
    ClRunOver over(Pack2({3, 4, 9, 300, 70000, 70001, 0x01000000, 0x01000002, 0x02000000}));
    ClCoordRun& run = over.Run();
    const struct {
        DWORD m_ask;
        DWORD m_answer;
        DWORD m_read;  // positions read by then
    } asks[] = {
        {0, 3, 1},          {3, 3, 1},          {4, 4, 2},           {5, 9, 3},
        {9, 9, 3},          {70000, 70000, 5},  {0x01000001, 0x01000002, 8},
        {0x01000002, 0x01000002, 8},            {0x01000003, 0x02000000, 9},
        {0x02000001, ClCoordRun::kNone, 9},     {0xFFFFFFFF, ClCoordRun::kNone, 9},
    };
    for (const auto& a : asks) {
        SCOPED_TRACE(testing::Message() << "ask " << a.m_ask);
        EXPECT_EQ(run.NotBelow(a.m_ask), a.m_answer);
        EXPECT_EQ(run.Count(), a.m_read);
    }
    EXPECT_TRUE(run.Ended());
    EXPECT_FALSE(run.Damaged());
}

TEST(CoordRun, DamageEndsTheRunOnlyWhereAnAskReachesIt)
{
    Bytes cut = Pack2({1, 2, 3, 4, 5, 6, 7, 8, 9});
    cut.resize(cut.size() - 1);  // the second group's last delta
    const struct {
        const char* m_name;
        Bytes m_bytes;
        DWORD m_lastGood;  // the last position given before the damage
    } cases[] = {
        {"a group cut short", cut, 8},
        {"a position repeated", Pack2({1, 5, 5, 9}), 5},
        {"a position falling", Pack2({1, 5, 4, 9}), 5},
        {"a group of 7 without a next", {0x80, 1, 1, 1, 1, 1, 1, 1}, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_name);
        ClRunOver over(c.m_bytes);
        ClCoordRun& run = over.Run();
        EXPECT_EQ(run.NotBelow(c.m_lastGood), c.m_lastGood);
        EXPECT_FALSE(run.Ended());
        EXPECT_EQ(run.NotBelow(c.m_lastGood + 1), ClCoordRun::kNone);
        EXPECT_TRUE(run.Damaged());
        EXPECT_EQ(run.NotBelow(c.m_lastGood + 2), ClCoordRun::kNone);
    }
}

TEST(CoordRun, EmptyClearedAndTopPositionsGiveNone)
{
    ClRunOver empty(Pack2({}));
    EXPECT_EQ(empty.Run().NotBelow(0), ClCoordRun::kNone);
    EXPECT_TRUE(empty.Run().Ended());
    EXPECT_FALSE(empty.Run().Damaged());
    EXPECT_EQ(empty.Run().Count(), 0u);

    // A position of 0xFFFFFFFF reads as none, without ending the run.
    ClRunOver top(Pack2({7, 0xFFFFFFFF}));
    EXPECT_EQ(top.Run().NotBelow(8), ClCoordRun::kNone);
    EXPECT_FALSE(top.Run().Ended());
    EXPECT_EQ(top.Run().NotBelow(9), ClCoordRun::kNone);

    ClRunOver cleared(Pack2({7}));
    cleared.Run().Clear();
    EXPECT_EQ(cleared.Run().NotBelow(0), ClCoordRun::kNone);
    EXPECT_TRUE(cleared.Run().Ended());
    EXPECT_FALSE(cleared.Run().Damaged());
}

}  // namespace
