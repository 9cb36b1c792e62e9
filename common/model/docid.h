// Document ids, the id array and positions inside a document.
//
// ClDocId names one document of a base (ArtId, 0: undefined) or one field
// of it (FieldId: field number in the high 16 bits, 0 = the whole
// document; a sub-position in the low 16 bits). Ids are 8-byte values
// copied freely; they order by ArtId, then FieldId, both unsigned.
//
// Compare and GetMin are the search evaluation's merge primitives: they
// look at field numbers only (sub-positions never decide Compare), and
// when not precise a whole-document id matches, and loses to, any field of
// its document.
//
// ClOrvDocPosition is a position scaled to 0..0x7FFFFFFF (the end of the
// document); a negative value means no position.
#pragma once

#include "platform/framework/carray.h"
#include "platform/win/types.h"

class ClDocId {
public:
    ClDocId() = default;
    ClDocId(DWORD art, DWORD field) : m_ArtId(art), m_FieldId(field) {}
    // The third value is accepted for the callers' sake and not used.
    ClDocId(DWORD art, WORD fieldNo, WORD third) { SetValue(art, fieldNo, third); }
    ClDocId(const ClDocId&) = default;
    ClDocId& operator=(const ClDocId&) = default;

    void SetValue(DWORD art, DWORD field)
    {
        m_ArtId = art;
        m_FieldId = field;
    }
    void SetValue(DWORD art, WORD fieldNo, WORD /*third*/)
    {
        m_ArtId = art;
        m_FieldId = static_cast<DWORD>(fieldNo) << 16;
    }

    DWORD GetArtId() const { return m_ArtId; }
    void SetArtId(DWORD art) { m_ArtId = art; }
    DWORD GetFieldId() const { return m_FieldId; }
    void SetFieldId(DWORD field) { m_FieldId = field; }
    // The field number part: FieldId without its sub-position.
    DWORD GetRefineFieldId() const { return m_FieldId & 0xFFFF0000u; }
    void RefineFieldId() { m_FieldId &= 0xFFFF0000u; }

    // Undefined means ArtId 0, whatever the FieldId holds.
    bool IsUndef() const { return m_ArtId == 0; }
    bool IsEmpty() const { return m_ArtId == 0; }
    void SetUndef() { m_ArtId = m_FieldId = 0; }

    bool operator==(const ClDocId& other) const { return CmpDocId(other) == 0; }
    bool operator!=(const ClDocId& other) const { return CmpDocId(other) != 0; }
    bool operator<(const ClDocId& other) const { return CmpDocId(other) < 0; }
    bool operator>(const ClDocId& other) const { return CmpDocId(other) > 0; }
    bool operator<=(const ClDocId& other) const { return CmpDocId(other) <= 0; }
    bool operator>=(const ClDocId& other) const { return CmpDocId(other) >= 0; }

    // The next id in the order: FieldId + 1, carrying into ArtId.
    ClDocId& operator++();

    // 1, 0 or -1 by ArtId, then by field number; when not precise a field
    // number 0 (the whole document) equals any field of the same document.
    // Inline, as GetMin: the evaluation calls them at every step.
    static int Compare(const ClDocId& a, const ClDocId& b, BOOL precise)
    {
        if (int art = Sign3(a.m_ArtId, b.m_ArtId))
            return art;
        const DWORD fieldA = a.GetRefineFieldId();
        const DWORD fieldB = b.GetRefineFieldId();
        if (!precise && (fieldA == 0 || fieldB == 0))
            return 0;
        return Sign3(fieldA, fieldB);
    }
    // Compare(a, b, precise) == 0, put whole into the caller, where a call
    // of Compare would cost more than the test.
    [[gnu::always_inline]] static bool Same(const ClDocId& a, const ClDocId& b, BOOL precise)
    {
        if (a.m_ArtId != b.m_ArtId)
            return false;
        const DWORD fieldA = a.GetRefineFieldId();
        const DWORD fieldB = b.GetRefineFieldId();
        return fieldA == fieldB || (!precise && (fieldA == 0 || fieldB == 0));
    }
    // A copy of the smaller operand; see the header comment for the rules.
    static ClDocId GetMin(const ClDocId& a, const ClDocId& b, BOOL precise)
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

    // 0 when equal, else -1 or 1: by ArtId, then by the whole FieldId,
    // both unsigned. The comparison operators are built on it.
    int CmpDocId(const ClDocId& other) const
    {
        if (int art = Sign3(m_ArtId, other.m_ArtId))
            return art;
        return Sign3(m_FieldId, other.m_FieldId);
    }

private:
    static int Sign3(DWORD a, DWORD b) { return a > b ? 1 : (a < b ? -1 : 0); }

    DWORD m_ArtId = 0;
    DWORD m_FieldId = 0;
};

static_assert(sizeof(ClDocId) == 8, "ids are stored and passed as 8 bytes");

// The array of ids; grows by 1000 elements at a time.
class ClDocIdArr : public CArray<ClDocId, const ClDocId&> {
    DECLARE_DYNAMIC(ClDocIdArr)

public:
    ClDocIdArr();
};

class ClOrvDocPosition {
public:
    static constexpr LONG kEnd = 0x7FFFFFFF;

    ClOrvDocPosition() = default;
    // pos of total, scaled; empty when total is 0 or pos is negative.
    ClOrvDocPosition(LONG total, LONG pos);
    explicit ClOrvDocPosition(LONG value) : m_value(value) {}
    ClOrvDocPosition(const ClOrvDocPosition&) = default;
    ClOrvDocPosition& operator=(const ClOrvDocPosition&) = default;
    ClOrvDocPosition& operator=(int value)
    {
        m_value = value;
        return *this;
    }

    void Empty() { m_value = -1; }
    bool IsEmpty() const { return m_value < 0; }
    LONG GetValue() const { return m_value; }

    // Like the constructor, but a negative pos is scaled as it is (and so
    // gives an empty position).
    void Put(LONG total, LONG pos);
    // The position within total; 0 when total is 0 or no position is held.
    LONG Get(LONG total) const;

private:
    LONG m_value = -1;
};
