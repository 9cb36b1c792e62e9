// The process-wide error chain: recording and the refusals (code 0, the
// ignore counter), newest-first order, the 100-record cap with its overflow
// record, removing only the newest record, assignment that copies the text
// instead of sharing it, and printing into buffers of every awkward size.
// Each test starts from an empty chain with the ignore counter at 0.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "classlib/services/errchain.h"

namespace {

class ErrChainTest : public testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // The chain and the ignore counter are process-wide, so whatever one test leaves behind would
    // reach the next. Running this before and after each test keeps them independent.
    static void Reset() {
        CleareError();
        // SetIgnoreError(false) returns the counter after lowering it, so a counter of 2 takes two
        // calls (1, then 0) and a counter already at 0 ends the loop at once.
        while (ERRORS::SetIgnoreError(false) > 0) {
        }
    }
    // Walks from the head along the previous-error links, so the newest code comes first in the
    // result.
    static std::vector<WORD> Codes() {
        std::vector<WORD> codes;
        for (ERRORS* r = ERRORS::GetLastErrors(); r; r = r->get_prev_error()) codes.push_back(r->m_code);
        return codes;
    }
    // Gives the printer a buffer with 8 extra '#' characters behind the stated length; if one of
    // them changes, the printer wrote too far.
    static std::string Print(unsigned length) {
        std::vector<char> buffer(length + 8, '#');
        PrintErrorChain(buffer.data(), length);
        for (size_t i = length; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], '#') << "written past the length";
        // With length 0 the printer has no room even for a terminating zero, so the buffer holds
        // no string to read.
        return length ? std::string(buffer.data()) : std::string();
    }
};

}  // namespace

TEST_F(ErrChainTest, CodeZeroRecordsNothing) {
    EXPECT_EQ(SetError(0, 5, ERROR_LEVEL_ERROR, "x"), 0);
    EXPECT_FALSE(IsError());
    EXPECT_EQ(SetError(7, 5, ERROR_LEVEL_ERROR, nullptr), 7);
    // A refused call must also leave an existing chain alone: code 7 stays the only record.
    EXPECT_EQ(SetError(0, 5, ERROR_LEVEL_ERROR, "x"), 0);
    EXPECT_EQ(Codes(), (std::vector<WORD>{7}));
}

TEST_F(ErrChainTest, NewestFirstWithPrivateTexts) {
    char text[] = "disk full";
    EXPECT_EQ(SetError(11, 2000, ERROR_LEVEL_ERROR, text), 11);
    // Changing the caller's buffer after the call shows that the record keeps its own copy; the
    // text is still "disk full" below.
    text[0] = 'X';
    SetError(12, 4000, ERROR_LEVEL_WARNING, nullptr);
    SetError(13, 7000, ERROR_LEVEL_ERROR, "third");
    EXPECT_TRUE(IsError());
    EXPECT_EQ(_GetError(), 13);
    EXPECT_EQ(Codes(), (std::vector<WORD>{13, 12, 11}));
    EXPECT_EQ(ERRORS::CountError, 3);

    // Error_Head is code 13, one step back is 12 and two steps back is 11, the oldest.
    ERRORS* oldest = ERRORS::Error_Head->get_prev_error()->get_prev_error();
    ERROR_INFO& info = oldest->get_error_info();
    EXPECT_EQ(static_cast<ERROR_INFO*>(oldest), &info);  // the record itself, not a copy
    EXPECT_EQ(info.m_module, 2000);
    EXPECT_EQ(info.m_level, ERROR_LEVEL_ERROR);
    EXPECT_STREQ(oldest->get_mess(), "disk full");
    EXPECT_EQ(ERRORS::Error_Head->get_prev_error()->get_mess(), nullptr);

    CleareError();
    EXPECT_EQ(ERRORS::Error_Head, nullptr);
    EXPECT_EQ(ERRORS::CountError, 0);
    EXPECT_EQ(_GetError(), 0);
}

TEST_F(ErrChainTest, IgnoreCounterNestsAndStopsAtZero) {
    EXPECT_EQ(ERRORS::SetIgnoreError(true), 1);
    SetIgnoreError(true);
    // Two calls with true brought the counter to 2, so one call with false leaves 1 and recording
    // is still off.
    EXPECT_EQ(ERRORS::SetIgnoreError(false), 1);
    EXPECT_TRUE(ERRORS::GetIgnoreError());
    EXPECT_EQ(SetError(5, 1, ERROR_LEVEL_ERROR, nullptr), 0);
    EXPECT_FALSE(IsError());

    SetIgnoreError(false);
    EXPECT_EQ(ERRORS::IgnoreError, 0);
    // The counter must not drop below 0, or a later single SetIgnoreError(true) would only bring
    // it back to 0 and ignore nothing.
    EXPECT_EQ(ERRORS::SetIgnoreError(false), 0);
    EXPECT_EQ(ERRORS::IgnoreError, 0);
    EXPECT_EQ(SetError(5, 1, ERROR_LEVEL_ERROR, nullptr), 5);
    EXPECT_EQ(_GetError(), 5);
}

TEST_F(ErrChainTest, HundredRecordsFitAndTheNextOneOverflows) {
    // Records the codes 1001 to 1100, which fills the chain exactly to its cap.
    for (WORD i = 1; i <= 100; ++i) SetError(static_cast<WORD>(1000 + i), 2000, ERROR_LEVEL_ERROR, nullptr);
    EXPECT_EQ(ERRORS::CountError, 100);
    EXPECT_EQ(Codes().size(), 100u);

    SetError(2101, 2000, ERROR_LEVEL_ERROR, "new");
    // The 101st record shrinks the chain to three: the new one, the overflow record with code 1,
    // and 1100, the newest of the old hundred. The 99 older ones are gone.
    EXPECT_EQ(Codes(), (std::vector<WORD>{2101, 1, 1100}));
    EXPECT_EQ(ERRORS::CountError, 3);
    ERRORS* overflow = ERRORS::Error_Head->get_prev_error();
    EXPECT_EQ(overflow->m_module, 1);
    EXPECT_EQ(overflow->m_level, ERROR_LEVEL_WARNING);
    EXPECT_STREQ(overflow->get_mess(), "MAX_ERRORS_IN_CHAIN");
    EXPECT_STREQ(ERRORS::Error_Head->get_mess(), "new");
    EXPECT_EQ(overflow->get_prev_error()->get_prev_error(), nullptr);

    // The chain keeps growing from there up to the cap again.
    for (int i = 0; i < 97; ++i) SetError(3, 3, ERROR_LEVEL_ERROR, nullptr);
    // 3 records left by the overflow plus 97 new ones make 100, so the next call overflows again.
    // It keeps the last code 3 and puts a fresh overflow record above it.
    EXPECT_EQ(ERRORS::CountError, 100);
    SetError(4, 4, ERROR_LEVEL_ERROR, nullptr);
    EXPECT_EQ(Codes(), (std::vector<WORD>{4, 1, 3}));
}

TEST_F(ErrChainTest, CleareLastErrorsRemovesOnlyTheNewest) {
    ERRORS::CleareLastErrors();  // nothing happens on an empty chain
    EXPECT_EQ(ERRORS::CountError, 0);

    SetError(21, 2000, ERROR_LEVEL_ERROR, nullptr);
    SetError(22, 2000, ERROR_LEVEL_ERROR, nullptr);
    SetError(2959, 2000, ERROR_LEVEL_ERROR, "tolerated");
    // Stops the test here if 2959 is not on top, since the removal below takes whichever record is
    // newest.
    ASSERT_EQ(_GetError(), 2959);
    ERRORS::CleareLastErrors();
    EXPECT_EQ(_GetError(), 22);
    EXPECT_EQ(Codes(), (std::vector<WORD>{22, 21}));
    EXPECT_EQ(ERRORS::CountError, 2);
}

TEST_F(ErrChainTest, ComSetErrorCodeRecordsModule9000) {
    EXPECT_EQ(ComGetErrorMess(17), nullptr);
    EXPECT_EQ(ComSetErrorCode(17, nullptr), 17);
    EXPECT_EQ(ComSetErrorCode(18, "text"), 18);
    EXPECT_EQ(ComSetErrorCode(0, "text"), 0);
    // The call with code 0 added nothing, so the head is still code 18 and the record before it is
    // 17, whose null text stays null.
    ERRORS* head = ERRORS::GetLastErrors();
    EXPECT_EQ(head->m_module, 9000);
    EXPECT_EQ(head->m_level, ERROR_LEVEL_ERROR);
    EXPECT_STREQ(head->get_mess(), "text");
    EXPECT_EQ(head->get_prev_error()->get_mess(), nullptr);
}

TEST_F(ErrChainTest, SetLastErrorsReplacesTheHeadUnchanged) {
    SetError(1, 1, ERROR_LEVEL_ERROR, nullptr);
    SetError(2, 2, ERROR_LEVEL_ERROR, nullptr);
    ERRORS* saved = ERRORS::GetLastErrors();
    // This only detaches the records and frees nothing: saved still reaches both, and putting it
    // back lets TearDown clear them.
    ERRORS::SetLastErrors(nullptr);
    EXPECT_FALSE(IsError());
    ERRORS::SetLastErrors(saved);
    EXPECT_EQ(Codes(), (std::vector<WORD>{2, 1}));
}

// Assignment copies the first fields and a private copy of the text; each
// record stays where it was in the chain, so both can be destroyed safely.
TEST_F(ErrChainTest, AssignmentCopiesTheTextAndKeepsTheChain) {
    SetError(31, 2000, ERROR_LEVEL_ERROR, "first");
    SetError(32, 4000, ERROR_LEVEL_WARNING, "second");
    ERRORS* newest = ERRORS::Error_Head;
    ERRORS* older = newest->get_prev_error();
    *newest = *older;
    EXPECT_EQ(newest->m_code, 31);
    EXPECT_EQ(newest->m_module, 2000);
    EXPECT_EQ(newest->m_level, ERROR_LEVEL_ERROR);
    EXPECT_STREQ(newest->get_mess(), "first");
    EXPECT_NE(newest->get_mess(), older->get_mess());
    // The link is not part of the assignment. Had it been copied, newest would take over older's
    // null link and older would drop out of the chain.
    EXPECT_EQ(newest->get_prev_error(), older);
    *newest = *newest;
    // Assigning a record to itself must not free the text before copying it.
    EXPECT_STREQ(newest->get_mess(), "first");

    ERRORS::CleareLastErrors();  // frees older's text only once, through the chain
    EXPECT_EQ(ERRORS::CountError, 1);
    EXPECT_STREQ(ERRORS::Error_Head->get_mess(), "first");
}

TEST_F(ErrChainTest, PrintingAnEmptyChainGivesOneLineFeed) {
    EXPECT_EQ(Print(100), "\n");
    EXPECT_EQ(Print(2), "\n");
    // The terminating zero takes the single place, so not even the line feed fits.
    EXPECT_EQ(Print(1), "");
    EXPECT_EQ(Print(0), "");
}

TEST_F(ErrChainTest, PrintingIntoBuffersOfEverySize) {
    SetError(42, 2000, ERROR_LEVEL_ERROR, nullptr);
    SetError(7, 4000, ERROR_LEVEL_ERROR, "bad key");
    const std::string line1 = "NUM: 1  SUBSYSTEM: 4000  ERROR_CODE: 7  bad key\n";
    const std::string line2 = "NUM: 2  SUBSYSTEM: 2000  ERROR_CODE: 42  \n";
    const std::string whole = "\n" + line1 + line2;
    const unsigned fitsOne = static_cast<unsigned>(1 + line1.size());
    // line1 has 48 characters and line2 has 42, so whole has 91 and fitsOne is 49. With length 91,
    // 42 places are left after line1, and line2 with its 42 is not shorter, so the end mark
    // follows instead. The mark has 12 characters and obeys the same rule: length 14 leaves 13
    // places after the first line feed, which is enough, while length 13 leaves 12, which is not.
    struct Case {
        unsigned length;
        std::string expected;
    } cases[] = {
        {1000, whole},
        {static_cast<unsigned>(whole.size() + 1), whole},
        // A line must be shorter than the room left, so a buffer just big enough for it is not.
        {static_cast<unsigned>(whole.size()), "\n" + line1 + "\nEnd Buffer\n"},
        {fitsOne + 1, "\n" + line1},          // no room for the end mark either
        {fitsOne, "\n\nEnd Buffer\n"},
        {14, "\n\nEnd Buffer\n"},
        {13, "\n"},
        {2, "\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Print(c.length), c.expected) << c.length;
}

TEST_F(ErrChainTest, TooLongTextIsCutToTheWorkLine) {
    const std::string text(5000, 'x');
    SetError(9, 9, ERROR_LEVEL_ERROR, text.c_str());
    const std::string printed = Print(10000);
    ASSERT_GT(printed.size(), 2u);
    // One leading line feed, then a line of 999 characters that still ends in its own line feed
    // although the text was cut.
    EXPECT_EQ(printed.size(), 1u + 999u);
    EXPECT_EQ(printed.back(), '\n');
    EXPECT_EQ(printed.compare(1, 35, "NUM: 1  SUBSYSTEM: 9  ERROR_CODE: 9"), 0);
}

TEST_F(ErrChainTest, AChainPutAsideComesBackBeneathWhatTheScopeRecorded) {
    SetError(1, 7000, ERROR_LEVEL_ERROR, "pending");
    {
        ERRORS_ASIDE aside;
        EXPECT_FALSE(IsError()) << "the scope starts from an empty chain";
        SetError(2, 2000, ERROR_LEVEL_WARNING, nullptr);
        SetError(3, 7000, ERROR_LEVEL_ERROR, "newest");
    }
    // The scope's own records 3 and 2 stay on top in their order, and the record put aside is
    // linked below the older of them.
    EXPECT_EQ(Codes(), (std::vector<WORD>{3, 2, 1}));
    EXPECT_STREQ(ERRORS::Error_Head->get_mess(), "newest");
    EXPECT_EQ(ERRORS::Error_Head->get_prev_error()->get_mess(), nullptr);
    EXPECT_EQ(ERRORS::Error_Head->get_prev_error()->m_level, ERROR_LEVEL_WARNING);
    EXPECT_EQ(ERRORS::CountError, 3);
    {
        // Nothing is recorded in this scope, so the chain put aside has to come back as the whole
        // chain.
        ERRORS_ASIDE aside;
    }
    EXPECT_EQ(Codes(), (std::vector<WORD>{3, 2, 1})) << "a quiet scope changes nothing";
}
