/*
 * Steps document ids in order and converts positions to and from a scale independent of document
 * length.
 */
#include "common/model/docid.h"

IMPLEMENT_DYNAMIC(ClDocIdArr, CObject)

namespace {

// pos * kEnd / total in 64 bits, stored as 32.
LONG Scale(LONG total, LONG pos)
{
    return static_cast<LONG>(static_cast<int64_t>(pos) * ClOrvDocPosition::kEnd / static_cast<int64_t>(total));
}

}  // namespace

ClDocId& ClDocId::operator++()
{
    if (m_FieldId == 0xFFFFFFFFu) {
        m_FieldId = 0;
        ++m_ArtId;
    } else {
        ++m_FieldId;
    }
    return *this;
}

ClDocIdArr::ClDocIdArr()
{
    SetSize(0, 1000);
}

ClOrvDocPosition::ClOrvDocPosition(LONG total, LONG pos)
{
    if (total != 0 && pos >= 0)
        m_value = Scale(total, pos);
}

void ClOrvDocPosition::Put(LONG total, LONG pos)
{
    m_value = total != 0 ? Scale(total, pos) : -1;
}

LONG ClOrvDocPosition::Get(LONG total) const
{
    if (total == 0 || m_value < 0)
        return 0;
    // Both conversions truncate, so a position can come back one lower: 50 of 200 is stored as
    // 536870911 and read back as 49.
    return static_cast<LONG>(static_cast<int64_t>(total) * m_value / ClOrvDocPosition::kEnd);
}
