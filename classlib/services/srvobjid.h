// ISrvObjID and ClSfcObjID: a configured object's names (ClSfcName) plus
// its type: a class id text, an object id text and an icon.
//
// Init reads the names first, then "ClassID" (default empty), "ObjID"
// (default: the class id text) and "ObjIcon" (default empty), whose
// description loads the icon through the window layer's icon hook
// (srvobjidicon.h); an empty description gives no icon. The object owns its
// icon and destroys it with itself or at the next Init; GetIcon hands out
// a copy that the caller destroys.
//
// The interface map chains to ClSfcName's, so the object also answers
// ISrvName with the same names. It takes one more OLE lock of its own.
#pragma once

#include "classlib/services/srvname.h"

extern const IID IID_ISrvObjID;

struct ISrvObjID : public IUnknown {
    STDMETHOD_(LPCSTR, GetName)() = 0;       // 3
    STDMETHOD_(LPCSTR, GetFullName)() = 0;   // 4
    STDMETHOD_(LPCSTR, GetShortName)() = 0;  // 5
    STDMETHOD_(LPCSTR, GetClassID)() = 0;    // 6
    STDMETHOD_(LPCSTR, GetObjID)() = 0;      // 7
    STDMETHOD_(HICON, GetIcon)() = 0;        // 8: a copy the caller destroys, or null
};

class ClSfcObjID : public ClSfcName {
    DECLARE_DYNCREATE(ClSfcObjID)

public:
    ClSfcObjID();
    ~ClSfcObjID() override;

    // ClSfcName::Init (its failure gives E_FAIL), then the type keys. S_OK.
    LONG Init(unsigned char* data, int length) override;
    virtual LPCSTR GetClassID();
    virtual LPCSTR GetObjID();
    virtual HICON GetIcon();

protected:
    CString m_strClassID;
    CString m_strObjID;
    HICON m_hIcon = nullptr;  // owned

    BEGIN_INTERFACE_PART(ObjID, ISrvObjID)
        STDMETHOD_(LPCSTR, GetName)() override;
        STDMETHOD_(LPCSTR, GetFullName)() override;
        STDMETHOD_(LPCSTR, GetShortName)() override;
        STDMETHOD_(LPCSTR, GetClassID)() override;
        STDMETHOD_(LPCSTR, GetObjID)() override;
        STDMETHOD_(HICON, GetIcon)() override;
    END_INTERFACE_PART(ObjID)

    DECLARE_INTERFACE_MAP()
};
