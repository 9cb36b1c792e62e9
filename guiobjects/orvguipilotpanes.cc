// ClOrvGuiPilot's panes without their windows: making the tree, the list,
// the folder list and the comment from the pilot's section, binding them,
// and what the pilot hands them through ISrvGetInterface.
#include "classlib/services/sfccreate.h"
#include "classlib/services/srvname.h"
#include "common/gui/orvcomcomment.h"
#include "common/gui/orvcomtree.h"
#include "common/gui/orvsavefolderiface.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvpilotparam.h"
#include "common/model/storagemaster.h"
#include "guiobjects/orvguipilot.h"
#include "guiobjects/orvhtmcomment.h"
#include "guiobjects/orvlistsupport.h"

namespace {

// Returns a pointer with its own reference, which the caller must release, or null when object is
// null or lacks the interface. ReleasePanes gives back those kept for the tree.
template <typename I>
I* Ask(IUnknown* object, REFIID iid)
{
    I* out = nullptr;
    if (!object || FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&out))))
        return nullptr;
    return out;
}

}  // namespace

// A style "Std" is looked up in section "Pane_Std". An absent, empty or "0" Comment value means no
// comment pane; any other text, "1" or even "00", asks for one.
bool ClOrvGuiPilot::WantsComment(LPCSTR style) const
{
    ISrvIniData* ini = nullptr;
    IniSectionGuard back(m_pIni);
    if (!EnterSection(&ini) || FAILED(ini->SetSection(CString("Pane_") + style)))
        return false;
    const CString comment = SfcReadIniText(ini, "Comment", "0");
    return !comment.IsEmpty() && comment != "0";
}

HRESULT ClOrvGuiPilot::MakeTree()
{
    ISrvIniData* ini = nullptr;
    IniSectionGuard back(m_pIni);
    if (!EnterSection(&ini))
        return E_FAIL;
    HRESULT hr;
    // A configured CLSID_PilotTree replaces the built-in tree class. Both ways fill m_pTreeObj, so
    // the code below doesn't depend on which was used.
    if (!SfcReadIniText(ini, "CLSID_PilotTree", "").IsEmpty())
        hr = ini->CreateInstance("CLSID_PilotTree", nullptr, 0, IID_ISrvGuiObj, reinterpret_cast<void**>(&m_pTreeObj),
                                 nullptr, nullptr, 0);
    else
        hr = ini->NewInstance(RUNTIME_CLASS(ClOrvComTree), nullptr, IID_ISrvGuiObj,
                              reinterpret_cast<void**>(&m_pTreeObj), nullptr, nullptr, 0);
    if (FAILED(hr) || !m_pTreeObj) {
        m_pTreeObj = nullptr;
        return E_FAIL;
    }
    // OrvIComTree is required, while the search interface may be missing. On failure m_pTreeObj
    // stays set, and LoadPanes clears it through ReleasePanes.
    m_pTree = Ask<OrvIComTree>(m_pTreeObj, IID_OrvIComTree);
    m_pTreeSearch = Ask<ISfcLocalSearch>(m_pTreeObj, IID_ISfcLocalSearch);
    return m_pTree ? S_OK : E_FAIL;
}

// After a failed LoadPanes this runs twice, here and from CreateGui, so it must cope with panes
// that are already gone.
void ClOrvGuiPilot::ReleasePanes()
{
    ReleaseList();
    ComRelease(m_pTreeSearch);
    ComRelease(m_pTree);
    ComRelease(m_pTreeObj);
    ComRelease(m_pCommentObj);
    ComRelease(m_pListConfig);
    ComRelease(m_pListData);
    ComRelease(m_pDocList);
    m_hLastTreeItem = nullptr;
    // The two dialogs are only forgotten, not released: the pilot holds no reference to them.
    m_pDlgBinder = nullptr;
    m_pDlgFavorites = nullptr;
}

HRESULT ClOrvGuiPilot::LoadPanes()
{
    if (!m_pParam)
        return E_FAIL;
    ReleasePanes();
    const CString style = m_pParam->m_strListType;
    // The style decides on the comment before any pane is made, but the comment itself is made
    // last, once the tree, list and list data have succeeded.
    const bool comment = WantsComment(style);
    HRESULT hr = MakeTree();
    if (SUCCEEDED(hr))
        hr = MakeList(style);
    if (SUCCEEDED(hr))
        hr = MakeListData();
    if (FAILED(hr)) {
        ReleasePanes();
        return E_FAIL;
    }
    if (comment) {
        ISrvIniData* ini = nullptr;
        IniSectionGuard back(m_pIni);
        const CRuntimeClass* kind = m_nBrowseDoc ? RUNTIME_CLASS(ClOrvHtmComment) : RUNTIME_CLASS(ClOrvComComment);
        // A comment pane that can't be made isn't fatal: the pilot starts without it, and
        // CreateWindows then leaves out the inner splitter.
        if (!EnterSection(&ini) || FAILED(ini->NewInstance(kind, nullptr, IID_ISrvGuiObj,
                                                           reinterpret_cast<void**>(&m_pCommentObj), nullptr, nullptr, 0)))
            m_pCommentObj = nullptr;
        m_bRefreshComment = true;
    }
    m_pDlgBinder = m_pParam->m_pDb ? m_pParam->m_pDb->GetDlgBookMark(nullptr, nullptr) : nullptr;
    ClNfStorageMaster* master = ClOrvParam::GetSMaster();
    m_pDlgFavorites = master ? master->GetDlgFavorite() : nullptr;
    if (m_pSaverOptions && m_pFolder)
        m_pSaverOptions->SetFolderView(m_pFolder);
    // Only bit 0 of the mode set through SetMode reaches the panes: a mode of 5 passes 1.
    if (m_nModeSet) {
        m_pTree->SetMode(0xFFFFFFFE, m_dwMode & 1);
        m_pList->SetMode(0xFFFFFFFE, m_dwMode & 1);
    }
    return S_OK;
}

void ClOrvGuiPilot::BindPanes()
{
    if (!m_pParam)
        return;
    // The panes receive the pilot's ISrvGetInterface part disguised as bytes, with length 0.
    // Through it they reach GetPaneInterface.
    auto* host = reinterpret_cast<BYTE*>(&m_xGetIface);
    // The list is initialised before the tree, because a tree selection leads ChooseFolder to
    // update the list.
    if (m_pListObj)
        m_pListObj->InitialUpdate(host, 0);
    if (m_pTreeObj)
        m_pTreeObj->InitialUpdate(host, 0);
    if (m_pTree)
        m_pTree->SetFolderPath(&m_pParam->m_tree);
    if (m_pList)
        m_pList->Navigate(&m_pParam->m_list);
    // Without this flag no view was stored, and the tree that CreateWindows made active stays so.
    if (m_pParam->m_dwParamFlags & ClOrvPilotParam::kCurViewBound)
        SetActivePane(static_cast<int>(m_pParam->m_dwCurView));
}

// An unknown interface gives E_NOTIMPL, and a known one whose object isn't there gives E_FAIL. On
// success the caller owns a reference.
HRESULT ClOrvGuiPilot::GetPaneInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    IUnknown* source = nullptr;
    if (IsEqualIID(iid, IID_TavFolderView))
        source = m_pFolder;
    else if (IsEqualIID(iid, IID_OrvIListData))
        source = m_pListData;
    else
        return E_NOTIMPL;
    if (!source)
        return E_FAIL;
    source->AddRef();
    *out = source;
    return S_OK;
}
