/*
 * Keeps one entry per clipboard format and serves them through IDataObject. An entry may hold a
 * ready block, a promise to render on request, or just leave to be set; the Cache and Delay
 * methods fill it in, and GetData answers with a copy of the block or through OnRenderData.
 * Entries own their blocks until these are replaced or emptied. The last Release deletes the
 * object, so a reference-counted one must come from new.
 */
#include "platform/com/oledatasource.h"

#include <cstring>

COleDataSource::COleDataSource() = default;

COleDataSource::~COleDataSource()
{
    Empty();
}

COleDataSource::Entry* COleDataSource::Find(CLIPFORMAT format)
{
    for (Entry& entry : m_entries) {
        if (entry.m_format == format)
            return &entry;
    }
    return nullptr;
}

COleDataSource::Entry& COleDataSource::At(CLIPFORMAT format)
{
    if (Entry* entry = Find(format))
        return *entry;
    // A new entry has no block and no flag, so it is not offered until the caller fills it in.
    m_entries.push_back(Entry{format, nullptr, false, false});
    return m_entries.back();
}

// Takes over block in every case: a refused one is freed at once. A null block, such as a failed
// copy from CacheData, leaves an existing entry as it was.
void COleDataSource::CacheGlobalData(CLIPFORMAT format, HGLOBAL block)
{
    if (format == 0 || !block) {
        GlobalFree(block);
        return;
    }
    Entry& entry = At(format);
    GlobalFree(entry.m_block);
    entry.m_block = block;
    // GetData looks at m_delayed first; left set, it would hide the new block.
    entry.m_delayed = false;
}

void COleDataSource::CacheData(CLIPFORMAT format, const void* bytes, size_t size)
{
    CacheGlobalData(format, GlobalCopyBytes(bytes, size));
}

void COleDataSource::DelayRenderData(CLIPFORMAT format)
{
    if (format == 0)
        return;
    Entry& entry = At(format);
    entry.m_block = GlobalFree(entry.m_block);
    entry.m_delayed = true;
}

// Lets SetData through without offering the format: with this flag alone, GetData still refuses
// it.
void COleDataSource::DelaySetData(CLIPFORMAT format)
{
    if (format != 0)
        At(format).m_settable = true;
}

void COleDataSource::Empty()
{
    for (Entry& entry : m_entries)
        GlobalFree(entry.m_block);
    m_entries.clear();
}

std::vector<CLIPFORMAT> COleDataSource::OfferedFormats() const
{
    std::vector<CLIPFORMAT> formats;
    for (const Entry& entry : m_entries) {
        if (entry.m_block || entry.m_delayed)
            formats.push_back(entry.m_format);
    }
    return formats;
}

HRESULT COleDataSource::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IDataObject)) {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    *out = static_cast<IDataObject*>(this);
    AddRef();
    return S_OK;
}

ULONG COleDataSource::AddRef()
{
    return ++m_refs;
}

ULONG COleDataSource::Release()
{
    // Kept in a local because m_refs is gone after the delete.
    const ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

HRESULT COleDataSource::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    if (!format || !medium)
        return E_INVALIDARG;
    *medium = STGMEDIUM{};
    Entry* entry = Find(format->cfFormat);
    if (!entry || (!entry->m_block && !entry->m_delayed))
        return DV_E_FORMATETC;
    // tymed is a set of accepted types, so 5 passes (5 & 1) while 4 is refused.
    if (!(format->tymed & TYMED_HGLOBAL))
        return DV_E_TYMED;
    if (entry->m_delayed)
        return OnRenderData(format, medium) ? S_OK : DV_E_FORMATETC;
    // The caller frees what it gets, so it receives a copy and the entry can serve further
    // requests.
    medium->hGlobal = GlobalCopyBytes(GlobalLock(entry->m_block), GlobalSize(entry->m_block));
    if (!medium->hGlobal)
        return E_OUTOFMEMORY;
    medium->tymed = TYMED_HGLOBAL;
    return S_OK;
}

HRESULT COleDataSource::GetDataHere(FORMATETC*, STGMEDIUM*)
{
    return E_NOTIMPL;
}

// Makes the checks of GetData without rendering, so S_OK for a delayed format does not promise
// that OnRenderData will succeed.
HRESULT COleDataSource::QueryGetData(FORMATETC* format)
{
    if (!format)
        return E_INVALIDARG;
    Entry* entry = Find(format->cfFormat);
    if (!entry || (!entry->m_block && !entry->m_delayed))
        return DV_E_FORMATETC;
    return (format->tymed & TYMED_HGLOBAL) ? S_OK : DV_E_TYMED;
}

HRESULT COleDataSource::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out)
{
    if (out)
        out->ptd = nullptr;
    return E_NOTIMPL;
}

HRESULT COleDataSource::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release)
{
    if (!format || !medium)
        return E_INVALIDARG;
    Entry* entry = Find(format->cfFormat);
    if (!entry || !entry->m_settable)
        return DV_E_FORMATETC;
    // On success with release TRUE the medium has changed hands, so OnSetData must then see to its
    // release.
    return OnSetData(format, medium, release) ? S_OK : E_FAIL;
}

HRESULT COleDataSource::EnumFormatEtc(DWORD, IEnumFORMATETC** out)
{
    if (out)
        *out = nullptr;
    return E_NOTIMPL;
}

HRESULT COleDataSource::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT COleDataSource::DUnadvise(DWORD)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT COleDataSource::EnumDAdvise(IEnumSTATDATA** out)
{
    if (out)
        *out = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
}

// GetData adds nothing afterwards: an implementation returning TRUE must itself have set tymed and
// hGlobal.
BOOL COleDataSource::OnRenderData(const FORMATETC*, STGMEDIUM*)
{
    return FALSE;
}

BOOL COleDataSource::OnSetData(const FORMATETC*, STGMEDIUM*, BOOL)
{
    return FALSE;
}
