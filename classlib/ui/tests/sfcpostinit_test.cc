// The post-initial-update flag without a window, as a table of size
// sequences: armed after construction, it asks for one 0x9001 at the first
// size with a width above 0 (the tree's rule: a width and a height above
// 0); sizes after that ask for none until InitialUpdate arms it again.
#include <gtest/gtest.h>

#include <vector>

#include "classlib/ui/sfcpostinit.h"

namespace {

struct Step {
    int m_cx;
    int m_cy;  // -1: InitialUpdate instead of a size
};

constexpr int kInitialUpdate = -1;

}  // namespace

TEST(SfcPostInitFlag, PostsOnceAfterTheFirstRealSize)
{
    const struct {
        const char* m_name;
        ClSfcPostInitFlag::Rule m_rule;
        std::vector<Step> m_steps;
        std::vector<int> m_posts;  // the steps that ask for 0x9001
    } cases[] = {
        {"width 0, then 300", ClSfcPostInitFlag::kWidth, {{0, 100}, {300, 100}, {310, 100}}, {1}},
        {"a list ignores the height", ClSfcPostInitFlag::kWidth, {{300, 0}}, {0}},
        {"a second InitialUpdate re-arms", ClSfcPostInitFlag::kWidth,
         {{300, 100}, {320, 100}, {0, kInitialUpdate}, {330, 100}, {340, 100}}, {0, 3}},
        {"InitialUpdate before any size", ClSfcPostInitFlag::kWidth, {{0, kInitialUpdate}, {0, 0}, {1, 1}}, {2}},
        {"tree: 300 x 0, then 300 x 200", ClSfcPostInitFlag::kWidthAndHeight, {{300, 0}, {300, 200}, {300, 250}},
         {1}},
        {"tree: 0 x 200", ClSfcPostInitFlag::kWidthAndHeight, {{0, 200}}, {}},
    };
    for (const auto& c : cases) {
        ClSfcPostInitFlag flag(c.m_rule);
        EXPECT_TRUE(flag.IsArmed()) << c.m_name;
        std::vector<int> posts;
        for (size_t i = 0; i < c.m_steps.size(); ++i) {
            if (c.m_steps[i].m_cy == kInitialUpdate)
                flag.Arm();
            else if (flag.OnSize(c.m_steps[i].m_cx, c.m_steps[i].m_cy))
                posts.push_back(static_cast<int>(i));
        }
        EXPECT_EQ(posts, c.m_posts) << c.m_name;
    }
}
