// The property page's table of notifications that make it modified: every
// entry, the codes next to them that do not, and controls outside it.
#include <gtest/gtest.h>

#include "classlib/ui/sfcpagedirty.h"
#include "platform/framework/winmsg.h"

TEST(SfcPageDirty, OnlyTheTablesNotificationsChangeThePage)
{
    const struct {
        SfcCtrlKind m_kind;
        UINT m_code;
        BOOL m_dirty;
    } cases[] = {
        {SfcCtrlKind::kEdit, EN_CHANGE, TRUE},
        {SfcCtrlKind::kEdit, 0x0100, FALSE},  // EN_SETFOCUS
        {SfcCtrlKind::kEdit, BN_CLICKED, FALSE},
        {SfcCtrlKind::kButton, BN_CLICKED, TRUE},
        {SfcCtrlKind::kButton, BN_DOUBLECLICKED, TRUE},
        {SfcCtrlKind::kButton, EN_CHANGE, FALSE},
        {SfcCtrlKind::kComboBox, CBN_EDITCHANGE, TRUE},
        {SfcCtrlKind::kComboBox, CBN_SELCHANGE, TRUE},
        {SfcCtrlKind::kComboBox, CBN_SETFOCUS, FALSE},
        {SfcCtrlKind::kOther, EN_CHANGE, FALSE},  // a static's notification
        {SfcCtrlKind::kOther, BN_CLICKED, FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SfcIsDirtyingCommand(c.m_kind, c.m_code), c.m_dirty)
            << static_cast<int>(c.m_kind) << " " << c.m_code;
}
