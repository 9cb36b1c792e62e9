// ClTavFind ("Z9-Kq.Find.1"): the find object of a base. The GUI's search
// and the stored inquiries get it from the base's "FindAttributes"
// section, hand it a query made of the search controls' objects, and pull
// the found documents one at a time (Search, then Next) or all at once
// (FindAll). It owns one ClFind over the base's all-documents object.
//
// Each run of results that share a document number and a file name is
// delivered once, as its first member: the parts of one document found in
// several fields come once, while parts of one number kept in different
// files come each.
//
// Results: the evaluator's errors become 0x80040300 (a query it cannot
// build) and, from Next, 0x80040301 (terminated), 0x80040302 (out of
// order), 0x80040303 (a search object failed); Search answers E_FAIL for
// the others, and also when the query cannot be built without an error
// code (an object answering no search interface), leaving its state as it
// was. Next before a Search or after the end: E_UNEXPECTED.
//
// Init's data is the configuration positioned on "FindAttributes", which
// also answers TavStorage and TavSchSource (the storage's). The attributes
// store is not counted: the base stays open while the find lives.
//
// Interface map: ISrvInitInstance, TavFind, ISrvSetProgressNotify (slot 4
// terminates the running search). The object holds the server lock while
// it lives. GUI thread only.
#pragma once

#include <memory>

#include "classlib/services/progressnotify.h"
#include "classlib/services/srvinidata.h"
#include "common/model/docid.h"
#include "platform/framework/cmdtarget.h"
#include "platform/framework/cstring.h"
#include "contracts/tavinterfaces.h"

class ACCESS_DOC_ATTRIBUTES;
class ClFind;

class ClTavFind : public CCmdTarget {
    DECLARE_DYNCREATE(ClTavFind)

public:
    ClTavFind();
    ~ClTavFind() override;

    virtual HRESULT Init(IUnknown* data);
    virtual HRESULT Search(const ClQuery* query);
    virtual HRESULT Next(ClDocId* out);
    virtual HRESULT FindAll(const ClQuery* query, ClDocIdArr** result);

    // Tests: binds the find to a store and an all-documents object as Init
    // does once it has them.
    HRESULT TestAttach(ACCESS_DOC_ATTRIBUTES* store, IUnknown* allDocs) { return Attach(store, allDocs); }

protected:
    HRESULT Attach(ACCESS_DOC_ATTRIBUTES* store, IUnknown* allDocs);
    // The file of id; empty when the store names none.
    CString FileName(const ClDocId& id) const;
    // The find's next result that starts a run (see above); undefined at
    // the end or after an error.
    ClDocId NextRun();
    // Whether id, the find's next result (defined), starts a run: then it
    // is the one delivered last from now on. Put into FindAll's loop whole:
    // a call of its own would cost every found document.
    [[gnu::always_inline]] inline bool StartsRun(const ClDocId& id);
    // StartsRun for a result of the number delivered last: whether its
    // file is another.
    bool StartsRunOfNumber(const ClDocId& id);
    // After the find's last result: none is delivered last.
    void EndRuns()
    {
        m_last.SetUndef();
        m_bLastFileRead = false;
    }
    // The find's error as Next answers it (S_OK without one).
    HRESULT FindResult();
    // The room FindAll first makes in its result.
    static constexpr INT_PTR kFirstRoom = 256;

    ACCESS_DOC_ATTRIBUTES* m_pAttr = nullptr;  // not counted
    // The store's array of all documents that the all-documents object
    // made by Init walks (it took it when it was made), which the find may
    // read itself while the store still holds it; null after TestAttach.
    const ClDocIdArr* m_pAllDocs = nullptr;
    std::unique_ptr<ClFind> m_pFind;
    bool m_bSearched = false;
    bool m_bFinished = false;
    // The last delivered result; its file name, read only once a result of
    // the same number needs it.
    ClDocId m_last;
    CString m_strLastFile;
    bool m_bLastFileRead = false;

    BEGIN_INTERFACE_PART(InitInstance, ISrvInitInstance)
        STDMETHOD(Init)(LPBYTE data, int length) override;
    END_INTERFACE_PART(InitInstance)

    BEGIN_INTERFACE_PART(Find, TavFind)
        STDMETHOD(FindAll)(const ClQuery* query, ClDocIdArr** out) override;
        STDMETHOD(Search)(const ClQuery* query) override;
        STDMETHOD(Next)(ClDocId* out) override;
    END_INTERFACE_PART(Find)

    BEGIN_INTERFACE_PART(SetProgress, ISrvSetProgressNotify)
        STDMETHOD(SetProgressNotify)(ISrvProgressNotify* notify) override;
        STDMETHOD(Terminate)() override;
        STDMETHOD(Reserved5)() override;
        STDMETHOD(Reserved6)() override;
    END_INTERFACE_PART(SetProgress)

    DECLARE_INTERFACE_MAP()
};
