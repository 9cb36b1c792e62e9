/*
 * Presents one document of a base, an id plus its attribute source, to callers through two COM
 * interfaces. The nested interface parts hold no data: each finds the outer object and reads its
 * fields or forwards to its virtual methods, so an override in a derived class also changes what
 * the interface answers. Init unpacks a record and leaves the work to SetDocId, the one place that
 * replaces the source and its reference. Clone packs the same kind of record to make a second
 * object.
 */
#include "storage/objects/tavdoc.h"

#include <cstring>

#include "classlib/services/sfccreate.h"
#include "engine/store/accessdocbase.h"
#include "platform/framework/olelock.h"

IMPLEMENT_DYNCREATE(ClTavDoc, CCmdTarget)

BEGIN_INTERFACE_MAP(ClTavDoc, CCmdTarget)
    INTERFACE_PART(ClTavDoc, IID_ISrvInitInstance, InitInstance)
    INTERFACE_PART(ClTavDoc, IID_TavCurObj, CurObj)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClTavDoc, InitInstance)
IMPLEMENT_INTERFACE_UNKNOWN(ClTavDoc, CurObj)

ClTavDoc::~ClTavDoc()
{
    if (m_pAttrSource)
        m_pAttrSource->Release();
}

HRESULT ClTavDoc::Init(LPBYTE data, int length)
{
    if (!data || length < static_cast<int>(sizeof(TAV_DOC_INIT)))
        return E_INVALIDARG;
    TAV_DOC_INIT record;
    // The caller's bytes are copied into a local record, so data needs no particular alignment.
    // The pointer inside is only borrowed until SetDocId takes a reference.
    std::memcpy(&record, data, sizeof record);
    return SetDocId(record.m_id, record.m_pAttrSource);
}

HRESULT ClTavDoc::SetDocId(const ClDocId& id, ACCESS_DOC_BASE* source)
{
    m_docId = id;
    if (id.GetArtId() == 0)
        return E_FAIL;
    // The new reference first: source may be the one held already.
    if (source)
        source->AddRef();
    if (m_pAttrSource)
        m_pAttrSource->Release();
    m_pAttrSource = source;
    return S_OK;
}

const CString* ClTavDoc::GetFileName()
{
    return nullptr;
}

BOOL ClTavDoc::IsBaseDocument()
{
    return TRUE;
}

HRESULT ClTavDoc::AddToBase(IUnknown*)
{
    return E_NOTIMPL;
}

HRESULT ClTavDoc::DeleteFromBase(IUnknown*)
{
    return E_NOTIMPL;
}

HRESULT ClTavDoc::XInitInstance::Init(LPBYTE data, int length)
{
    // Makes this module's MFC state current until the method returns, as a COM call may arrive
    // with another module's state active. METHOD_PROLOGUE then derives pThis from the address of
    // the nested part.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDoc, InitInstance)
    return pThis->Init(data, length);
}

BOOL ClTavDoc::XCurObj::IsFolder()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return FALSE;
}

// The pointer is lent without AddRef: a caller that keeps it beyond this object's life or the next
// SetDocId must take its own reference.
ACCESS_DOC_BASE* ClTavDoc::XCurObj::GetAttrSource()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDoc, CurObj)
    return pThis->m_pAttrSource;
}

// Points into the object itself, so a later SetDocId changes what the caller sees; CopyDocId gives
// an independent copy.
const ClDocId* ClTavDoc::XCurObj::GetDocId()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDoc, CurObj)
    return &pThis->m_docId;
}

HRESULT ClTavDoc::XCurObj::Clone(void** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDoc, CurObj)
    if (!out)
        return E_FAIL;
    // A file's copy is a plain document: the strings stay behind.
    TAV_DOC_INIT record{pThis->m_docId, pThis->m_pAttrSource};
    const HRESULT hr = SfcNewInstance(RUNTIME_CLASS(ClTavDoc), nullptr, IID_TavCurObj, out,
                                      reinterpret_cast<LPBYTE>(&record), static_cast<int>(sizeof record));
    // Success with a null object is also reported as failure, so S_OK means that out holds an
    // object.
    return SUCCEEDED(hr) && *out ? S_OK : E_FAIL;
}

HRESULT ClTavDoc::XCurObj::CopyDocId(ClDocId* out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDoc, CurObj)
    if (!out)
        return E_POINTER;
    *out = pThis->m_docId;
    return S_OK;
}

const CString* ClTavDoc::XCurObj::GetFileName()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDoc, CurObj)
    return pThis->GetFileName();
}

BOOL ClTavDoc::XCurObj::IsBaseDocument()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDoc, CurObj)
    return pThis->IsBaseDocument();
}

HRESULT ClTavDoc::XCurObj::AddToBase(IUnknown* storage)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDoc, CurObj)
    return pThis->AddToBase(storage);
}

HRESULT ClTavDoc::XCurObj::DeleteFromBase(IUnknown* storage)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClTavDoc, CurObj)
    return pThis->DeleteFromBase(storage);
}
