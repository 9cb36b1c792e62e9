// Word coordinates and the arrays that carry them.
//
// A coordinate is the 32-bit number of a word occurrence inside a document
// (words count from 1, with 200 added after every block tag). The word
// index keeps each word's coordinates in a document as an ascending list
// and stores it in one of the packed forms of "common/model/coordpack.h".
//
// A_COORD orders by value. COORDINATE::Compare is a distance (this minus
// the other, as a signed 32-bit number), which is no order for values 2^31
// or more apart, so nothing sorts by it.
#pragma once

#include "platform/framework/carray.h"
#include "platform/framework/collections.h"
#include "platform/win/types.h"

class COORDINATE {
public:
    COORDINATE() = default;
    COORDINATE(DWORD value) : m_value(value) {}
    COORDINATE& operator=(DWORD value)
    {
        m_value = value;
        return *this;
    }
    COORDINATE& operator=(const COORDINATE& other) = default;
    COORDINATE(const COORDINATE& other) = default;

    DWORD GetULongCoodinate() const { return m_value; }
    void SetCoodinate(DWORD value) { m_value = value; }
    // This value minus the other, as a signed 32-bit difference.
    LONG Compare(const COORDINATE* other) const { return Compare(*other); }
    LONG Compare(const COORDINATE& other) const { return static_cast<LONG>(m_value - other.m_value); }

private:
    DWORD m_value = 0;
};

// A growable array of coordinates; the default growth rule of CArray.
class A_COORD : public CArray<DWORD, DWORD> {
    DECLARE_DYNAMIC(A_COORD)
public:
    A_COORD() = default;

    // The byte size of one element.
    static int GetSizeElement() { return 4; }

    // Appends value; returns its index.
    INT_PTR AddCoordinate(DWORD value) { return Add(value); }
    // Overwrites the element at index, which must be below the size.
    void SetCoordinate(INT_PTR index, DWORD value) { ElementAt(index) = value; }
    // Reserves room for source's count (AllocCoordArr), appends every value
    // of source in order, and returns the new size.
    INT_PTR SetCoordinate(const CDWordArray* source);
    // Empty array: the next addition allocates n elements at once. An array
    // of fewer than n elements: room for at least n, size kept.
    void AllocCoordArr(INT_PTR n);

    // Ascending by value.
    void Sort();
    // Sort, then keep one of each repeated value.
    void Compress();

    // Packs every element in the first packed form. Returns the packed size
    // in bytes and hands the new buffer (free() it) to the caller; 0 and a
    // null buffer when the elements are not ascending, do not fit the form,
    // or memory is short.
    DWORD PackArrayCoord(WORD** packed) const;
    // Unpacks the first packed form from the available bytes at packed. When
    // it yields coordinates they replace the elements; otherwise (none, or a
    // block that runs past the available bytes) the array is unchanged.
    // Returns the bytes consumed (0 for a refused block).
    DWORD UnpackArrayCoord(const BYTE* packed, size_t available);
};

// A growable array of 32-bit record addresses, growing by 1000 elements.
class DBA_ARRAY : public CArray<DWORD, DWORD> {
    DECLARE_DYNAMIC(DBA_ARRAY)
public:
    DBA_ARRAY() { SetSize(0, 1000); }
    // Index of the first element equal to value; -1 when there is none.
    INT_PTR FindElement(DWORD value) const;
};
