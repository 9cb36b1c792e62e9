/*
 * Judges candidate documents by the values of one attribute, leaving the judgement itself to
 * derived classes. Keep stores the base and the attribute type; Check looks up the document's
 * value list there and passes it to the virtual Answer. The interface parts filter out some null
 * arguments and forward the rest.
 */
#include "storage/search/schvaluefilter.h"

#include "common/model/docid.h"
#include "engine/baseopen/accmultydb.h"
#include "platform/framework/olelock.h"

// Run-time type information only, without dynamic creation, because the class has pure virtual
// methods and cannot be instantiated.
IMPLEMENT_DYNAMIC(ClSchValueFilter, CCmdTarget)

BEGIN_INTERFACE_MAP(ClSchValueFilter, CCmdTarget)
    INTERFACE_PART(ClSchValueFilter, IID_ISchObject, SchFilter)
    INTERFACE_PART(ClSchValueFilter, IID_ISchFilter, SchFilter)
    INTERFACE_PART(ClSchValueFilter, IID_ISrvInitInstance, InitInstance)
    INTERFACE_PART(ClSchValueFilter, IID_ISchPersist, Persist)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClSchValueFilter, SchFilter)
IMPLEMENT_INTERFACE_UNKNOWN(ClSchValueFilter, InitInstance)
IMPLEMENT_INTERFACE_UNKNOWN(ClSchValueFilter, Persist)

ClSchValueFilter::ClSchValueFilter() { AfxOleLockApp(); }

ClSchValueFilter::~ClSchValueFilter()
{
    // Null when Keep was never called.
    if (m_pBase)
        m_pBase->Release();
    AfxOleUnlockApp();
}

void ClSchValueFilter::Keep(CAccMultyDB* base, int32_t typeId)
{
    // The new reference is taken before the old one is released. If the same base is kept again
    // with a count of 1, it goes 1, 2, 1; the other order would destroy it at 0. base must not be
    // null.
    base->AddRef();
    if (m_pBase)
        m_pBase->Release();
    m_pBase = base;
    m_nTypeId = typeId;
}

// The lookup works on a copy of the position, so whatever it does to the id, the caller's position
// stays put.
HRESULT ClSchValueFilter::Check(ClDocId* pos, int* answer)
{
    if (!pos || !answer)
        return E_POINTER;
    if (!m_pBase)
        return E_FAIL;
    // A document without a value is no failure of the search: it simply
    // does not match, whatever the condition.
    ClDocId id = *pos;
    *answer = Answer(m_pBase->GetAttribValueByDocId(m_nTypeId, id));
    return S_OK;
}

// --- ISchObject and ISchFilter ----------------------------------------------

HRESULT ClSchValueFilter::XSchFilter::Dump(LPSTR buffer, int size)
{
    // The buffer is checked here, so a derived Dump called through the interface gets a non-null
    // buffer and a positive size.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchValueFilter, SchFilter)
    if (buffer && size > 0)
        pThis->Dump(buffer, size);
    return S_OK;
}

HRESULT ClSchValueFilter::XSchFilter::GetFind(ClFind** find)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (find)
        *find = nullptr;
    return S_OK;
}

HRESULT ClSchValueFilter::XSchFilter::Check(ClDocId* pos, int* answer)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchValueFilter, SchFilter)
    return pThis->Check(pos, answer);
}

// A filter has no walk of its own to rewind.
HRESULT ClSchValueFilter::XSchFilter::Reset()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return E_NOTIMPL;
}

// --- ISrvInitInstance -------------------------------------------------------

HRESULT ClSchValueFilter::XInitInstance::Init(LPBYTE data, int)
{
    // Null data is passed on; refusing it is the job of the derived Init.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClSchValueFilter, InitInstance)
    return pThis->Init(data);
}

// --- ISchPersist ------------------------------------------------------------

HRESULT ClSchValueFilter::XPersist::GetName(const char**)
{
    // Succeeds without writing a name, so a caller must set its pointer beforehand.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return S_OK;
}

HRESULT ClSchValueFilter::XPersist::Serialize(CArchive* archive)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // A null archive stops here, so the derived Serialize can use the pointer without a test.
    METHOD_PROLOGUE(ClSchValueFilter, Persist)
    return archive ? pThis->Serialize(archive) : E_FAIL;
}
