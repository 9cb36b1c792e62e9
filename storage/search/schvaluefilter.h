// ClSchValueFilter: the common part of the search objects that filter the
// candidates of a query by one attribute's values (the date filter and the
// status filter). Check reads the document's value list from the base and
// lets the kind judge it; a document without a value list is judged on the
// null list, which never matches (-2). The position is never moved.
//
// Interface map: ISchObject and ISchFilter (one part), ISrvInitInstance,
// ISchPersist. Init's data is the kind's record (a pointer inside it, so
// the length is not used). The object holds one reference on the base
// (CAccMultyDB) and the server lock while it lives. GUI thread only.
#pragma once

#include <cstdint>

#include "classlib/services/srvinidata.h"
#include "platform/framework/cmdtarget.h"
#include "contracts/schinterfaces.h"
#include "contracts/tavinterfaces.h"

class CAccMultyDB;

class ClSchValueFilter : public CCmdTarget {
    DECLARE_DYNAMIC(ClSchValueFilter)

public:
    ClSchValueFilter();
    ~ClSchValueFilter() override;

    // The kind's record: E_FAIL without one or without a base in it.
    virtual HRESULT Init(const void* record) = 0;
    // The answer for a document's value list (null: none).
    virtual int Answer(const uint8_t* list) const = 0;
    virtual void Dump(LPSTR buffer, int size) const = 0;
    virtual HRESULT Serialize(CArchive* archive) = 0;

    HRESULT Check(ClDocId* pos, int* answer);

protected:
    // Keeps base (one more reference, the one held before released) and typeId.
    void Keep(CAccMultyDB* base, int32_t typeId);

    CAccMultyDB* m_pBase = nullptr;
    int32_t m_nTypeId = 0;

    BEGIN_INTERFACE_PART(SchFilter, ISchFilter)
        STDMETHOD(Dump)(LPSTR buffer, int size) override;
        STDMETHOD(GetFind)(ClFind** find) override;
        STDMETHOD(Check)(ClDocId* pos, int* answer) override;
        STDMETHOD(Reset)() override;
    END_INTERFACE_PART(SchFilter)

    BEGIN_INTERFACE_PART(InitInstance, ISrvInitInstance)
        STDMETHOD(Init)(LPBYTE data, int length) override;
    END_INTERFACE_PART(InitInstance)

    BEGIN_INTERFACE_PART(Persist, ISchPersist)
        STDMETHOD(GetName)(const char** out) override;
        STDMETHOD(Serialize)(CArchive* archive) override;
    END_INTERFACE_PART(Persist)

    DECLARE_INTERFACE_MAP()
};
