/*
 * Walks the documents of one folder by stepping a search connection opened over that folder's
 * store. Init takes the store and usually opens the connection, while loading through Serialize
 * opens one over the store already held. The moves, Check and Reset then choose their answer by
 * whether a connection exists and, if not, whether the folder id is empty. The nested interface
 * parts at the end only switch the module state, where needed find the outer object, and forward.
 */
#include "storage/search/schtreebase.h"

#include <cstdio>

#include "classlib/services/errchain.h"
#include "engine/folders/accessfolder.h"
#include "engine/query/searchconnect.h"
#include "platform/framework/archive.h"
#include "platform/framework/olelock.h"

IMPLEMENT_DYNCREATE(ClSchTreeBase, CCmdTarget)

BEGIN_INTERFACE_MAP(ClSchTreeBase, CCmdTarget)
    INTERFACE_PART(ClSchTreeBase, IID_ISchObject, SchIterator)
    INTERFACE_PART(ClSchTreeBase, IID_ISchIterator, SchIterator)
    INTERFACE_PART(ClSchTreeBase, IID_ISrvInitInstance, InitInstance)
    INTERFACE_PART(ClSchTreeBase, IID_ISchPersist, Persist)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClSchTreeBase, SchIterator)
IMPLEMENT_INTERFACE_UNKNOWN(ClSchTreeBase, InitInstance)
IMPLEMENT_INTERFACE_UNKNOWN(ClSchTreeBase, Persist)

ClSchTreeBase::ClSchTreeBase() { AfxOleLockApp(); }

ClSchTreeBase::~ClSchTreeBase()
{
    // The stream goes before its store may close.
    m_pCon.reset();
    ReleaseStore();
    // Pairs with the lock taken in the constructor and comes last, so the server is still locked
    // while the connection and the store are let go.
    AfxOleUnlockApp();
}

void ClSchTreeBase::ReleaseStore()
{
    // Clearing the pointer afterwards makes a second call harmless: the destructor may run this
    // after Init has already dropped the store. Any connection must be gone by then, since it
    // streams over this store.
    if (m_pStore)
        m_pStore->Release();
    m_pStore = nullptr;
}

HRESULT ClSchTreeBase::Connect(const REF_BOOK_ID& id, uint32_t field)
{
    m_pCon = std::make_unique<SEARCH_CONECTION>();
    // Only the result 1 means a usable stream.
    if (m_pCon->CreateCon(m_pStore, id, field, nullptr) == 1)
        return S_OK;
    // Dropping the half-made connection keeps the rule that a non-null m_pCon can be stepped. S_OK
    // can therefore come back without a connection, so a caller that cares must test m_pCon as
    // well as the result.
    m_pCon.reset();
    return IsError() ? E_FAIL : S_OK;
}

HRESULT ClSchTreeBase::Init(const FULL_REF_BOOK_ID* id, int length)
{
    // A refused record returns before anything changes, so an earlier binding stays in force.
    if (!id || length != static_cast<int>(sizeof(FULL_REF_BOOK_ID)))
        return E_FAIL;
    // From here on the old binding is gone. With the id emptied first, each later failure leaves
    // an object whose moves fail, not one that passes for an empty folder.
    m_id.EmptyId();
    m_pCon.reset();
    ReleaseStore();
    m_pStore = id->GetAccDocBase();
    if (!m_pStore)
        return E_FAIL;
    m_pStore->AddRef();
    // An empty id still succeeds and keeps the store without a connection; Serialize can then bind
    // a folder read from an archive.
    if (!id->IsEmpty()) {
        const HRESULT hr = Connect(*id, id->GetField());
        if (!m_pCon) {
            // A folder without a stream keeps nothing of the store.
            ReleaseStore();
            if (FAILED(hr))
                return E_FAIL;
        }
    }
    // Only the REF_BOOK_ID part is kept. The filter field lives on in the connection alone and is
    // never archived.
    m_id = *id;
    return S_OK;
}

HRESULT ClSchTreeBase::MoveWithoutStream(ClDocId* pos) const
{
    if (m_id.IsEmpty())
        return E_FAIL;
    // The end of a stream is S_OK with an undefined position, so callers must look at the position
    // and not only at the result.
    pos->SetUndef();
    return S_OK;
}

HRESULT ClSchTreeBase::GetNext(ClDocId* pos)
{
    if (!pos)
        return E_POINTER;
    if (!m_pCon)
        return MoveWithoutStream(pos);
    // The start is copied because every entry found is compared with it, and because a failed
    // search must leave the caller's position as it was.
    const ClDocId from = *pos;
    const ClDocId* after = &from;
    for (;;) {
        // Negative is an error, positive the end of the stream, zero a hit.
        const int r = m_pCon->FindArticle(after, SEARCH_CONECTION::kNext);
        if (r < 0)
            return E_FAIL;
        if (r > 0) {
            pos->SetUndef();
            return S_OK;
        }
        const ClDocId& at = m_pCon->GetCurrentId();
        // Another document, or another field of the same one, is the answer.
        if (at.GetArtId() != from.GetArtId() || at.GetRefineFieldId() != from.GetRefineFieldId()) {
            *pos = at;
            return S_OK;
        }
        // Same document and same refined field as the start, so step on from this entry. Starting
        // at document 7, field A, a second entry for 7/A is skipped and 7/B or document 8 is
        // returned.
        after = &at;
    }
}

HRESULT ClSchTreeBase::GetNextOrEqual(ClDocId* pos)
{
    if (!pos)
        return E_POINTER;
    if (!m_pCon)
        return MoveWithoutStream(pos);
    // No loop is needed here, since an entry equal to the start is a valid answer.
    const int r = m_pCon->FindArticle(pos, SEARCH_CONECTION::kNextOrEqual);
    if (r < 0)
        return E_FAIL;
    if (r > 0) {
        pos->SetUndef();
        return S_OK;
    }
    *pos = m_pCon->GetCurrentId();
    pos->RefineFieldId();
    return S_OK;
}

HRESULT ClSchTreeBase::Check(ClDocId* pos, int* answer)
{
    // With a live stream Check has no verdict of its own to give. Without one, a known folder is
    // empty, so no candidate can match.
    if (m_pCon)
        return E_NOTIMPL;
    if (m_id.IsEmpty())
        return E_FAIL;
    if (pos)
        pos->SetUndef();
    if (answer)
        *answer = SCH_NONE_MATCH;
    return S_OK;
}

HRESULT ClSchTreeBase::Reset()
{
    if (m_pCon)
        return m_pCon->SearchReset() ? S_OK : E_FAIL;
    return m_id.IsEmpty() ? E_FAIL : S_OK;
}

void ClSchTreeBase::Dump(LPSTR buffer, int size) const
{
    if (!buffer || size <= 0)
        return;
    auto* folder = dynamic_cast<ACCESS_FOLDER*>(m_pStore);
    const char* title = folder ? folder->GetTitle() : nullptr;
    // snprintf cuts the text to size - 1 characters and terminates it.
    std::snprintf(buffer, static_cast<size_t>(size), "IteratorEx\"%s\" Id %d(%08X)", title ? title : "???",
                  static_cast<int>(m_id.GetLowId()), m_id.GetLowId());
}

HRESULT ClSchTreeBase::GetName(const char** out)
{
    auto* folder = dynamic_cast<ACCESS_FOLDER*>(m_pStore);
    if (!folder)
        return E_FAIL;
    // A null out is accepted, so the result alone tells whether a folder is held.
    if (out)
        *out = folder->GetRefItemName(m_id);
    return S_OK;
}

HRESULT ClSchTreeBase::Serialize(CArchive* archive)
{
    if (!archive)
        return E_FAIL;
    if (archive->IsStoring()) {
        m_id.SerializeObj(*archive);
        return S_OK;
    }
    // Read into a local, so a cut or empty archive leaves the current folder and connection
    // untouched.
    REF_BOOK_ID id;
    id.SerializeObj(*archive);
    // A cut archive is no condition, whatever its first bytes were.
    if (archive->IsFailed() || id.IsEmpty())
        return E_FAIL;
    // Unlike Init, the store stays held when the folder has no stream.
    if (FAILED(Connect(id, 0)))
        return E_FAIL;
    m_id = id;
    return S_OK;
}

// --- ISchObject and ISchIterator --------------------------------------------

HRESULT ClSchTreeBase::XSchIterator::Dump(LPSTR buffer, int size)
{
    // Callers may come from another module, so each interface entry switches to this module's MFC
    // state before doing anything else.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchTreeBase, SchIterator)
    pThis->Dump(buffer, size);
    return S_OK;
}

HRESULT ClSchTreeBase::XSchIterator::GetFind(ClFind** find)
{
    // There is no inner find to offer; null with S_OK says so without failing the caller.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (find)
        *find = nullptr;
    return S_OK;
}

HRESULT ClSchTreeBase::XSchIterator::GetNext(ClDocId* pos)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchTreeBase, SchIterator)
    return pThis->GetNext(pos);
}

HRESULT ClSchTreeBase::XSchIterator::GetNextOrEqual(ClDocId* pos)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchTreeBase, SchIterator)
    return pThis->GetNextOrEqual(pos);
}

HRESULT ClSchTreeBase::XSchIterator::Check(ClDocId* pos, int* answer)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchTreeBase, SchIterator)
    return pThis->Check(pos, answer);
}

HRESULT ClSchTreeBase::XSchIterator::Reset()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchTreeBase, SchIterator)
    return pThis->Reset();
}

// --- ISrvInitInstance -------------------------------------------------------

HRESULT ClSchTreeBase::XInitInstance::Init(LPBYTE data, int length)
{
    // The bytes are only cast here; the outer Init checks the pointer and the length before it
    // reads the record.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchTreeBase, InitInstance)
    return pThis->Init(reinterpret_cast<const FULL_REF_BOOK_ID*>(data), length);
}

// --- ISchPersist ------------------------------------------------------------

HRESULT ClSchTreeBase::XPersist::GetName(const char** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchTreeBase, Persist)
    return pThis->GetName(out);
}

HRESULT ClSchTreeBase::XPersist::Serialize(CArchive* archive)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchTreeBase, Persist)
    return pThis->Serialize(archive);
}
