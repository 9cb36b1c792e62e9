#include "search/schcontext.h"

#include <algorithm>
#include <functional>

#include "search/scharrayleaf.h"
#include "search/schfilterleaf.h"
#include "search/schforwardleaf.h"
#include "contracts/schinterfaces.h"
#include "search/schiteratorleaf.h"

namespace {

// The interface iid of object, or null (an object that answers success
// with a null pointer answers nothing).
template <class Interface>
Interface* Ask(IUnknown* object, REFIID iid)
{
    void* out = nullptr;
    if (FAILED(object->QueryInterface(iid, &out)))
        return nullptr;
    return static_cast<Interface*>(out);
}

// A leaf of kind Leaf over the interface when the object answers it; the
// leaf takes its own reference and the one QueryInterface gave goes back.
template <class Leaf, class Interface>
ClSchLeaf* TryLeaf(IUnknown* object, REFIID iid, const ClSchOrder* order)
{
    Interface* answered = Ask<Interface>(object, iid);
    if (!answered)
        return nullptr;
    ClSchLeaf* leaf = new Leaf(answered, order);
    answered->Release();
    return leaf;
}

using ClLeafEntry = std::pair<IUnknown*, ClSchLeaf*>;

bool ObjectBefore(const ClLeafEntry& entry, const IUnknown* object)
{
    return std::less<const IUnknown*>()(entry.first, object);
}

}  // namespace

ClSchContext::ClSchContext(IUnknown* base) : m_pBase(base)
{
    // Room for a few leaves at once: a query's words would otherwise regrow
    // the array at every doubling.
    m_leaves.reserve(kFirstLeaves);
    if (m_pBase)
        m_pBase->AddRef();
}

ClSchContext::~ClSchContext()
{
    DeleteLeaves(nullptr);
    if (m_pBase)
        m_pBase->Release();
}

void ClSchContext::Reset()
{
    // A new search: the array may have moved its elements since the last.
    TakeBaseArray();
    m_nError = 0;
    m_bTerminate = false;
    m_bStopped = false;
    m_bFinished = false;
    m_nFound = 0;
}

void ClSchContext::ClearLeaves()
{
    Reset();
    // Only a stream leaf, whose whole state a restart sets as a new leaf's.
    ClSchLeaf* base = m_pBase ? FindLeaf(m_pBase) : nullptr;
    if (base && !dynamic_cast<ClSchIteratorLeaf*>(base))
        base = nullptr;
    DeleteLeaves(base);
    if (base)
        m_pAsideBase = base;
}

void ClSchContext::DeleteLeaves(const ClSchLeaf* keep)
{
    for (auto& entry : m_leaves) {
        if (entry.second != keep)
            delete entry.second;
    }
    m_leaves.clear();
    delete m_pAsideBase;
    m_pAsideBase = nullptr;
}

ClSchLeaf* ClSchContext::FindLeaf(IUnknown* object) const
{
    const auto found = std::lower_bound(m_leaves.begin(), m_leaves.end(), object, ObjectBefore);
    return found != m_leaves.end() && found->first == object ? found->second : nullptr;
}

ClSchLeaf* ClSchContext::GetLeaf(IUnknown* object)
{
    if (ClSchLeaf* known = FindLeaf(object))
        return known;
    ClSchLeaf* leaf = nullptr;
    if (m_pAsideBase && object == m_pBase) {
        // What a new leaf over the base would be, now that it is asked for.
        leaf = m_pAsideBase;
        m_pAsideBase = nullptr;
        leaf->Restart();
        m_leaves.emplace(std::lower_bound(m_leaves.begin(), m_leaves.end(), object, ObjectBefore), object, leaf);
        return leaf;
    }
    leaf = TryLeaf<ClSchArrayLeaf, ISchDateFind>(object, IID_ISchDateFind, &m_order);
    if (!leaf)
        leaf = TryLeaf<ClSchIteratorLeaf, ISchIterator>(object, IID_ISchIterator, &m_order);
    if (!leaf)
        leaf = TryLeaf<ClSchForwardLeaf, ISchForwardIterator>(object, IID_ISchForwardIterator, &m_order);
    if (!leaf)
        leaf = TryLeaf<ClSchFilterLeaf, ISchFilter>(object, IID_ISchFilter, &m_order);
    if (!leaf)
        return nullptr;
    m_leaves.emplace(std::lower_bound(m_leaves.begin(), m_leaves.end(), object, ObjectBefore), object, leaf);
    return leaf;
}

void ClSchContext::TakeBaseArray()
{
    m_pBaseData = m_pBaseDocs ? m_pBaseDocs->GetData() : nullptr;
    m_pBaseEnd = m_pBaseDocs ? m_pBaseData + m_pBaseDocs->GetSize() : nullptr;
    m_pBaseHint = m_pBaseData;
    m_nBaseRunFirst = 0;
    m_nBaseRunSpan = kNoRun;
    const INT_PTR count = m_pBaseEnd - m_pBaseData;
    if (m_bBaseRun && count > 0 &&
        uint64_t{m_pBaseEnd[-1].GetArtId()} - m_pBaseData->GetArtId() == static_cast<uint64_t>(count - 1)) {
        m_nBaseRunFirst = m_pBaseData->GetArtId();
        m_nBaseRunSpan = static_cast<DWORD>(count - 1);
    }
}

bool ClSchContext::BaseHoldsBetween(DWORD art)
{
    const ClDocId* data = m_pBaseData;
    const ClDocId* end = m_pBaseEnd;
    const ClDocId* from = std::min(m_pBaseHint, end);
    if (from == end || from->GetArtId() > art)
        from = data;
    // Where the documents have distinct numbers, the one asked stands no
    // further ahead than its number is past the first's: a probe there that
    // is not before it bounds the search.
    const ClDocId* last = end;
    if (from != end && from->GetArtId() <= art) {
        const ClDocId* probe = from + std::min<INT_PTR>(art - from->GetArtId(), end - from - 1);
        if (probe->GetArtId() >= art)
            last = probe + 1;
    }
    const ClDocId* found = std::partition_point(from, last, [art](const ClDocId& id) { return id.GetArtId() < art; });
    m_pBaseHint = found;
    return found != last && found->GetArtId() == art;
}
