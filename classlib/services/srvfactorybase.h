// COleObjectFactory: the class library's class factory. It makes command
// targets of one run-time class (through SfcNewInstance, uninitialised;
// aggregated when the class allows it) and answers IClassFactory.
//
// Every factory joins a process-wide list while it exists, so that a
// server file's DllGetClassObject can answer from it (AfxDllGetClassObject);
// Register additionally puts it in the process's table of class objects
// (CoRegisterClassObject), from which CoCreateInstance creates. Objects
// never cross processes here: the table is the process's own.
//
// Factories are usually static objects or members: the COM references
// counted on them never delete them. The destructor revokes a registration.
#pragma once

#include "platform/framework/cmdtarget.h"
#include "platform/framework/cstring.h"

class COleObjectFactory : public CCmdTarget {
    DECLARE_DYNAMIC(COleObjectFactory)

public:
    // multiInstance: each registration serves one creation (single use).
    COleObjectFactory(REFCLSID clsid, CRuntimeClass* runtimeClass, BOOL multiInstance, LPCSTR progId);
    ~COleObjectFactory() override;
    COleObjectFactory(const COleObjectFactory&) = delete;
    COleObjectFactory& operator=(const COleObjectFactory&) = delete;

    REFCLSID GetClassID() const { return m_clsid; }
    const CString& GetProgID() const { return m_strProgID; }
    BOOL IsRegistered() const { return m_dwRegister != 0; }
    DWORD GetRegisterCookie() const { return m_dwRegister; }

    // Registers the factory as the class object of its class id for local
    // servers (single use when multi-instance, else multiple use). FALSE
    // when it is registered already or the registration fails.
    virtual BOOL Register();
    // Withdraws the registration, if any.
    void Revoke();

    // The references COM counts on a factory never delete it.
    void OnFinalRelease() override {}

protected:
    CLSID m_clsid;
    CRuntimeClass* m_pRuntimeClass;
    BOOL m_bMultiInstance;
    CString m_strProgID;
    DWORD m_dwRegister = 0;  // the class table's cookie; 0: not registered

    BEGIN_INTERFACE_PART(ClassFactory, IClassFactory)
        STDMETHOD(CreateInstance)(IUnknown* outer, REFIID iid, void** object) override;
        STDMETHOD(LockServer)(BOOL lock) override;
    END_INTERFACE_PART(ClassFactory)

    DECLARE_INTERFACE_MAP()
};

// The class factory of clsid among the existing factories, asked for iid:
// CLASS_E_CLASSNOTAVAILABLE when none serves it; E_POINTER without out.
HRESULT AfxDllGetClassObject(REFCLSID clsid, REFIID iid, void** out);
