/*
 * Connects a sink in steps, from source to container to connection point, and stores the point and
 * cookie only once the point has accepted the sink. Unadvise needs both to end the connection.
 */
#include "common/gui/orvlisteventslink.h"

#include "contracts/tavinterfaces.h"

void ClOrvListEventsLink::Advise(ISrvGetInterface* source, IUnknown* sink)
{
    Unadvise();
    if (!source || !sink)
        return;
    IConnectionPointContainer* container = nullptr;
    if (FAILED(source->GetInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container), nullptr,
                                    0, nullptr)) ||
        !container)
        return;
    IConnectionPoint* point = nullptr;
    if (SUCCEEDED(container->FindConnectionPoint(IID_TavListEvents, &point)) && point) {
        DWORD cookie = 0;
        if (SUCCEEDED(point->Advise(sink, &cookie))) {
            m_pPoint = point;
            m_dwCookie = cookie;
        } else {
            // The sink was refused, so the reference from FindConnectionPoint is dropped and
            // m_pPoint stays null.
            point->Release();
        }
    }
    // The container serves only the lookup.
    container->Release();
}

void ClOrvListEventsLink::Unadvise()
{
    if (!m_pPoint)
        return;
    // Cleared before the call: the connection's release may come back here.
    IConnectionPoint* point = m_pPoint;
    m_pPoint = nullptr;
    point->Unadvise(m_dwCookie);
    point->Release();
    m_dwCookie = 0;
}
