/*
 * Compares synonym leaves and converts their low part to and from four packed bytes; the high part
 * travels outside these bytes, as the caller's flag.
 */
#include "engine/wordindex/fndsynobj.h"

#include <vector>

#include "platform/win/lebytes.h"

int ClFndSynObj::IsEqual(const ClFndLogicObj& other) const
{
    // A leaf of another class gives null here and so compares unequal.
    const auto* syn = dynamic_cast<const ClFndSynObj*>(&other);
    return syn && syn->m_high == m_high && syn->m_low == m_low;
}

void ClFndSynObj::AddToPack(std::vector<BYTE>* buffer) const
{
    BYTE low[4];
    LeStore32(low, m_low);
    buffer->insert(buffer->end(), low, low + 4);
}

ClFndSynObj* ClFndSynObj::UnPack(const BYTE** cursor, bool high)
{
    const DWORD low = LeLoad32(*cursor);
    *cursor += 4;
    return new ClFndSynObj(high ? 1 : 0, low, false);
}
