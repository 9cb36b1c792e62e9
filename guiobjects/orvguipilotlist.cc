#include "guiobjects/orvguipilotlist.h"

#include "classlib/services/sfcdevices.h"
#include "classlib/services/srvsink.h"
#include "guiobjects/orvpilotrules.h"
#include "platform/framework/olelock.h"

IMPLEMENT_DYNCREATE(ClOrvGuiPilotList, ClOrvComList)
IMPLEMENT_DYNCREATE(ClOrvGuiPilotListCD, ClOrvGuiPilotList)

ClOrvGuiPilotList::ClOrvGuiPilotList()
{
    AfxOleLockApp();
}

ClOrvGuiPilotList::~ClOrvGuiPilotList()
{
    AfxOleUnlockApp();
}

long ClOrvGuiPilotList::Init(BYTE* const data, int len)
{
    return PilotListResult(ClOrvComList::Init(data, len));
}

long ClOrvGuiPilotList::Update(BYTE* const data, int len)
{
    return PilotListResult(ClOrvComList::Update(data, len));
}

long ClOrvGuiPilotList::InitialUpdate(BYTE* const data, int len)
{
    return PilotListResult(ClOrvComList::InitialUpdate(data, len));
}

// --- ClOrvGuiPilotListCD ------------------------------------------------------------

BEGIN_EVENTSINK_MAP(ClOrvGuiPilotListCD, ClOrvGuiPilotList)
    ON_EVENT(ClOrvGuiPilotListCD, 0xFFFFFFFF, SFC_DISPID_DRIVECHANGED, OnDriveEvent)
END_EVENTSINK_MAP()

namespace {

void DropSink(ClSfcEventSink*& sink)
{
    if (sink) {
        // The monitor's connection holds the sink too: unadvise first, or a
        // later drive event reaches a list that is gone.
        sink->DisconnectSink();
        sink->GetIDispatch()->Release();
    }
    sink = nullptr;
}

}  // namespace

ClOrvGuiPilotListCD::~ClOrvGuiPilotListCD()
{
    DropSink(m_pDeviceSink);
}

long ClOrvGuiPilotListCD::Init(BYTE* const data, int len)
{
    DropSink(m_pDeviceSink);
    m_pDeviceSink = SfcCreateDeviceNotificationSink(this);
    return ClOrvGuiPilotList::Init(data, len);
}

BOOL ClOrvGuiPilotListCD::OnDriveEvent(AFX_EVENT* event)
{
    const DISPPARAMS* params = event ? event->m_pDispParams : nullptr;
    if (params && params->cArgs == 3)
        OnDriveChanged(params->rgvarg[2].lVal, params->rgvarg[1].lVal, params->rgvarg[0].lVal);
    return TRUE;
}

void ClOrvGuiPilotListCD::OnDriveChanged(int, int type, int)
{
    if (type == kCdRomDrive)
        SendNotifyMessageA(ORV_LN_CHANGED, -1, 0);
}

LRESULT ClOrvGuiPilotListCD::SendToParent(NMHDR* header, UINT code)
{
    if (code == ORV_LN_OPEN && header)
        PilotMarkOpened(Core().GetProvider(), reinterpret_cast<ORV_NMCOMLIST*>(header)->iItem);
    return ClOrvGuiPilotList::SendToParent(header, code);
}

void PilotMarkOpened(OrvIListData* data, int item)
{
    if (!data || item < 0 || data->ItemIsFolder(item))
        return;
    auto* current = reinterpret_cast<TavCurObj*>(data->GetItemObject(item));
    if (!current)
        return;
    ISrvGetInterface* source = nullptr;
    TavMarks* marks = nullptr;
    if (SUCCEEDED(data->QueryInterface(IID_ISrvGetInterface, reinterpret_cast<void**>(&source))) && source) {
        if (SUCCEEDED(source->GetInterface(IID_TavMarks, reinterpret_cast<void**>(&marks), nullptr, 0, nullptr)) &&
            marks) {
            marks->SetMark(current, 1, 1);
            marks->Release();
        }
        source->Release();
    }
    current->Release();
}
