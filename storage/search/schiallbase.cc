#include "storage/search/schiallbase.h"

#include <algorithm>
#include <cstdio>

#include "engine/attrib/accessdocattrib.h"
#include "engine/baseopen/accmultydb.h"
#include "platform/framework/olelock.h"
#include "contracts/tavinterfaces.h"

namespace {

// The first element of [first, last) for which before is false (before
// holds for a leading run): probes 1, 2, 4, ... elements ahead, then
// searches inside the last stride. The evaluation asks for documents a
// little ahead of the last one, so a step costs a few comparisons instead
// of a search over the rest of the base.
template <class Before>
const ClDocId* Gallop(const ClDocId* first, const ClDocId* last, Before before)
{
    if (first == last || !before(*first))
        return first;
    const ClDocId* passed = first;  // before holds here
    for (std::ptrdiff_t stride = 1;; stride *= 2) {
        if (stride >= last - passed)
            return std::partition_point(passed + 1, last, before);
        const ClDocId* probe = passed + stride;
        if (!before(*probe))
            return std::partition_point(passed + 1, probe, before);
        passed = probe;
    }
}

}  // namespace

IMPLEMENT_DYNCREATE(ClSchIAllBase, CCmdTarget)

BEGIN_INTERFACE_MAP(ClSchIAllBase, CCmdTarget)
    INTERFACE_PART(ClSchIAllBase, IID_ISchObject, SchIterator)
    INTERFACE_PART(ClSchIAllBase, IID_ISchIterator, SchIterator)
    INTERFACE_PART(ClSchIAllBase, IID_ISrvInitInstance, InitInstance)
    INTERFACE_PART(ClSchIAllBase, IID_ISrvSetProgressNotify, SetProgress)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClSchIAllBase, SchIterator)
IMPLEMENT_INTERFACE_UNKNOWN(ClSchIAllBase, InitInstance)
IMPLEMENT_INTERFACE_UNKNOWN(ClSchIAllBase, SetProgress)

ClSchIAllBase::ClSchIAllBase() { AfxOleLockApp(); }

ClSchIAllBase::~ClSchIAllBase()
{
    if (m_pStore)
        m_pStore->Release();
    if (m_pSink)
        m_pSink->Release();
    AfxOleUnlockApp();
}

HRESULT ClSchIAllBase::Init(IUnknown* storage)
{
    if (!storage)
        return E_FAIL;
    TavStorage* tav = nullptr;
    if (FAILED(storage->QueryInterface(IID_TavStorage, reinterpret_cast<void**>(&tav))) || !tav)
        return E_FAIL;
    CAccMultyDB* base = nullptr;
    ACCESS_DOC_ATTRIBUTES* store = nullptr;
    HRESULT hr = E_FAIL;
    if (SUCCEEDED(tav->GetAccMultyDB(&base)) && base && SUCCEEDED(base->hGetAccAttr(&store)) && store) {
        hr = Attach(store);
        store->Release();
    }
    if (base)
        base->Release();
    tav->Release();
    return hr;
}

HRESULT ClSchIAllBase::Attach(ACCESS_DOC_ATTRIBUTES* store)
{
    if (m_pStore)
        m_pStore->Release();
    m_pStore = nullptr;
    m_pAllDocs = store ? store->GetAllDocsArray() : nullptr;
    if (!m_pAllDocs)
        return E_FAIL;
    store->AddRef();
    m_pStore = store;
    m_nCurrent = 0;
    m_nLastReported = 0;
    m_nReportStep = 0;
    m_nRangePending = 1;
    return S_OK;
}

void ClSchIAllBase::SetRange()
{
    if (!m_nRangePending || !m_pSink || !m_pAllDocs)
        return;
    const int count = static_cast<int>(m_pAllDocs->GetSize());
    m_pSink->SetRange(0, count);
    m_nRangePending = 0;
    m_nReportStep = count / 64;
}

void ClSchIAllBase::ReportPosition()
{
    if (!m_pSink || m_nCurrent < 0 || m_nCurrent - m_nLastReported <= m_nReportStep)
        return;
    m_pSink->SetPos(m_nCurrent);
    m_nLastReported = m_nCurrent;
}

const ClDocId* ClSchIAllBase::Begin() const
{
    return m_pAllDocs->GetData() + std::max<int32_t>(m_nCurrent, 0);
}

template <class Before>
const ClDocId* ClSchIAllBase::From(Before before) const
{
    // Positions come in ascending order between two resets of one search,
    // but several searches may walk this object in turn (the include and
    // exclude texts of one control): one asking for a place behind the
    // current index searches again from the start.
    const ClDocId* begin = std::min(Begin(), End());
    if (begin != m_pAllDocs->GetData() && !before(begin[-1]))
        begin = m_pAllDocs->GetData();
    return Gallop(begin, End(), before);
}

const ClDocId* ClSchIAllBase::End() const
{
    return m_pAllDocs->GetData() + m_pAllDocs->GetSize();
}

HRESULT ClSchIAllBase::GetNext(ClDocId* pos)
{
    if (!pos)
        return E_POINTER;
    SetRange();
    if (!m_pAllDocs) {
        pos->SetUndef();
        return S_OK;
    }
    const ClDocId* data = m_pAllDocs->GetData();
    const ClDocId* end = End();
    const ClDocId from = *pos;
    const ClDocId* candidate = from.GetArtId() == 0 ? data : From([&](const ClDocId& id) { return !(from < id); });
    // The other parts of the given document are not another document.
    while (candidate != end && candidate->GetArtId() == pos->GetArtId())
        ++candidate;
    if (candidate == end) {
        pos->SetUndef();
    } else {
        m_nCurrent = static_cast<int32_t>(candidate - data);
        *pos = *candidate;
    }
    ReportPosition();
    return S_OK;
}

HRESULT ClSchIAllBase::GetNextOrEqual(ClDocId* pos)
{
    if (!pos)
        return E_POINTER;
    if (pos->GetArtId() == 0)
        return GetNext(pos);
    // Without a sink there is no progress to give: the two reports are
    // not even called, at each document of a walk.
    if (m_pSink && m_nRangePending)
        SetRange();
    if (!m_pAllDocs) {
        pos->SetUndef();
        return S_OK;
    }
    const ClDocId* data = m_pAllDocs->GetData();
    const ClDocId* end = End();
    const DWORD art = pos->GetArtId();
    // The first element of the document or after it. A walk over the base
    // asks for the current document or one a little ahead. Where the
    // documents from the current one on have consecutive numbers (a base
    // without gaps), the one asked stands as many elements ahead as its
    // number is: that element is looked at before a search.
    const ClDocId* found = Begin();
    if (found < end && found->GetArtId() < art) {
        const DWORD ahead = art - found->GetArtId();
        if (ahead < static_cast<DWORD>(end - found) && found[ahead].GetArtId() == art)
            found += ahead;
        else
            ++found;
    }
    if (found >= end || found->GetArtId() < art || (found != data && found[-1].GetArtId() >= art)) {
        const ClDocId first(art, 0);
        found = From([&](const ClDocId& id) { return id < first; });
    }
    if (found == end) {
        pos->SetUndef();
        m_nCurrent = 0;
        return S_OK;
    }
    // The document moves, the field asked for stays.
    pos->SetArtId(found->GetArtId());
    const auto index = static_cast<int32_t>(found - data);
    if (index != m_nCurrent) {
        m_nCurrent = index;
        if (m_pSink)
            ReportPosition();
    }
    return S_OK;
}

HRESULT ClSchIAllBase::SetProgressNotify(ISrvProgressNotify* sink)
{
    if (sink)
        sink->AddRef();
    if (m_pSink)
        m_pSink->Release();
    m_pSink = sink;
    SetRange();
    return S_OK;
}

// --- ISchObject and ISchIterator --------------------------------------------

HRESULT ClSchIAllBase::XSchIterator::Dump(LPSTR buffer, int size)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (buffer && size > 0)
        std::snprintf(buffer, static_cast<size_t>(size), "%s", "IteratorEx, All base");
    return S_OK;
}

HRESULT ClSchIAllBase::XSchIterator::GetFind(ClFind** find)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (find)
        *find = nullptr;
    return S_OK;
}

HRESULT ClSchIAllBase::XSchIterator::GetNext(ClDocId* pos)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchIAllBase, SchIterator)
    return pThis->GetNext(pos);
}

HRESULT ClSchIAllBase::XSchIterator::GetNextOrEqual(ClDocId* pos)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchIAllBase, SchIterator)
    return pThis->GetNextOrEqual(pos);
}

HRESULT ClSchIAllBase::XSchIterator::Check(ClDocId* /*pos*/, int* /*answer*/)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return E_NOTIMPL;
}

HRESULT ClSchIAllBase::XSchIterator::Reset()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchIAllBase, SchIterator)
    pThis->m_nCurrent = 0;
    pThis->m_nLastReported = 0;
    return S_OK;
}

// --- ISrvInitInstance -------------------------------------------------------

HRESULT ClSchIAllBase::XInitInstance::Init(LPBYTE data, int /*length*/)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchIAllBase, InitInstance)
    return pThis->Init(reinterpret_cast<IUnknown*>(data));
}

// --- ISrvSetProgressNotify --------------------------------------------------

HRESULT ClSchIAllBase::XSetProgress::SetProgressNotify(ISrvProgressNotify* notify)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchIAllBase, SetProgress)
    return pThis->SetProgressNotify(notify);
}

HRESULT ClSchIAllBase::XSetProgress::Terminate()
{
    return E_NOTIMPL;
}

HRESULT ClSchIAllBase::XSetProgress::Reserved5()
{
    return E_NOTIMPL;
}

HRESULT ClSchIAllBase::XSetProgress::Reserved6()
{
    return E_NOTIMPL;
}
