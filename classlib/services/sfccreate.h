// Object creation and initialisation: every object is first initialised
// through ISrvInitInstance and only then asked for the caller's interface.
//
// - SfcNewInstance makes a command target of the calling library by
//   run-time class;
// - SfcCreateInstance makes an object from a server file by class id
//   (KitCom's SrvCreateInstance, which keeps the server-file loading rule:
//   the program's folder or configured component folders only);
// - SfcCreateIniInstanceByID chooses among several configured sections by
//   an id and creates the object of the chosen one; the creation members of
//   ClIniData (SfcIniCreateInstance and its companions, declared with
//   ISrvIniData) read a section's "CLSID" value, "{class id},path".
//
// Initialisation data: what it means is the object's own (objects created
// from a section get the ISrvIniData standing on that section, length 0).
// The data pointer value 17 (SfcNoInitData()) means "do not initialise".
//
// Results are HRESULTs; on any failure the out pointer is null and no
// object made by the call is left alive. GUI thread only.
#pragma once

#include "classlib/services/srvinidata.h"

// The data pointer value that asks for no initialisation.
inline LPBYTE SfcNoInitData()
{
    return reinterpret_cast<LPBYTE>(static_cast<uintptr_t>(17));
}

// Initialises object through its ISrvInitInstance (unless data is
// SfcNoInitData(); an object without the interface is not initialised),
// then answers iid into out: the object itself with a new reference for
// IID_IUnknown, else its QueryInterface. A failing Init gives E_FAIL.
HRESULT SfcInitInstance(IUnknown* object, REFIID iid, void** out, LPBYTE data, int length);

// A new command target of runtimeClass, aggregated by outer when given (the
// class must enable aggregation, and iid must then be IID_IUnknown:
// CLASS_E_NOAGGREGATION otherwise), its aggregates made, initialised and
// asked for iid; out holds the only reference. E_OUTOFMEMORY when the class
// makes no command target or its aggregates cannot be made.
HRESULT SfcNewInstance(const CRuntimeClass* runtimeClass, IUnknown* outer, REFIID iid, void** out, LPBYTE data,
                       int length);

// An object of clsid from the server file at serverPath (null: the
// process's own registered classes), initialised and asked for iid.
// E_INVALIDARG without out; SrvCreateInstance's failure as it is.
HRESULT SfcCreateInstance(CLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out, LPCSTR serverPath,
                          LPBYTE data, int length);

// With section current (null: the current one), tries the keys whose names
// begin with keyPrefix in order: the section each refers to is made current
// and its idKey read; the first whose value is empty (a missing key reads
// as empty) or equal to id (case-sensitive) creates the object with
// ISrvIniData::CreateInstance (creationKey, null: "CLSID"). E_FAIL when no
// key matches or a step fails. The section current at the call is current
// again afterwards.
HRESULT SfcCreateIniInstanceByID(LPCSTR idKey, LPCSTR id, LPCSTR keyPrefix, const ClSrvIniSection* section,
                                 ISrvIniData* ini, LPCSTR creationKey, IUnknown* outer, DWORD context, REFIID iid,
                                 void** out, LPBYTE data, int length);
