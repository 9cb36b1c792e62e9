// ISrvName and ClSfcName: the display names of something configured in an
// ini section ("Name", "FullName", "ShortName").
//
// ClSfcName is created by run-time class (aggregatable) and initialised
// through ISrvInitInstance with the ISrvIniData standing on its section.
// Every interface slot calls the virtual operation of the same name, so
// that derived classes can override them. The texts stay valid while the
// object lives and is not initialised again. The object holds the
// library's OLE lock while it lives.
#pragma once

#include "classlib/services/srvinidata.h"
#include "platform/framework/cmdtarget.h"
#include "platform/framework/cstring.h"

extern const IID IID_ISrvName;

struct ISrvName : public IUnknown {
    STDMETHOD_(LPCSTR, GetName)() = 0;       // 3
    STDMETHOD_(LPCSTR, GetFullName)() = 0;   // 4
    STDMETHOD_(LPCSTR, GetShortName)() = 0;  // 5
};

class ClSfcName : public CCmdTarget {
    DECLARE_DYNCREATE(ClSfcName)

public:
    ClSfcName();
    ~ClSfcName() override;

    // data: the ISrvIniData on the object's section; null gives E_FAIL and
    // changes nothing. The names are emptied and read: "Name" (default
    // empty), "FullName" (default: the name), "ShortName" (default empty);
    // a key that cannot be read leaves its name empty. S_OK.
    virtual LONG Init(unsigned char* data, int length);
    virtual LPCSTR GetName();
    virtual LPCSTR GetFullName();
    virtual LPCSTR GetShortName();

protected:
    CString m_strName;
    CString m_strFullName;
    CString m_strShortName;

    BEGIN_INTERFACE_PART(InitInstance, ISrvInitInstance)
        STDMETHOD(Init)(LPBYTE data, int length) override;
    END_INTERFACE_PART(InitInstance)

    BEGIN_INTERFACE_PART(Name, ISrvName)
        STDMETHOD_(LPCSTR, GetName)() override;
        STDMETHOD_(LPCSTR, GetFullName)() override;
        STDMETHOD_(LPCSTR, GetShortName)() override;
    END_INTERFACE_PART(Name)

    DECLARE_INTERFACE_MAP()
};

// The value of key in ini's current section (defaultValue when the key is
// missing, empty when it cannot be read), copied at once because the
// service's result buffer is reused.
CString SfcReadIniText(ISrvIniData* ini, LPCSTR key, LPCSTR defaultValue);
