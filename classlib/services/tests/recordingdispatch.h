// An event sink for tests: an IDispatch that answers for one event
// interface (besides IUnknown and IDispatch), counts its references without
// owning itself (it starts with one, its owner's), and records every call
// as text: the dispatch id, "method" for a method call (else "other"), then
// each argument first to last as "i4:N", "i8:N", "bool:true", "bool:false",
// "bstr:TEXT" (in the system's code page) or "pi4:N" (a long by reference:
// the value it points at); any other type as "vt:N". Each call is answered
// with the HRESULT the sink was made with, after m_onCall (when set) has
// seen the arguments as they came (last first).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/ocidl.h"
#include "platform/win/codepage.h"

class ClRecordingDispatch : public IDispatch {
public:
    ClRecordingDispatch(const IID& events, HRESULT answer) : m_events(events), m_answer(answer) {}

    STDMETHOD(QueryInterface)(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, m_events)) {
            ++m_refs;
            *object = static_cast<IDispatch*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override { return --m_refs; }
    STDMETHOD(GetTypeInfoCount)(UINT*) override { return E_NOTIMPL; }
    STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHOD(Invoke)(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override
    {
        std::string call = std::to_string(id) + (flags == DISPATCH_METHOD ? " method" : " other");
        for (UINT i = params->cArgs; i-- > 0;)
            call += " " + Describe(params->rgvarg[i]);
        m_calls.push_back(call);
        if (m_onCall)
            m_onCall(*params);
        return m_answer;
    }

    ULONG m_refs = 1;
    std::vector<std::string> m_calls;
    std::function<void(DISPPARAMS&)> m_onCall;

private:
    static std::string Describe(const VARIANT& arg)
    {
        switch (arg.vt) {
        case VT_I4:
            return "i4:" + std::to_string(arg.lVal);
        case VT_I8:
            return "i8:" + std::to_string(arg.llVal);
        case VT_BOOL:
            return arg.boolVal == VARIANT_TRUE ? "bool:true" : arg.boolVal == VARIANT_FALSE ? "bool:false" : "bool:?";
        case VT_BSTR:
            return "bstr:" + Utf16ToAnsi(std::u16string_view(arg.bstrVal, SysStringLen(arg.bstrVal)));
        case VT_I4 | VT_BYREF:
            return "pi4:" + std::to_string(*arg.plVal);
        default:
            return "vt:" + std::to_string(arg.vt);
        }
    }

    IID m_events;
    HRESULT m_answer;
};
