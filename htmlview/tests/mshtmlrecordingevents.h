// ClRecordingEvents: the host's events sink for the viewer's window-free
// tests. It records every call as a line ("complete", "deactivate",
// "navigate <address> <location> <flags>", "set <name>=<value> <flag>",
// "get <name>", "close", "anchor <name>", "stream <address>"; a null text
// as "(null)"), gives m_stream from GetStream, knows one parameter ("Color" is "красный"),
// answers OnNavigate with m_navigateAnswer, runs m_onDeactivate from
// OnDocumentDeactivate and counts its references (it is never freed by
// them).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/gui/orvhtmlbrowser.h"

class ClRecordingEvents : public OrvIHtmlBrowserEvents {
public:
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_OrvIHtmlBrowserEvents)) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override { return --m_refs; }
    STDMETHOD(OnDocumentComplete)() override
    {
        m_calls.push_back("complete");
        return S_OK;
    }
    STDMETHOD(OnDocumentDeactivate)() override
    {
        m_calls.push_back("deactivate");
        if (m_onDeactivate)
            m_onDeactivate();
        return S_OK;
    }
    STDMETHOD(Reserved5)() override { return S_OK; }
    STDMETHOD(OnNavigate)(LPCSTR address, LPCSTR location, DWORD flags) override
    {
        m_calls.push_back(std::string("navigate ") + address + " " + location + " " + std::to_string(flags));
        return m_navigateAnswer;
    }
    STDMETHOD(GetStream)(LPCSTR address, IStream** out) override
    {
        m_calls.push_back(std::string("stream ") + (address ? address : "(null)"));
        *out = m_stream;
        if (!m_stream)
            return E_FAIL;
        m_stream->AddRef();
        return S_OK;
    }
    STDMETHOD(Reserved8)() override { return S_OK; }
    STDMETHOD(Reserved9)(void*, void*) override { return S_OK; }
    STDMETHOD(SetParam)(LPCSTR name, LPCSTR value, BOOL flag) override
    {
        m_calls.push_back(std::string("set ") + name + "=" + value + " " + std::to_string(flag));
        return S_OK;
    }
    STDMETHOD_(BOOL, GetParam)(LPCSTR name, CString* out) override
    {
        out->Empty();
        m_calls.push_back(std::string("get ") + name);
        if (std::string(name) != "Color")
            return FALSE;
        *out = "красный";
        return TRUE;
    }
    STDMETHOD(CloseWindow)() override
    {
        m_calls.push_back("close");
        return S_OK;
    }
    STDMETHOD(OnAnchorClick)(LPCSTR name) override
    {
        m_calls.push_back(std::string("anchor ") + (name ? name : "(null)"));
        return S_OK;
    }

    ULONG m_refs = 0;
    HRESULT m_navigateAnswer = S_OK;
    std::vector<std::string> m_calls;
    std::function<void()> m_onDeactivate;
    IStream* m_stream = nullptr;  // GetStream's answer, not owned
};
