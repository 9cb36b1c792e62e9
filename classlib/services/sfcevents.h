// Firing dispatch events to the sinks connected to a connection point.
#pragma once

#include <cstdarg>
#include <functional>

#include "platform/com/ocidl.h"

// Parameter type codes of SfcFireEvent: a text of VARTYPE bytes, one per
// parameter, in order (for example VTS_I4 VTS_BSTR). The arguments are
// passed as: VTS_I2, VTS_I4, VTS_BOOL, VTS_UI1, VTS_I1 an int; VTS_I8 a
// long long (a pointer-sized number, such as an object's address); VTS_R4 and
// VTS_R8 a double; VTS_BSTR a Windows-1251 text (const char*), converted to
// a BSTR for the call; VTS_DISPATCH and VTS_UNKNOWN an interface pointer;
// VTS_VARIANT a const VARIANT*; VTS_PI4, VTS_PBSTR, VTS_PVARIANT... (the
// type with VT_BYREF, written as the type code plus 0x40) a pointer,
// passed by reference.
#define VTS_NONE ""
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R4 "\x04"
#define VTS_R8 "\x05"
#define VTS_BSTR "\x08"
#define VTS_DISPATCH "\x09"
#define VTS_BOOL "\x0B"
#define VTS_VARIANT "\x0C"
#define VTS_UNKNOWN "\x0D"
#define VTS_I1 "\x10"
#define VTS_I8 "\x14"
#define VTS_UI1 "\x11"
#define VTS_PI2 "\x42"
#define VTS_PI4 "\x43"
#define VTS_PR4 "\x44"
#define VTS_PR8 "\x45"
#define VTS_PBSTR "\x48"
#define VTS_PDISPATCH "\x49"
#define VTS_PBOOL "\x4B"
#define VTS_PVARIANT "\x4C"
#define VTS_PUNKNOWN "\x4D"

// Asks the container for the connection point of iid and calls visit with
// every connected sink as the point holds it, in connection order. Returns S_OK, E_POINTER for a null
// container, or the container's error when it has no such point.
HRESULT SfcForEachSink(IConnectionPointContainer* container, REFIID iid, const std::function<void(IUnknown*)>& visit);

// Asks the container for the connection point of the event interface and
// invokes the dispatch id, as a method, on every connected sink with the
// parameters; a failing call is ignored and the next sink follows. Returns
// S_OK, E_POINTER for a null container, the container's error when it has
// no such point, or DISP_E_BADVARTYPE (nothing fired) for an unknown type code.
HRESULT SfcFireEvent(IConnectionPointContainer* container, REFIID iid, DISPID dispid, const char* paramTypes, ...);
HRESULT SfcFireEventV(IConnectionPointContainer* container, REFIID iid, DISPID dispid, const char* paramTypes,
                      va_list params);
