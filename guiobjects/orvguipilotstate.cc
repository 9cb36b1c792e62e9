// ClOrvGuiPilot's state and list style: the panes' state kept in the
// pilot's parameter and written into an address for the history, a
// document parameter for a list item, and a new list pane when the
// configured style changes.
#include <memory>
#include <new>

#include "classlib/ui/clsplitter.h"
#include "common/gui/orvcomcomment.h"
#include "common/model/orvdocparam.h"
#include "common/model/orvpilotparam.h"
#include "guiobjects/orvguipilot.h"

namespace {

// What the document list fills into a parameter of one of its documents
// (highlights, bookmark position, anchor text and the rest).
constexpr unsigned kItemStateParts = 4288;

}  // namespace

ClOrvDocParam* ClOrvGuiPilot::MakeDocParam(int item, ClOrvDocParam* fill)
{
    if (!m_pParam || !m_pListData)
        return nullptr;
    ISrvIniData* ini = nullptr;
    IniSectionGuard back(m_pIni);
    if (!EnterSection(&ini))
        return nullptr;
    std::unique_ptr<ClOrvDocParam> made;
    ClOrvDocParam* param = fill;
    if (!param) {
        made.reset(new (std::nothrow) ClOrvDocParam);
        if (!made)
            return nullptr;
        made->m_pDb = m_pParam->m_pDb;
        made->m_dwParamFlags |= ClOrvParam::kBaseBound;
        param = made.get();
    }

    auto* object = reinterpret_cast<TavCurObj*>(m_pListData->GetItemObject(item));
    if (!object)
        return nullptr;
    if (param->m_pCurObj)
        param->m_pCurObj->Release();
    param->m_pCurObj = object;  // the item's reference
    param->m_dwParamFlags |= ClOrvDocParam::kCurObjBound;
    CString address;
    if (!param->GetDbUrl(&address, object, ini, &m_section))
        return nullptr;
    param->m_dwParamFlags &= ~ClOrvParam::kBaseBound;
    if (!param->Parse(address, nullptr, nullptr))
        return nullptr;
    // Another program's address opens as it is.
    if (!param->m_strProtocol.IsEmpty() && param->m_strProtocol.CompareNoCase("orvp") != 0)
        return made ? made.release() : param;

    CString id;
    const bool ownId = param->GetStObjID(&id, 0) != nullptr;
    if (!ownId)
        param->m_strObjPath = object->IsBaseDocument() ? "<ViewerID>" : "<ExtID>";
    if (!param->Decode(nullptr) || !m_pParam->Substitute(param, nullptr, nullptr))
        return nullptr;
    param->Combine(m_pParam);

    if (m_pDocList) {
        TavItemState* state = nullptr;
        if (SUCCEEDED(m_pDocList->QueryInterface(IID_TavItemState, reinterpret_cast<void**>(&state))) && state) {
            state->FillItemState(kItemStateParts, param);
            state->Release();
        }
    }
    // An address that names its object or its base opens it anew: the
    // document is marked as read and the object is not carried along.
    if (ownId || param->GetStDbid()) {
        if (m_pMarks)
            m_pMarks->SetMark(object, 1, 1);
        param->m_pCurObj = nullptr;
        param->m_dwParamFlags &= ~ClOrvDocParam::kCurObjBound;
        object->Release();
    }
    if (!param->UpdateParam(nullptr, ClOrvParam::kAllParts))
        return nullptr;
    return made ? made.release() : param;
}

void ClOrvGuiPilot::KeepViewState()
{
    if (m_pTree)
        m_pTree->GetFolderPath(&m_pParam->m_tree);
    if (m_pList)
        m_pList->GetCurParam(&m_pParam->m_list);
    m_pParam->m_dwCurView = static_cast<DWORD>(GetActivePane());
    m_pParam->m_dwParamFlags |= ClOrvPilotParam::kCurViewBound;
}

HRESULT ClOrvGuiPilot::SaveState(CString* text)
{
    if (!text || !m_pParam)
        return E_FAIL;
    ClOrvURL address;
    if (!address.Parse(*text, 0))
        return E_FAIL;
    KeepViewState();
    if (!m_pParam->UpdateUrl(&address, ClOrvParam::kAllParts))
        return E_FAIL;
    address.GetUrl(text);
    return S_OK;
}

HRESULT ClOrvGuiPilot::RestoreState(LPCSTR text)
{
    ClOrvURL address;
    if (!m_pParam || !text || !address.Parse(text, 0))
        return E_FAIL;
    m_pParam->m_dwParamFlags &= ~ClOrvPilotParam::kCurViewBound;
    m_pParam->m_tree.m_dwFlags = 0;
    m_pParam->m_list.m_dwFlags = 0;
    if (!m_pParam->UpdateParam(&address, ClOrvParam::kAllParts))
        return E_FAIL;
    if (m_pTree)
        m_pTree->SetFolderPath(&m_pParam->m_tree);
    if (m_pList)
        m_pList->Navigate(&m_pParam->m_list);
    if (m_pParam->m_dwParamFlags & ClOrvPilotParam::kCurViewBound)
        SetActivePane(static_cast<int>(m_pParam->m_dwCurView));
    return S_OK;
}

HRESULT ClOrvGuiPilot::ChangeListStyle(LPCSTR value)
{
    CString style = value ? value : "";
    style.Remove(' ');
    if (!m_pParam)
        return E_FAIL;
    // After a failed change the pilot has no list: any good style, the
    // one it had before included, brings one back.
    if (style == m_pParam->m_strListType && m_pList)
        return 0;

    if (m_pList)
        m_pList->GetCurParam(&m_pParam->m_list);
    const int active = GetActivePane();
    DestroyListWindow();
    ReleaseList();
    if (FAILED(MakeList(style)))
        return E_FAIL;
    m_pParam->m_strListType = style;

    if (!WantsComment(style)) {
        ComRelease(m_pCommentObj);
    } else if (!m_pCommentObj) {
        ISrvIniData* ini = nullptr;
        IniSectionGuard back(m_pIni);
        if (!EnterSection(&ini) || FAILED(ini->NewInstance(RUNTIME_CLASS(ClOrvComComment), nullptr, IID_ISrvGuiObj,
                                                           reinterpret_cast<void**>(&m_pCommentObj), nullptr,
                                                           nullptr, 0)))
            m_pCommentObj = nullptr;
        m_bRefreshComment = m_pCommentObj != nullptr;
    }
    if (!PlaceNewList()) {
        ReleaseList();
        return E_FAIL;
    }
    m_pListObj->InitialUpdate(reinterpret_cast<BYTE*>(&m_xGetIface), 0);
    if (m_pTreeObj)
        m_pTreeObj->OnUpdate(nullptr, 0);
    if (m_pOuter)
        m_pOuter->RecalcLayout();
    m_pList->Navigate(&m_pParam->m_list);
    SetActivePane(active);
    return S_OK;
}
