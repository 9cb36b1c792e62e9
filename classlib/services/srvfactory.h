// ClOleObjectFactory: the class factory the GUI shell registers at run time
// as the class object of its local server, counting the registrations that
// succeed in the whole process.
//
// A local server's class object is only ever reached from inside this
// process here (there are no cross-process objects): RegisterClassObject
// puts it in the process's own class table, for the local-server context,
// where CoCreateInstance finds it.
#pragma once

#include "classlib/services/srvfactorybase.h"

class ClOleObjectFactory : public COleObjectFactory {
public:
    ClOleObjectFactory(REFCLSID clsid, CRuntimeClass* runtimeClass, BOOL multiInstance, LPCSTR progId)
        : COleObjectFactory(clsid, runtimeClass, multiInstance, progId)
    {
    }

    // Registers the factory (COleObjectFactory::Register: local server,
    // single use when multi-instance) and keeps the cookie. 1, and one more
    // registration counted, on success; 0 on failure.
    BOOL RegisterClassObject();

    // The number of successful registrations of all instances in the process.
    static LONG GetRegistrationCount();
};
