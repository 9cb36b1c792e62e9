// ClTavStorage: construction, Init, destruction and the interface glue.
// Opening and closing are in tavstorageopen.cc, the idle step in
// tavstorageidle.cc, the documents in tavstoragedocs.cc.
#include "storage/objects/tavstorage.h"

#include "classlib/services/sfccreate.h"
#include "classlib/services/srvobjid.h"
#include "engine/baseopen/accmultydb.h"
#include "platform/framework/olelock.h"
#include "storage/objects/tavdoc.h"
#include "storage/objects/tavioerror.h"
#include "storage/search/schiallbase.h"
#include "storage/objects/tavmarkobj.h"

// Queries that no interface part answers go on to the aggregates, the ini clone before the object
// id. The clone's interfaces are therefore there only once Init has made it.
IMPLEMENT_DYNCREATE(ClTavStorage, CCmdTarget)

BEGIN_INTERFACE_MAP(ClTavStorage, CCmdTarget)
    INTERFACE_PART(ClTavStorage, IID_ISrvInitInstance, InitInstance)
    INTERFACE_PART(ClTavStorage, IID_TavStorage, Storage)
    INTERFACE_PART(ClTavStorage, IID_TavSchSource, SchSource)
    INTERFACE_AGGREGATE(ClTavStorage, m_pIniClone)
    INTERFACE_AGGREGATE(ClTavStorage, m_pObjID)
END_INTERFACE_MAP()

const char ClTavStorage::kLockedAtOpen[] =
    "База данных заблокирована администратором,\nПопробуйте продолжить через несколько минут.";
const char ClTavStorage::kLockedWhileOpen[] =
    "База данных \"%s\" заблокирована администратором,\nПопробуйте продолжить через несколько минут.";

ClTavStorage::ClTavStorage()
{
    // Must come before any aggregate is made: it sets up the inner unknown that lets the storage
    // take part in aggregation.
    EnableAggregation();
    // Keeps the server in use for as long as a storage lives; the destructor gives the lock back.
    AfxOleLockApp();
    // The new document starts with one reference, which belongs to the storage until the
    // destructor releases it.
    m_pCurDoc = new ClTavDoc;
}

BOOL ClTavStorage::OnCreateAggregates()
{
    // The helper gets the storage's controlling unknown as its outer one, so both show a single
    // identity. COM requires IID_IUnknown here: the answer is the helper's own inner unknown, the
    // pointer through which the storage later queries and releases it. A FALSE result makes the
    // creation of the storage fail.
    return SUCCEEDED(SfcNewInstance(RUNTIME_CLASS(ClSfcObjID), GetControllingUnknown(), IID_IUnknown,
                                    reinterpret_cast<void**>(&m_pObjID), SfcNoInitData(), 0)) &&
           m_pObjID;
}

ClTavStorage::~ClTavStorage()
{
    if (m_pAccMultyDB)
        m_pAccMultyDB->Release();
    if (m_pIniClone)
        m_pIniClone->Release();
    if (m_pObjID)
        m_pObjID->Release();
    if (m_pMarks)
        m_pMarks->Release();
    // Drops the storage's own reference on the document directly, without going through an outer
    // unknown.
    m_pCurDoc->InternalRelease();
    UnregisterFileStorages();
    // Waits up to the bound; a thread stuck in a lock test ends on its own.
    m_watcher.Stop(ClTavStorageWatcher::kStopWaitMillis);
    // The unlock comes last, so the server still counts as in use while the members above are let
    // go.
    AfxOleUnlockApp();
}

// Prepares the storage from an ini object whose address arrives as the byte pointer; length is not
// used. It needs the object id helper from OnCreateAggregates. A second call replaces the clone
// and the section but keeps the same CAccMultyDB and initialises it again. Any failure gives
// E_FAIL, and the steps done before it stay done.
HRESULT ClTavStorage::Init(LPBYTE data, int length)
{
    auto* ini = reinterpret_cast<ISrvIniData*>(data);
    if (!ini || !m_pObjID)
        return E_FAIL;
    if (m_pIniClone) {
        m_pIniClone->Release();
        m_pIniClone = nullptr;
    }
    // The clone is aggregated too, so ini interfaces asked of the storage are answered by its own
    // copy and not by the caller's object.
    if (FAILED(ini->Clone(GetControllingUnknown(), &m_pIniClone)) || !m_pIniClone)
        return E_FAIL;
    if (!m_pAccMultyDB && !(m_pAccMultyDB = CAccMultyDB::CreateInstance()))
        return E_FAIL;
    // The section still open from an earlier Init is closed through its owner before
    // GetCurrentSection fills the structure again.
    if (m_section.m_pOwner)
        m_section.m_pOwner->CloseSection(&m_section);
    if (FAILED(m_pAccMultyDB->Init(ini)) || FAILED(ini->GetCurrentSection(&m_section)))
        return E_FAIL;
    ISrvInitInstance* names = nullptr;
    // m_pObjID is the helper's inner unknown, so this reaches the helper's own Init. The same
    // query on the storage would answer with the storage's InitInstance part and lead back here.
    if (FAILED(m_pObjID->QueryInterface(IID_ISrvInitInstance, reinterpret_cast<void**>(&names))) || !names)
        return E_FAIL;
    const HRESULT hr = names->Init(data, 0);
    names->Release();
    return SUCCEEDED(hr) ? S_OK : E_FAIL;
}

// The caller must release the result. As the clone is aggregated, that reference counts on the
// controlling unknown and so keeps the whole storage alive. Null before a successful clone.
ISrvIniData* ClTavStorage::GetIniClone()
{
    ISrvIniData* ini = nullptr;
    if (!m_pIniClone || FAILED(m_pIniClone->QueryInterface(IID_ISrvIniData, reinterpret_cast<void**>(&ini))))
        return nullptr;
    return ini;
}

// --- ISrvInitInstance ------------------------------------------------------

IMPLEMENT_INTERFACE_UNKNOWN(ClTavStorage, InitInstance)

HRESULT ClTavStorage::XInitInstance::Init(LPBYTE data, int length)
{
    METHOD_PROLOGUE(ClTavStorage, InitInstance)
    return pThis->Init(data, length);
}

// --- TavStorage ------------------------------------------------------------

IMPLEMENT_INTERFACE_UNKNOWN(ClTavStorage, Storage)

HRESULT ClTavStorage::XStorage::EnumGuiObjects(const char* name, ClOrvParam* param, ISrvEnum** out)
{
    METHOD_PROLOGUE(ClTavStorage, Storage)
    return pThis->EnumGuiObjects(name, param, out);
}

HRESULT ClTavStorage::XStorage::SetIoErrorCallback(TAV_IOERROR_CALLBACK callback)
{
    // The callback goes to a free function and is not kept in this storage, which is why the
    // method needs no pThis.
    TavSetIoErrorCallback(callback);
    return S_OK;
}

HRESULT ClTavStorage::XStorage::GetAccMultyDB(CAccMultyDB** out)
{
    METHOD_PROLOGUE(ClTavStorage, Storage)
    if (!out)
        return E_POINTER;
    *out = pThis->m_pAccMultyDB;
    // Before Init there is no base and the answer is S_OK with a null pointer, so callers must
    // test the pointer as well as the result.
    if (*out)
        (*out)->AddRef();
    return S_OK;
}

HRESULT ClTavStorage::XStorage::Open(ISrvIniData* ini, unsigned long flags)
{
    METHOD_PROLOGUE(ClTavStorage, Storage)
    return pThis->Open(ini, flags);
}

HRESULT ClTavStorage::XStorage::Close(ISrvIniData* ini)
{
    METHOD_PROLOGUE(ClTavStorage, Storage)
    return pThis->Close(ini);
}

HRESULT ClTavStorage::XStorage::GetFileStorage(unsigned short id, TavFileStorage** out)
{
    METHOD_PROLOGUE(ClTavStorage, Storage)
    if (!out)
        return E_POINTER;
    *out = nullptr;
    TavFileStorage* storage = nullptr;
    // An unknown id and an id mapped to null both fail, with the caller's pointer already cleared.
    if (!pThis->m_fileStorages.Lookup(id, storage) || !storage)
        return E_FAIL;
    // This reference is the caller's to release.
    storage->AddRef();
    *out = storage;
    return S_OK;
}

HRESULT ClTavStorage::XStorage::GetObjectByFileName(const char* fileName, const IID* iid, IUnknown** out)
{
    METHOD_PROLOGUE(ClTavStorage, Storage)
    return pThis->GetObjectByFileName(fileName, iid, out);
}

TavCurObj* ClTavStorage::XStorage::GetCurObj(const ClDocId* id)
{
    METHOD_PROLOGUE(ClTavStorage, Storage)
    return pThis->GetCurObj(id);
}

HRESULT ClTavStorage::XStorage::Reserved11(void** out)
{
    // Clears the result, so a caller that overlooks E_NOTIMPL does not go on with a stale pointer.
    if (out)
        *out = nullptr;
    return E_NOTIMPL;
}

HRESULT ClTavStorage::XStorage::GetDocObject(const ClDocId* id, unsigned len, const IID* iid, IUnknown** out)
{
    METHOD_PROLOGUE(ClTavStorage, Storage)
    return pThis->GetDocObject(id, len, iid, out);
}

LONG ClTavStorage::XStorage::OnIdle(LONG count)
{
    METHOD_PROLOGUE(ClTavStorage, Storage)
    return pThis->OnIdle(count);
}

HRESULT ClTavStorage::XStorage::GetMarks(TavMarks** out)
{
    METHOD_PROLOGUE(ClTavStorage, Storage)
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // The mark object is made at the first request and kept until the destructor, so all callers
    // share one set of marks and one set of listeners. It has no outer unknown and thus a lifetime
    // of its own.
    if (!pThis->m_pMarks) {
        const HRESULT hr = SfcNewInstance(RUNTIME_CLASS(ClTavMarkObj), nullptr, IID_TavMarks,
                                          reinterpret_cast<void**>(&pThis->m_pMarks), SfcNoInitData(), 0);
        if (FAILED(hr))
            return hr;
    }
    // The first reference stays with the storage and this one goes to the caller, who may keep the
    // marks after the storage is gone.
    pThis->m_pMarks->AddRef();
    *out = pThis->m_pMarks;
    return S_OK;
}

HRESULT ClTavStorage::XStorage::CreateDocument(const char* name, int nameAsIs, const char* title, TavCurObj** out)
{
    METHOD_PROLOGUE(ClTavStorage, Storage)
    return pThis->CreateDocument(name, nameAsIs, title, out);
}

HRESULT ClTavStorage::XStorage::DeleteDocument(TavCurObj* object)
{
    METHOD_PROLOGUE(ClTavStorage, Storage)
    return pThis->DeleteDocument(object);
}

HRESULT ClTavStorage::XStorage::GetBaseSection(ClSrvIniSection* out, const GUID* dbid)
{
    METHOD_PROLOGUE(ClTavStorage, Storage)
    return pThis->GetBaseSection(out, dbid);
}

HRESULT ClTavStorage::XStorage::GetDbId(GUID* out)
{
    METHOD_PROLOGUE(ClTavStorage, Storage)
    if (!out)
        return E_INVALIDARG;
    // The base object exists only from Init on; before that there is no id to give.
    if (!pThis->m_pAccMultyDB)
        return E_FAIL;
    *out = pThis->m_pAccMultyDB->GetDBID();
    return S_OK;
}

HRESULT ClTavStorage::XStorage::GetBaseParam(SBaseParam* out)
{
    // Here a null out and a missing base give the same E_FAIL, whereas GetDbId tells them apart.
    METHOD_PROLOGUE(ClTavStorage, Storage)
    if (!pThis->m_pAccMultyDB || !out)
        return E_FAIL;
    *out = pThis->m_pAccMultyDB->GetBaseParam();
    return S_OK;
}

const char* ClTavStorage::XStorage::GetAnchorText(TavCurObj* object)
{
    METHOD_PROLOGUE(ClTavStorage, Storage)
    return pThis->GetAnchorText(object);
}

// --- TavSchSource ----------------------------------------------------------

IMPLEMENT_INTERFACE_UNKNOWN(ClTavStorage, SchSource)

LONG ClTavStorage::XSchSource::GetTypeId()
{
    return 0;
}

HRESULT ClTavStorage::XSchSource::CreateSearchObject(const void*, int, IUnknown** out)
{
    // The condition is ignored: the storage's search object is always every
    // document of its base.
    if (!out)
        return E_FAIL;
    *out = nullptr;
    // The init data is the address of this source, not a block of bytes, hence the length 0. The
    // cast to TavSchSource comes first, so that the address passed on is that of the interface.
    const HRESULT hr = SfcNewInstance(RUNTIME_CLASS(ClSchIAllBase), nullptr, IID_IUnknown, reinterpret_cast<void**>(out),
                                      reinterpret_cast<LPBYTE>(static_cast<TavSchSource*>(this)), 0);
    // Success without an object also counts as failure, so S_OK always comes with a pointer; the
    // exact error code is not passed on.
    return SUCCEEDED(hr) && *out ? S_OK : E_FAIL;
}

int ClTavStorage::XSchSource::GetPriority()
{
    return -1;
}
