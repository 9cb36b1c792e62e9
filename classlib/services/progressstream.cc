/*
 * Passes stream calls on to a wrapped IStream and reports successful reads and seeks to a progress
 * receiver. Init stores the stream and its size, SetProgressNotify announces that size as the
 * range, and Read and Seek forward first, then update the position and report it. The nested
 * interface parts work on the enclosing object's members. Only SetProgressNotify sends the range,
 * so Init must come before it for the receiver to get one.
 */
#include "classlib/services/progressstream.h"

IMPLEMENT_DYNCREATE(ClProgressStream, CCmdTarget)

BEGIN_INTERFACE_MAP(ClProgressStream, CCmdTarget)
    INTERFACE_PART(ClProgressStream, IID_ISrvInitInstance, InitInstance)
    INTERFACE_PART(ClProgressStream, IID_ISrvSetProgressNotify, SetProgress)
    INTERFACE_PART(ClProgressStream, IID_IStream, Stream)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClProgressStream, InitInstance)
IMPLEMENT_INTERFACE_UNKNOWN(ClProgressStream, SetProgress)
IMPLEMENT_INTERFACE_UNKNOWN(ClProgressStream, Stream)

ClProgressStream::ClProgressStream()
{
    // SfcNewInstance refuses an outer unknown unless the object has aggregation enabled.
    EnableAggregation();
}

ClProgressStream::~ClProgressStream()
{
    if (m_pNotify)
        m_pNotify->Release();
    if (m_pStream)
        m_pStream->Release();
}

HRESULT ClProgressStream::Init(IStream* stream)
{
    if (!stream)
        return E_FAIL;
    // The new reference is taken before the old one is dropped, so a repeated Init with the same
    // stream cannot destroy it in between.
    stream->AddRef();
    if (m_pStream)
        m_pStream->Release();
    m_pStream = stream;
    // Counting starts at 0 without asking the stream where it stands; a later Seek supplies the
    // actual position.
    m_dwPosition = 0;
    m_dwTotal = 0;
    // STATFLAG_NONAME leaves the name out, so there is no string to free afterwards.
    STATSTG stat{};
    if (SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME)) && stat.cbSize.u.HighPart == 0)
        m_dwTotal = stat.cbSize.u.LowPart;
    return S_OK;
}

HRESULT ClProgressStream::SetProgressNotify(ISrvProgressNotify* notify)
{
    // Same order as in Init: setting the current receiver again must not release its last
    // reference.
    if (notify)
        notify->AddRef();
    if (m_pNotify)
        m_pNotify->Release();
    m_pNotify = notify;
    if (m_pNotify && m_dwTotal != 0)
        m_pNotify->SetRange(0, static_cast<int>(m_dwTotal));
    return S_OK;
}

void ClProgressStream::ReportPosition()
{
    if (m_pNotify && m_dwTotal != 0)
        m_pNotify->SetPos(static_cast<int>(m_dwPosition));
}

HRESULT ClProgressStream::Read(void* buffer, ULONG count, ULONG* read)
{
    if (!m_pStream)
        return E_FAIL;
    // A local count is used because the caller may pass a null read, while the position still
    // needs the number.
    ULONG got = 0;
    HRESULT hr = m_pStream->Read(buffer, count, &got);
    if (read)
        *read = got;
    if (FAILED(hr))
        return hr;
    // Counted even with no receiver attached, so one attached midway gets the true position at the
    // next read.
    m_dwPosition += got;
    ReportPosition();
    // Reading 100 bytes in blocks of 64 gives 64, 36 and 0: the short second read only reports
    // position 100, and the third calls Close(0). Another read at the end calls Close again.
    if (m_pNotify && count != 0 && got == 0)
        m_pNotify->Close(0);
    return hr;
}

HRESULT ClProgressStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition)
{
    if (!m_pStream)
        return E_FAIL;
    ULARGE_INTEGER reached{};
    HRESULT hr = m_pStream->Seek(move, origin, &reached);
    if (newPosition)
        *newPosition = reached;
    if (FAILED(hr))
        return hr;
    // Clearing the total silences SetPos until another Init, even if a later seek returns below 4
    // GB. Close still works, as it does not depend on the total.
    if (reached.u.HighPart != 0)
        m_dwTotal = 0;
    else
        m_dwPosition = reached.u.LowPart;
    ReportPosition();
    return hr;
}

// --- ISrvInitInstance -------------------------------------------------------

HRESULT ClProgressStream::XInitInstance::Init(LPBYTE data, int length)
{
    // The cast is unchecked: data must be an IStream pointer, since any other interface would be
    // called through the wrong method table.
    METHOD_PROLOGUE(ClProgressStream, InitInstance)
    return pThis->Init(reinterpret_cast<IStream*>(data));
}

// --- ISrvSetProgressNotify --------------------------------------------------

HRESULT ClProgressStream::XSetProgress::SetProgressNotify(ISrvProgressNotify* notify)
{
    METHOD_PROLOGUE(ClProgressStream, SetProgress)
    return pThis->SetProgressNotify(notify);
}

HRESULT ClProgressStream::XSetProgress::Terminate()
{
    return E_NOTIMPL;
}

HRESULT ClProgressStream::XSetProgress::Reserved5()
{
    return E_NOTIMPL;
}

HRESULT ClProgressStream::XSetProgress::Reserved6()
{
    return E_NOTIMPL;
}

// --- IStream: forwarded ---------------------------------------------------------

HRESULT ClProgressStream::XStream::Read(void* buffer, ULONG count, ULONG* read)
{
    // Goes through the object's own Read, not straight to m_pStream, so that the bytes are counted
    // and reported.
    METHOD_PROLOGUE(ClProgressStream, Stream)
    return pThis->Read(buffer, count, read);
}

HRESULT ClProgressStream::XStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition)
{
    METHOD_PROLOGUE(ClProgressStream, Stream)
    return pThis->Seek(move, origin, newPosition);
}

HRESULT ClProgressStream::XStream::Write(const void* buffer, ULONG count, ULONG* written)
{
    // Bypasses the progress count: m_dwPosition stays as it was until the next successful Seek
    // sets it.
    METHOD_PROLOGUE(ClProgressStream, Stream)
    return pThis->m_pStream ? pThis->m_pStream->Write(buffer, count, written) : E_FAIL;
}

HRESULT ClProgressStream::XStream::SetSize(ULARGE_INTEGER size)
{
    // The total remains the size that Init read.
    METHOD_PROLOGUE(ClProgressStream, Stream)
    return pThis->m_pStream ? pThis->m_pStream->SetSize(size) : E_FAIL;
}

HRESULT ClProgressStream::XStream::CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read,
                                          ULARGE_INTEGER* written)
{
    METHOD_PROLOGUE(ClProgressStream, Stream)
    return pThis->m_pStream ? pThis->m_pStream->CopyTo(target, count, read, written) : E_FAIL;
}

HRESULT ClProgressStream::XStream::Commit(DWORD flags)
{
    METHOD_PROLOGUE(ClProgressStream, Stream)
    return pThis->m_pStream ? pThis->m_pStream->Commit(flags) : E_FAIL;
}

HRESULT ClProgressStream::XStream::Revert()
{
    METHOD_PROLOGUE(ClProgressStream, Stream)
    return pThis->m_pStream ? pThis->m_pStream->Revert() : E_FAIL;
}

HRESULT ClProgressStream::XStream::LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType)
{
    METHOD_PROLOGUE(ClProgressStream, Stream)
    return pThis->m_pStream ? pThis->m_pStream->LockRegion(offset, count, lockType) : E_FAIL;
}

HRESULT ClProgressStream::XStream::UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType)
{
    METHOD_PROLOGUE(ClProgressStream, Stream)
    return pThis->m_pStream ? pThis->m_pStream->UnlockRegion(offset, count, lockType) : E_FAIL;
}

HRESULT ClProgressStream::XStream::Stat(STATSTG* statstg, DWORD flag)
{
    METHOD_PROLOGUE(ClProgressStream, Stream)
    return pThis->m_pStream ? pThis->m_pStream->Stat(statstg, flag) : E_FAIL;
}

HRESULT ClProgressStream::XStream::Clone(IStream** clone)
{
    // The clone comes from the wrapped stream itself, so reads through it do not reach this
    // object's position or receiver.
    METHOD_PROLOGUE(ClProgressStream, Stream)
    return pThis->m_pStream ? pThis->m_pStream->Clone(clone) : E_FAIL;
}
