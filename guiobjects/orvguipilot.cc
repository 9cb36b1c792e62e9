// ClOrvGuiPilot: construction, Init and what it binds, and destruction.
// The panes are in orvguipilotpanes.cc, the windows in orvguipilotwnd.cc,
// the notifications and navigation in orvguipilotnotify.cc, the state in
// orvguipilotstate.cc, the interface glue in orvguipilotiface.cc.
#include "guiobjects/orvguipilot.h"

#include <new>

#include "classlib/services/sfcwin.h"
#include "classlib/services/srvname.h"
#include "classlib/services/srvobjid.h"
#include "classlib/services/strlists.h"
#include "common/gui/orvsavefolderiface.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvpilotparam.h"
#include "guiobjects/orvlistsupport.h"

// Carries the pilot from a navigation parameter to a bound section and back. Bind copies the
// parameter, extends its object prefix and reads the settings from the section that is current at
// that moment. SetFolder hands the marks connected by Bind to a folder object, so on that path
// they reach only a folder set after Bind. Forget gives up panes, folder, binding and parameter,
// and the destructor runs it once the windows are gone.
IMPLEMENT_DYNCREATE(ClOrvGuiPilot, ClOrvListNavigator)

namespace {

// The control id the marks' events arrive with.
constexpr UINT kMarksSinkId = 1;

}  // namespace

ClOrvGuiPilot::ClOrvGuiPilot() = default;

ClOrvGuiPilot::~ClOrvGuiPilot()
{
    // Both calls are virtual, but from a destructor they reach this class's versions, not
    // overrides in a derived class.
    DestroyGui();
    Forget();
}

const CString& ClOrvGuiPilot::GetListStyle() const
{
    // The result is a reference, so the empty fallback must outlive the call; a local or temporary
    // string would dangle.
    static const CString none;
    return m_pParam ? m_pParam->m_strListType : none;
}

void ClOrvGuiPilot::Forget()
{
    ReleasePanes();
    ComRelease(m_pFolder);
    m_pAttrSource = nullptr;
    ReleaseBinding();
    delete m_pParam;
    m_pParam = nullptr;
}

HRESULT ClOrvGuiPilot::Bind(const ClOrvParam* param)
{
    ISrvIniData* ini = m_pIni;
    // The cast is valid only after this test. It selects the pilot's copy constructor, so the list
    // type and flags come along; another kind of parameter supplies just its base part.
    if (param->IsKindOf(RUNTIME_CLASS(ClOrvPilotParam)))
        m_pParam = new (std::nothrow) ClOrvPilotParam(*static_cast<const ClOrvPilotParam*>(param));
    else
        m_pParam = new (std::nothrow) ClOrvPilotParam(*param);
    if (!m_pParam)
        return E_FAIL;
    if (m_pParam->m_pDb)
        m_nBaseWritable = (m_pParam->m_pDb->m_dwMode & NF_DB_MODE_EDIT) ? 1 : 0;
    // Kept as the pilot's own section. It is set again below after names->Init has worked with the
    // same ini data, so the reads that follow come from the right section.
    if (FAILED(ini->GetCurrentSection(&m_section)))
        return E_FAIL;

    ISrvInitInstance* names = nullptr;
    HRESULT hr = m_pObjID->QueryInterface(IID_ISrvInitInstance, reinterpret_cast<void**>(&names));
    if (SUCCEEDED(hr) && names) {
        hr = names->Init(reinterpret_cast<LPBYTE>(ini), 0);
        names->Release();
        ini->SetSection(&m_section);
    }
    // names has been released by now and is only compared with null; hr holds the result of the
    // query or, if that succeeded, of Init.
    if (FAILED(hr) || !names)
        return E_FAIL;
    CString id;
    ISrvObjID* objId = nullptr;
    if (SUCCEEDED(m_pObjID->QueryInterface(IID_ISrvObjID, reinterpret_cast<void**>(&objId))) && objId) {
        if (LPCSTR text = objId->GetObjID())
            id = text;
        objId->Release();
    }
    if (id.IsEmpty())
        return E_FAIL;
    // Prefix "A" with id "B" becomes "A/B". Only the copy changes, so the caller's parameter keeps
    // its prefix.
    m_pParam->m_strObjPrefix += "/" + id;
    if (!m_pParam->UpdateParam(nullptr, ClOrvParam::kAllParts))
        return E_FAIL;

    if (!(m_pParam->m_dwParamFlags & ClOrvPilotParam::kListTypeBound)) {
        CString style = SfcReadIniText(ini, "PilotListStyle", "");
        style.Remove(' ');
        if (style.IsEmpty())
            return E_FAIL;
        m_pParam->m_strListType = style;
        m_pParam->m_dwParamFlags |= ClOrvPilotParam::kListTypeBound;
    }
    ini->Advise("PilotListStyle", &m_xIniSink, &m_dwStyleCookie);

    // m_nModeSet tells a "Mode" of 0 from a missing one, as m_dwMode is 0 in both cases.
    const CString mode = SfcReadIniText(ini, "Mode", "");
    if (!mode.IsEmpty()) {
        m_dwMode = SfcReadNumber(mode);
        m_nModeSet = 1;
    }
    ConnectMarks(ini);
    MakeSaver(ini);
    const CString flags = SfcReadIniText(ini, "SearchDlgFlag", "");
    if (!flags.IsEmpty())
        m_dwSearchFlags = SfcReadNumber(flags);
    ReadFileRoot(ini);
    m_nBrowseDoc = SfcReadIniText(ini, "BrowseDoc", "").IsEmpty() ? 0 : 1;
    return S_OK;
}

void ClOrvGuiPilot::ConnectMarks(ISrvIniData* ini)
{
    OrvConnectMarks(ini, this, kMarksSinkId, &m_hOverlayImages, &m_pMarks, &m_pMarkSink);
}

void ClOrvGuiPilot::MakeSaver(ISrvIniData* ini)
{
    OrvMakeListSaver(ini, &m_pSaver, &m_pSaverOptions);
}

void ClOrvGuiPilot::ReadFileRoot(ISrvIniData* ini)
{
    // Emptied first, so each early exit leaves the root unknown, and DocumentFile then refuses to
    // build a path.
    m_strFileRoot.Empty();
    TavStorage* storage = nullptr;
    if (FAILED(ini->QueryInterface(IID_TavStorage, reinterpret_cast<void**>(&storage))) || !storage)
        return;
    TavFileStorage* files = nullptr;
    if (SUCCEEDED(storage->GetFileStorage(1, &files)) && files) {
        TavFileRoot* root = nullptr;
        LPCSTR path = nullptr;
        if (SUCCEEDED(files->QueryInterface(IID_TavFileRoot, reinterpret_cast<void**>(&root))) && root) {
            if (SUCCEEDED(root->GetRootPath(&path)) && path)
                m_strFileRoot = path;
            root->Release();
        }
        files->Release();
    }
    storage->Release();
}

HRESULT ClOrvGuiPilot::SetFolder(TavFolderView* folder)
{
    if (!folder)
        return E_FAIL;
    // The new reference is taken before the old one is dropped; otherwise setting the same folder
    // again could destroy it in between.
    folder->AddRef();
    ComRelease(m_pFolder);
    m_pFolder = folder;
    m_pAttrSource = nullptr;
    if (m_pMarks && m_hOverlayImages) {
        TavFolderImage* images = nullptr;
        if (SUCCEEDED(folder->QueryInterface(IID_TavFolderImage, reinterpret_cast<void**>(&images))) && images) {
            images->SetMarkSource(m_pMarks, m_hOverlayImages, 1);
            images->Release();
        }
    }
    TavCurObj* current = nullptr;
    if (SUCCEEDED(folder->QueryInterface(IID_TavCurObj, reinterpret_cast<void**>(&current))) && current) {
        // Kept without a reference of its own beyond the release below, which is why SetFolder and
        // Forget clear it whenever the folder changes or goes.
        m_pAttrSource = current->GetAttrSource();
        current->Release();
    }
    return S_OK;
}
