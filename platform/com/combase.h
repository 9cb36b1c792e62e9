// The COM run time as the system uses it, without a system registry of
// servers: task memory, GUIDs as text, ProgIDs (from HKEY_CLASSES_ROOT of the
// registry stand-in), initialisation counts, and class objects.
//
// Class objects come only from the process's own table, filled at run time
// with CoRegisterClassObject; CoGetClassObject and CoCreateInstance answer
// REGDB_E_CLASSNOTREG for anything else. Nothing here reads
// "InprocServer32" to load code: server files are loaded by path with
// CoLoadLibrary ("platform/com/serverfile.h"), under its folder policy.
#pragma once

#include <cstddef>

#include "platform/com/unknwn.h"

constexpr HRESULT CO_E_OBJNOTREG = MakeHresult(0x800401FB);
constexpr HRESULT REGDB_E_WRITEREGDB = MakeHresult(0x80040151);

// Class contexts and registration flags.
constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
constexpr DWORD CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;
constexpr DWORD CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
constexpr DWORD CLSCTX_ALL = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER |
                             CLSCTX_REMOTE_SERVER;
constexpr DWORD REGCLS_SINGLEUSE = 0;
constexpr DWORD REGCLS_MULTIPLEUSE = 1;
constexpr DWORD REGCLS_MULTI_SEPARATE = 2;
constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;
constexpr DWORD COINIT_MULTITHREADED = 0x0;

// Task memory: malloc-compatible blocks that any library of the process may
// free. CoTaskMemFree(nullptr) does nothing.
void* CoTaskMemAlloc(size_t size);
void* CoTaskMemRealloc(void* block, size_t size);
void CoTaskMemFree(void* block);

// The braced 38-character form {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx} in
// upper-case hex. StringFromGUID2 writes it with its NUL and returns 39, or
// 0 when size is below 39. StringFromCLSID/StringFromIID return a task-memory
// copy the caller frees with CoTaskMemFree.
int StringFromGUID2(REFGUID guid, LPOLESTR text, int size);
HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text);
HRESULT StringFromIID(REFIID iid, LPOLESTR* text);

// Exactly the braced 38-character form (hex digits of either case), nothing
// before or after. CLSIDFromString refuses anything else with
// CO_E_CLASSSTRING and IIDFromString with E_INVALIDARG; the GUID is zeroed
// on refusal. A null text gives GUID_NULL and S_OK, as on Windows.
HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid);
HRESULT IIDFromString(LPCOLESTR text, IID* iid);

// HKEY_CLASSES_ROOT\<progId>\CLSID's default value. A missing or malformed
// entry gives CO_E_CLASSSTRING.
HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid);
// HKEY_CLASSES_ROOT\CLSID\{...}\ProgID's default value, in task memory.
// A missing entry gives REGDB_E_CLASSNOTREG.
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId);

// Initialisation is a count per thread and nothing else: the first call on
// a thread gives S_OK, nested ones S_FALSE; each uninitialise undoes one.
HRESULT CoInitialize(void* reserved);
HRESULT CoInitializeEx(void* reserved, DWORD flags);
void CoUninitialize();
HRESULT OleInitialize(void* reserved);
void OleUninitialize();

// The process's table of class objects. Registering keeps a reference to
// the object until it is revoked; the cookie is never 0. Revoking an
// unknown cookie gives CO_E_OBJNOTREG.
HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* object, DWORD context, DWORD flags, DWORD* cookie);
HRESULT CoRevokeClassObject(DWORD cookie);

// From the table only: a class not registered for any of the asked
// contexts gives REGDB_E_CLASSNOTREG. serverInfo is ignored.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* serverInfo, REFIID iid, void** object);
// *object is null first; the class object's IClassFactory::CreateInstance
// makes the object.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object);
