#include "common/model/docid.h"

IMPLEMENT_DYNAMIC(ClDocIdArr, CObject)

namespace {

int Sign3(DWORD a, DWORD b)
{
    return a > b ? 1 : (a < b ? -1 : 0);
}

// pos * kEnd / total in 64 bits, stored as 32.
LONG Scale(LONG total, LONG pos)
{
    return static_cast<LONG>(static_cast<int64_t>(pos) * ClOrvDocPosition::kEnd / static_cast<int64_t>(total));
}

}  // namespace

int ClDocId::CmpDocId(const ClDocId& other) const
{
    if (int art = Sign3(m_ArtId, other.m_ArtId))
        return art;
    return Sign3(m_FieldId, other.m_FieldId);
}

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

int ClDocId::Compare(const ClDocId& a, const ClDocId& b, BOOL precise)
{
    if (int art = Sign3(a.m_ArtId, b.m_ArtId))
        return art;
    DWORD fieldA = a.GetRefineFieldId();
    DWORD fieldB = b.GetRefineFieldId();
    if (!precise && (fieldA == 0 || fieldB == 0))
        return 0;
    return Sign3(fieldA, fieldB);
}

ClDocId ClDocId::GetMin(const ClDocId& a, const ClDocId& b, BOOL precise)
{
    if (a.m_ArtId != b.m_ArtId)
        return a.m_ArtId < b.m_ArtId ? a : b;
    DWORD fieldA = a.GetRefineFieldId();
    DWORD fieldB = b.GetRefineFieldId();
    if (!precise) {
        // The whole document (0) wraps to the largest number and loses.
        fieldA -= 1;
        fieldB -= 1;
    }
    if (fieldA != fieldB)
        return fieldA < fieldB ? a : b;
    // Same field: the larger sub-position; the first operand on a tie.
    return (b.m_FieldId & 0xFFFFu) > (a.m_FieldId & 0xFFFFu) ? b : a;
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
    return static_cast<LONG>(static_cast<int64_t>(total) * m_value / ClOrvDocPosition::kEnd);
}
