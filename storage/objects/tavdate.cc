/*
 * Limits two search sources to date attributes and builds their search objects. Each Init runs its
 * base class first and then checks the attribute type. Both CreateSearchObject methods go through
 * MakeDateSearch and differ in the run-time class and in the store they hand it: the whole base
 * for one, the tree's store for the other.
 */
#include "storage/objects/tavdate.h"

#include "classlib/services/sfccreate.h"
#include "engine/folders/accessfolder.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/attrib/attribbase.h"
#include "storage/search/schdatebase.h"
#include "storage/search/schdatefolderbase.h"

IMPLEMENT_DYNCREATE(ClTavDate, ClTavAttrib)
IMPLEMENT_DYNCREATE(ClTavDateFolder, ClTavFolder)

namespace {

bool IsDateAttribute(const ClAttribBase* attrib)
{
    return attrib && attrib->GetType() == ATTR_TYPE_DATE;
}

// The search object of runtimeClass made on the record for the condition.
HRESULT MakeDateSearch(const CRuntimeClass* runtimeClass, void* store, int32_t typeId, const void* condition,
                       IUnknown** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!condition)
        return E_FAIL;
    // The condition is copied whole into the record, so it must point to a full TAV_DATE_RANGE.
    // The store travels as void*, so its pointer type at the call has to be the one the search
    // class expects.
    TAV_DATE_SCH_INIT record{store, typeId, *static_cast<const TAV_DATE_RANGE*>(condition)};
    void* made = nullptr;
    const HRESULT hr =
        SfcNewInstance(runtimeClass, nullptr, IID_ISchPersist, &made, reinterpret_cast<LPBYTE>(&record), 0);
    *out = static_cast<IUnknown*>(made);
    // A success code without an object also counts as failure, and creation failures of every kind
    // become E_FAIL.
    return SUCCEEDED(hr) && made ? S_OK : E_FAIL;
}

}  // namespace

HRESULT ClTavDate::Init(LPBYTE data, int length)
{
    const HRESULT hr = ClTavAttrib::Init(data, length);
    if (FAILED(hr))
        return hr;
    return IsDateAttribute(m_pAttrib) ? S_OK : E_FAIL;
}

HRESULT ClTavDate::CreateSearchObject(const void* condition, int, IUnknown** out)
{
    return MakeDateSearch(RUNTIME_CLASS(ClSchDateBase), m_pAccMultyDB, GetTypeId(), condition, out);
}

int ClTavDate::GetPriority()
{
    return 40;
}

HRESULT ClTavDateFolder::Init(LPBYTE data, int length)
{
    const HRESULT hr = ClTavFolder::Init(data, length);
    if (FAILED(hr))
        return hr;
    return IsDateAttribute(m_pAttrib) ? S_OK : E_FAIL;
}

HRESULT ClTavDateFolder::CreateSearchObject(const void* condition, int, IUnknown** out)
{
    ACCESS_DOC_BASE* book = GetTreeStore();
    return MakeDateSearch(RUNTIME_CLASS(ClSchDateFolderBase), book, GetTypeId(), condition, out);
}
