// Stepping through a page's found-word highlights without a page: where
// each step goes and whether it beeps, whether a step is possible, for
// pages with one, five and no highlights, and the current highlight kept
// or forgotten when a new page is counted. The tags' exact texts.
#include <gtest/gtest.h>

#include <string>

#include "htmlview/mshtmlhighlight.h"

namespace {

TEST(MsHtmlHighlights, TagsAreTheHighlightersExactTexts)
{
    EXPECT_STREQ(kMsHtmlHighlightOpen, "<SPAN ID=\"Highlight\" STYLE=\"background-color:cyan\">");
    EXPECT_STREQ(kMsHtmlHighlightClose, "</SPAN>");
    EXPECT_STREQ(kMsHtmlHighlightTag, "span");
    EXPECT_STREQ(kMsHtmlHighlightId, "Highlight");
}

TEST(MsHtmlHighlights, StepsAndWhetherTheyArePossible)
{
    struct Case {
        long count;
        long current;
        bool forward;
        bool stopAtEnd;
        bool move;
        bool beep;
        long index;
        bool can;
    };
    const Case cases[] = {
        // No highlights: nothing moves, nothing possible.
        {0, -1, true, true, false, false, -1, false},
        {0, -1, false, false, false, false, -1, false},
        // One highlight: the first step selects it silently, every later
        // one beeps and selects it again; always possible.
        {1, -1, true, true, true, false, 0, true},
        {1, -1, false, true, true, false, 0, true},
        {1, 0, true, true, true, true, 0, true},
        {1, 0, true, false, true, true, 0, true},
        {1, 0, false, true, true, true, 0, true},
        {1, 0, false, false, true, true, 0, true},
        // Five highlights.
        {5, -1, true, true, true, false, 0, true},
        {5, -1, false, true, true, false, 4, true},  // backward first: the last
        {5, 1, true, true, true, false, 2, true},
        {5, 1, false, true, true, false, 0, true},
        {5, 4, true, true, true, true, 4, false},    // stays at the end
        {5, 4, true, false, true, true, 0, true},    // wraps to the first
        {5, 0, false, true, true, true, 0, false},
        {5, 0, false, false, true, true, 4, true},   // wraps to the last
        {5, 3, true, true, true, false, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " highlights at " + std::to_string(c.current) +
                     (c.forward ? " forward" : " backward") + (c.stopAtEnd ? " stopping" : " wrapping"));
        ClMsHtmlHighlights highlights;
        highlights.Collected(c.count);
        highlights.MovedTo(c.current);
        const ClMsHtmlHighlights::Step step = highlights.NextStep(c.forward, c.stopAtEnd);
        EXPECT_EQ(step.m_bMove, c.move);
        EXPECT_EQ(step.m_bBeep, c.beep);
        if (c.move) {
            EXPECT_EQ(step.m_index, c.index);
        }
        EXPECT_EQ(highlights.CanStep(c.forward, c.stopAtEnd), c.can);
    }
}

TEST(MsHtmlHighlights, ANewPageKeepsTheCurrentHighlightOnlyWhenItHasIt)
{
    struct Case {
        long current;
        long newCount;
        long kept;
    };
    const Case cases[] = {
        {2, 5, 2},   // a reload: the place is kept
        {2, 3, 2},
        {2, 2, -1},  // past the new page's end: as if nothing were selected
        {4, 1, -1},
        {0, 0, -1},  // no highlights at all
        {-1, 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " on a page of " + std::to_string(c.newCount));
        ClMsHtmlHighlights highlights;
        highlights.Collected(5);
        highlights.MovedTo(c.current);
        highlights.Collected(c.newCount);
        EXPECT_EQ(highlights.Current(), c.kept);
        EXPECT_EQ(highlights.Count(), c.newCount);
    }

    // The view starting anew drops the page's highlights but not the place.
    ClMsHtmlHighlights highlights;
    highlights.Collected(3);
    highlights.MovedTo(1);
    highlights.Drop();
    EXPECT_EQ(highlights.Count(), 0);
    EXPECT_FALSE(highlights.NextStep(true, true).m_bMove);
    highlights.Collected(3);
    EXPECT_EQ(highlights.Current(), 1);
}

}  // namespace
