// A progress sink for tests: it records every call a reporter makes, as
// "SetRange lower upper", "SetPos position" and "Close status", and counts
// its references (it starts with one, its owner's).
#pragma once

#include <string>
#include <vector>

#include "classlib/services/progressnotify.h"

class ClRecordingNotify : public ISrvProgressNotify {
public:
    STDMETHOD(QueryInterface)(REFIID iid, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override { return --m_refs; }
    STDMETHOD(SetRange)(int lower, int upper) override
    {
        m_calls.push_back("SetRange " + std::to_string(lower) + " " + std::to_string(upper));
        return S_OK;
    }
    STDMETHOD(GetRange)(int*, int*) override { return E_NOTIMPL; }
    STDMETHOD_(int, GetPos)() override { return 0; }
    STDMETHOD(SetPos)(int position) override
    {
        m_calls.push_back("SetPos " + std::to_string(position));
        return S_OK;
    }
    STDMETHOD(OffsetPos)(int) override { return E_NOTIMPL; }
    STDMETHOD(SetStep)(int) override { return E_NOTIMPL; }
    STDMETHOD(StepIt)() override { return E_NOTIMPL; }
    STDMETHOD(SetText)(LPCSTR, int) override { return E_NOTIMPL; }
    STDMETHOD(Close)(int status) override
    {
        m_calls.push_back("Close " + std::to_string(status));
        return S_OK;
    }

    ULONG m_refs = 1;
    std::vector<std::string> m_calls;
};
