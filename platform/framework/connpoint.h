// CConnectionPoint: one outgoing interface of a command target.
//
// A connection point is a member of its command target and shares its
// reference count (AddRef and Release go to the target). It registers with
// the target when constructed and leaves when destroyed; the target must
// call EnableConnections to answer IConnectionPointContainer.
//
// Advise asks the sink for the point's interface and keeps that reference;
// cookies count up from 1 and are never reused by one point. Unadvise
// releases it. EnumConnections gives a snapshot, so sinks may unadvise while
// events are being fired. The point releases every connection when it is
// destroyed.
#pragma once

#include <vector>

#include "platform/framework/cmdtarget.h"

class CConnectionPoint : public IConnectionPoint {
public:
    CConnectionPoint(CCmdTarget* owner, REFIID iid);
    virtual ~CConnectionPoint();
    CConnectionPoint(const CConnectionPoint&) = delete;
    CConnectionPoint& operator=(const CConnectionPoint&) = delete;

    const IID& GetIID() const { return m_iid; }
    // The connected sinks (as the point's interface), without new references.
    std::vector<IUnknown*> GetConnections() const;

    STDMETHOD(QueryInterface)(REFIID iid, void** object) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;
    STDMETHOD(GetConnectionInterface)(IID* iid) override;
    STDMETHOD(GetConnectionPointContainer)(IConnectionPointContainer** container) override;
    STDMETHOD(Advise)(IUnknown* sink, DWORD* cookie) override;
    STDMETHOD(Unadvise)(DWORD cookie) override;
    STDMETHOD(EnumConnections)(IEnumConnections** connections) override;

private:
    CCmdTarget* m_pOwner;
    IID m_iid;
    std::vector<CONNECTDATA> m_connections;
    DWORD m_nextCookie = 1;
};

// A snapshot enumerator of the points; S_OK, or E_OUTOFMEMORY.
HRESULT CreateConnectionPointEnum(const std::vector<CConnectionPoint*>& points, IEnumConnectionPoints** out);
