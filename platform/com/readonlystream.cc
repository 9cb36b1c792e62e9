/*
 * Answers each of these stream operations with a bare E_NOTIMPL, so an out-parameter, such as the
 * count written, keeps whatever value it had and means nothing after the call; no state is kept
 * between calls.
 */
#include "platform/com/readonlystream.h"

HRESULT ClReadOnlyStream::Write(const void*, ULONG, ULONG*)
{
    return E_NOTIMPL;
}

HRESULT ClReadOnlyStream::SetSize(ULARGE_INTEGER)
{
    return E_NOTIMPL;
}

HRESULT ClReadOnlyStream::CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*)
{
    return E_NOTIMPL;
}

HRESULT ClReadOnlyStream::Commit(DWORD)
{
    return E_NOTIMPL;
}

HRESULT ClReadOnlyStream::Revert()
{
    return E_NOTIMPL;
}

HRESULT ClReadOnlyStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD)
{
    return E_NOTIMPL;
}

HRESULT ClReadOnlyStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD)
{
    return E_NOTIMPL;
}

HRESULT ClReadOnlyStream::Stat(STATSTG*, DWORD)
{
    return E_NOTIMPL;
}

HRESULT ClReadOnlyStream::Clone(IStream**)
{
    return E_NOTIMPL;
}
