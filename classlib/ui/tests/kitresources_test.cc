// The kit's resource module holds the progress dialogs' resources with the
// controls the dialogs look for: dialog 102 with its two lines, the two
// places of its bars and Cancel; dialog 3744 with its caption and the
// place of its bar.
#include <gtest/gtest.h>

#include <set>

#include "classlib/ui/kitresources.h"
#include "platform/ui/uidlgres.h"
#include "platform/ui/uiresource.h"

namespace {

TEST(KitResources, ProgressDialogsHaveTheirControls)
{
    ClUiResourceModule kit;
    ASSERT_TRUE(kit.Attach(SfcKitResourceModule()));
    struct Case {
        const char* id;
        const char* caption;
        std::set<int> controls;
        std::set<int> placeholders;
    };
    const Case cases[] = {
        {"102", "", {1000, 1001, 1002, 1003, 2}, {1001, 1003}},
        {"3744", "Процессы идут...", {8450}, {8450}},
    };
    for (const Case& c : cases) {
        UiDlgTemplate dialog;
        ASSERT_TRUE(UiLoadDialog(kit, c.id, &dialog)) << c.id;
        EXPECT_EQ(dialog.m_caption, c.caption);
        std::set<int> controls, placeholders;
        for (const UiDlgControl& control : dialog.m_controls) {
            controls.insert(control.m_id);
            if (control.m_kind == UiDlgKind::Placeholder)
                placeholders.insert(control.m_id);
        }
        EXPECT_EQ(controls, c.controls) << c.id;
        EXPECT_EQ(placeholders, c.placeholders) << c.id;
    }
}

}  // namespace
