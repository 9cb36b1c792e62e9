// ClOrvGuiPilot's state and list style: the panes' state kept in the
// pilot's parameter and written into an address for the history, a
// document parameter for a list item, and a new list pane when the
// configured style changes.
#include "classlib/ui/clsplitter.h"
#include "common/gui/orvcomcomment.h"
#include "common/model/orvdocparam.h"
#include "common/model/orvpilotparam.h"
#include "guiobjects/orvguipilot.h"
#include "guiobjects/orvlistsupport.h"

// The source record borrows the pilot's pointers without adding references, so it serves only for
// the duration of the call. Null comes back without a parameter or a section.
ClOrvDocParam* ClOrvGuiPilot::MakeDocParam(int item, ClOrvDocParam* fill)
{
    ISrvIniData* ini = nullptr;
    IniSectionGuard back(m_pIni);
    if (!m_pParam || !EnterSection(&ini))
        return nullptr;
    SOrvListDocSource source;
    source.m_pOwner = m_pParam;
    source.m_pIni = ini;
    source.m_pSection = &m_section;
    source.m_pListData = m_pListData;
    source.m_pDocList = m_pDocList;
    source.m_pMarks = m_pMarks;
    return OrvMakeListDocParam(source, item, fill);
}

// The caller must have checked m_pParam. A missing tree or list leaves its stored part as it was.
void ClOrvGuiPilot::KeepViewState()
{
    if (m_pTree)
        m_pTree->GetFolderPath(&m_pParam->m_tree);
    if (m_pList)
        m_pList->GetCurParam(&m_pParam->m_list);
    m_pParam->m_dwCurView = static_cast<DWORD>(GetActivePane());
    // The flag tells BindPanes and RestoreState that m_dwCurView holds a real choice.
    m_pParam->m_dwParamFlags |= ClOrvPilotParam::kCurViewBound;
}

// The text is both input and output: the address in it is parsed, given the state and written
// back. On failure the text stays unchanged, though the parameter may already hold the new state.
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
    // Clearing the flags first keeps the previous state from passing as part of this address. They
    // stay cleared if the update fails.
    m_pParam->m_dwParamFlags &= ~ClOrvPilotParam::kCurViewBound;
    m_pParam->m_tree.m_dwFlags = 0;
    m_pParam->m_list.m_dwFlags = 0;
    if (!m_pParam->UpdateParam(&address, ClOrvParam::kAllParts))
        return E_FAIL;
    // The folder is set before the list position, since the folder supplies the list's contents.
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
    // Spaces don't count, so "A B" and "AB" name the same style.
    style.Remove(' ');
    if (!m_pParam)
        return E_FAIL;
    // After a failed change the pilot has no list: any good style, the
    // one it had before included, brings one back.
    if (style == m_pParam->m_strListType && m_pList)
        return 0;

    // The position is saved while the old list still exists; Navigate gives it to the new one
    // below.
    if (m_pList)
        m_pList->GetCurParam(&m_pParam->m_list);
    // The active pane is read before the window goes, because GetActivePane works from the pane
    // handles.
    const int active = GetActivePane();
    DestroyListWindow();
    ReleaseList();
    // On failure m_strListType keeps the old style, and the pilot is left without a list.
    if (FAILED(MakeList(style)))
        return E_FAIL;
    m_pParam->m_strListType = style;

    // The comment must be settled before PlaceNewList, which builds or removes the inner splitter
    // according to m_pCommentObj.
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
    // A new list starts uninitialised, so it gets the same host part as in BindPanes before it is
    // navigated.
    m_pListObj->InitialUpdate(reinterpret_cast<BYTE*>(&m_xGetIface), 0);
    if (m_pTreeObj)
        m_pTreeObj->OnUpdate(nullptr, 0);
    if (m_pOuter)
        m_pOuter->RecalcLayout();
    m_pList->Navigate(&m_pParam->m_list);
    SetActivePane(active);
    return S_OK;
}
