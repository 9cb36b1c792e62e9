/*
 * Finds documents through the names of date folders instead of testing each document's dates. Init
 * binds a folder store and a range, GetArray turns the range into name intervals, walks the
 * folders of each and keeps the sorted result for later calls. The interface parts at the end
 * forward to these methods or give fixed answers.
 */
#include "storage/search/schdatefolderbase.h"

#include <algorithm>

#include "engine/folders/accessfolder.h"
#include "platform/framework/olelock.h"

IMPLEMENT_DYNCREATE(ClSchDateFolderBase, CCmdTarget)

BEGIN_INTERFACE_MAP(ClSchDateFolderBase, CCmdTarget)
    INTERFACE_PART(ClSchDateFolderBase, IID_ISchObject, DateFind)
    INTERFACE_PART(ClSchDateFolderBase, IID_ISchDateFind, DateFind)
    INTERFACE_PART(ClSchDateFolderBase, IID_ISrvInitInstance, InitInstance)
    INTERFACE_PART(ClSchDateFolderBase, IID_ISchPersist, Persist)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClSchDateFolderBase, DateFind)
IMPLEMENT_INTERFACE_UNKNOWN(ClSchDateFolderBase, InitInstance)
IMPLEMENT_INTERFACE_UNKNOWN(ClSchDateFolderBase, Persist)

namespace {

// The name above every date text.
constexpr char kAboveDates[] = "G";

// Year first and no separator make text order equal date order: 5 March 2001 gives "20010305",
// which sorts below "20010401".
std::string SortableText(const clDATE& date)
{
    char text[16] = {};
    date.strGetDate(nullptr, text, TRUE);
    return text;
}

// Adds to the day count of the date-time value, so month and year ends carry over: 1 March 2001
// shifted by -1 gives "20010228".
std::string ShiftedText(const clDATE& date, int days)
{
    COleDateTime moment = date;
    moment.m_dt += days;
    return SortableText(clDATE(moment));
}

// What the enumeration callback needs, handed through its untyped user pointer.
struct FOLDER_WALK {
    ACCESS_FOLDER* m_pStore;
    DBA_ARRAY m_handles;
    ClDocIdArr* m_pResult;
};

// Collects one folder's documents into the shared result. The handle array is reused, so it is
// emptied before each folder; 0 reports a failed read.
int AddFolderDocs(uint32_t folder, void* user)
{
    auto* walk = static_cast<FOLDER_WALK*>(user);
    walk->m_handles.RemoveAll();
    return walk->m_pStore->GetAllSubDoc(folder, &walk->m_handles, walk->m_pResult) ? 1 : 0;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> TavDateNameRanges(const TAV_DATE_RANGE& range)
{
    const bool fromSet = !range.m_from.IsEmpty();
    const bool toSet = !range.m_to.IsEmpty();
    std::vector<std::pair<std::string, std::string>> ranges;
    if (range.m_outOf == 0) {
        if (fromSet || toSet)
            ranges.emplace_back(fromSet ? SortableText(range.m_from) : "", toSet ? SortableText(range.m_to) : kAboveDates);
        return ranges;
    }
    // The intervals include their ends, so the shift by a day keeps the boundary dates out:
    // outside 10 to 20 March 2001 gives ["", "20010309"] and ["20010321", "G"].
    if (fromSet)
        ranges.emplace_back("", ShiftedText(range.m_from, -1));
    if (toSet)
        ranges.emplace_back(ShiftedText(range.m_to, 1), kAboveDates);
    return ranges;
}

ClSchDateFolderBase::ClSchDateFolderBase() { AfxOleLockApp(); }

ClSchDateFolderBase::~ClSchDateFolderBase()
{
    if (m_pStore)
        m_pStore->Release();
    AfxOleUnlockApp();
}

HRESULT ClSchDateFolderBase::Init(const TAV_DATE_SCH_INIT* record)
{
    if (!record || !record->m_pStore)
        return E_FAIL;
    // The untyped pointer must have been stored as ACCESS_DOC_BASE*, the type it is cast back to;
    // the dynamic cast then turns down a store of another kind.
    auto* store = dynamic_cast<ACCESS_FOLDER*>(static_cast<ACCESS_DOC_BASE*>(record->m_pStore));
    if (!store)
        return E_FAIL;
    // Taken before the old reference is dropped, so binding the same store again cannot free it in
    // between.
    store->AddRef();
    if (m_pStore)
        m_pStore->Release();
    m_pStore = store;
    m_nTypeId = record->m_nTypeId;
    m_range = record->m_range;
    // The kept array belongs to the former store and range. Emptying it also changes what an
    // earlier GetArray pointer shows.
    m_result.RemoveAll();
    m_nComputed = 0;
    return S_OK;
}

ClDocIdArr* ClSchDateFolderBase::GetArray()
{
    // A flag, not the array's size, marks the work as done, so an empty result is not searched for
    // again.
    if (m_nComputed)
        return &m_result;
    if (!m_pStore)
        return nullptr;
    m_result.RemoveAll();
    FOLDER_WALK walk{m_pStore, {}, &m_result};
    for (const auto& [low, high] : TavDateNameRanges(m_range)) {
        if (!m_pStore->EnumerateFoldrerByName(low.c_str(), high.c_str(), AddFolderDocs, &walk)) {
            // Drops what earlier folders or the first interval already gave, so a partial result
            // is never handed out.
            m_result.RemoveAll();
            return nullptr;
        }
    }
    // Folders are visited by name interval, which says nothing about document ids, so the order by
    // id is made here over all intervals together.
    std::sort(m_result.GetData(), m_result.GetData() + m_result.GetSize());
    m_nComputed = 1;
    return &m_result;
}

void ClSchDateFolderBase::Dump(LPSTR buffer, int size) const
{
    TavDumpDateRange("Find", m_range, buffer, size);
}

// --- ISchObject and ISchDateFind --------------------------------------------

HRESULT ClSchDateFolderBase::XDateFind::Dump(LPSTR buffer, int size)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchDateFolderBase, DateFind)
    pThis->Dump(buffer, size);
    return S_OK;
}

HRESULT ClSchDateFolderBase::XDateFind::GetFind(ClFind** find)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // There is no ClFind to offer: the caller gets null with success and takes the documents from
    // GetArray.
    if (find)
        *find = nullptr;
    return S_OK;
}

ClDocIdArr* ClSchDateFolderBase::XDateFind::GetArray()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchDateFolderBase, DateFind)
    return pThis->GetArray();
}

HRESULT ClSchDateFolderBase::XDateFind::CheckAt(LONG*, int*)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return E_NOTIMPL;
}

HRESULT ClSchDateFolderBase::XDateFind::Reset()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return E_NOTIMPL;
}

// --- ISrvInitInstance -------------------------------------------------------

HRESULT ClSchDateFolderBase::XInitInstance::Init(LPBYTE data, int)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchDateFolderBase, InitInstance)
    return pThis->Init(reinterpret_cast<const TAV_DATE_SCH_INIT*>(data));
}

// --- ISchPersist ------------------------------------------------------------

HRESULT ClSchDateFolderBase::XPersist::GetName(const char**)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return S_OK;
}

HRESULT ClSchDateFolderBase::XPersist::Serialize(CArchive* archive)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchDateFolderBase, Persist)
    return archive ? TavSerializeDateRange(archive, &pThis->m_range) : E_FAIL;
}
