/*
 * Owns one notification sink at a time, which Connect replaces through Drop, and unpacks the drive
 * events such a sink delivers.
 */
#include "guiobjects/orvdevicesink.h"

#include "classlib/services/sfcdevices.h"
#include "classlib/services/srvsink.h"

void ClOrvDeviceSink::Connect(CCmdTarget* target)
{
    Drop();
    m_pSink = SfcCreateDeviceNotificationSink(target);
}

void ClOrvDeviceSink::Drop()
{
    if (m_pSink) {
        // The monitor's connection holds the sink too: it lets go first.
        m_pSink->DisconnectSink();
        m_pSink->GetIDispatch()->Release();
    }
    m_pSink = nullptr;
}

bool OrvDriveEventArgs(const AFX_EVENT* event, int* drive, int* type, int* state)
{
    // DISPPARAMS keeps arguments in reverse order, so the first one, the drive, is at index 2.
    const DISPPARAMS* params = event ? event->m_pDispParams : nullptr;
    if (!params || params->cArgs != 3)
        return false;
    *drive = params->rgvarg[2].lVal;
    *type = params->rgvarg[1].lVal;
    *state = params->rgvarg[0].lVal;
    return true;
}
