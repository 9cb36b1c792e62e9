// A search target for the find dialog's tests: it records every call with
// its text and flags, answers the results it is given in turn (then 1, not
// found), reports a fixed found rectangle, and counts its references (the
// test owns it).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "classlib/ui/sfclocalsearch.h"

class ClFakeLocalSearch : public ISfcLocalSearch {
public:
    STDMETHOD(QueryInterface)(REFIID iid, void** object) override
    {
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_ISfcLocalSearch)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<ISfcLocalSearch*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override { return --m_refs; }
    STDMETHOD(Search)(const char* text, DWORD flags) override
    {
        m_calls.push_back("Search " + std::string(text) + " " + std::to_string(flags));
        if (m_results.empty())
            return 1;
        const HRESULT result = m_results.front();
        m_results.pop_front();
        return result;
    }
    STDMETHOD(Mark)() override
    {
        m_calls.push_back("Mark");
        return S_OK;
    }
    STDMETHOD(GetFoundRect)(RECT* rect) override
    {
        *rect = m_found;
        return S_OK;
    }

    ULONG m_refs = 1;
    std::deque<HRESULT> m_results;
    std::vector<std::string> m_calls;
    RECT m_found{100, 300, 400, 320};
};
