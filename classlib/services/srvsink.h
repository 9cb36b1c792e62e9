// ClSfcEventSink: an IDispatch event sink that connects to an event
// interface of a connection-point container and hands every event to a
// command target's event-sink map, as if it came from the control whose id
// the sink was given.
//
// The sink implements IDispatch itself: QueryInterface answers IUnknown,
// IDispatch and the connected event interface with that IDispatch, and
// E_NOINTERFACE for anything else; its reference count is its own, 1 after
// construction (the owner's, usually an object that holds the sink as a
// member and never gives it back), and the release that brings it to 0
// deletes the sink. The connection point holds its own reference while
// advised. The target is not counted: the owner keeps it alive while the
// sink is connected.
//
// Dispatch id 0 stands for the substitute dispatch id given at connection
// (when that is not 0), so that a container firing its default event
// reaches a handler of a real id.
#pragma once

#include "platform/framework/cmdtarget.h"

class ClSfcEventSink : public CCmdTarget {
public:
    ClSfcEventSink();
    ~ClSfcEventSink() override;

    // The sink's own IDispatch, without a new reference.
    IDispatch* GetIDispatch() { return &m_xDispatch; }
    // Stores where events go. Returns 1.
    BOOL Init(CCmdTarget* target, LONG substituteDispId, UINT ctrlId);
    // Disconnects, then advises the sink to the container's connection point
    // of eventsIid and, when that gives a cookie, calls Init. 1 when
    // connected; 0 (and unconnected) for a null target or container, a
    // container without that point, or a refused advise.
    BOOL CreateEventConnections(CCmdTarget* target, IConnectionPointContainer* container, REFIID eventsIid,
                                LONG substituteDispId, UINT ctrlId);
    // Unadvises and lets the connection point go; the target, the event
    // interface, the cookie and the control id (-1) are cleared; the
    // substitute dispatch id stays.
    void DisconnectSink();

    bool IsConnected() const { return m_dwCookie != 0; }

protected:
    // Event delivery: see the header comment; returns the handler's result.
    HRESULT Invoke(DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                   UINT* argError);

    IConnectionPoint* m_pConnPoint = nullptr;  // one reference while advised
    CCmdTarget* m_pTarget = nullptr;           // not counted
    IID m_iidEvents = GUID_NULL;               // zero when not connected
    DWORD m_dwCookie = 0;                      // 0: not advised
    UINT m_nCtrlID = static_cast<UINT>(-1);
    LONG m_lDispID = 0;   // replaces dispatch id 0 when not 0
    ULONG m_nRefs = 1;    // the IDispatch's own count

    class XDispatch : public IDispatch {
    public:
        STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
        STDMETHOD_(ULONG, AddRef)() override;
        STDMETHOD_(ULONG, Release)() override;
        STDMETHOD(GetTypeInfoCount)(UINT* count) override;
        STDMETHOD(GetTypeInfo)(UINT index, LCID locale, ITypeInfo** info) override;
        STDMETHOD(GetIDsOfNames)(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
        STDMETHOD(Invoke)(DISPID dispid, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                          EXCEPINFO* exception, UINT* argError) override;
        ClSfcEventSink* m_pOwner = nullptr;
    } m_xDispatch;
};
