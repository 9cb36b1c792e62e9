// ClIniData's interface map and the nested interfaces, which pass every
// call to the member of the same name.
#include "classlib/services/inidata.h"

// Connects ClIniData's COM interfaces to its ordinary members. A query on the object finds a
// nested part through the map; a call on that part steps back from the part to the enclosing
// ClIniData and runs the member there. The parts keep no state of their own, and the member's
// HRESULT reaches the caller unchanged, including success values such as 1. The single-method
// interfaces are written out by hand, while the slots of ISrvIniData come from one macro.
BEGIN_INTERFACE_MAP(ClIniData, CCmdTarget)
INTERFACE_PART(ClIniData, IID_ISrvInitInstance, InitInstance)
INTERFACE_PART(ClIniData, IID_ISrvIniData, IniData)
INTERFACE_PART(ClIniData, IID_ISrvGetInterface, GetInterfaceObj)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClIniData, InitInstance)
IMPLEMENT_INTERFACE_UNKNOWN(ClIniData, IniData)
IMPLEMENT_INTERFACE_UNKNOWN(ClIniData, GetInterfaceObj)

STDMETHODIMP ClIniData::XInitInstance::Init(LPBYTE data, int)
{
    // METHOD_PROLOGUE computes pThis from the nested part's address and its offset in ClIniData,
    // so it must stand before the first use of pThis and name the part this method belongs to;
    // another part's name would give a wrong address. The length is dropped and the bytes are read
    // as a C string, so the init text must end in a zero byte.
    METHOD_PROLOGUE(ClIniData, InitInstance)
    return pThis->Init(reinterpret_cast<LPCSTR>(data));
}

STDMETHODIMP ClIniData::XGetInterfaceObj::GetInterface(REFIID iid, void** out, LPBYTE data, int length,
                                                       const CRuntimeClass* runtimeClass)
{
    METHOD_PROLOGUE(ClIniData, GetInterfaceObj)
    return pThis->GetInterface(iid, out, data, length, runtimeClass);
}

// params and args are parenthesised lists, so their inner commas do not split the macro's
// arguments: params becomes the signature and args the call. For Save they give Save(LPCSTR path)
// and pThis->Save(path).
#define ORV_INI_FORWARD(method, params, args)      \
    STDMETHODIMP ClIniData::XIniData::method params \
    {                                               \
        METHOD_PROLOGUE(ClIniData, IniData)         \
        return pThis->method args;                  \
    }

// Each ISrvIniData method declared in the class needs a line here, or its slot has no body. The
// two SetSection lines differ in parameter type, which picks the matching overload in ClIniData.
ORV_INI_FORWARD(Clone, (IUnknown * outer, IUnknown** out), (outer, out))
ORV_INI_FORWARD(Save, (LPCSTR path), (path))
ORV_INI_FORWARD(GetKeyValue, (LPCSTR key, LPCSTR* value, LPCSTR defaultValue), (key, value, defaultValue))
ORV_INI_FORWARD(SetKeyValue, (LPCSTR key, LPCSTR value, BOOL mark, BOOL create), (key, value, mark, create))
ORV_INI_FORWARD(Advise, (LPCSTR key, ISrvIniSink* sink, ULONG_PTR* cookie), (key, sink, cookie))
ORV_INI_FORWARD(Unadvise, (ULONG_PTR cookie), (cookie))
ORV_INI_FORWARD(HoldSinkEvents, (), ())
ORV_INI_FORWARD(ReleaseSinkEvents, (), ())
ORV_INI_FORWARD(Substitute, (LPCSTR text, CString* out), (text, out))
ORV_INI_FORWARD(GetSectionKeys, (LPCSTR * *names, int* count, LPCSTR prefix), (names, count, prefix))
ORV_INI_FORWARD(GetSection, (LPCSTR key, ClSrvIniSection* out), (key, out))
ORV_INI_FORWARD(GetCurrentSection, (ClSrvIniSection * out), (out))
ORV_INI_FORWARD(GetSubSections, (ClSrvIniSection * *out, int* count), (out, count))
ORV_INI_FORWARD(SetSection, (LPCSTR key), (key))
ORV_INI_FORWARD(SetSection, (const ClSrvIniSection* section), (section))
ORV_INI_FORWARD(SetSubSection, (LPCSTR path), (path))
ORV_INI_FORWARD(GetGUID, (LPCSTR key, GUID* out), (key, out))
ORV_INI_FORWARD(CreateInstance,
                (LPCSTR creationKey, IUnknown* outer, DWORD context, REFIID iid, void** out, LPCSTR sectionKey,
                 LPBYTE data, int length),
                (creationKey, outer, context, iid, out, sectionKey, data, length))
ORV_INI_FORWARD(NewInstance,
                (const CRuntimeClass* runtimeClass, IUnknown* outer, REFIID iid, void** out, LPCSTR sectionKey,
                 LPBYTE data, int length),
                (runtimeClass, outer, iid, out, sectionKey, data, length))
ORV_INI_FORWARD(DuplicateSection, (const ClSrvIniSection* source, ClSrvIniSection* target), (source, target))
ORV_INI_FORWARD(CloseSection, (ClSrvIniSection * section), (section))
ORV_INI_FORWARD(IsSameSection, (const ClSrvIniSection* a, const ClSrvIniSection* b), (a, b))
ORV_INI_FORWARD(GetSectionInfo, (LPCSTR * name, LPCSTR* defaultValue), (name, defaultValue))
ORV_INI_FORWARD(GetSectionPath, (LPCSTR * path), (path))
ORV_INI_FORWARD(OpenSubSection, (LPCSTR path, LPCSTR defaultValue, ClSrvIniSection* out),
                (path, defaultValue, out))
ORV_INI_FORWARD(AddKey, (LPCSTR key, LPCSTR value), (key, value))
ORV_INI_FORWARD(ResetSection, (), ())
