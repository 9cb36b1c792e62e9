// The storage objects server's module: the class factories of the classes
// it serves, made when the server file is loaded and destroyed when it is
// unloaded, and the page-cache I/O-error hook (tavioerror.h) installed for
// the same time. The server file exports DllGetClassObject,
// DllCanUnloadNow, DllRegisterServer and DllUnregisterServer over it.
//
// Nothing is registered anywhere: a ProgID is only the factory's label, and
// objects are made by class id alone, uninitialised (the creator then
// initialises them through ISrvInitInstance).
//
// The server may be unloaded when the process's lock count
// (platform/framework/olelock.h) is 0: objects that lock the server while
// they live and LockServer calls on its factories count.
#pragma once

#include "platform/com/unknwn.h"

// The class object of clsid asked for iid, in *out with one reference:
// CLASS_E_CLASSNOTAVAILABLE for a class id the server does not serve,
// E_POINTER without out.
STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out);
// S_OK when the process's lock count is 0, else S_FALSE.
STDAPI DllCanUnloadNow();
// E_NOTIMPL: nothing is ever registered.
STDAPI DllRegisterServer();
// S_OK; does nothing.
STDAPI DllUnregisterServer();
