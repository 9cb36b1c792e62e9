// What the creation tests' own command targets share: a target that
// answers ITestValue (its m_value) and ISrvInitInstance, whose Init each
// test class decides through OnInit; and reading an object's value.
#pragma once

#include "classlib/services/srvinidata.h"
#include "classlib/services/tests/initserver/initserver.h"
#include "platform/framework/cmdtarget.h"

class ClTestValueTarget : public CCmdTarget {
    DECLARE_DYNAMIC(ClTestValueTarget)

public:
    LONG m_value = kInitValueNone;

    BEGIN_INTERFACE_PART(Value, ITestValue)
        STDMETHOD(GetValue)(LONG* value) override;
    END_INTERFACE_PART(Value)
    BEGIN_INTERFACE_PART(Init, ISrvInitInstance)
        STDMETHOD(Init)(LPBYTE data, int length) override;
    END_INTERFACE_PART(Init)
    DECLARE_INTERFACE_MAP()

    // ISrvInitInstance::Init's answer.
    virtual HRESULT OnInit(LPBYTE data, int length) = 0;
};

// The value object answers through ITestValue; 0 when it has none.
LONG TestValueOf(IUnknown* object);
