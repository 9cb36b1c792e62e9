// The vtable slot a virtual member function occupies, for tests that check
// interfaces and classes other server files call by position. The Itanium
// C++ ABI (g++ on Linux) keeps a virtual member's slot offset plus one in
// the first word of a member pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

template <class M>
size_t SlotOf(M member)
{
    struct {
        uintptr_t m_pointer;
        ptrdiff_t m_adjust;
    } raw;
    static_assert(sizeof raw == sizeof member);
    std::memcpy(&raw, &member, sizeof raw);
    return (raw.m_pointer - 1) / sizeof(void*);
}
