// The main window's placement from "FramePos" as a table: the order bottom,
// left, right, top; hidden and minimised commands shown normally; -Hidden
// winning; an empty or short text keeping the start's values.
#include <gtest/gtest.h>

#include "app/orvplacement.h"

namespace {

TEST(OrvPlacement, FromFramePos)
{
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

TEST(OrvPlacement, ShowStateOfTheToolkit)
{
    EXPECT_EQ(OrvShowState(SW_SHOWNORMAL), ClOrvShowState::kNormal);
    EXPECT_EQ(OrvShowState(SW_SHOWMAXIMIZED), ClOrvShowState::kMaximised);
    EXPECT_EQ(OrvShowState(SW_SHOWMINNOACTIVE), ClOrvShowState::kMinimisedInactive);
}

}  // namespace
