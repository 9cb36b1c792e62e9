// FULL_REF_BOOK_ID and its array: the reference each full id holds on its
// store, and the array's lookups and archive form.
#include <algorithm>

#include "engine/store/accessdocbase.h"
#include "engine/store/refbookid.h"

namespace {

// An id may name no store; it then holds no reference and has none to release.
void Hold(ACCESS_DOC_BASE* store)
{
    if (store)
        store->AddRef();
}

}  // namespace

FULL_REF_BOOK_ID::FULL_REF_BOOK_ID(const REF_BOOK_ID& id, ACCESS_DOC_BASE* store) : REF_BOOK_ID(id), m_store(store)
{
    Hold(m_store);
}

FULL_REF_BOOK_ID::FULL_REF_BOOK_ID(uint16_t high, uint32_t low, ACCESS_DOC_BASE* store)
    : REF_BOOK_ID(high, low), m_store(store)
{
    Hold(m_store);
}

FULL_REF_BOOK_ID::FULL_REF_BOOK_ID(const FULL_REF_BOOK_ID& other)
    : REF_BOOK_ID(other), m_store(other.m_store), m_field(other.m_field)
{
    Hold(m_store);
}

FULL_REF_BOOK_ID& FULL_REF_BOOK_ID::operator=(const FULL_REF_BOOK_ID& other)
{
    ACCESS_DOC_BASE* store = other.m_store;
    Hold(store);
    // The id and field are copied out first because other may be this object: EmptyId would zero
    // (2, 7) to (0, 0) before it was read.
    const REF_BOOK_ID id(other);
    const uint32_t field = other.m_field;
    EmptyId();
    REF_BOOK_ID::SetId(id);
    m_store = store;
    m_field = field;
    return *this;
}

FULL_REF_BOOK_ID::~FULL_REF_BOOK_ID()
{
    // The base destructor knows nothing of the store, so the reference must be given back here.
    FULL_REF_BOOK_ID::EmptyId();
}

void FULL_REF_BOOK_ID::EmptyId()
{
    // The pointer is cleared before Release, so if destroying the store leads back to this id, a
    // second call finds null and does not release twice.
    ACCESS_DOC_BASE* store = m_store;
    m_store = nullptr;
    REF_BOOK_ID::EmptyId();
    if (store)
        store->Release();
}

void FULL_REF_BOOK_ID::SetAccDocBase(ACCESS_DOC_BASE* store)
{
    // Holding first matters when both stores are the same: a count of 1 goes to 2 and back to 1
    // instead of reaching 0.
    Hold(store);
    ACCESS_DOC_BASE* old = m_store;
    m_store = store;
    if (old)
        old->Release();
}

bool FULL_REF_BOOK_ID::operator==(const FULL_REF_BOOK_ID& other) const
{
    return m_store == other.m_store && Compare(&other) == 0;
}

INT_PTR FULL_REF_BOOK_ID_ARR::AddFullRefId(const REF_BOOK_ID& id, ACCESS_DOC_BASE* store)
{
    return Add(FULL_REF_BOOK_ID(id, store));
}

const FULL_REF_BOOK_ID& FULL_REF_BOOK_ID_ARR::GetFullRefId(INT_PTR i) const
{
    return i >= 0 && i < GetSize() ? GetAt(i) : EMPTY_FULL_BOOK_ID;
}

INT_PTR FULL_REF_BOOK_ID_ARR::SetFullRefId(INT_PTR i, const FULL_REF_BOOK_ID& id)
{
    if (i >= 0 && i < GetSize()) {
        ElementAt(i) = id;
        return i;
    }
    return Add(id);
}

INT_PTR FULL_REF_BOOK_ID_ARR::FindItem(const FULL_REF_BOOK_ID& id) const
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (GetAt(i) == id)
            return i;
    return -1;
}

void FULL_REF_BOOK_ID_ARR::SetAccDocBase(ACCESS_DOC_BASE* store)
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
        ElementAt(i).SetAccDocBase(store);
}

void FULL_REF_BOOK_ID_ARR::Sort()
{
    // The class declares copy operations and no move, so each exchange takes and releases store
    // references and the totals come out even. Equal ids of different stores end up in no fixed
    // order.
    std::sort(GetData(), GetData() + GetSize(),
              [](const FULL_REF_BOOK_ID& a, const FULL_REF_BOOK_ID& b) { return a.Compare(&b) < 0; });
}

void FULL_REF_BOOK_ID_ARR::SerializeObj(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Three ids take 4 + 3 * 6 = 22 bytes.
        ar << static_cast<uint32_t>(GetSize());
        for (INT_PTR i = 0; i < GetSize(); ++i)
            ElementAt(i).SerializeObj(ar);
        return;
    }
    RemoveAll();
    uint32_t count = 0;
    ar >> count;
    // The count is outside data: the bytes, not the count, bound the loop.
    for (uint32_t n = 0; n < count && !ar.IsFailed(); ++n) {
        REF_BOOK_ID id;
        id.SerializeObj(ar);
        // The check after the read keeps out an id cut short: with a count of 3 but only 10 bytes
        // following, one id is appended.
        if (!ar.IsFailed())
            AddFullRefId(id, nullptr);
    }
}
