// TFArray: the system's growable array of pointers to one element type,
// with an owns flag.
//
// The pointer array comes from malloc. It starts with room for 8; an
// append to a full array asks for capacity * 3 / 2 + 2 slots and copies
// the pointers over; when that allocation fails the append fails and the
// array keeps its old capacity. Removing all elements deletes them when
// the array owns them, skipping null and all-ones (-1) entries.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

template <class T>
class TFArray {
public:
    static constexpr int kStartCapacity = 8;

    explicit TFArray(bool owns = false) : m_owns(owns)
    {
        m_items = static_cast<T**>(std::malloc(sizeof(T*) * kStartCapacity));
        if (m_items)
            m_capacity = kStartCapacity;
    }
    ~TFArray()
    {
        RemoveAll();
        std::free(m_items);
    }
    TFArray(const TFArray&) = delete;
    TFArray& operator=(const TFArray&) = delete;

    int GetCount() const { return m_count; }
    int GetCapacity() const { return m_capacity; }
    bool IsOwner() const { return m_owns; }
    void SetOwner(bool owns) { m_owns = owns; }

    // The element at index, or null outside 0..count-1.
    T* GetAt(int index) const { return index >= 0 && index < m_count ? m_items[index] : nullptr; }
    T* operator[](int index) const { return GetAt(index); }

    // Appends item; the new index, or -1 when the array could not grow.
    int Add(T* item)
    {
        if (m_count == m_capacity && !Grow())
            return -1;
        m_items[m_count] = item;
        return m_count++;
    }

    // The count becomes 0; owned elements are deleted. The capacity stays.
    void RemoveAll()
    {
        if (m_owns) {
            for (int i = 0; i < m_count; ++i) {
                if (IsRealItem(m_items[i]))
                    delete m_items[i];
            }
        }
        m_count = 0;
    }

    // Puts item at index in place of the entry there, which is not deleted.
    // False for an index outside the array.
    bool SetAt(int index, T* item)
    {
        if (index < 0 || index >= m_count)
            return false;
        m_items[index] = item;
        return true;
    }

    // Takes the element at index out of the array without deleting it;
    // the later ones move down. False for an index outside the array.
    bool RemoveAt(int index)
    {
        if (index < 0 || index >= m_count)
            return false;
        std::memmove(m_items + index, m_items + index + 1, sizeof(T*) * static_cast<size_t>(m_count - index - 1));
        --m_count;
        return true;
    }

    // The element at from moves to index to; those between shift by one
    // toward from. False when either index is outside the array.
    bool Move(int from, int to)
    {
        if (from < 0 || from >= m_count || to < 0 || to >= m_count)
            return false;
        T* item = m_items[from];
        if (from < to)
            std::memmove(m_items + from, m_items + from + 1, sizeof(T*) * static_cast<size_t>(to - from));
        else if (from > to)
            std::memmove(m_items + to + 1, m_items + to, sizeof(T*) * static_cast<size_t>(from - to));
        m_items[to] = item;
        return true;
    }

private:
    static bool IsRealItem(T* item) { return item && reinterpret_cast<uintptr_t>(item) != ~uintptr_t{0}; }

    bool Grow()
    {
        const int capacity = m_capacity * 3 / 2 + 2;
        auto* items = static_cast<T**>(std::malloc(sizeof(T*) * static_cast<size_t>(capacity)));
        if (!items)
            return false;
        if (m_count)
            std::memcpy(items, m_items, sizeof(T*) * static_cast<size_t>(m_count));
        std::free(m_items);
        m_items = items;
        m_capacity = capacity;
        return true;
    }

    int m_count = 0;
    int m_capacity = 0;
    T** m_items = nullptr;
    bool m_owns;
};
