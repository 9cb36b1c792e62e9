// ClSchIAllBase ("Z9-Kq.Base_Search_AllBase.1"): every document of a base
// as a search object, the base operand of each query. It walks the
// attributes store's array of all documents (sorted ascending; the array
// belongs to the store and must not change while a search runs) and never
// fails a move: past the end it answers (0, 0).
//
// Init's data is an object answering TavStorage (the storage passes its
// own TavSchSource); the length is not used. The object keeps one
// reference on the attributes store and one on the progress sink.
//
// Progress: the sink gets the range (0, count) once, as soon as it is held
// and the object moves, then the current index each time it has moved more
// than count / 64 elements past the last one reported.
//
// Interface map: ISchObject and ISchIterator (one part), ISrvInitInstance,
// ISrvSetProgressNotify. It has no ISchPersist: there is nothing to store.
// The object holds the server lock while it lives. GUI thread only.
#pragma once

#include <cstdint>

#include "classlib/services/progressnotify.h"
#include "classlib/services/srvinidata.h"
#include "platform/framework/cmdtarget.h"
#include "contracts/schinterfaces.h"

class ACCESS_DOC_ATTRIBUTES;
class ClDocIdArr;

class ClSchIAllBase : public CCmdTarget {
    DECLARE_DYNCREATE(ClSchIAllBase)

public:
    ClSchIAllBase();
    ~ClSchIAllBase() override;

    HRESULT Init(IUnknown* storage);
    HRESULT GetNext(ClDocId* pos);
    HRESULT GetNextOrEqual(ClDocId* pos);
    HRESULT SetProgressNotify(ISrvProgressNotify* sink);

    // Tests: binds the object to store as Init does once it has the store.
    HRESULT TestAttach(ACCESS_DOC_ATTRIBUTES* store) { return Attach(store); }

protected:
    // Keeps store (one more reference) and its array; E_FAIL without one.
    HRESULT Attach(ACCESS_DOC_ATTRIBUTES* store);
    // Gives the sink the range when it is still pending.
    void SetRange();
    // Reports the current index when it moved far enough.
    void ReportPosition();
    // The elements from the current index on, as a half-open range.
    const ClDocId* Begin() const;
    const ClDocId* End() const;
    // The first element for which before is false (before holds for a
    // leading run of the array), searched from the current index when
    // before holds for every element ahead of it, else from the start.
    template <class Before>
    const ClDocId* From(Before before) const;

    ACCESS_DOC_ATTRIBUTES* m_pStore = nullptr;
    ISrvProgressNotify* m_pSink = nullptr;
    int m_nRangePending = 1;
    ClDocIdArr* m_pAllDocs = nullptr;
    int32_t m_nCurrent = -1;
    int32_t m_nLastReported = 0;
    int32_t m_nReportStep = 0;

    BEGIN_INTERFACE_PART(SchIterator, ISchIterator)
        STDMETHOD(Dump)(LPSTR buffer, int size) override;
        STDMETHOD(GetFind)(ClFind** find) override;
        STDMETHOD(GetNext)(ClDocId* pos) override;
        STDMETHOD(GetNextOrEqual)(ClDocId* pos) override;
        STDMETHOD(Check)(ClDocId* pos, int* answer) override;
        STDMETHOD(Reset)() override;
    END_INTERFACE_PART(SchIterator)

    BEGIN_INTERFACE_PART(InitInstance, ISrvInitInstance)
        STDMETHOD(Init)(LPBYTE data, int length) override;
    END_INTERFACE_PART(InitInstance)

    BEGIN_INTERFACE_PART(SetProgress, ISrvSetProgressNotify)
        STDMETHOD(SetProgressNotify)(ISrvProgressNotify* notify) override;
        STDMETHOD(Terminate)() override;
        STDMETHOD(Reserved5)() override;
        STDMETHOD(Reserved6)() override;
    END_INTERFACE_PART(SetProgress)

    DECLARE_INTERFACE_MAP()
};
