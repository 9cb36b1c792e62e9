/*
 * Gives streams their COM identity and lifetime, with free functions that read and seek over a
 * memory block and build the name for Stat. The read and seek functions hold no state: the caller
 * passes the size and keeps the position between calls.
 */
#include "base/streamshared.h"

#include <cstring>

#include "platform/com/combase.h"
#include "platform/win/codepage.h"

HRESULT ClStreamShared::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IStream) || IsEqualGUID(iid, IID_ISequentialStream)) {
        AddRef();
        *object = static_cast<IStream*>(this);
        return S_OK;
    }
    return E_NOTIMPL;
}

ULONG ClStreamShared::AddRef() { return ++m_refCount; }

ULONG ClStreamShared::Release()
{
    // The result is kept in a local because m_refCount no longer exists after delete this.
    const ULONG count = --m_refCount;
    if (count == 0)
        delete this;
    return count;
}

HRESULT StreamMemoryRead(const BYTE* data, DWORD size, DWORD* position, void* buffer, ULONG wanted, ULONG* count)
{
    if (!buffer)
        return STG_E_INVALIDPOINTER;
    // A seek may have left the position beyond the end, where the unsigned difference would wrap
    // to a huge count. With size 10 and position 12, left is 0.
    const DWORD left = *position < size ? size - *position : 0;
    const ULONG copied = wanted < left ? wanted : left;
    if (copied != 0) {
        std::memcpy(buffer, data + *position, copied);
        *position += copied;
    }
    if (count)
        *count = copied;
    return copied != 0 ? S_OK : S_FALSE;
}

HRESULT StreamMemorySeek(DWORD size, DWORD* position, LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition)
{
    int64_t base;
    switch (origin) {
    case STREAM_SEEK_SET: base = 0; break;
    case STREAM_SEEK_CUR: base = *position; break;
    case STREAM_SEEK_END: base = size; break;
    default: return STG_E_INVALIDFUNCTION;
    }
    // Only the low word of the move counts, as a signed 32-bit value.
    const int64_t sum = base + static_cast<int32_t>(move.u.LowPart);
    // The 64-bit sum keeps this check exact: 0xFFFFFFFF plus 1 is refused instead of wrapping to
    // 0.
    if (sum < 0 || sum > 0xFFFFFFFFll)
        return E_FAIL;
    *position = static_cast<DWORD>(sum);
    if (newPosition)
        newPosition->QuadPart = static_cast<uint64_t>(sum);
    return S_OK;
}

HRESULT StreamStatName(const char* name, DWORD flag, LPOLESTR* out)
{
    *out = nullptr;
    if (flag != STATFLAG_DEFAULT || !name)
        return S_OK;
    // The length -1 includes the terminating NUL in the count, so units needs no extra element.
    const int units = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, name, -1, nullptr, 0);
    LPOLESTR text = units > 0 ? static_cast<LPOLESTR>(CoTaskMemAlloc(units * sizeof(OLECHAR))) : nullptr;
    if (!text)
        return E_OUTOFMEMORY;
    MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, name, -1, text, units);
    *out = text;
    return S_OK;
}
