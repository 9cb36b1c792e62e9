// ClSchTreeBase ("Z9-Kq.Base_Search_Tree.1"): the documents of one folder
// of a reference book as a search object, streamed by the engine's search
// connection over the folder store. The folder and status controls make it
// with a full id; a stored inquiry keeps its archive form.
//
// Init's data is a FULL_REF_BOOK_ID (folder id, folder store, filter
// field) and its length must be sizeof(FULL_REF_BOOK_ID) on this system:
// the record holds a pointer, so its size is not a stored quantity. A
// creation from an ini section (length 0) therefore fails.
//
// Archive form of ISchPersist::Serialize, little-endian (it sits in stored
// inquiries and must stay byte-exact):
//
//   OFFSET  SIZE  MEANING
//   0       2     high part of the folder id
//   2       4     low part of the folder id
//
// States: without a connection and with an empty folder id every move
// fails (E_FAIL); without a connection and with a folder id (the folder
// has no stream and no error was recorded) the object is an empty stream.
//
// Interface map: ISchObject and ISchIterator (one part), ISrvInitInstance,
// ISchPersist. It owns its connection, holds one reference on the folder
// store and the server lock while it lives. GUI thread only.
#pragma once

#include <memory>

#include "classlib/services/srvinidata.h"
#include "engine/store/refbookid.h"
#include "platform/framework/cmdtarget.h"
#include "contracts/schinterfaces.h"
#include "contracts/tavinterfaces.h"

class SEARCH_CONECTION;

class ClSchTreeBase : public CCmdTarget {
    DECLARE_DYNCREATE(ClSchTreeBase)

public:
    ClSchTreeBase();
    ~ClSchTreeBase() override;

    HRESULT Init(const FULL_REF_BOOK_ID* id, int length);
    HRESULT GetNext(ClDocId* pos);
    HRESULT GetNextOrEqual(ClDocId* pos);
    HRESULT Check(ClDocId* pos, int* answer);
    HRESULT Reset();
    // "IteratorEx\"<title>\" Id <low>(<LOW>)", cut to size - 1.
    void Dump(LPSTR buffer, int size) const;
    HRESULT GetName(const char** out);
    HRESULT Serialize(CArchive* archive);

protected:
    // Binds a new connection over the store held to id with filter field;
    // without one the object keeps none. E_FAIL when that failed with an
    // error recorded.
    HRESULT Connect(const REF_BOOK_ID& id, uint32_t field);
    void ReleaseStore();
    // A move without a connection: E_FAIL for the empty id, else the end of
    // an empty stream.
    HRESULT MoveWithoutStream(ClDocId* pos) const;

    std::unique_ptr<SEARCH_CONECTION> m_pCon;
    ACCESS_DOC_BASE* m_pStore = nullptr;
    REF_BOOK_ID m_id;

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

    BEGIN_INTERFACE_PART(Persist, ISchPersist)
        STDMETHOD(GetName)(const char** out) override;
        STDMETHOD(Serialize)(CArchive* archive) override;
    END_INTERFACE_PART(Persist)

    DECLARE_INTERFACE_MAP()
};
