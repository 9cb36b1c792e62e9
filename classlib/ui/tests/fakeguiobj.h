// A GUI object for the host view's tests: it records every call in order,
// counts its references (the test owns it, so it never deletes itself),
// takes the commands whose ids it is given, and makes its window through
// a function the test supplies (none without a display).
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "classlib/ui/srvguiobj.h"

// Stands in for a real GUI object so that a test can script its answers and inspect what the host
// view asked of it. Calls to the GUI methods append a line to m_calls, while reference counting
// goes to its own counters and stays out of that log. Some public fields are set beforehand to
// choose the answers, and others keep arguments of the latest call for checking afterwards.
class ClFakeGuiObj : public ISrvGuiObj {
public:
    STDMETHOD(QueryInterface)(REFIID iid, void** object) override
    {
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_ISrvGuiObj)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<ISrvGuiObj*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override
    {
        // Counted separately because m_refs returns to its old value after a matched AddRef and
        // Release, which would hide that a release took place.
        ++m_releases;
        return --m_refs;
    }
    STDMETHOD_(HWND, CreateGui)(CREATESTRUCT* cs) override
    {
        m_calls.push_back("CreateGui");
        // This is a shallow copy: pointers inside the structure still refer to the caller's
        // memory.
        m_created = *cs;
        return m_maker ? m_maker(cs) : nullptr;
    }
    STDMETHOD_(BOOL, DestroyGui)(CWnd* windowOrView) override
    {
        m_calls.push_back(windowOrView == nullptr ? "DestroyGui null" : "DestroyGui view");
        return TRUE;
    }
    STDMETHOD_(void, SetFocus)(HWND gui) override
    {
        m_calls.push_back("SetFocus");
        m_focusHandle = gui;
    }
    STDMETHOD_(void, OnActivate)() override { m_calls.push_back("OnActivate"); }
    STDMETHOD_(void, OnDeactivate)() override { m_calls.push_back("OnDeactivate"); }
    STDMETHOD_(BOOL, OnIdle)(LONG count) override
    {
        m_calls.push_back("OnIdle " + std::to_string(count));
        // Answers TRUE for counts 0 and 1 and FALSE from 2 on, so an idle loop driven by the
        // answer ends.
        return count < 2;
    }
    STDMETHOD_(LONG, InitialUpdate)(BYTE* data, LONG length) override
    {
        m_calls.push_back("InitialUpdate " + std::to_string(length));
        // The two results differ so that a test can see which one the caller passed on.
        return data != nullptr ? 0 : 5;
    }
    STDMETHOD_(LONG, OnUpdate)(SFC_GUIUPDATE* update, UINT size) override
    {
        m_calls.push_back("OnUpdate");
        // The structure is copied only when the size matches exactly. Otherwise m_update keeps its
        // earlier content and only m_updateSize shows the call.
        if (size == sizeof(SFC_GUIUPDATE))
            m_update = *update;
        m_updateSize = size;
        return 0;
    }
    STDMETHOD_(BOOL, OnCmdMsg)(UINT id, int code, void* extra, AFX_CMDHANDLERINFO*, HWND gui) override
    {
        m_calls.push_back("OnCmdMsg " + std::to_string(id));
        m_lastCode = code;
        m_cmdHandle = gui;
        // For CN_COMMAND, extra does not point to an AFX_NOTIFY, so that code must not reach the
        // cast. A listed code with a null extra falls through to the id check.
        if (m_handledCodes.count(code) != 0 && extra != nullptr && code != CN_COMMAND) {
            *static_cast<AFX_NOTIFY*>(extra)->pResult = 11;
            return TRUE;
        }
        return m_handledIds.count(id) != 0;
    }
    STDMETHOD_(BOOL, PreTranslateMessage)(MSG* msg, HWND) override
    {
        m_calls.push_back("PreTranslateMessage");
        return msg->message == m_translated;
    }

    std::vector<std::string> m_calls;
    // Starts with the test's own reference, so a balanced caller leaves it at 1.
    ULONG m_refs = 1;
    int m_releases = 0;
    std::set<UINT> m_handledIds;
    std::set<int> m_handledCodes;  // notification codes it answers 11 to
    int m_lastCode = 0;
    // Left at 0 this matches only WM_NULL, so ordinary messages are not taken.
    UINT m_translated = 0;
    HWND m_focusHandle = nullptr;
    HWND m_cmdHandle = nullptr;
    CREATESTRUCT m_created{};
    SFC_GUIUPDATE m_update{};
    UINT m_updateSize = 0;
    std::function<HWND(CREATESTRUCT*)> m_maker;
};
