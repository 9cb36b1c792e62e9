/*
 * Answers from two maps, filled by the test, which folders hold a document and which parents a
 * folder has. SetCurObj chooses the question, because GetValueFolders goes by the type of the
 * bound object. For a folder the view must also stand on it before the read.
 */
#include "guiobjects/tests/doc/dockitcontents.h"

// --- ClDocKitContents ------------------------------------------------------------------

ClDocKitContents::ClDocKitContents() : m_pView(new ClDocKitContentsView) {}

ClDocKitContents::~ClDocKitContents()
{
    if (m_pBound)
        m_pBound->Release();
    m_pView->Release();
}

HRESULT ClDocKitContents::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (IsEqualIID(iid, IID_TavFolderView) || IsEqualIID(iid, IID_TavCurObj))
        return m_pView->QueryInterface(iid, out);
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_TavAttr))
        return E_NOINTERFACE;
    *out = static_cast<TavAttr*>(this);
    AddRef();
    return S_OK;
}

HRESULT ClDocKitContents::SetCurObj(TavCurObj* object)
{
    if (!object)
        return E_INVALIDARG;
    // Taking the new reference before releasing the old one keeps the object alive when the same
    // one is bound again.
    object->AddRef();
    if (m_pBound)
        m_pBound->Release();
    m_pBound = object;
    return S_OK;
}

HRESULT ClDocKitContents::GetValueFolders(DBA_ARRAY* out, int)
{
    if (!out || !m_pBound)
        return E_FAIL;
    ++m_nReads;
    out->RemoveAll();
    const std::vector<ULONG>* folders = nullptr;
    if (dynamic_cast<ClGuiKitFolderView*>(m_pBound)) {
        const auto found = m_parents.find(m_pView->GetCurrentFolder());
        folders = found == m_parents.end() ? nullptr : &found->second;
    } else {
        const auto found = m_documents.find(m_pBound->GetDocId()->GetArtId());
        folders = found == m_documents.end() ? nullptr : &found->second;
    }
    // An unknown folder or document is no error: the array stays empty and the result is S_OK.
    if (folders)
        for (ULONG folder : *folders)
            out->Add(folder);
    return S_OK;
}
