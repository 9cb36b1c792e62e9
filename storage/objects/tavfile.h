// ClTavFile: a file of a folder storage as the current object of a view: a
// folder path and a file name under it, with the id and attribute source
// of the document it is, when it is one (ClTavDoc).
//
// Initialised through ISrvInitInstance with a TAV_FILE_INIT record and its
// size (this build's sizeof: the record holds pointers and is never
// stored). Its copy (Clone) is a plain ClTavDoc without the strings.
#pragma once

#include "storage/objects/tavdoc.h"

// The initialisation record of ClTavFile.
struct TAV_FILE_INIT {
    ClDocId m_id;                    // document number 0: the file is no document
    ACCESS_DOC_BASE* m_pAttrSource;  // may be null
    const CString* m_pNames;         // two consecutive strings: folder path, file name
};

class ClTavFile : public ClTavDoc {
    DECLARE_DYNCREATE(ClTavFile)

public:
    ClTavFile() = default;

    // data: a TAV_FILE_INIT of length at least its size, else E_INVALIDARG.
    // A document number other than 0 sets the id and source (its failure
    // is returned); then both strings are copied (a null pointer copies
    // empty ones). S_OK.
    HRESULT Init(LPBYTE data, int length) override;
    // The folder path and the file name, consecutive.
    const CString* GetFileName() override;
    // Non-zero when the file is a document of a base.
    BOOL IsBaseDocument() override;

private:
    CString m_strNames[2];
};
