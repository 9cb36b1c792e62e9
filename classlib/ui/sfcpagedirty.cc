/*
 * Matches on control kind and code together because Windows numbers notification codes per kind: 1
 * is CBN_SELCHANGE from a combo box but BN_PAINT from a button, which finds no row.
 */
#include "classlib/ui/sfcpagedirty.h"

#include "platform/framework/winmsg.h"

BOOL SfcIsDirtyingCommand(SfcCtrlKind kind, UINT code)
{
    static const struct {
        SfcCtrlKind m_kind;
        UINT m_code;
    } kTable[] = {
        {SfcCtrlKind::kEdit, EN_CHANGE},           {SfcCtrlKind::kButton, BN_CLICKED},
        {SfcCtrlKind::kButton, BN_DOUBLECLICKED},  {SfcCtrlKind::kComboBox, CBN_EDITCHANGE},
        {SfcCtrlKind::kComboBox, CBN_SELCHANGE},
    };
    for (const auto& entry : kTable) {
        if (entry.m_kind == kind && entry.m_code == code)
            return TRUE;
    }
    return FALSE;
}
