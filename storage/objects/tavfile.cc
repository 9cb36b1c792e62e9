/*
 * Fills a current object from an initialisation record and answers from it later: the document
 * number decides whether the file counts as a document.
 */
#include "storage/objects/tavfile.h"

#include <cstring>

IMPLEMENT_DYNCREATE(ClTavFile, ClTavDoc)

HRESULT ClTavFile::Init(LPBYTE data, int length)
{
    if (!data || length < static_cast<int>(sizeof(TAV_FILE_INIT)))
        return E_INVALIDARG;
    TAV_FILE_INIT record;
    // Copied out because a byte pointer promises no alignment for the record.
    std::memcpy(&record, data, sizeof record);
    if (record.m_id.GetArtId() != 0) {
        const HRESULT hr = SetDocId(record.m_id, record.m_pAttrSource);
        if (FAILED(hr))
            return hr;
    }
    for (int i = 0; i < 2; ++i)
        m_strNames[i] = record.m_pNames ? record.m_pNames[i] : CString();
    return S_OK;
}

const CString* ClTavFile::GetFileName()
{
    return m_strNames;
}

BOOL ClTavFile::IsBaseDocument()
{
    return m_docId.GetArtId() != 0;
}
