// ClTavBackRefFolder ("Z9-Kq.DbTavBackRefFolder.1"): the folder object of
// a back-reference tree (engine/folders/dbreference.h), where the folder whose id
// is a document's number holds the documents that refer to that document.
// As an attribute of documents it offers the current document's folder as
// a list of referring documents (ClTavBackRefList, owner 0; one row per
// reference with "DoNotCompactDocList"). Each row carries highlight data:
// the attribute's TypeId and the referred document's address (attribute
// 4), completed as TavCompleteBaseAddress does and, one row per reference,
// with the reference's position as its anchor. Given that data for a
// referring document, the folder is its highlighter: Prepare takes the
// target from the data and the document's own address, and
// CreateLightStream wraps the document's links to the target in the marks
// (storage/search/tavhreflightstream.h). GUI thread only.
#pragma once

#include "common/model/docid.h"
#include "common/model/orvurl.h"
#include "storage/objects/tavfolder.h"
#include "storage/objects/tavreflist.h"

class ClTavBackRefFolder : public ClTavFolder {
    DECLARE_DYNCREATE(ClTavBackRefFolder)

public:
    HRESULT GetValueObject(IUnknown** out) override;
    // Not an HRESULT: 1 when the current document's folder holds documents,
    // 0 when it is empty or missing (and for a folder object); E_FAIL
    // without an id, a base or a store.
    HRESULT HasValueObject() override;
    HRESULT GetDocList(uint32_t folder, TavDList** out, uint32_t ownerNumber) override;
    // E_FAIL unless data is this attribute's and document, not a folder,
    // and both addresses can be read.
    HRESULT Prepare(TavCurObj* document, const ClHilightData* data) override;
    HRESULT CreateLightStream(IStream* source, const char* marks[2], IStream** out) override;

    const ClOrvURL& GetDocAddress() const { return m_docAddress; }
    const ClOrvURL& GetTargetAddress() const { return m_targetAddress; }

private:
    ClOrvURL m_docAddress;     // the shown document's
    ClOrvURL m_targetAddress;  // whose links are marked
};

class ClTavBackRefList : public ClTavRefList {
public:
    // The reference list's load with owner number 0.
    HRESULT Init(CAccMultyDB* base, int32_t typeId, uint32_t folder, int32_t ownerNumber) override;
    // The referred document's address as highlight data; null when the
    // listed folder names no document or its address cannot be read.
    ClHilightData* GetItemHighlight(ClHilightData* out) override;
};

// Completes an address of the base's documents: an empty protocol becomes
// "Orvp", and an "Orvp" address without a name space gets the base's DBID
// in braces.
void TavCompleteBaseAddress(ClOrvURL* address, const GUID& dbid);

// The address text of attribute 4 of the document parsed into out and
// completed for base; false when there is none or it cannot be read.
bool TavReadDocAddress(CAccMultyDB* base, ClDocId id, ClOrvURL* out);
