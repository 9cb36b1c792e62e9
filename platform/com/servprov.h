// IServiceProvider: a service asked of an object by a service id and an
// interface id. Slot order and interface id are the Windows ones.
#pragma once

#include "platform/com/unknwn.h"

extern const IID IID_IServiceProvider;

struct IServiceProvider : public IUnknown {
    // 3: the interface iid of the service named by service, in *object with
    // one reference; E_NOINTERFACE when the object offers no such service.
    virtual HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID iid, void** object) = 0;
};
