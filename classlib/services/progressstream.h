// ClProgressStream: an IStream that wraps another one and reports to an
// ISrvProgressNotify how far a reader has got through it.
//
// Init (ISrvInitInstance) takes the IStream to wrap (data is the IStream*,
// length unused); its Stat gives the total size. A stream whose Stat fails
// or whose size needs more than 32 bits has total 0: no range and no
// positions are reported, only the end of reading.
//
// Reporting:
// - SetProgressNotify: SetRange(0, total) on the new notify (total not 0);
// - every successful Read adds the bytes read to the position, every
//   successful Seek sets it; then SetPos(position) (total not 0);
// - the read that ends the stream (bytes were asked, none came, success
//   whatever its code: the system's streams end with S_FALSE) calls
//   Close(0). A read of 0 bytes asked is not an end.
// A seek to a position beyond 32 bits stops the reporting (total 0).
// The notify's results are ignored.
//
// Every IStream slot forwards to the wrapped stream and returns its result;
// before Init they answer E_FAIL. Aggregatable; created by run-time class.
#pragma once

#include "classlib/services/progressnotify.h"
#include "classlib/services/srvinidata.h"
#include "platform/com/objidl.h"
#include "platform/framework/cmdtarget.h"

class ClProgressStream : public CCmdTarget {
    DECLARE_DYNCREATE(ClProgressStream)

public:
    ClProgressStream();
    ~ClProgressStream() override;

    DWORD GetTotal() const { return m_dwTotal; }
    DWORD GetPosition() const { return m_dwPosition; }

protected:
    HRESULT Init(IStream* stream);
    HRESULT SetProgressNotify(ISrvProgressNotify* notify);
    HRESULT Read(void* buffer, ULONG count, ULONG* read);
    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition);
    // SetPos(position) when there is a total and a notify.
    void ReportPosition();

    IStream* m_pStream = nullptr;              // one reference
    ISrvProgressNotify* m_pNotify = nullptr;  // one reference
    DWORD m_dwTotal = 0;                      // 0: unknown, no progress
    DWORD m_dwPosition = 0;

    BEGIN_INTERFACE_PART(InitInstance, ISrvInitInstance)
        STDMETHOD(Init)(LPBYTE data, int length) override;
    END_INTERFACE_PART(InitInstance)

    BEGIN_INTERFACE_PART(SetProgress, ISrvSetProgressNotify)
        STDMETHOD(SetProgressNotify)(ISrvProgressNotify* notify) override;
        STDMETHOD(Terminate)() override;
        STDMETHOD(Reserved5)() override;
        STDMETHOD(Reserved6)() override;
    END_INTERFACE_PART(SetProgress)

    BEGIN_INTERFACE_PART(Stream, IStream)
        STDMETHOD(Read)(void* buffer, ULONG count, ULONG* read) override;
        STDMETHOD(Write)(const void* buffer, ULONG count, ULONG* written) override;
        STDMETHOD(Seek)(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
        STDMETHOD(SetSize)(ULARGE_INTEGER size) override;
        STDMETHOD(CopyTo)(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read,
                          ULARGE_INTEGER* written) override;
        STDMETHOD(Commit)(DWORD flags) override;
        STDMETHOD(Revert)() override;
        STDMETHOD(LockRegion)(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override;
        STDMETHOD(UnlockRegion)(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override;
        STDMETHOD(Stat)(STATSTG* statstg, DWORD flag) override;
        STDMETHOD(Clone)(IStream** clone) override;
    END_INTERFACE_PART(Stream)

    DECLARE_INTERFACE_MAP()
};
