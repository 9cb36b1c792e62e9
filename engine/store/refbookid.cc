// REF_BOOK_ID: its forms (32-bit id, document id, key form, archive form)
// and its order; the shared constants.
#include "engine/store/refbookid.h"

// Static objects in other source files should not read these constants in their constructors, as
// the order of initialisation between files is not fixed.
const REF_BOOK_ID EMPTY_BOOK_ID;
const REF_BOOK_ID ROOT_BOOK_ID(0xFFFFFFFFu);
const REF_BOOK_ID FIRST_BOOK_ID(sBOOK_ID{1, 1});
const FULL_REF_BOOK_ID EMPTY_FULL_BOOK_ID;

int REF_BOOK_ID::IsEqual(const ClFndLogicObj& other) const
{
    // A FULL_REF_BOOK_ID passes this cast too, and its store is then not compared.
    const auto* id = dynamic_cast<const REF_BOOK_ID*>(&other);
    return id && Compare(id) == 0;
}

void REF_BOOK_ID::EmptyId()
{
    SetId(uint16_t{0}, 0u);
}

void REF_BOOK_ID::SetId(uint32_t id)
{
    SetId(static_cast<uint16_t>(id == 0xFFFFFFFFu ? 0xFFFF : 0), id);
}

void REF_BOOK_ID::SetId(const ClDocId* id)
{
    // The sub-position is lost: field id 0x00030005 gives high part 3, which converts back to
    // 0x00030000.
    SetId(static_cast<uint16_t>(id->GetFieldId() >> 16), id->GetArtId());
}

void REF_BOOK_ID::SetId(const void* buffer)
{
    const auto* b = static_cast<const uint8_t*>(buffer);
    // The bytes 00 02 00 00 01 05 give (2, 261). The cast before the shift by 24 keeps a byte
    // above 127 out of a signed int's sign bit.
    SetId(static_cast<uint16_t>(b[0] << 8 | b[1]),
          static_cast<uint32_t>(b[2]) << 24 | static_cast<uint32_t>(b[3]) << 16 | static_cast<uint32_t>(b[4]) << 8 |
              b[5]);
}

void REF_BOOK_ID::SetId(const void* buffer, size_t length)
{
    if (!buffer || length < kKeySize)
        EmptyId();
    else
        SetId(buffer);
}

unsigned int REF_BOOK_ID::GetBuff(void* buffer) const
{
    auto* b = static_cast<uint8_t*>(buffer);
    b[0] = static_cast<uint8_t>(m_high >> 8);
    b[1] = static_cast<uint8_t>(m_high);
    for (int i = 0; i < 4; ++i)
        b[2 + i] = static_cast<uint8_t>(m_low >> (24 - 8 * i));
    return kKeySize;
}

int REF_BOOK_ID::Compare(const REF_BOOK_ID* other) const
{
    // The high part decides alone when it differs, so (1, 0) is above (0, 0xFFFFFFFF).
    if (m_high != other->m_high)
        return m_high < other->m_high ? -1 : 1;
    if (m_low != other->m_low)
        return m_low < other->m_low ? -1 : 1;
    return 0;
}

REF_BOOK_ID::operator ClDocId() const
{
    return ClDocId(m_low, static_cast<DWORD>(m_high) << 16);
}

void REF_BOOK_ID::SerializeObj(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_high << m_low;
        return;
    }
    uint16_t high = 0;
    uint32_t low = 0;
    // The order and widths must match the storing branch above.
    ar >> high >> low;
    SetId(high, low);
}
