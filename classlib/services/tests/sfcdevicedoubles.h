// Test doubles for the device monitor: a sink of ISfcDeviceEvents that
// records every DriveChanged it receives, advised on a monitor for the life
// of the object; a thread-message hook that records what was posted; and a
// table of volumes answering for the volume-label hook.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "classlib/services/sfcdevices.h"
#include "classlib/services/sfcdrivevolume.h"

// Drive indices as the monitor reports them (A: is 0).
constexpr int kDriveD = 3;
constexpr int kDriveE = 4;
constexpr int kDriveF = 5;

struct ClDriveEvent {
    DISPID m_dispid;
    LONG m_index;
    LONG m_type;
    LONG m_state;
    bool operator==(const ClDriveEvent&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const ClDriveEvent& e)
{
    return out << "{dispid " << e.m_dispid << ", drive " << e.m_index << ", type " << e.m_type << ", state "
               << e.m_state << "}";
}

class ClRecordingDeviceSink final : public IDispatch {
public:
    explicit ClRecordingDeviceSink(ClSfcDeviceMonitor* monitor)
    {
        m_container = monitor->GetContainer();
        EXPECT_NE(m_container, nullptr);
        EXPECT_EQ(m_container->FindConnectionPoint(IID_ISfcDeviceEvents, &m_point), S_OK);
        EXPECT_EQ(m_point->Advise(this, &m_cookie), S_OK);
    }
    ~ClRecordingDeviceSink()
    {
        EXPECT_EQ(m_point->Unadvise(m_cookie), S_OK);
        m_point->Release();
        m_container->Release();
        EXPECT_EQ(m_refs, 1u);
    }

    STDMETHOD(QueryInterface)(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, IID_ISfcDeviceEvents)) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override { return --m_refs; }
    STDMETHOD(GetTypeInfoCount)(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHOD(Invoke)(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override
    {
        // Arguments arrive last first, as dispatch calls pass them.
        EXPECT_EQ(params->cArgs, 3u);
        for (UINT i = 0; i < params->cArgs; ++i)
            EXPECT_EQ(params->rgvarg[i].vt, VT_I4);
        if (params->cArgs == 3)
            m_events.push_back({id, params->rgvarg[2].lVal, params->rgvarg[1].lVal, params->rgvarg[0].lVal});
        return S_OK;
    }

    std::vector<ClDriveEvent> m_events;

private:
    ULONG m_refs = 1;
    IConnectionPointContainer* m_container = nullptr;
    IConnectionPoint* m_point = nullptr;
    DWORD m_cookie = 0;
};

// Records every message posted to the loading thread while installed.
class ClRecordingThreadPost {
public:
    ClRecordingThreadPost()
    {
        s_current = this;
        m_previous = SfcSetPostThreadMessageHook(&ClRecordingThreadPost::Post);
    }
    ~ClRecordingThreadPost()
    {
        SfcSetPostThreadMessageHook(m_previous);
        s_current = nullptr;
    }
    std::vector<UINT> m_messages;

private:
    static BOOL Post(UINT message, WPARAM, LPARAM)
    {
        s_current->m_messages.push_back(message);
        return TRUE;
    }
    static inline ClRecordingThreadPost* s_current = nullptr;
    SFC_POSTTHREADMESSAGE_HOOK m_previous;
};

// Readable volumes by root ("D:\\"), installed as the volume-label hook for
// the life of the object; roots not in the table have no readable volume.
// m_beforeRead, when set, runs before each answer (a test may change the
// table there, as a user changing discs would).
class ClTableVolumes {
public:
    ClTableVolumes()
    {
        s_current = this;
        m_previous = SfcSetVolumeLabelHook(&ClTableVolumes::Read);
    }
    ~ClTableVolumes()
    {
        SfcSetVolumeLabelHook(m_previous);
        s_current = nullptr;
    }
    std::map<std::string, std::string> m_labels;
    std::vector<std::string> m_asked;
    std::function<void()> m_beforeRead;

private:
    static BOOL Read(LPCSTR root, CString* label)
    {
        ClTableVolumes* self = s_current;
        self->m_asked.push_back(root);
        if (self->m_beforeRead)
            self->m_beforeRead();
        auto found = self->m_labels.find(root);
        if (found == self->m_labels.end()) {
            label->Empty();
            return FALSE;
        }
        *label = found->second.c_str();
        return TRUE;
    }
    static inline ClTableVolumes* s_current = nullptr;
    SFC_VOLUMELABEL_HOOK m_previous;
};
