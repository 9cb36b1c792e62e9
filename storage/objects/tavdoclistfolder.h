// ClTavDocListFolder ("Z9-Kq.DbTavDocListFolder.1"): a folder object used
// as an attribute of documents: for the current document it finds the
// folder of its tree that the document's value of the attribute names (a
// folder id for id-stored attributes, a folder name, the first of that
// name, for text-stored ones) and offers that folder's list, owned by the
// current document, as the attribute's value object. A document without
// a value, or whose value names no folder, has none (E_FAIL, and 0 from
// HasValueObject). GUI thread only.
#pragma once

#include "storage/objects/tavfolder.h"

class ClTavDocListFolder : public ClTavFolder {
    DECLARE_DYNCREATE(ClTavDocListFolder)

public:
    HRESULT GetValueObject(IUnknown** out) override;
    // Not an HRESULT: 1 when the value folder holds documents, else 0.
    HRESULT HasValueObject() override;

private:
    // The folder the current document's value names into *out (0 when
    // none is found): S_OK; E_UNEXPECTED without a current document or for
    // a folder object, E_FAIL without a tree store, a value or a storage
    // kind that names folders; the value's own failure.
    HRESULT FindValueFolder(uint32_t* out);
};
