// The pilot navigator's list panes: thin layers over the folder-contents
// list GUI object (ClOrvComList), which does everything a list shows and
// does. ClOrvGuiPilotList reports any failure of its start-up as E_FAIL;
// ClOrvGuiPilotListCD, for bases on removable media, also relays a change
// of a CD-ROM drive as its contents' change (notification 3 for the
// focused item, value 0) and marks a document as read before it opens.
//
// Both hold the server's application lock while they live. The CD list's
// device sink is connected from Init (a second Init replaces it) until the
// object goes. GUI thread only.
#pragma once

#include "common/gui/orvcomlist.h"
#include "guiobjects/orvdevicesink.h"

// Marks the document of item as read (mark kind 1) in the marks that data
// reaches through its ISrvGetInterface; a folder or an item without an
// object marks nothing.
void PilotMarkOpened(OrvIListData* data, int item);

class ClOrvGuiPilotList : public ClOrvComList {
    DECLARE_DYNCREATE(ClOrvGuiPilotList)

public:
    ClOrvGuiPilotList();
    ~ClOrvGuiPilotList() override;

    long Init(BYTE* const data, int len) override;
    long Update(BYTE* const data, int len) override;
    long InitialUpdate(BYTE* const data, int len) override;
};

class ClOrvGuiPilotListCD : public ClOrvGuiPilotList {
    DECLARE_DYNCREATE(ClOrvGuiPilotListCD)

public:
    ClOrvGuiPilotListCD() = default;

    long Init(BYTE* const data, int len) override;
    // Every way of opening an item ends in the open notification: the
    // document is marked there, before the container opens it.
    LRESULT SendToParent(NMHDR* header, UINT code) override;
    // A drive's type or state changed.
    void OnDriveChanged(int drive, int type, int state);

protected:
    BOOL OnDriveEvent(AFX_EVENT* event);

    ClOrvDeviceSink m_deviceSink;

    DECLARE_EVENTSINK_MAP()
};
