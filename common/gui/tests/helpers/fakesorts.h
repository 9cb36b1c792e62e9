// A list's sorts for the sort dialog's tests: three sorts ("Название"
// ascending, "Дата" descending, "Порядок" ascending without a direction to
// choose), with handles 0x101.., the current one and its direction set by
// the test. It answers OrvIListSorts, also as the list object asked for it.
#pragma once

#include <string>
#include <vector>

#include "common/gui/folderlistiface.h"

struct FakeSort {
    std::string m_name;
    BOOL m_ascending;
    BOOL m_switchDir;
    LONG_PTR m_handle;
};

class ClFakeSorts : public OrvIListSorts {
public:
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        if (IsEqualIID(iid, IID_OrvIListSorts) || IsEqualIID(iid, IID_IUnknown)) {
            *out = static_cast<OrvIListSorts*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_nRefs; }
    STDMETHOD_(ULONG, Release)() override { return --m_nRefs; }
    STDMETHOD_(int, GetCount)() override { return static_cast<int>(m_sorts.size()); }
    STDMETHOD_(const char*, GetName)(int index) override { return m_sorts.at(index).m_name.c_str(); }
    STDMETHOD_(BOOL, IsAscending)(int index) override { return m_sorts.at(index).m_ascending; }
    STDMETHOD_(LONG_PTR, GetHandle)(int index) override { return m_sorts.at(index).m_handle; }
    STDMETHOD_(int, SetSort)(LONG_PTR, BOOL, int) override { return -1; }
    STDMETHOD_(LONG_PTR, GetCurrentSort)() override { return m_sorts.at(m_nCurrent).m_handle; }
    STDMETHOD_(int, GetCurrentIndex)() override { return m_nCurrent; }
    STDMETHOD_(BOOL, IsCurrentAscending)() override { return m_bCurrentAscending; }
    STDMETHOD_(BOOL, CanSwitchDir)(int index) override
    {
        return m_sorts.at(index < 0 ? m_nCurrent : index).m_switchDir;
    }
    STDMETHOD_(BOOL, IsMixed)(int) override { return FALSE; }

    std::vector<FakeSort> m_sorts = {{"Название", TRUE, TRUE, 0x101},
                                     {"Дата", FALSE, TRUE, 0x102},
                                     {"Порядок", TRUE, FALSE, 0x103}};
    int m_nCurrent = 0;
    BOOL m_bCurrentAscending = TRUE;
    ULONG m_nRefs = 1;
};
