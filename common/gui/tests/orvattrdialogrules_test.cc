// The attribute dialog's window-free rules: the children's new places when
// the editor's form is larger or smaller than the placeholder (below,
// inside and above it, on both axes), and the Cancel decision table with
// the question answered Cancel, Yes or No, and the caption.
#include <gtest/gtest.h>

#include "classlib/services/tests/boxdouble.h"
#include "common/gui/orvattrdialogrules.h"

// RECT lives in the global namespace, where gtest's lookup finds these.
static bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

static void PrintTo(const RECT& r, std::ostream* out)
{
    *out << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

namespace {

TEST(AttrDialogRulesTest, ChildrenFollowTheGrownPlaceholder)
{
    // A placeholder at (10, 20) of 100 x 200 that becomes 300 x 400.
    const SOrvAttrLayout grow{{10, 20, 110, 220}, 300, 400};
    EXPECT_EQ(grow.Dx(), 200);
    EXPECT_EQ(grow.Dy(), 200);
    EXPECT_EQ(grow.Placeholder(), (RECT{10, 20, 310, 420}));
    struct Case {
        RECT child, expected;
    } cases[] = {
        // Below and right of it: moved by dy and dx, size kept.
        {{120, 230, 195, 253}, {320, 430, 395, 453}},
        // Above and left of it (and at its very top-left): unmoved.
        {{0, 0, 10, 10}, {0, 0, 10, 10}},
        {{10, 20, 30, 30}, {10, 20, 30, 30}},
        // Inside: the centre is scaled. Top 120 (100 into it), height 20:
        // (100 + 10) * 400 / 200 - 10 = 210 into it; left 60 (50 in),
        // width 10: (50 + 5) * 300 / 100 - 5 = 160 in.
        {{60, 120, 70, 140}, {170, 230, 180, 250}},
        // At the bottom edge still counts as inside.
        {{10, 220, 20, 230}, {10, 20 + (200 + 5) * 2 - 5, 20, 20 + (200 + 5) * 2 + 5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grow.Child(c.child), c.expected);
    }

    // Shrinking to 50 x 100 moves the same children back towards it.
    const SOrvAttrLayout shrink{{10, 20, 110, 220}, 50, 100};
    EXPECT_EQ(shrink.Dy(), -100);
    EXPECT_EQ(shrink.Child({120, 230, 195, 253}), (RECT{70, 130, 145, 153}));
    EXPECT_EQ(shrink.Child({60, 120, 70, 140}), (RECT{10 + 55 / 2 - 5, 20 + 110 / 2 - 10, 10 + 55 / 2 + 5, 20 + 110 / 2 + 10}));

    // An empty placeholder has no inside to scale by.
    const SOrvAttrLayout empty{{10, 20, 10, 20}, 30, 40};
    EXPECT_EQ(empty.Child({15, 25, 20, 30}), (RECT{45, 65, 50, 70}));
}

TEST(AttrDialogRulesTest, CancelAsksOnlyAboutChangesTheEditorLeftOpen)
{
    // The boxes are asked only outside silent mode.
    const BOOL wasSilent = SfcSetSilentMode(FALSE);
    struct Case {
        int editorAnswer, modified, boxAnswer;
        bool asked;
        EOrvAttrCancel expected;
    } cases[] = {
        {IDOK, 1, IDYES, false, EOrvAttrCancel::Close},
        {IDCANCEL, 0, IDYES, false, EOrvAttrCancel::Close},
        {IDCANCEL, 1, IDCANCEL, true, EOrvAttrCancel::Stay},
        {IDCANCEL, 1, IDYES, true, EOrvAttrCancel::RunOk},
        {IDCANCEL, 1, IDNO, true, EOrvAttrCancel::Close},
    };
    for (const Case& c : cases) {
        ClScriptedBoxes boxes(c.boxAnswer);
        EXPECT_EQ(OrvAttrCancelDecision(nullptr, c.editorAnswer, c.modified), c.expected);
        ASSERT_EQ(boxes.m_calls.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(boxes.m_calls[0].m_text, "Сохранить сделанные изменения ?");
            EXPECT_EQ(boxes.m_calls[0].m_type, MB_YESNOCANCEL | MB_ICONQUESTION);
        }
    }
    SfcSetSilentMode(wasSilent);
}

TEST(AttrDialogRulesTest, CaptionWithAndWithoutAName)
{
    EXPECT_STREQ(OrvAttrDialogCaption("Автор"), "Редактирование атрибута - Автор");
    EXPECT_STREQ(OrvAttrDialogCaption(""), "Редактирование атрибута");
    // A name is text, never a format.
    EXPECT_STREQ(OrvAttrDialogCaption("100%s"), "Редактирование атрибута - 100%s");
}

}  // namespace
