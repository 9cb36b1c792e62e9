/*
 * Keeps an ordered list of COM objects with a GUID for each, an optional parent and the
 * configuration they belong to. Calls arrive at the nested interface parts, where METHOD_PROLOGUE
 * recovers the outer object as pThis, and its methods and members do the work. Init has to come
 * before Add and SetParent, because it empties the collection.
 */
#include "classlib/services/srvenum.h"

#include <new>

#include "platform/framework/olelock.h"

// The enumerator's own identifier: {FB3311DB-2E3C-45A7-B8C6-D1F517BF597F}.
ORV_DEFINE_GUID(IID_ISrvEnum, 0xfb3311db, 0x2e3c, 0x45a7, 0xb8, 0xc6, 0xd1, 0xf5, 0x17, 0xbf, 0x59, 0x7f);

IMPLEMENT_DYNCREATE(ClSfcEnum, CCmdTarget)

BEGIN_INTERFACE_MAP(ClSfcEnum, CCmdTarget)
    INTERFACE_PART(ClSfcEnum, IID_ISrvInitInstance, InitInstance)
    INTERFACE_PART(ClSfcEnum, IID_ISrvEnum, Enum)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClSfcEnum, InitInstance)
IMPLEMENT_INTERFACE_UNKNOWN(ClSfcEnum, Enum)

ClSfcEnum::ClSfcEnum()
{
    AfxOleLockApp();
}

ClSfcEnum::~ClSfcEnum()
{
    if (m_pIniData) {
        // The section is closed through the configuration object, so this must precede the
        // Release.
        m_pIniData->CloseSection(&m_section);
        m_pIniData->Release();
    }
    Reset();
    // The lock goes last, so it still covers whatever the items and the parent do when they are
    // released.
    AfxOleUnlockApp();
}

void ClSfcEnum::Reset()
{
    if (m_pParent) {
        m_pParent->Release();
        m_pParent = nullptr;
    }
    for (IUnknown* item : m_items) {
        // Add accepts a null item, so entries are tested before use.
        if (item)
            item->Release();
    }
    m_items.clear();
    m_identifiers.clear();
}

const GUID* ClSfcEnum::TestGetIdentifier(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_identifiers.size())
        return nullptr;
    return &m_identifiers[index];
}

HRESULT ClSfcEnum::Init(ISrvIniData* ini)
{
    Reset();
    // The new reference is taken before the old one is dropped; if the same object is passed
    // again, releasing first could destroy it.
    if (ini)
        ini->AddRef();
    if (m_pIniData) {
        m_pIniData->CloseSection(&m_section);
        m_pIniData->Release();
    }
    m_pIniData = ini;
    // A null configuration is accepted: GetIniData then hands out null with S_OK.
    if (m_pIniData)
        m_pIniData->GetCurrentSection(&m_section);
    return S_OK;
}

HRESULT ClSfcEnum::QueryItems(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    for (IUnknown* item : m_items) {
        // An item that reports success but gives a null pointer is passed over. Resetting *out
        // after each miss keeps a leftover from a failed query away from the caller.
        if (item && SUCCEEDED(item->QueryInterface(iid, out)) && *out)
            return S_OK;
        *out = nullptr;
    }
    return E_FAIL;
}

HRESULT ClSfcEnum::GetItem(int index, IUnknown** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (index < 0 || static_cast<size_t>(index) >= m_items.size() || !m_items[index])
        return E_FAIL;
    *out = m_items[index];
    (*out)->AddRef();
    return S_OK;
}

HRESULT ClSfcEnum::GetParent(IUnknown** out)
{
    if (!out)
        return E_POINTER;
    *out = m_pParent;
    if (m_pParent)
        m_pParent->AddRef();
    return S_OK;
}

HRESULT ClSfcEnum::Add(const GUID* id, IUnknown* item)
{
    // Room in both arrays first, so that they never differ in length; the
    // item stays the caller's when there is none.
    try {
        m_items.reserve(m_items.size() + 1);
        m_identifiers.reserve(m_identifiers.size() + 1);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // With the room reserved, neither push_back reallocates, so both entries go in together. There
    // is no AddRef, because the list keeps the caller's reference.
    m_items.push_back(item);
    // A missing GUID is stored as GUID_NULL, which keeps both arrays aligned by index.
    m_identifiers.push_back(id ? *id : GUID_NULL);
    return S_OK;
}

HRESULT ClSfcEnum::SetParent(IUnknown* parent)
{
    if (m_pParent)
        m_pParent->Release();
    // No AddRef here either. Passing the current parent again needs a second reference from the
    // caller, since the stored one has just been released; null simply removes the parent.
    m_pParent = parent;
    return S_OK;
}

HRESULT ClSfcEnum::GetIniData(ISrvIniData** out, ClSrvIniSection* section)
{
    if (!out)
        return E_POINTER;
    *out = m_pIniData;
    if (!m_pIniData)
        return S_OK;
    m_pIniData->AddRef();
    // The caller gets a duplicate because m_section itself is closed by the next Init or the
    // destructor. Without a configuration, section is left untouched.
    if (section)
        m_pIniData->DuplicateSection(&m_section, section);
    return S_OK;
}

// --- Interface parts --------------------------------------------------------

HRESULT ClSfcEnum::XInitInstance::Init(LPBYTE data, int length)
{
    // The byte pointer is the ISrvIniData pointer itself, cast to fit the general signature, and
    // length is not read.
    METHOD_PROLOGUE(ClSfcEnum, InitInstance)
    return pThis->Init(reinterpret_cast<ISrvIniData*>(data));
}

int ClSfcEnum::XEnum::GetCount()
{
    METHOD_PROLOGUE(ClSfcEnum, Enum)
    return static_cast<int>(pThis->m_items.size());
}

HRESULT ClSfcEnum::XEnum::QueryItems(REFIID iid, void** out)
{
    METHOD_PROLOGUE(ClSfcEnum, Enum)
    return pThis->QueryItems(iid, out);
}

HRESULT ClSfcEnum::XEnum::GetItem(int index, IUnknown** out)
{
    METHOD_PROLOGUE(ClSfcEnum, Enum)
    return pThis->GetItem(index, out);
}

HRESULT ClSfcEnum::XEnum::GetParent(IUnknown** out)
{
    METHOD_PROLOGUE(ClSfcEnum, Enum)
    return pThis->GetParent(out);
}

HRESULT ClSfcEnum::XEnum::Add(const GUID* id, IUnknown* item)
{
    METHOD_PROLOGUE(ClSfcEnum, Enum)
    return pThis->Add(id, item);
}

HRESULT ClSfcEnum::XEnum::SetParent(IUnknown* parent)
{
    METHOD_PROLOGUE(ClSfcEnum, Enum)
    return pThis->SetParent(parent);
}

HRESULT ClSfcEnum::XEnum::GetIniData(ISrvIniData** out, ClSrvIniSection* section)
{
    METHOD_PROLOGUE(ClSfcEnum, Enum)
    return pThis->GetIniData(out, section);
}
