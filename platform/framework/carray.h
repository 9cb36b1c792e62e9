// CArray: the class library's growable array of TYPE.
//
// Elements live in one buffer of m_nMaxSize slots, m_nSize of them in use.
// When SetSize needs more room the buffer grows by the growth step given to
// SetSize, or, when that step is 0 (the default), by an eighth of the
// current size, at least 4 and at most 1024 elements at a time. New
// elements are value-initialised (zero for numbers and pointers).
//
// Indexes outside 0..GetSize()-1 are programming errors (asserted in debug
// builds); SetAtGrow and InsertAt grow the array instead.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/framework/object.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    CArray() = default;
    ~CArray() override { Release(); }

    INT_PTR GetSize() const { return m_nSize; }
    INT_PTR GetCount() const { return m_nSize; }
    BOOL IsEmpty() const { return m_nSize == 0; }
    INT_PTR GetUpperBound() const { return m_nSize - 1; }
    // The number of allocated slots and the growth step (0: the default rule).
    INT_PTR GetMaxSize() const { return m_nMaxSize; }
    INT_PTR GetGrowBy() const { return m_nGrowBy; }

    // Resizes to newSize elements; growBy >= 0 also sets the growth step.
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1);
    void FreeExtra();
    void RemoveAll() { SetSize(0); }

    const TYPE& GetAt(INT_PTR index) const { return m_pData[Checked(index)]; }
    void SetAt(INT_PTR index, ARG_TYPE element) { m_pData[Checked(index)] = element; }
    TYPE& ElementAt(INT_PTR index) { return m_pData[Checked(index)]; }
    const TYPE& operator[](INT_PTR index) const { return GetAt(index); }
    TYPE& operator[](INT_PTR index) { return ElementAt(index); }
    const TYPE* GetData() const { return m_pData; }
    TYPE* GetData() { return m_pData; }

    void SetAtGrow(INT_PTR index, ARG_TYPE element);
    INT_PTR Add(ARG_TYPE element);
    // Appends the other array's elements; returns the index of the first one.
    INT_PTR Append(const CArray& other);
    void Copy(const CArray& other);
    void InsertAt(INT_PTR index, ARG_TYPE element, INT_PTR count = 1);
    void InsertAt(INT_PTR index, const CArray* other);
    void RemoveAt(INT_PTR index, INT_PTR count = 1);

private:
    INT_PTR Checked(INT_PTR index) const
    {
        assert(index >= 0 && index < m_nSize);
        return index;
    }
    void Release();
    // Moves the elements into fresh room, ending them where they were:
    // bytes that copy as they are move in one block.
    void MoveInto(TYPE* fresh);

    TYPE* m_pData = nullptr;
    INT_PTR m_nSize = 0;
    INT_PTR m_nMaxSize = 0;
    INT_PTR m_nGrowBy = 0;
};

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Release()
{
    for (INT_PTR i = 0; i < m_nSize; ++i)
        m_pData[i].~TYPE();
    ::operator delete(m_pData);
    m_pData = nullptr;
    m_nSize = m_nMaxSize = 0;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::MoveInto(TYPE* fresh)
{
    if constexpr (std::is_trivially_copyable_v<TYPE>) {
        if (m_nSize > 0)
            std::memcpy(static_cast<void*>(fresh), m_pData, sizeof(TYPE) * static_cast<size_t>(m_nSize));
    } else {
        for (INT_PTR i = 0; i < m_nSize; ++i) {
            new (&fresh[i]) TYPE(std::move(m_pData[i]));
            m_pData[i].~TYPE();
        }
    }
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetSize(INT_PTR newSize, INT_PTR growBy)
{
    assert(newSize >= 0);
    if (growBy >= 0)
        m_nGrowBy = growBy;
    if (newSize <= 0) {
        Release();
        return;
    }
    if (newSize > m_nMaxSize) {
        INT_PTR step = m_nGrowBy;
        if (step == 0)
            step = std::min<INT_PTR>(1024, std::max<INT_PTR>(4, m_nSize / 8));
        INT_PTR newMax = m_pData ? std::max(newSize, m_nMaxSize + step) : std::max(newSize, m_nGrowBy);
        TYPE* fresh = static_cast<TYPE*>(::operator new(sizeof(TYPE) * static_cast<size_t>(newMax)));
        MoveInto(fresh);
        ::operator delete(m_pData);
        m_pData = fresh;
        m_nMaxSize = newMax;
    }
    for (INT_PTR i = m_nSize; i < newSize; ++i)
        new (&m_pData[i]) TYPE();
    for (INT_PTR i = newSize; i < m_nSize; ++i)
        m_pData[i].~TYPE();
    m_nSize = newSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::FreeExtra()
{
    if (m_nSize == m_nMaxSize)
        return;
    if (m_nSize == 0) {
        Release();
        return;
    }
    TYPE* fresh = static_cast<TYPE*>(::operator new(sizeof(TYPE) * static_cast<size_t>(m_nSize)));
    MoveInto(fresh);
    ::operator delete(m_pData);
    m_pData = fresh;
    m_nMaxSize = m_nSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(INT_PTR index, ARG_TYPE element)
{
    assert(index >= 0);
    TYPE copy(element);  // the element may live in this array's buffer
    if (index >= m_nSize)
        SetSize(index + 1);
    m_pData[index] = std::move(copy);
}

template <class TYPE, class ARG_TYPE>
INT_PTR CArray<TYPE, ARG_TYPE>::Add(ARG_TYPE element)
{
    INT_PTR index = m_nSize;
    SetAtGrow(index, element);
    return index;
}

template <class TYPE, class ARG_TYPE>
INT_PTR CArray<TYPE, ARG_TYPE>::Append(const CArray& other)
{
    INT_PTR first = m_nSize;
    if (&other == this) {
        CArray copy;
        copy.Copy(other);
        return Append(copy);
    }
    SetSize(m_nSize + other.m_nSize);
    for (INT_PTR i = 0; i < other.m_nSize; ++i)
        m_pData[first + i] = other.m_pData[i];
    return first;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Copy(const CArray& other)
{
    if (&other == this)
        return;
    SetSize(other.m_nSize);
    for (INT_PTR i = 0; i < other.m_nSize; ++i)
        m_pData[i] = other.m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR index, ARG_TYPE element, INT_PTR count)
{
    assert(index >= 0 && count >= 0);
    if (count <= 0)
        return;
    TYPE copy(element);
    INT_PTR oldSize = m_nSize;
    if (index >= oldSize) {
        SetSize(index + count);
    } else {
        SetSize(oldSize + count);
        std::move_backward(m_pData + index, m_pData + oldSize, m_pData + oldSize + count);
    }
    for (INT_PTR i = 0; i < count; ++i)
        m_pData[index + i] = copy;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR index, const CArray* other)
{
    if (!other || other->m_nSize == 0)
        return;
    CArray copy;
    copy.Copy(*other);
    InsertAt(index, copy.m_pData[0], copy.m_nSize);
    for (INT_PTR i = 0; i < copy.m_nSize; ++i)
        m_pData[index + i] = copy.m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::RemoveAt(INT_PTR index, INT_PTR count)
{
    assert(index >= 0 && count >= 0 && index + count <= m_nSize);
    if (index < 0 || count <= 0 || index >= m_nSize)
        return;
    count = std::min(count, m_nSize - index);
    std::move(m_pData + index + count, m_pData + m_nSize, m_pData + index);
    for (INT_PTR i = m_nSize - count; i < m_nSize; ++i)
        m_pData[i].~TYPE();
    m_nSize -= count;
}
