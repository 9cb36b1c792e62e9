#include "storage/objects/tavfind.h"

#include <algorithm>
#include <cstring>

#include "engine/attrib/accessdocattrib.h"
#include "engine/baseopen/accmultydb.h"
#include "platform/framework/olelock.h"
#include "platform/win/heapmin.h"
#include "search/find.h"

IMPLEMENT_DYNCREATE(ClTavFind, CCmdTarget)

BEGIN_INTERFACE_MAP(ClTavFind, CCmdTarget)
    INTERFACE_PART(ClTavFind, IID_ISrvInitInstance, InitInstance)
    INTERFACE_PART(ClTavFind, IID_TavFind, Find)
    INTERFACE_PART(ClTavFind, IID_ISrvSetProgressNotify, SetProgress)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClTavFind, InitInstance)
IMPLEMENT_INTERFACE_UNKNOWN(ClTavFind, Find)
IMPLEMENT_INTERFACE_UNKNOWN(ClTavFind, SetProgress)

CString ClTavFind::FileName(const ClDocId& id) const
{
    const char* name = m_pAttr ? m_pAttr->Id2FileName(id) : nullptr;
    return name ? name : "";
}

ClTavFind::ClTavFind() { AfxOleLockApp(); }

ClTavFind::~ClTavFind()
{
    m_pFind.reset();
    AfxOleUnlockApp();
}

HRESULT ClTavFind::Init(IUnknown* data)
{
    if (!data)
        return E_FAIL;
    TavStorage* storage = nullptr;
    if (FAILED(data->QueryInterface(IID_TavStorage, reinterpret_cast<void**>(&storage))) || !storage)
        return E_FAIL;
    CAccMultyDB* base = nullptr;
    const HRESULT got = storage->GetAccMultyDB(&base);
    storage->Release();
    if (FAILED(got) || !base)
        return E_FAIL;
    ACCESS_DOC_ATTRIBUTES* store = base->pGetAccAttr();
    base->Release();
    if (!store)
        return E_FAIL;

    TavSchSource* source = nullptr;
    if (FAILED(data->QueryInterface(IID_TavSchSource, reinterpret_cast<void**>(&source))) || !source)
        return E_FAIL;
    m_last.SetUndef();
    m_strLastFile.Empty();
    IUnknown* allDocs = nullptr;
    source->CreateSearchObject(nullptr, 0, &allDocs);
    source->Release();
    if (!allDocs)
        return E_FAIL;
    const HRESULT hr = Attach(store, allDocs);
    allDocs->Release();  // the find holds its own reference
    if (SUCCEEDED(hr))
        m_pAllDocs = store->pGetDocIdArr();
    return hr;
}

HRESULT ClTavFind::Attach(ACCESS_DOC_ATTRIBUTES* store, IUnknown* allDocs)
{
    m_pAttr = store;
    m_pAllDocs = nullptr;
    if (m_pFind)
        m_pFind->Create(allDocs, ClQuery(true));
    else
        m_pFind = std::make_unique<ClFind>(allDocs, ClQuery(true));
    m_bSearched = false;
    m_bFinished = false;
    return S_OK;
}

HRESULT ClTavFind::Search(const ClQuery* query)
{
    if (!m_pFind)
        return E_UNEXPECTED;
    if (!query)
        return E_FAIL;
    const HRESULT reset = m_pFind->Reset(*query);
    // An array the store has since replaced is not the one the object walks.
    const bool walked = m_pAllDocs && m_pAllDocs == m_pAttr->pGetDocIdArr();
    m_pFind->SetBaseDocuments(walked ? m_pAllDocs : nullptr, walked && m_pAttr->DocIdArrIsRun());
    m_last.SetUndef();
    switch (m_pFind->GetError()) {
    case ClFindError::ERR_NONE:
        break;
    case ClFindError::ERR_BAD_TREE:
        return TAV_E_SCH_INTERNAL;
    default:
        return E_FAIL;
    }
    // A query that cannot be built records no error when one of its objects
    // answers no search interface: it must not pass for a search that finds
    // nothing.
    if (FAILED(reset))
        return E_FAIL;
    m_bSearched = true;
    m_bFinished = false;
    return S_OK;
}

bool ClTavFind::StartsRun(const ClDocId& id)
{
    // A result of another number starts a run whatever its file, so a name
    // is read only when a result has the number of the one delivered last:
    // a lookup per found document would cost more than the search itself.
    if (id.GetArtId() != m_last.GetArtId()) {
        m_last = id;
        m_bLastFileRead = false;
        return true;
    }
    return StartsRunOfNumber(id);
}

bool ClTavFind::StartsRunOfNumber(const ClDocId& id)
{
    if (!m_bLastFileRead) {
        m_strLastFile = FileName(m_last);
        m_bLastFileRead = true;
    }
    const CString file = FileName(id);
    // Byte by byte: the names are the base's own multibyte texts.
    if (std::strcmp(file.GetString(), m_strLastFile.GetString()) == 0)
        return false;
    m_last = id;
    m_strLastFile = file;
    return true;
}

ClDocId ClTavFind::NextRun()
{
    for (;;) {
        const ClDocId id = m_pFind->GetNext();
        if (id.IsUndef()) {
            EndRuns();
            return id;
        }
        if (StartsRun(id))
            return id;
    }
}

HRESULT ClTavFind::FindResult()
{
    switch (m_pFind->GetError()) {
    case ClFindError::ERR_NONE:
        return S_OK;
    case ClFindError::ERR_BAD_TREE:
        return TAV_E_SCH_INTERNAL;
    case ClFindError::ERR_TERMINATED:
        return TAV_E_SCH_SYNTAX;
    case ClFindError::ERR_OUT_OF_ORDER:
        return TAV_E_SCH_CHARACTER;
    case ClFindError::ERR_OBJECT_FAILED:
        return TAV_E_SCH_BRACKET;
    default:
        return E_FAIL;
    }
}

HRESULT ClTavFind::Next(ClDocId* out)
{
    if (!out)
        return E_POINTER;
    if (!m_pFind || !m_bSearched || m_bFinished)
        return E_UNEXPECTED;
    *out = NextRun();
    const HRESULT hr = FindResult();
    if (FAILED(hr))
        return hr;
    if (out->IsUndef()) {
        m_bFinished = true;
        WinHeapMin();
    }
    return S_OK;
}

HRESULT ClTavFind::FindAll(const ClQuery* query, ClDocIdArr** result)
{
    if (!result || !query)
        return E_FAIL;
    HRESULT hr = Search(query);
    if (FAILED(hr)) {
        *result = nullptr;
        WinHeapMin();
        return hr;
    }
    if (!*result)
        *result = new ClDocIdArr;
    // Written straight into the result, whose room doubles whenever it is
    // full: growing it by its own step of 256 elements would copy it over
    // and over, and gathering elsewhere first would copy every id once more.
    // The find fills the room in one call, and the results that start no
    // run are then taken out in place.
    ClDocIdArr& found = **result;
    INT_PTR count = 0;
    for (;;) {
        if (count == found.GetSize())
            found.SetSize(std::max<INT_PTR>(2 * count, kFirstRoom));
        ClDocId* ids = found.GetData();
        bool ended = false;
        const INT_PTR given = count + m_pFind->GetNextMany(ids + count, found.GetSize() - count, ended);
        for (INT_PTR i = count; i < given; ++i)
            if (StartsRun(ids[i]))
                ids[count++] = ids[i];
        // Whatever NextRun would have met after an error is not kept.
        if (m_pFind->HasError()) {
            hr = FindResult();
            break;
        }
        if (ended) {
            EndRuns();
            m_bFinished = true;
            break;
        }
    }
    found.SetSize(count, 256);
    if (SUCCEEDED(hr))
        WinHeapMin();
    return hr;
}

// --- ISrvInitInstance -------------------------------------------------------

HRESULT ClTavFind::XInitInstance::Init(LPBYTE data, int /*length*/)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFind, InitInstance)
    return pThis->Init(reinterpret_cast<IUnknown*>(data));
}

// --- TavFind ----------------------------------------------------------------

HRESULT ClTavFind::XFind::FindAll(const ClQuery* query, ClDocIdArr** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFind, Find)
    return pThis->FindAll(query, out);
}

HRESULT ClTavFind::XFind::Search(const ClQuery* query)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFind, Find)
    return pThis->Search(query);
}

HRESULT ClTavFind::XFind::Next(ClDocId* out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFind, Find)
    return pThis->Next(out);
}

// --- ISrvSetProgressNotify --------------------------------------------------

HRESULT ClTavFind::XSetProgress::SetProgressNotify(ISrvProgressNotify* notify)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFind, SetProgress)
    return pThis->m_pFind ? pThis->m_pFind->SetProgressNotify(notify) : E_FAIL;
}

HRESULT ClTavFind::XSetProgress::Terminate()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavFind, SetProgress)
    return pThis->m_pFind && pThis->m_pFind->Terminate() ? S_OK : E_FAIL;
}

HRESULT ClTavFind::XSetProgress::Reserved5()
{
    return E_NOTIMPL;
}

HRESULT ClTavFind::XSetProgress::Reserved6()
{
    return E_NOTIMPL;
}
