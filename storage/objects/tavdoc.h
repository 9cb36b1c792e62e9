// ClTavDoc: a document of a base as the current object of a view
// (TavCurObj), named by its id and carrying the attributes store it
// belongs to (its attribute source), on which it holds one reference.
//
// Made by run-time class (SfcNewInstance) and initialised through
// ISrvInitInstance with a TAV_DOC_INIT record and its size. The record
// holds a pointer, so its size is this build's sizeof; records are passed
// between objects only, never stored. Until Init the object has the empty
// id and no source.
//
// GUI thread only.
#pragma once

#include "classlib/services/srvinidata.h"
#include "common/model/docid.h"
#include "platform/framework/cmdtarget.h"
#include "contracts/tavinterfaces.h"

// The initialisation record of ClTavDoc.
struct TAV_DOC_INIT {
    ClDocId m_id;
    ACCESS_DOC_BASE* m_pAttrSource;  // may be null
};

class ClTavDoc : public CCmdTarget {
    DECLARE_DYNCREATE(ClTavDoc)

public:
    ClTavDoc() = default;
    ~ClTavDoc() override;

    // data: a TAV_DOC_INIT of length at least its size, else E_INVALIDARG;
    // then SetDocId's answer.
    virtual HRESULT Init(LPBYTE data, int length);
    // Null: a document of a base is no file.
    virtual const CString* GetFileName();
    virtual BOOL IsBaseDocument();
    virtual HRESULT AddToBase(IUnknown* storage);
    virtual HRESULT DeleteFromBase(IUnknown* storage);

    // Stores id; a document number of 0 then gives E_FAIL and keeps the
    // source as it was. Otherwise the source is replaced (the new one gets a
    // reference, the old one is released): S_OK.
    HRESULT SetDocId(const ClDocId& id, ACCESS_DOC_BASE* source);

    const ClDocId& GetDocId() const { return m_docId; }
    ACCESS_DOC_BASE* GetAttrSource() const { return m_pAttrSource; }

protected:
    ClDocId m_docId;
    ACCESS_DOC_BASE* m_pAttrSource = nullptr;

    BEGIN_INTERFACE_PART(InitInstance, ISrvInitInstance)
        STDMETHOD(Init)(LPBYTE data, int length) override;
    END_INTERFACE_PART(InitInstance)

    BEGIN_INTERFACE_PART(CurObj, TavCurObj)
        STDMETHOD_(BOOL, IsFolder)() override;
        STDMETHOD_(ACCESS_DOC_BASE*, GetAttrSource)() override;
        STDMETHOD_(const ClDocId*, GetDocId)() override;
        STDMETHOD(Clone)(void** out) override;
        STDMETHOD(CopyDocId)(ClDocId* out) override;
        STDMETHOD_(const CString*, GetFileName)() override;
        STDMETHOD_(BOOL, IsBaseDocument)() override;
        STDMETHOD(AddToBase)(IUnknown* storage) override;
        STDMETHOD(DeleteFromBase)(IUnknown* storage) override;
    END_INTERFACE_PART(CurObj)

    DECLARE_INTERFACE_MAP()
};
