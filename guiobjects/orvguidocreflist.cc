// ClOrvGuiDocRefList: construction, Init and what it binds, opening the
// references, the list pane and the folder list, the title, and
// destruction. The windows are in orvguidocreflistwnd.cc, the state, the
// style and the notifications in orvguidocrefliststate.cc, the commands in
// orvguidocreflistcmd.cc, the interface glue in orvguidocreflistiface.cc.
#include "guiobjects/orvguidocreflist.h"

#include <new>

#include "classlib/services/sfcwin.h"
#include "classlib/services/srvname.h"
#include "classlib/services/srvobjid.h"
#include "classlib/services/strlists.h"
#include "common/gui/orvsavefolderiface.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvdocparam.h"
#include "common/model/storagemaster.h"
#include "guiobjects/orvlistsupport.h"
#include "platform/framework/winmsg.h"

// Opens the documents that one document refers to and prepares a list of them for a tab. Bind
// makes its own copy of the parameter, then finds the document and the reference attribute.
// OpenReferences takes the document list from that attribute, and LoadList feeds it to a list pane
// of the configured style, so the three run in that order. ReleaseLoaded undoes LoadList alone,
// while Forget drops everything that was bound. The ini data is shared, so the object's section is
// entered before its keys are read.
IMPLEMENT_DYNCREATE(ClOrvGuiDocRefList, ClOrvListNavigator)

namespace {

// The control id the marks' events arrive with.
constexpr UINT kMarksSinkId = 1;
// What slot 14 of the reference attribute answers for a document whose
// references make a list.
constexpr HRESULT kListKind = 1;

// Gives a reference that the caller must release, or null, also for a null object.
template <typename I>
I* Ask(IUnknown* object, REFIID iid)
{
    I* out = nullptr;
    if (!object || FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&out))))
        return nullptr;
    return out;
}

}  // namespace

ClOrvGuiDocRefList::ClOrvGuiDocRefList() = default;

ClOrvGuiDocRefList::~ClOrvGuiDocRefList()
{
    // The windows go first, while the list and references they show still exist.
    DestroyGui();
    Forget();
}

void ClOrvGuiDocRefList::Unadvise()
{
    // A zero cookie means no watch. Both are cleared at the end, so a second call does nothing.
    if (m_pIni) {
        if (m_dwStyleCookie)
            m_pIni->Unadvise(m_dwStyleCookie);
        if (m_dwUpdateCookie)
            m_pIni->Unadvise(m_dwUpdateCookie);
    }
    m_dwStyleCookie = 0;
    m_dwUpdateCookie = 0;
}

void ClOrvGuiDocRefList::Forget()
{
    ReleaseLoaded();
    // Must come before ReleaseBinding, since ending the watches needs m_pIni.
    Unadvise();
    ComRelease(m_pRefs);
    ComRelease(m_pRefAttr);
    ComRelease(m_pDocument);
    ReleaseBinding();
    delete m_pParam;
    m_pParam = nullptr;
    m_list = ClOrvListParam();
    m_strTitle.Empty();
    m_strListStyle.Empty();
}

HRESULT ClOrvGuiDocRefList::Bind(const ClOrvParam* param)
{
    ISrvIniData* ini = m_pIni;
    // The object works on its own copy, because the prefix is changed below. The cast is valid
    // only after the IsKindOf check; a plain ClOrvParam is widened to a document parameter
    // instead.
    if (param->IsKindOf(RUNTIME_CLASS(ClOrvDocParam)))
        m_pParam = new (std::nothrow) ClOrvDocParam(*static_cast<const ClOrvDocParam*>(param));
    else
        m_pParam = new (std::nothrow) ClOrvDocParam(*param);
    if (!m_pParam || FAILED(ini->GetCurrentSection(&m_section)))
        return E_FAIL;

    ISrvInitInstance* names = Ask<ISrvInitInstance>(m_pObjID, IID_ISrvInitInstance);
    if (!names)
        return E_FAIL;
    const HRESULT named = names->Init(reinterpret_cast<LPBYTE>(ini), 0);
    names->Release();
    // The naming object has just been given the same ini data, so the section is entered again
    // before more is read.
    if (FAILED(named) || !EnterSection())
        return E_FAIL;
    CString id;
    if (ISrvObjID* objId = Ask<ISrvObjID>(m_pObjID, IID_ISrvObjID)) {
        if (LPCSTR text = objId->GetObjID())
            id = text;
        objId->Release();
    }
    if (id.IsEmpty())
        return E_FAIL;
    // With prefix "main" and id "refs" the prefix becomes "main/refs". This comes before the
    // updates, and m_list is updated from the finished m_pParam. OnRefToView later uses the prefix
    // as the object's whole path.
    m_pParam->m_strObjPrefix += "/" + id;
    if (!m_pParam->UpdateParam(nullptr, ClOrvParam::kAllParts) ||
        !m_list.UpdateParam(m_pParam, ClOrvParam::kAllParts))
        return E_FAIL;
    if (!(m_pParam->m_dwParamFlags & ClOrvDocParam::kCurObjBound) || !m_pParam->m_pCurObj)
        return E_FAIL;
    m_pDocument = Ask<TavCurObj>(m_pParam->m_pCurObj, IID_TavCurObj);
    if (!m_pDocument)
        return E_FAIL;

    if (FAILED(ini->CreateInstance("CLSID", nullptr, 0, IID_TavAttr, reinterpret_cast<void**>(&m_pRefAttr),
                                   "_RefAttrib", nullptr, 0)) ||
        !m_pRefAttr) {
        m_pRefAttr = nullptr;
        return E_FAIL;
    }
    // The attribute answers for its current document, so SetCurObj has to precede HasValueObject.
    if (!EnterSection() || FAILED(m_pRefAttr->SetCurObj(m_pDocument)) || m_pRefAttr->HasValueObject() != kListKind)
        return E_FAIL;

    const CString flags = SfcReadIniText(ini, "SearchDlgFlag", "");
    // Without the key, m_dwSearchFlags keeps the value it had.
    if (!flags.IsEmpty())
        m_dwSearchFlags = SfcReadNumber(flags);
    return S_OK;
}

HRESULT ClOrvGuiDocRefList::OpenReferences()
{
    if (!m_pRefAttr || !m_pDocument)
        return E_FAIL;
    IniSectionGuard back(m_pIni);
    if (!EnterSection())
        return E_FAIL;
    ComRelease(m_pRefs);
    IUnknown* value = nullptr;
    if (SUCCEEDED(m_pRefAttr->GetValueObject(&value)) && value) {
        // Ask adds a reference of its own, so value is released whether or not it is a document
        // list.
        m_pRefs = Ask<TavDList>(value, IID_TavDList);
        value->Release();
    }
    CString style = SfcReadIniText(m_pIni, "PilotListStyle", "");
    // A style made up only of blanks becomes empty here and is treated as missing.
    style.Remove(' ');
    if (!m_pRefs || style.IsEmpty()) {
        // Without its references the object has nothing to show.
        ComRelease(m_pRefs);
        // With the document gone, a later call fails at its first check and Title does nothing;
        // the object must be bound again.
        ComRelease(m_pDocument);
        return E_FAIL;
    }
    m_strListStyle = style;
    // The old watches end before Advise writes new cookies over theirs; otherwise they could no
    // longer be ended. The marks are disconnected before reconnecting for the same reason.
    Unadvise();
    m_pIni->Advise("PilotListStyle", &m_xIniSink, &m_dwStyleCookie);
    m_pIni->Advise("Updated", &m_xIniSink, &m_dwUpdateCookie);
    OrvDisconnectMarks(&m_hOverlayImages, &m_pMarks, &m_pMarkSink);
    OrvConnectMarks(m_pIni, this, kMarksSinkId, &m_hOverlayImages, &m_pMarks, &m_pMarkSink);
    OrvMakeListSaver(m_pIni, &m_pSaver, &m_pSaverOptions);
    return S_OK;
}

void ClOrvGuiDocRefList::ReleaseLoaded()
{
    ReleaseList();
    ComRelease(m_pListConfig);
    ComRelease(m_pListData);
    m_nHasSorts = 0;
    // The dialogs are borrowed from the base and the storage master, so their pointers are cleared
    // without a release.
    m_pDlgBinder = nullptr;
    m_pDlgFavorites = nullptr;
}

HRESULT ClOrvGuiDocRefList::LoadList()
{
    if (!m_pRefs || !m_pParam)
        return E_FAIL;
    // Loading starts from nothing, and a failure clears again, so a pane is never kept without its
    // list data.
    ReleaseLoaded();
    if (FAILED(MakeList(m_strListStyle)) || FAILED(MakeListData())) {
        ReleaseLoaded();
        return E_FAIL;
    }
    m_pListConfig->SetData(m_pRefs, nullptr, 0);
    // Either dialog may be null, which does not fail the load.
    m_pDlgBinder = m_pParam->m_pDb ? m_pParam->m_pDb->GetDlgBookMark(nullptr, nullptr) : nullptr;
    ClNfStorageMaster* master = ClOrvParam::GetSMaster();
    m_pDlgFavorites = master ? master->GetDlgFavorite() : nullptr;
    return S_OK;
}

void ClOrvGuiDocRefList::Title()
{
    if (!m_pDocument)
        return;
    TavAttr* name = nullptr;
    {
        // The section is needed only to create the attribute, so the guard's scope ends before the
        // name is read.
        IniSectionGuard back(m_pIni);
        if (!EnterSection() ||
            FAILED(m_pIni->CreateInstance("CLSID", nullptr, 0, IID_TavAttr, reinterpret_cast<void**>(&name),
                                          "_DocNameAttr", nullptr, 0)) ||
            !name)
            return;
    }
    CString text;
    // The text is copied before the attribute that supplied it is released.
    if (SUCCEEDED(name->SetCurObj(m_pDocument))) {
        if (LPCSTR value = name->GetValueText(';'))
            text = value;
    }
    name->Release();
    // A document without a name leaves the previous title in place. A longer name is cut: 200
    // characters become 128.
    if (text.IsEmpty())
        return;
    // The host shows the text it is sent while the object lives.
    m_strTitle = text.Left(kTitleLength);
    SendToHost(SFC_UCMD_SET_TITLE, reinterpret_cast<LPARAM>(m_strTitle.GetString()));
}

void ClOrvGuiDocRefList::OnUpdated()
{
    Title();
    UpdateViews();
}

CString ClOrvGuiDocRefList::GetObjectName() const
{
    CString name;
    if (ISrvName* names = Ask<ISrvName>(m_pObjID, IID_ISrvName)) {
        if (LPCSTR text = names->GetName())
            name = text;
        names->Release();
    }
    return name;
}

HRESULT ClOrvGuiDocRefList::GetListInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // An unknown interface gives E_NOTIMPL, while the known one gives E_FAIL as long as no list is
    // loaded. In both cases *out is already null.
    if (!IsEqualIID(iid, IID_OrvIListData))
        return E_NOTIMPL;
    if (!m_pListData)
        return E_FAIL;
    // The caller gets its own reference, so the list data outlives a ReleaseLoaded made while the
    // caller still holds it.
    m_pListData->AddRef();
    *out = m_pListData;
    return S_OK;
}
