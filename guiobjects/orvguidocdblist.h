// ClOrvGuiDocDbList: the list of the installed bases as an HTML page. The
// page is the base's template (the document parameter's stream, an HTML
// file of the base) with its base-list directives expanded by the
// base-list generator (common/model/baselisthtml.h); it is built again
// and reloaded when a CD-ROM drive changes (the device monitor's event).
//
// Configuration of the object's section, each read in integer notation:
// "StripeDbList" (default "1": every other row shaded), "ShowEmptyGroups"
// (default "1": groups without bases keep their heads), "GroupDbList"
// (default "0"; 1: a list directive's group selects its storages, 2: the
// bases grouped by base groups). The page's own title is sent to the host
// with code 4 once it is complete.
//
// Each build hands the viewer a new stream with its own copy of the page.
// The device sink lives from Init to destruction. GUI thread only.
#pragma once

#include "guiobjects/orvdevicesink.h"
#include "guiobjects/orvguihdoc.h"

// The generator's flags for the three settings' texts.
DWORD OrvDbListFlags(LPCSTR stripe, LPCSTR emptyGroups, LPCSTR group);

class ClOrvGuiDocDbList : public ClOrvGuiHDoc {
    DECLARE_DYNCREATE(ClOrvGuiDocDbList)

public:
    ClOrvGuiDocDbList();
    ~ClOrvGuiDocDbList() override;

    // ClOrvGuiHDoc's Init, the page and a new device sink; E_FAIL when the
    // page cannot be built.
    HRESULT Init(LPBYTE data, int length) override;
    // 0, or E_FAIL when the viewer cannot show the page.
    HRESULT InitialUpdate(BYTE* data, LONG length) override;
    void OnDocumentComplete() override;

    // The page from the template; E_FAIL without a template stream, when
    // it cannot be read whole or when the generator fails.
    virtual HRESULT BuildPage();
    // A CD-ROM drive (type 5) builds and shows the page again (the
    // result); other types are returned as they are.
    virtual HRESULT OnDeviceChange(int drive, int type, int state);

    const CString& GetPageText() const { return m_strPage; }
    bool HasDeviceSink() const { return m_deviceSink.IsConnected(); }

protected:
    // The template's bytes into *out; false when there is none or it is
    // read short.
    bool ReadTemplate(std::string* out);
    BOOL OnDriveEvent(AFX_EVENT* event);

    DECLARE_EVENTSINK_MAP()

    CString m_strPage;
    CString m_strTitle;
    ClOrvDeviceSink m_deviceSink;
};
