/*
 * Holds one status mask and applies it to the value list of a document. Init takes the mask from
 * the record or Serialize from an archive, and Answer passes it to TavStatusAnswer.
 */
#include "storage/search/schstatusbase.h"

#include <cstdio>

#include "platform/framework/archive.h"
#include "storage/search/tavvaluescan.h"

IMPLEMENT_DYNCREATE(ClSchStatusBase, ClSchValueFilter)

HRESULT ClSchStatusBase::Init(const void* record)
{
    const auto* init = static_cast<const TAV_STATUS_SCH_INIT*>(record);
    if (!init || !init->m_pBase)
        return E_FAIL;
    Keep(init->m_pBase, init->m_nTypeId);
    // A record mask of 0x00018002 is kept as 0x8002.
    m_nMask = static_cast<uint16_t>(init->m_nMask);
    return S_OK;
}

int ClSchStatusBase::Answer(const uint8_t* list) const
{
    return TavStatusAnswer(list, m_nMask);
}

void ClSchStatusBase::Dump(LPSTR buffer, int size) const
{
    std::snprintf(buffer, static_cast<size_t>(size), "Filter, Status %08X", m_nMask);
}

HRESULT ClSchStatusBase::Serialize(CArchive* archive)
{
    if (archive->IsStoring()) {
        *archive << m_nMask;
        return S_OK;
    }
    // Read into a local first, so a failed archive leaves the old mask in place.
    uint16_t mask = 0;
    *archive >> mask;
    if (archive->IsFailed())
        return E_FAIL;
    m_nMask = mask;
    return S_OK;
}
