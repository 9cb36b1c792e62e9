/*
 * Takes a tab record apart in a fixed order, with the object's reference given up after its last
 * call.
 */
#include "shell/docs/nbtabrecord.h"

void NBDeleteTabRecord(SNBTabRecord* record)
{
    if (record == nullptr)
        return;
    if (record->m_pObject != nullptr) {
        if (record->m_bActive)
            record->m_pObject->OnDeactivate();
        if (record->m_hObjWnd != nullptr)
            record->m_pObject->DestroyGui(nullptr);
        record->m_pObject->Release();
    }
    delete record;
}
