/*
 * Walks a shared, constant vector of entries with a position of its own. Next turns entries into
 * STATSTG records and moves the position on, and a clone shares the vector but advances
 * separately.
 */
#include "platform/cfb/cfbenum.h"

#include "platform/cfb/cfbstat.h"
#include "platform/com/combase.h"

IEnumSTATSTG* ClCfbEnum::Make(std::shared_ptr<const std::vector<ClCfbEntry>> entries, size_t position)
{
    return new ClCfbEnum(std::move(entries), position);
}

HRESULT ClCfbEnum::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IEnumSTATSTG) {
        *object = static_cast<IEnumSTATSTG*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG ClCfbEnum::AddRef() { return ++m_refs; }

ULONG ClCfbEnum::Release()
{
    // Kept in a local because the object may be gone by the return.
    const ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

HRESULT ClCfbEnum::Next(ULONG count, STATSTG* elements, ULONG* fetched)
{
    if (fetched)
        *fetched = 0;
    // Without fetched a caller could not learn of a short result, so it may be null only when at
    // most one element is asked for.
    if (!elements || (count > 1 && !fetched))
        return STG_E_INVALIDPOINTER;
    ULONG done = 0;
    while (done < count && m_position < m_entries->size()) {
        const HRESULT hr = CfbFillStat((*m_entries)[m_position], 0, STATFLAG_DEFAULT, nullptr, &elements[done]);
        if (FAILED(hr)) {
            // The caller sees a fetched count of 0 and would not free the names already handed
            // out.
            for (ULONG i = 0; i < done; ++i)
                CoTaskMemFree(elements[i].pwcsName);
            return hr;
        }
        ++done;
        ++m_position;
    }
    if (fetched)
        *fetched = done;
    return done == count ? S_OK : S_FALSE;
}

HRESULT ClCfbEnum::Skip(ULONG count)
{
    const size_t left = m_entries->size() - m_position;
    // Compared with what is left, so that no sum can overflow.
    if (count > left) {
        m_position = m_entries->size();
        return S_FALSE;
    }
    m_position += count;
    return S_OK;
}

HRESULT ClCfbEnum::Reset()
{
    m_position = 0;
    return S_OK;
}

HRESULT ClCfbEnum::Clone(IEnumSTATSTG** clone)
{
    if (!clone)
        return STG_E_INVALIDPOINTER;
    *clone = Make(m_entries, m_position);
    return S_OK;
}
