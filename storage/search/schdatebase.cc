/*
 * Tests a document's list of dates against a kept range and gives that range its display text and
 * archive form. Init ties the object to a store and sets the range that Answer reads, while a load
 * through Serialize replaces the two dates and leaves the out-of mode alone. The text and archive
 * helpers are free functions that need only a range.
 */
#include "storage/search/schdatebase.h"

#include <cstdio>

#include "engine/baseopen/accmultydb.h"
#include "platform/framework/archive.h"

IMPLEMENT_DYNCREATE(ClSchDateBase, ClSchValueFilter)

void TavDumpDateRange(const char* kind, const TAV_DATE_RANGE& range, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    char from[16] = {};
    char to[16] = {};
    range.m_from.strGetDate(".", from, FALSE);
    range.m_to.strGetDate(".", to, FALSE);
    std::snprintf(buffer, static_cast<size_t>(size), "%s, Date %s%s - %s", kind, range.m_outOf ? "out of " : "", from,
                  to);
}

HRESULT TavSerializeDateRange(CArchive* archive, TAV_DATE_RANGE* range)
{
    if (archive->IsStoring()) {
        *archive << static_cast<uint32_t>(range->m_from.GetBufDate()) << static_cast<uint32_t>(range->m_to.GetBufDate());
        return S_OK;
    }
    // Both dates go into locals first, so a cut archive leaves the range as it was.
    uint32_t from = 0;
    uint32_t to = 0;
    *archive >> from >> to;
    if (archive->IsFailed())
        return E_FAIL;
    range->m_from = from;
    range->m_to = to;
    return S_OK;
}

HRESULT ClSchDateBase::Init(const void* record)
{
    const auto* init = static_cast<const TAV_DATE_SCH_INIT*>(record);
    if (!init || !init->m_pStore)
        return E_FAIL;
    Keep(static_cast<CAccMultyDB*>(init->m_pStore), init->m_nTypeId);
    m_range = init->m_range;
    return S_OK;
}

int ClSchDateBase::Answer(const uint8_t* list) const
{
    return TavDateAnswer(list, m_range);
}

void ClSchDateBase::Dump(LPSTR buffer, int size) const
{
    TavDumpDateRange("Filter", m_range, buffer, size);
}

HRESULT ClSchDateBase::Serialize(CArchive* archive)
{
    return TavSerializeDateRange(archive, &m_range);
}
