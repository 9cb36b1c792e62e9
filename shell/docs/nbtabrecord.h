// SNBTabRecord: what the storage tab view keeps beside each tab (in the
// tab's data): the tab's GUI object with one reference, the window its
// CreateGui answered (0 until created; only handed back to the object and
// to the document's saving of states, never used as a window here), its
// two keys as numbers, and whether it is activated.
#pragma once

#include "classlib/ui/srvguiobj.h"

struct SNBTabRecord {
    BOOL m_bActive = FALSE;
    HWND m_hObjWnd = nullptr;
    ISrvGuiObj* m_pObject = nullptr;
    int m_nKeyA = 0;
    int m_nKeyB = 0;
};

// Deletes a record: the object is deactivated when active, its window
// destroyed when created, and its reference released.
void NBDeleteTabRecord(SNBTabRecord* record);
