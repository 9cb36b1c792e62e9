// ClTavStorage: the document objects it hands out, and making and
// deleting documents of the base.
#include "engine/attrib/accessdocattrib.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/attrib/attribbase.h"
#include "storage/objects/tavdoc.h"
#include "storage/objects/tavdocname.h"
#include "storage/objects/tavstorage.h"

namespace {

// A new document object of id without an attribute source, asked for iid.
HRESULT NewDocObject(const ClDocId& id, const IID& iid, void** out)
{
    auto* doc = new (std::nothrow) ClTavDoc;
    if (!doc)
        return E_OUTOFMEMORY;
    HRESULT hr = doc->SetDocId(id, nullptr);
    if (SUCCEEDED(hr) && FAILED(doc->ExternalQueryInterface(&iid, out)))
        hr = E_FAIL;
    doc->InternalRelease();  // the caller's reference, if any, keeps it
    return hr;
}

}  // namespace

// Re-points one shared object instead of making a new one: after a call with another id, a pointer
// handed out earlier names the new document too. A null id returns the object as it stands. The
// pointer carries no reference for the caller, who must not release it; GetDocObject gives an
// object of the caller's own.
TavCurObj* ClTavStorage::GetCurObj(const ClDocId* id)
{
    if (id)
        (void)m_pCurDoc->SetDocId(*id, nullptr);
    return reinterpret_cast<TavCurObj*>(m_pCurDoc->GetInterface(&IID_TavCurObj));
}

HRESULT ClTavStorage::GetDocObject(const ClDocId* id, unsigned len, const IID* iid, IUnknown** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // len is the size in bytes of the record behind id. Under 4 is refused, 4 to 7 keeps the
    // document number and sets the second part to 0, and 8 or more takes the id as given.
    if (!id || !iid || len < 4)
        return E_INVALIDARG;
    // A short record carries the document number only.
    const ClDocId wanted = len < 8 ? ClDocId(id->GetArtId(), 0) : *id;
    ACCESS_DOC_ATTRIBUTES* attributes = m_pAccMultyDB ? m_pAccMultyDB->pGetAccAttr() : nullptr;
    // An id the attributes have no handle for is refused here, before any object is made.
    if (!attributes || !attributes->GetHandlDoc(wanted))
        return E_FAIL;
    return NewDocObject(wanted, *iid, reinterpret_cast<void**>(out));
}

HRESULT ClTavStorage::GetObjectByFileName(const char* fileName, const IID* iid, IUnknown** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!m_pAccMultyDB)
        return E_FAIL;
    ACCESS_DOC_ATTRIBUTES* attributes = nullptr;
    if (HRESULT hr = m_pAccMultyDB->hGetAccAttr(&attributes); FAILED(hr) || !attributes)
        return FAILED(hr) ? hr : E_FAIL;
    const ClDocId id = attributes->FileName2Id(fileName ? fileName : "");
    // hGetAccAttr hands over a reference, dropped here before the id is judged so that neither
    // return keeps it; pointers from pGetAccAttr are used without a release.
    attributes->Release();
    if (id.IsEmpty())
        return E_FAIL;
    return GetDocObject(&id, 8, iid, out);
}

HRESULT ClTavStorage::CreateDocument(const char* name, int nameAsIs, const char* title, TavCurObj** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!name)
        return E_INVALIDARG;
    if (!m_pAccMultyDB)
        return E_UNEXPECTED;
    const CString source = nameAsIs ? CString(name) : BuildDocName(name);
    const ClDocId id = m_pAccMultyDB->CreateDoc(source);
    if (id.IsEmpty())
        return E_FAIL;
    if (title && title[0]) {
        ACCESS_DOC_ATTRIBUTES* attributes = m_pAccMultyDB->pGetAccAttr();
        ClAttribBase* attrib = attributes ? attributes->FindAttrib(ATTR_ID_TITLE) : nullptr;
        if (!attrib || !attributes->SetDocAttrib(title, attrib, 0))
            return E_FAIL;
    }
    return NewDocObject(id, IID_TavCurObj, reinterpret_cast<void**>(out));
}

HRESULT ClTavStorage::DeleteDocument(TavCurObj* object)
{
    if (!object || object->IsFolder())
        return E_INVALIDARG;
    if (!m_pAccMultyDB)
        return E_UNEXPECTED;
    const ClDocId* id = object->GetDocId();
    if (!id)
        return E_FAIL;
    // DeleteDoc takes a writable pointer while the object lends its id as const; the copy keeps
    // any change out of the object.
    ClDocId copy = *id;
    return m_pAccMultyDB->DeleteDoc(&copy) ? S_OK : E_FAIL;
}

const char* ClTavStorage::GetAnchorText(TavCurObj* object)
{
    if (!m_pAccMultyDB || !object)
        return nullptr;
    const int32_t anchor = m_pAccMultyDB->GetAnchorAttrId();
    ClDocId id;
    // An anchor attribute id of 0 means there is no anchor text to look up.
    if (!anchor || FAILED(object->CopyDocId(&id)))
        return nullptr;
    return m_pAccMultyDB->GetAttribTextByDocId(anchor, id, 0);
}
