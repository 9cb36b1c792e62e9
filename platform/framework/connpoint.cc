/*
 * Keeps the list of sinks connected to one outgoing interface of a command target and hands out
 * enumerators over sinks or points. Advise turns a sink into a counted interface pointer with a
 * cookie, and Unadvise takes the cookie back and drops that reference. The point has no count of
 * its own, so holding a point holds its owner. Both enumerators come from one template, which
 * works on a copy of the list with its own references.
 */
#include "platform/framework/connpoint.h"

#include <algorithm>
#include <new>

namespace {

// These overloads let the one template below count both kinds of item: a connection through its
// pUnk, a point directly.
void AddRefItem(CONNECTDATA& item) { item.pUnk->AddRef(); }
void ReleaseItem(CONNECTDATA& item) { item.pUnk->Release(); }
void AddRefItem(IConnectionPoint* item) { item->AddRef(); }
void ReleaseItem(IConnectionPoint* item) { item->Release(); }

// An enumerator over a copy of the items, each held with a reference.
template <class Interface, class Item>
class ClSnapshotEnum : public Interface {
public:
    // The vector copy duplicates only raw pointers, so each item gets a reference here that the
    // destructor gives back. For points that reference counts on the owner, which therefore
    // outlives the enumerator.
    explicit ClSnapshotEnum(std::vector<Item> items) : m_items(std::move(items))
    {
        for (Item& item : m_items)
            AddRefItem(item);
    }
    virtual ~ClSnapshotEnum()
    {
        for (Item& item : m_items)
            ReleaseItem(item);
    }

    STDMETHOD(QueryInterface)(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, InterfaceId())) {
            AddRef();
            *object = this;
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override
    {
        ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }
    STDMETHOD(Next)(ULONG count, Item* items, ULONG* fetched) override
    {
        // COM lets fetched be null only when a single item is asked for.
        if (!items || (count > 1 && !fetched))
            return E_POINTER;
        ULONG done = 0;
        for (; done < count && m_next < m_items.size(); ++done, ++m_next) {
            items[done] = m_items[m_next];
            // The caller receives its own reference and must release it.
            AddRefItem(items[done]);
        }
        if (fetched)
            *fetched = done;
        return done == count ? S_OK : S_FALSE;
    }
    STDMETHOD(Skip)(ULONG count) override
    {
        // Never moves past the end: with 3 items and m_next at 2, Skip(5) leaves m_next at 3 and
        // answers S_FALSE.
        size_t left = m_items.size() - m_next;
        m_next += std::min<size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    STDMETHOD(Reset)() override
    {
        m_next = 0;
        return S_OK;
    }
    STDMETHOD(Clone)(Interface** clone) override
    {
        if (!clone)
            return E_POINTER;
        auto* copy = new (std::nothrow) ClSnapshotEnum(m_items);
        if (!copy) {
            *clone = nullptr;
            return E_OUTOFMEMORY;
        }
        // The clone continues from the same position; its constructor has already taken its own
        // references.
        copy->m_next = m_next;
        *clone = copy;
        return S_OK;
    }

private:
    static const IID& InterfaceId();

    std::vector<Item> m_items;
    size_t m_next = 0;
    // Starts at 1 for the creator, so a new enumerator is handed out without an AddRef.
    ULONG m_refs = 1;
};

// Each kind of enumerator needs its own InterfaceId, specialised before the first use that
// instantiates the class.
template <>
const IID& ClSnapshotEnum<IEnumConnections, CONNECTDATA>::InterfaceId()
{
    return IID_IEnumConnections;
}

template <>
const IID& ClSnapshotEnum<IEnumConnectionPoints, IConnectionPoint*>::InterfaceId()
{
    return IID_IEnumConnectionPoints;
}

}  // namespace

CConnectionPoint::CConnectionPoint(CCmdTarget* owner, REFIID iid) : m_pOwner(owner), m_iid(iid)
{
    // Touches the owner's list, so the CCmdTarget base must already be constructed; it is when the
    // point is a member of a derived class, and it is still there when the destructor removes the
    // point.
    m_pOwner->m_connectionPoints.push_back(this);
}

CConnectionPoint::~CConnectionPoint()
{
    for (CONNECTDATA& c : m_connections)
        c.pUnk->Release();
    auto& points = m_pOwner->m_connectionPoints;
    points.erase(std::remove(points.begin(), points.end(), this), points.end());
}

// The vector is a copy, but its pointers are uncounted: a caller that calls out to the sinks needs
// its own references, since an Unadvise meanwhile may drop the last one.
std::vector<IUnknown*> CConnectionPoint::GetConnections() const
{
    std::vector<IUnknown*> sinks;
    for (const CONNECTDATA& c : m_connections)
        sinks.push_back(c.pUnk);
    return sinks;
}

HRESULT CConnectionPoint::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    // Only the point's own interfaces are answered; the owner's are reached through
    // GetConnectionPointContainer.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IConnectionPoint)) {
        AddRef();
        *object = static_cast<IConnectionPoint*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CConnectionPoint::AddRef()
{
    return m_pOwner->ExternalAddRef();
}

// May destroy the owner and this point with it, so nothing here may touch members afterwards.
ULONG CConnectionPoint::Release()
{
    return m_pOwner->ExternalRelease();
}

HRESULT CConnectionPoint::GetConnectionInterface(IID* iid)
{
    if (!iid)
        return E_POINTER;
    *iid = m_iid;
    return S_OK;
}

HRESULT CConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container)
{
    if (!container)
        return E_POINTER;
    return m_pOwner->ExternalQueryInterface(&IID_IConnectionPointContainer, reinterpret_cast<void**>(container));
}

HRESULT CConnectionPoint::Advise(IUnknown* sink, DWORD* cookie)
{
    if (!cookie)
        return E_POINTER;
    *cookie = 0;
    if (!sink)
        return E_POINTER;
    IUnknown* held = nullptr;
    // The reference QueryInterface returns is the one the connection keeps, so no further AddRef
    // follows. Although stored as IUnknown*, the pointer is the sink's m_iid interface.
    if (FAILED(sink->QueryInterface(m_iid, reinterpret_cast<void**>(&held))) || !held)
        return CONNECT_E_CANNOTCONNECT;
    *cookie = m_nextCookie++;
    m_connections.push_back({held, *cookie});
    return S_OK;
}

HRESULT CConnectionPoint::Unadvise(DWORD cookie)
{
    auto it = std::find_if(m_connections.begin(), m_connections.end(),
                           [cookie](const CONNECTDATA& c) { return c.dwCookie == cookie; });
    if (it == m_connections.end())
        return CONNECT_E_NOCONNECTION;
    // Saved first, because erase destroys the entry that it points to.
    IUnknown* sink = it->pUnk;
    m_connections.erase(it);
    sink->Release();  // last: the release may call back into this point
    return S_OK;
}

HRESULT CConnectionPoint::EnumConnections(IEnumConnections** connections)
{
    if (!connections)
        return E_POINTER;
    *connections = new (std::nothrow) ClSnapshotEnum<IEnumConnections, CONNECTDATA>(m_connections);
    return *connections ? S_OK : E_OUTOFMEMORY;
}

// Converts each point to its IConnectionPoint base for the enumerator; out must not be null.
HRESULT CreateConnectionPointEnum(const std::vector<CConnectionPoint*>& points, IEnumConnectionPoints** out)
{
    std::vector<IConnectionPoint*> items(points.begin(), points.end());
    *out = new (std::nothrow) ClSnapshotEnum<IEnumConnectionPoints, IConnectionPoint*>(std::move(items));
    return *out ? S_OK : E_OUTOFMEMORY;
}
