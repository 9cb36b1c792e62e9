// ClOrvGuiHDoc: Init, loading, the reload and page-complete rules, links
// of the page and the context menu. The state texts, the address commands
// and the interfaces are in orvguihdocstate.cc.
#include "guiobjects/orvguihdoc.h"

#include <wx/app.h>
#include <wx/utils.h>

#include <memory>
#include <optional>

#include "classlib/services/sfcwin.h"
#include "classlib/services/srvobjid.h"
#include "common/model/orvhelpers.h"
#include "guiobjects/guiobjresources.h"
#include "platform/framework/winmsg.h"

IMPLEMENT_DYNAMIC(ClOrvGuiHDoc, ClOrvGuiHtm)

namespace {

constexpr LPCSTR kSystemScheme = "orvp";
// The viewer's own object id, expanded in the object's section.
constexpr LPCSTR kViewerIdMacro = "<ViewerID>";

void DropParam(LPARAM lParam)
{
    delete reinterpret_cast<ClOrvParam*>(lParam);
}

}  // namespace

ClOrvGuiHDoc::ClOrvGuiHDoc() = default;

// The parameter releases its current object and stream in its own destructor.
ClOrvGuiHDoc::~ClOrvGuiHDoc() = default;

CString ClOrvGuiHDoc::ReadObjectId(ISrvIniData* ini)
{
    CString id;
    ISrvInitInstance* init = nullptr;
    if (SUCCEEDED(m_pObjID->QueryInterface(IID_ISrvInitInstance, reinterpret_cast<void**>(&init))) && init) {
        IniSectionGuard keep(ini);
        init->Init(reinterpret_cast<LPBYTE>(ini), 0);
        init->Release();
    }
    ISrvObjID* names = nullptr;
    if (SUCCEEDED(m_pObjID->QueryInterface(IID_ISrvObjID, reinterpret_cast<void**>(&names))) && names) {
        LPCSTR text = names->GetObjID();
        id = text ? text : "";
        names->Release();
    }
    return id;
}

HRESULT ClOrvGuiHDoc::Init(LPBYTE data, int)
{
    const auto* given = reinterpret_cast<const ClOrvParam*>(data);
    if (!m_pObjID || !given)
        return E_FAIL;
    if (given->IsKindOf(RUNTIME_CLASS(ClOrvDocParam)))
        m_param = *static_cast<const ClOrvDocParam*>(given);
    else
        m_param = ClOrvDocParam(*given);
    ISrvIniData* ini = m_param.GetIni();
    if (!ini)
        return E_FAIL;
    const CString id = ReadObjectId(ini);
    if (!id.IsEmpty())
        m_param.m_strObjPrefix += "/" + id;
    {
        IniSectionGuard keep(ini);
        if (!m_param.UpdateParam(nullptr, ClOrvParam::kAllParts))
            return E_FAIL;
    }
    // A viewer that could not be made shows up at InitialUpdate.
    ClOrvGuiHtm::Init(reinterpret_cast<LPBYTE>(ini), 0);
    return S_OK;
}

LPCSTR ClOrvGuiHDoc::GetLocalPath()
{
    CString path;
    if (m_param.m_pCurObj) {
        if (!m_param.GetDbUrl(&path, nullptr, m_pIni, m_section.m_pOwner ? &m_section : nullptr))
            path.Empty();
    } else {
        path = m_param.m_strPath;
    }
    m_param.m_strObjName = path;
    return m_param.m_strObjName;
}

HRESULT ClOrvGuiHDoc::InitialUpdate(BYTE* data, LONG length)
{
    if (!m_pBrowser || !m_pOutStream)
        return E_FAIL;
    if (FAILED(m_pBrowser->Load(m_param.m_strObjName, m_strNameSpace, m_pOutStream))) {
        ComRelease(m_pOutStream);
        return E_FAIL;
    }
    ClOrvGuiHtm::InitialUpdate(data, length);
    return S_OK;
}

HRESULT ClOrvGuiHDoc::Update(SFC_GUIUPDATE* data, UINT length)
{
    if (m_pBrowser) {
        m_pBrowser->GetScrollPos(&m_param.m_nPos);
        // Only a position that was valid before is applied after the reload.
        m_param.m_dwParamFlags &= ClOrvDocParam::kPosBound;
    }
    return ClOrvGuiHtm::Update(data, length);
}

void ClOrvGuiHDoc::OnDocumentComplete()
{
    ClOrvGuiHtm::OnDocumentComplete();
    if (!m_pBrowser)
        return;
    const DWORD flags = m_param.m_dwParamFlags;
    if ((flags & ClOrvDocParam::kPosBound) && m_param.m_nPos >= 0)
        m_pBrowser->SetScrollPos(&m_param.m_nPos);
    else if ((flags & ClOrvDocParam::kAnchorCopied) && !m_param.m_strAnchorCopy.IsEmpty())
        m_pBrowser->ScrollToAnchor(m_param.m_strAnchorCopy);
}

HRESULT ClOrvGuiHDoc::OnNavigate(LPCSTR address, LPCSTR location, DWORD flags)
{
    if (!address)
        return E_FAIL;
    // The wait cursor needs the toolkit, which tests without windows lack.
    std::optional<wxBusyCursor> wait;
    if (wxTheApp)
        wait.emplace();
    CString text = address;
    if (location && *location) {
        if (*location != '#')
            text += "#";
        text += location;
    }
    auto param = std::make_unique<ClOrvParam>();
    if (!param->Parse(text, 0))
        return E_FAIL;
    // The system's own addresses are completed from this document's; any
    // other scheme goes on as it is, for the navigation to judge.
    if (param->m_strProtocol.IsEmpty() || param->m_strProtocol.CompareNoCase(kSystemScheme) == 0) {
        if (param->m_strObjPath.IsEmpty())
            param->m_strObjPath = kViewerIdMacro;
        if (!param->Decode(nullptr) ||
            !param->Substitute(nullptr, m_param.GetIni(), m_section.m_pOwner ? &m_section : nullptr))
            return E_FAIL;
        param->CombineObjSpace(&m_param);
        // A link into this document's own base needs no look-up of the base.
        if (m_param.m_pDb && param->DbidIsEqual(&m_param)) {
            param->m_pDb = m_param.m_pDb;
            param->m_dwParamFlags |= ClOrvParam::kBaseBound;
        }
        if (!param->UpdateParam(nullptr, ClOrvParam::kAllParts))
            return E_FAIL;
    }
    param->m_dwFlags = flags;
    if (PostMsg(WM_SFC_USERCOMMAND, SFC_UCMD_NAVIGATE_PARAM, reinterpret_cast<LPARAM>(param.get()), DropParam))
        param.release();
    return S_OK;
}

void ClOrvGuiHDoc::ShowMenu(LPCSTR popup, const POINT* point)
{
    SFC_MANAGE_RESOURCE resources(GuiObjResourceModule());
    // The chosen command goes to the main window, whose routing brings it
    // through the active window and its current object to this document
    // and its viewer; the window clicked in routes nothing.
    SfcContextMenu(kOrvHDocMenu, popup, point, nullptr);
}

void ClOrvGuiHDoc::ContextMenu(HWND, const POINT* point)
{
    ShowMenu(_bOrvSystemKey ? "OrvHDocSys" : "OrvHDoc", point);
}

TavCurObj* ClOrvGuiHDoc::HeldObject() const
{
    TavCurObj* object = nullptr;
    if (m_param.m_pCurObj)
        m_param.m_pCurObj->QueryInterface(IID_TavCurObj, reinterpret_cast<void**>(&object));
    return object;
}

LPCSTR ClOrvGuiHDoc::ReadNameAttr(CString* out)
{
    ISrvIniData* ini = m_param.GetIni();
    if (!out || !ini)
        return nullptr;
    IniSectionGuard keep(ini);
    ini->SetSection(&m_section);
    TavAttr* attr = nullptr;
    if (FAILED(ini->CreateInstance("CLSID", nullptr, 0, IID_TavAttr, reinterpret_cast<void**>(&attr), "_DocNameAttr",
                                   nullptr, 0)) ||
        !attr)
        return nullptr;
    out->Empty();
    if (TavCurObj* object = HeldObject()) {
        if (SUCCEEDED(attr->SetCurObj(object))) {
            const char* text = attr->GetValueText(';');
            *out = text ? text : "";
        }
        object->Release();
    }
    attr->Release();
    return *out;
}
