// A list event sink's connection to the TavListEvents point of the object
// whose list it shows: advised through the source's connection-point
// container, and let go again. A failed step leaves it unconnected. The
// owner unadvises before the sink goes; the link holds one reference to
// the point while advised.
#pragma once

#include "classlib/services/srvinidata.h"
#include "platform/com/ocidl.h"

class ClOrvListEventsLink {
public:
    ClOrvListEventsLink() = default;
    ClOrvListEventsLink(const ClOrvListEventsLink&) = delete;
    ClOrvListEventsLink& operator=(const ClOrvListEventsLink&) = delete;

    // Connects sink to source's list events (a connected link is let go
    // first).
    void Advise(ISrvGetInterface* source, IUnknown* sink);
    void Unadvise();

private:
    IConnectionPoint* m_pPoint = nullptr;
    DWORD m_dwCookie = 0;
};
