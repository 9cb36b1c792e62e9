// ClOrvFolderDoc: construction, Init, the mode and destruction. The
// navigator views are in orvfolderdocviews.cc, the notifications in
// orvfolderdocnotify.cc, the interface glue in orvfolderdociface.cc.
#include "guiobjects/orvfolderdoc.h"

#include "classlib/services/sfccreate.h"
#include "classlib/services/srvobjid.h"
#include "classlib/services/strlists.h"
#include "common/model/orvparam.h"
#include "platform/framework/olelock.h"

IMPLEMENT_DYNCREATE(ClOrvFolderDoc, ClDoc)

ClOrvFolderDoc::ClOrvFolderDoc()
{
    AfxOleLockApp();
}

ClOrvFolderDoc::~ClOrvFolderDoc()
{
    ReleaseStorageObjects();
    ComRelease(m_pObjID);
    Forget();
    // Comes last, so the server is still held while the objects above are released.
    AfxOleUnlockApp();
}

BOOL ClOrvFolderDoc::OnCreateAggregates()
{
    // COM allows only IUnknown to be requested when an outer unknown is passed. The pointer
    // returned is the inner unknown, through which the document reaches and finally releases the
    // aggregate.
    return SUCCEEDED(SfcNewInstance(RUNTIME_CLASS(ClSfcObjID), GetControllingUnknown(), IID_IUnknown,
                                    reinterpret_cast<void**>(&m_pObjID), SfcNoInitData(), 0)) &&
           m_pObjID;
}

void ClOrvFolderDoc::ReleaseStorageObjects()
{
    // The attribute is bound to the folder object's current object, so it goes before the folder.
    ComRelease(m_pAttr);
    ComRelease(m_pFolder);
}

void ClOrvFolderDoc::Unadvise()
{
    if (m_pIni) {
        // A cookie of 0 means nothing is watched; both are zeroed below so that a second call does
        // nothing.
        if (m_dwStyleCookie)
            m_pIni->Unadvise(m_dwStyleCookie);
        if (m_dwUpdateCookie)
            m_pIni->Unadvise(m_dwUpdateCookie);
    }
    m_dwStyleCookie = 0;
    m_dwUpdateCookie = 0;
}

CString ClOrvFolderDoc::GetObjID() const
{
    CString id;
    ISrvObjID* names = nullptr;
    if (m_pObjID && SUCCEEDED(m_pObjID->QueryInterface(IID_ISrvObjID, reinterpret_cast<void**>(&names))) && names) {
        // The text is copied into id before the interface that supplied it is released.
        if (LPCSTR text = names->GetObjID())
            id = text;
        names->Release();
    }
    return id;
}

void ClOrvFolderDoc::AppendObjID(ClOrvParam* param) const
{
    const CString id = GetObjID();
    if (!id.IsEmpty())
        param->m_strObjPrefix += "/" + id;
}

HRESULT ClOrvFolderDoc::Init(const ClOrvParam* param)
{
    ISrvIniData* ini = param ? param->GetIni() : nullptr;
    if (!ini || !m_pObjID)
        return E_FAIL;
    // A second Init starts over: the first one's cookies, objects and
    // section are given up.
    Forget();
    ini->AddRef();
    m_pIni = ini;
    const HRESULT hr = Bind(param);
    // A document that failed makes no navigator and watches nothing.
    if (FAILED(hr))
        Forget();
    return hr;
}

void ClOrvFolderDoc::Forget()
{
    // The cookies and the section are given back through m_pIni, so its own reference can only go
    // after them.
    Unadvise();
    ReleaseStorageObjects();
    if (m_pIni && m_section.m_pOwner)
        m_pIni->CloseSection(&m_section);
    ComRelease(m_pIni);
    delete m_pParam;
    m_pParam = nullptr;
}

// An early return may leave some members already bound; Init then calls Forget, so Bind itself
// undoes only the current section.
HRESULT ClOrvFolderDoc::Bind(const ClOrvParam* param)
{
    ISrvIniData* ini = m_pIni;
    m_pParam = param->Duplicate();
    if (!m_pParam || FAILED(ini->GetCurrentSection(&m_section)))
        return E_FAIL;
    // Every way out leaves the document's section current.
    struct BackToSection {
        ISrvIniData* ini;
        const ClSrvIniSection* section;
        // Runs as Bind returns, before Init's Forget can close m_section.
        ~BackToSection() { ini->SetSection(section); }
    } back{ini, &m_section};

    ISrvInitInstance* names = nullptr;
    HRESULT hr = m_pObjID->QueryInterface(IID_ISrvInitInstance, reinterpret_cast<void**>(&names));
    if (SUCCEEDED(hr) && names) {
        hr = names->Init(reinterpret_cast<LPBYTE>(ini), 0);
        names->Release();
        // The keys below belong to the document's section, whichever one the ObjID's Init left
        // current.
        ini->SetSection(&m_section);
    }
    if (FAILED(hr) || !names)
        return E_FAIL;

    LPCSTR text = nullptr;
    // A missing "Mode" and an empty one both leave the mode unset, whereas "0" marks it as set
    // with no bits.
    if (SUCCEEDED(ini->GetKeyValue("Mode", &text, "")) && text && *text) {
        m_nModeSet = 1;
        m_dwMode = SfcReadNumber(text);
    }

    text = nullptr;
    if (FAILED(ini->GetKeyValue("NavigatorStyle", &text, nullptr)) || !text)
        return E_FAIL;
    m_strNavigatorStyle = text;
    // "A, B" becomes "A,B"; a style of blanks alone ends up empty and fails like a missing one.
    m_strNavigatorStyle.Remove(' ');
    if (m_strNavigatorStyle.IsEmpty())
        return E_FAIL;

    if (FAILED(ini->SetSection("_Object")) ||
        FAILED(ini->CreateInstance(nullptr, nullptr, 0, IID_TavFolderView, reinterpret_cast<void**>(&m_pFolder),
                                   nullptr, nullptr, 0)) ||
        !m_pFolder)
        return E_FAIL;
    // Registered while "_Object" is current, because the "Updated" to watch is that section's.
    ini->Advise("Updated", &m_xIniSink, &m_dwUpdateCookie);

    if (FAILED(ini->SetSection(&m_section)) ||
        FAILED(ini->CreateInstance(nullptr, nullptr, 0, IID_TavAttr, reinterpret_cast<void**>(&m_pAttr), "_Attrib",
                                   nullptr, 0)) ||
        !m_pAttr)
        return E_FAIL;

    TavCurObj* current = nullptr;
    if (FAILED(m_pFolder->QueryInterface(IID_TavCurObj, reinterpret_cast<void**>(&current))) || !current)
        return E_FAIL;
    hr = m_pAttr->SetCurObj(current);
    current->Release();
    if (FAILED(hr))
        return E_FAIL;

    // The style key is watched in the document's own section, so that section is made current
    // first.
    ini->SetSection(&m_section);
    ini->Advise("NavigatorStyle", &m_xIniSink, &m_dwStyleCookie);
    // Only the document's copy gets the suffix; the caller's parameter stays as it was.
    AppendObjID(m_pParam);
    return S_OK;
}

DWORD ClOrvFolderDoc::SetMode(DWORD mask, DWORD bits)
{
    const DWORD old = m_dwMode;
    // mask picks the old bits that survive: with mode 0x0F, mask 0x0C and bits 0x01 the result is
    // 0x0D. A mask of 0 replaces the whole mode.
    m_dwMode = bits | (mask & old);
    m_nModeSet = 1;
    return old;
}

void ClOrvFolderDoc::AdjustParam(ClOrvParam*)
{
}

BOOL ClOrvFolderDoc::OnKindNotify(UINT, UINT, LPARAM, LRESULT*)
{
    return FALSE;
}
