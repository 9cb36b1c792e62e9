// The main window's placement from "FramePos" as a table: the order bottom,
// left, right, top; hidden and minimised commands shown normally; -Hidden
// winning; an empty or short text keeping the start's values. The text the
// close writes reads back to the same placement.
#include <gtest/gtest.h>

#include "app/orvplacement.h"

namespace {

// The text gives show command, bottom, left, right, top, while a RECT lists left, top, right,
// bottom. So "2,500,10,700,20" becomes {10, 20, 700, 500}.
TEST(OrvPlacement, FromFramePos)
{
    // Fields that the text leaves out keep these values: "3,400" sets only the show command and
    // the bottom, giving {0, 0, 1000, 400}.
    const RECT byDefault{0, 0, 1000, 700};
    struct {
        const char* m_text;
        bool m_hidden;
        UINT m_showCmd;
        RECT m_normal;
    } const cases[] = {
        {"2,500,10,700,20", false, SW_SHOWNORMAL, {10, 20, 700, 500}},
        {"3,500,10,700,20", false, SW_SHOWMAXIMIZED, {10, 20, 700, 500}},
        {"1,500,10,700,20", false, SW_SHOWNORMAL, {10, 20, 700, 500}},
        {"0,500,10,700,20", false, SW_SHOWNORMAL, {10, 20, 700, 500}},
        {"6,500,10,700,20", false, SW_SHOWNORMAL, {10, 20, 700, 500}},
        {"7,500,10,700,20", false, SW_SHOWNORMAL, {10, 20, 700, 500}},
        {"3,500,10,700,20", true, SW_SHOWMINNOACTIVE, {10, 20, 700, 500}},
        {"", true, SW_SHOWMINNOACTIVE, {0, 0, 1000, 700}},
        {"", false, SW_SHOWNORMAL, {0, 0, 1000, 700}},
        {"3,400", false, SW_SHOWMAXIMIZED, {0, 0, 1000, 400}},
        {"junk", false, SW_SHOWNORMAL, {0, 0, 1000, 700}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_text);
        const ClOrvPlacement placement = OrvPlacementFromFramePos(c.m_text, byDefault, c.m_hidden);
        EXPECT_EQ(placement.m_showCmd, c.m_showCmd);
        EXPECT_EQ(placement.m_normal.left, c.m_normal.left);
        EXPECT_EQ(placement.m_normal.top, c.m_normal.top);
        EXPECT_EQ(placement.m_normal.right, c.m_normal.right);
        EXPECT_EQ(placement.m_normal.bottom, c.m_normal.bottom);
    }
}

// The show command is written as eight hexadecimal digits after 0x, the edges in decimal, and the
// reader must accept that mixture.
TEST(OrvPlacement, FramePosAsTheCloseWritesIt)
{
    // The negative top shows that a sign survives both writing and reading.
    const RECT normal{10, -20, 700, 500};
    const struct {
        UINT m_showCmd;
        const char* m_text;
    } cases[] = {
        {SW_SHOWNORMAL, "0x00000001,500,10,700,-20"},
        {SW_SHOWMAXIMIZED, "0x00000003,500,10,700,-20"},
        {SW_SHOWMINNOACTIVE, "0x00000007,500,10,700,-20"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OrvFormatFramePos(c.m_showCmd, normal), c.m_text);
        // The default is all zeros here, so -20 and 700 can only have come from the text.
        const ClOrvPlacement back = OrvPlacementFromFramePos(c.m_text, RECT{}, false);
        EXPECT_EQ(back.m_normal.top, -20);
        EXPECT_EQ(back.m_normal.right, 700);
    }
    // Maximised is the telling state for the round trip, since a text that failed to parse would
    // give SW_SHOWNORMAL.
    EXPECT_EQ(OrvPlacementFromFramePos(OrvFormatFramePos(SW_SHOWMAXIMIZED, normal), RECT{}, false).m_showCmd,
              SW_SHOWMAXIMIZED);
}

// Covers the three show commands that the table in the first test expects from
// OrvPlacementFromFramePos.
TEST(OrvPlacement, ShowStateOfTheToolkit)
{
    EXPECT_EQ(OrvShowState(SW_SHOWNORMAL), ClOrvShowState::kNormal);
    EXPECT_EQ(OrvShowState(SW_SHOWMAXIMIZED), ClOrvShowState::kMaximised);
    EXPECT_EQ(OrvShowState(SW_SHOWMINNOACTIVE), ClOrvShowState::kMinimisedInactive);
}

}  // namespace
