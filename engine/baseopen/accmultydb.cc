// CAccMultyDB: the list of opened bases, closing, and the access
// operations on the current base. Opening is in accmultydbopen.cc.
#include "engine/baseopen/accmultydb.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "classlib/services/errchain.h"
#include "classlib/services/srvinidata.h"
#include "common/model/nfiomedium.h"
#include "engine/attrib/accessdocattrib.h"
#include "engine/folders/accessfolder.h"
#include "engine/attrib/attribbase.h"

CAccMultyDB* CAccMultyDB::CreateInstance()
{
    return new (std::nothrow) CAccMultyDB;
}

CAccMultyDB::CAccMultyDB()
{
    std::strcpy(m_baseParam.m_projectName, "Undefined");
}

CAccMultyDB::~CAccMultyDB()
{
    CleareError();
    // m_current only borrows a store from this list, so one Release per entry gives up everything
    // held. The medium number is the open parameter of the base's stores, so it stays registered
    // until the store is released.
    for (OpenedBase& base : m_bases) {
        base.m_store->Release();
        NfUnregisterIoMedium(base.m_medium);
        CleareError();
    }
}

int32_t CAccMultyDB::Release()
{
    const int32_t count = --m_refCount;
    if (count <= 0)
        delete this;
    return count;
}

HRESULT CAccMultyDB::Init(ISrvIniData*)
{
    m_initialised = 1;
    return S_OK;
}

CAccMultyDB::OpenedBase* CAccMultyDB::FindBase(const GUID& id)
{
    // The ids are compared byte for byte. The result points into the vector and is valid only
    // until an entry is added or removed.
    auto found = std::find_if(m_bases.begin(), m_bases.end(), [&](const OpenedBase& base) {
        return std::memcmp(&base.m_store->GetDBID(), &id, sizeof id) == 0;
    });
    return found == m_bases.end() ? nullptr : &*found;
}

HRESULT CAccMultyDB::Close(ISrvIniData* ini)
{
    GUID id{};
    if (!ini || FAILED(ini->GetGUID("DBID", &id)))
        return E_FAIL;
    OpenedBase* base = FindBase(id);
    if (!base)
        return S_OK;
    // A copy is needed because erase moves later entries into the slot base points to.
    const OpenedBase closing = *base;
    m_bases.erase(m_bases.begin() + (base - m_bases.data()));
    const int closed = closing.m_store->CloseDb();
    closing.m_store->Release();
    NfUnregisterIoMedium(closing.m_medium);
    // Closing the current base selects no other: with A and B open and B current, closing B leaves
    // A open but the access operations without a base until Open adds one.
    if (m_current == closing.m_store)
        m_current = nullptr;
    // The chain was not cleared on entry, so an older error also gives E_FAIL. The base has left
    // the list by then, and a second Close returns S_OK.
    return closed && !IsError() ? S_OK : E_FAIL;
}

HRESULT CAccMultyDB::DbFlush()
{
    CleareError();
    return m_current && m_current->DbFlush() ? S_OK : E_FAIL;
}

HRESULT CAccMultyDB::DbUndo()
{
    CleareError();
    return m_current && m_current->DbUndo() ? S_OK : E_FAIL;
}

HRESULT CAccMultyDB::hGetAccAttr(ACCESS_DOC_ATTRIBUTES** out)
{
    CleareError();
    if (!out)
        return E_FAIL;
    *out = nullptr;
    if (!m_current || !m_current->IsDbOpen(nullptr, ACC_OPEN_DEFAULT))
        return E_FAIL;
    m_current->AddRef();
    *out = m_current;
    return S_OK;
}

HRESULT CAccMultyDB::hGetAccFldr(int typeId, ACCESS_FOLDER** out)
{
    CleareError();
    if (!out)
        return E_FAIL;
    *out = nullptr;
    if (!m_current || !m_current->IsDbOpen(nullptr, ACC_OPEN_DEFAULT))
        return E_FAIL;
    ClAttribBase* attrib = m_current->FindAttrib(typeId);
    // An attribute without an active reference book fails here, before the book's pointer is used.
    if (!attrib || !attrib->IsRefBookActive())
        return E_FAIL;
    ACCESS_FOLDER* book = attrib->GetAccRefBook();
    book->AddRef();
    *out = book;
    return S_OK;
}

ClAttribBase* CAccMultyDB::pGetAttrib(int typeId)
{
    CleareError();
    return m_current ? m_current->FindAttrib(typeId) : nullptr;
}

const char* CAccMultyDB::GetAttribTextByDocId(int typeId, ClDocId& id, char sep)
{
    CleareError();
    return m_current ? m_current->GetAttribByDocId(id, typeId, sep) : nullptr;
}

const char* CAccMultyDB::GetAttribTextListByDocId(int typeId, ClDocId& id)
{
    CleareError();
    return m_current ? m_current->GetAttribTextList(id, typeId) : nullptr;
}

const uint8_t* CAccMultyDB::GetAttribValueByDocId(int typeId, ClDocId& id)
{
    CleareError();
    return m_current ? m_current->GetAttribValue(id, typeId) : nullptr;
}

ACCESS_DOC_ATTRIBUTES* CAccMultyDB::WritableBase()
{
    return m_current && m_current->IsAvailable(DB_PROPERTY_WRITE) ? m_current : nullptr;
}

ClDocId CAccMultyDB::CreateDoc(const char* path)
{
    CleareError();
    ACCESS_DOC_ATTRIBUTES* store = WritableBase();
    if (!store)
        return ClDocId();
    const ClDocId found = store->FileName2Id(path);
    // An empty id with an error means the search failed, not that the path is new; returning here
    // avoids a second document for the same path.
    if (!found.IsEmpty() || IsError())
        return found;
    const uint32_t record = store->CreateDoc(ClDocId());
    ClAttribBase* pathAttrib = store->FindAttrib(ATTR_ID_PATH);
    if (!record || !pathAttrib)
        return ClDocId();
    // SetDocAttrib is given no document, so it depends on the one CreateDoc has just made; 0 is
    // the index of the first value.
    store->SetDocAttrib(path, pathAttrib, 0);
    return store->GetDocId(record);
}

int CAccMultyDB::DeleteDoc(ClDocId* id)
{
    CleareError();
    ACCESS_DOC_ATTRIBUTES* store = WritableBase();
    // A null id is tested before it is dereferenced and gives 0.
    return store && id && store->DeleteDoc(*id) ? 1 : 0;
}
