/*
 * Passes list calls through to ClOrvComList, and adds a drive watch and read marks for bases on
 * removable media. Init, Update and InitialUpdate run the base method and put its result through
 * PilotListResult. In the CD list, drive events arrive through the event sink map, are unpacked,
 * and leave as a change notification. Outgoing notifications pass through SendToParent, where an
 * open marks its document before the base class forwards it.
 */
#include "guiobjects/orvguipilotlist.h"

#include "classlib/services/sfcdevices.h"
#include "guiobjects/orvdevicesink.h"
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

long ClOrvGuiPilotListCD::Init(BYTE* const data, int len)
{
    // The sink is connected before the base start-up, and stays connected if that start-up fails.
    m_deviceSink.Connect(this);
    return ClOrvGuiPilotList::Init(data, len);
}

BOOL ClOrvGuiPilotListCD::OnDriveEvent(AFX_EVENT* event)
{
    int drive = 0;
    int type = 0;
    int state = 0;
    // An event whose arguments can't be unpacked is dropped, but still reported as handled.
    if (OrvDriveEventArgs(event, &drive, &type, &state))
        OnDriveChanged(drive, type, state);
    return TRUE;
}

void ClOrvGuiPilotListCD::OnDriveChanged(int, int type, int)
{
    if (type == kOrvCdRomDrive)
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
    // The folder test must come before GetItemObject: for a folder that call yields a folder
    // number, which must not be used as a pointer.
    if (!data || item < 0 || data->ItemIsFolder(item))
        return;
    // The object comes with a reference that this function gives back at the end, whether or not
    // the marks were reached.
    auto* current = reinterpret_cast<TavCurObj*>(data->GetItemObject(item));
    if (!current)
        return;
    ISrvGetInterface* source = nullptr;
    TavMarks* marks = nullptr;
    // Both steps check the pointer as well as the result. If either fails, nothing is marked and
    // no error is reported, so opening goes on.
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
