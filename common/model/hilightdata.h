// Highlight data: which highlighter marks a found document (the id; -1
// none) and that highlighter's own bytes, opaque here. Copies are deep.
//
// The length is 16-bit: SetData refuses 65,536 bytes or more, so the
// serialised form (inqdumplayout.h) never carries a length that disagrees
// with its bytes.
#pragma once

#include <cstddef>

#include "platform/win/types.h"

class ClHilightData {
public:
    static constexpr size_t kMaxLength = 0xFFFF;

    ClHilightData() = default;
    ClHilightData(const ClHilightData& other);
    ClHilightData& operator=(const ClHilightData& other);
    ~ClHilightData() { Reset(); }

    // id -1, no bytes.
    void Reset();
    // Replaces id and bytes with a copy; false (nothing changed) when the
    // length exceeds kMaxLength or memory runs out.
    bool SetData(LONG id, const BYTE* data, size_t length);

    LONG GetId() const { return m_id; }
    WORD GetDataLength() const { return m_length; }
    const BYTE* GetData() const { return m_pData; }
    bool IsEmpty() const { return m_id == -1; }

    // The size of the serialised form: length + 6.
    int GetLength() const { return m_length + 6; }
    // Writes the serialised form, GetLength() bytes, at out.
    void Write(BYTE* out) const;
    // Reads the serialised form from [begin, limit); the number of bytes it
    // took, or 0 (and nothing changed) when the form does not fit.
    size_t Read(const BYTE* begin, const BYTE* limit);

private:
    LONG m_id = -1;
    WORD m_length = 0;
    BYTE* m_pData = nullptr;
};
