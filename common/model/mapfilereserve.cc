/*
 * Holds one inaccessible range of address space and gives it up when operator new fails. The range
 * and its size are set and cleared together, and a null pointer means none is held.
 */
#include "common/model/mapfilereserve.h"

#include <sys/mman.h>

#include <cstddef>
#include <new>

namespace {

constexpr size_t kReserveSizes[] = {0x70000000, 0x60000000, 0x4E800000, 0x40000000, 0x30000000};

void* g_reserved = nullptr;
size_t g_reservedSize = 0;
bool g_handlerInstalled = false;
std::new_handler g_previousHandler = nullptr;

void Release()
{
    if (g_reserved)
        ::munmap(g_reserved, g_reservedSize);
    g_reserved = nullptr;
    g_reservedSize = 0;
}

// operator new calls this on every failure and tries again when it returns.
void OnMemoryShort()
{
    if (g_reserved) {
        // Returning makes operator new try again; with the range gone, a second failure moves on
        // to the branches below.
        Release();
        return;
    }
    if (g_previousHandler) {
        g_previousHandler();
        return;
    }
    throw std::bad_alloc();
}

}  // namespace

int OvcMapReserveVirtualSpace(int reserve)
{
    if (!reserve) {
        Release();
        return 1;
    }
    if (g_reserved)
        return 1;
    for (size_t size : kReserveSizes) {
        void* range = ::mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (range == MAP_FAILED)
            continue;
        g_reserved = range;
        g_reservedSize = size;
        // Installed once only: a second installation would record OnMemoryShort as its own
        // predecessor, and it would call itself endlessly.
        if (!g_handlerInstalled) {
            g_previousHandler = std::set_new_handler(&OnMemoryShort);
            g_handlerInstalled = true;
        }
        return 1;
    }
    return 0;
}

bool OvcIsVirtualSpaceReserved()
{
    return g_reserved != nullptr;
}
