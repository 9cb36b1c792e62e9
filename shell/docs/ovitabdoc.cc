/*
 * Opens addresses in a tabbed window and keeps its tab objects, current tab and history item
 * together. OpenParam settles the history item first, because SetTabFromParam reads a tab from it;
 * then the address goes to an object already loaded (ShowInTab), or a new enumerator replaces the
 * old one and the frame is updated. Loading needs a derived document, as GetObjEnum fails here. A
 * new query or a duplicate window leaves as a navigation command.
 */
#include "shell/docs/ovitabdoc.h"

#include "classlib/services/srvenum.h"
#include "classlib/ui/sfctabviewroot.h"
#include "classlib/ui/srvguiobj.h"
#include "common/model/navhistory.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvparam.h"
#include "guiobjects/orvnavifaces.h"
#include "platform/framework/cmdui.h"
#include "platform/framework/winmsg.h"
#include "shell/docs/guihistoryitem.h"
#include "shell/app/guiwindows.h"
#include "shell/find/orvfindparam.h"
#include "shell/docs/ovitabobjects.h"

IMPLEMENT_DYNCREATE(ClOviTabDoc, ClOviDoc)

BEGIN_MESSAGE_MAP(ClOviTabDoc, ClOviDoc)
ON_COMMAND(ID_FORWARD, OnForward)
ON_UPDATE_COMMAND_UI(ID_FORWARD, OnUpdateForward)
ON_COMMAND(ID_BACK, OnBack)
ON_UPDATE_COMMAND_UI(ID_BACK, OnUpdateBack)
ON_COMMAND(ID_NEW_QUERY, OnNewQuery)
ON_UPDATE_COMMAND_UI(ID_NEW_QUERY, OnUpdateNewQuery)
ON_COMMAND(ID_DUPLICATE_WINDOW, OnDuplicateWindow)
END_MESSAGE_MAP()

namespace {

constexpr char kFindScheme[] = "OrvP";
constexpr char kFindObject[] = "<FindID>";

// Whether the object's view state says it shows the address as it is.
bool ShowsAsItIs(IUnknown* object, ClOrvParam* param)
{
    ClComHeld<OrvIViewState> state = OviQuery<OrvIViewState>(object, IID_OrvIViewState);
    // Compared with S_OK because S_FALSE also counts as success.
    return state && state->IsShowing(reinterpret_cast<ULONG_PTR>(param), nullptr) == S_OK;
}

int ItemCount(ISrvEnum* objects)
{
    return objects != nullptr ? objects->GetCount() : 0;
}

}  // namespace

// For "\3/x" the backslash is skipped, the text is cut to "3" and the result is 3. "-1" wraps to
// 0xFFFFFFFF, which SetTabFromParam turns into -1, no tab.
DWORD OviTabFromPathTail(LPCSTR tail)
{
    if (tail == nullptr)
        return OviReadUnsigned(nullptr);
    // The tail goes on from the prefix: separators lead it.
    while (*tail == '/' || *tail == '\\')
        ++tail;
    CString first = tail;
    const int end = first.FindOneOf("/\\");
    if (end >= 0)
        first = first.Left(end);
    return OviReadUnsigned(first);
}

ClOviTabDoc::ClOviTabDoc() = default;

ClOviTabDoc::~ClOviTabDoc()
{
    ComRelease(m_pObjects);
}

// The bound mark is cleared before UpdateParam, which may set m_pDb; the result can still be null.
ClNfDataBase* ClOviTabDoc::BindBase(ClOrvParam* param)
{
    if (param->m_pDb == nullptr) {
        param->m_dwParamFlags &= ~ClOrvParam::kBaseBound;
        param->UpdateParam(nullptr, ClOrvParam::kAllParts);
    }
    return param->m_pDb;
}

ClSfcTabViewRoot* ClOviTabDoc::TabView() const
{
    return dynamic_cast<ClSfcTabViewRoot*>(GetView(0));
}

ClOrvGuiHistoryItem* ClOviTabDoc::HistoryCurrent() const
{
    return m_pHistory != nullptr ? dynamic_cast<ClOrvGuiHistoryItem*>(m_pHistory->GetCurHItem(TRUE)) : nullptr;
}

BOOL ClOviTabDoc::OpenParam(ClOrvParam* param)
{
    if (param == nullptr)
        return FALSE;
    if (param->m_lUserValue == kDirViewMarker) {
        // The window's own tree: the history stays where it is.
        param->m_lUserValue = 0;
        m_pCurHItem = nullptr;
    } else {
        if (m_pHistory != nullptr)
            m_pHistory->AddHItem();
        m_pCurHItem = HistoryCurrent();
    }
    if (m_bFirstOpen) {
        if (ClOrvGuiHistoryItem* first = HistoryCurrent())
            first->m_bCloseOnBack = TRUE;
        m_bFirstOpen = FALSE;
    }
    if (CanShowWithoutReload(param)) {
        SetTabFromParam(param);
        if (m_nCurTab < 0)
            m_nCurTab = TabForAddress(param);
        return ShowInTab(param);
    }
    // The new enumerator is obtained and checked before anything is replaced: if it fails or is
    // empty, the window keeps its tabs, objects and parameter.
    ISrvEnum* objects = nullptr;
    if (FAILED(GetObjEnum(param, &objects)) || objects == nullptr) {
        ComRelease(objects);
        return FALSE;
    }
    if (objects->GetCount() <= 0) {
        objects->Release();
        return FALSE;
    }
    // The tabs go while the old enumerator is still held, since they were made from its objects.
    if (ClSfcTabViewRoot* view = TabView())
        view->ResetTabs(FALSE);
    if (!ClOviDoc::OpenParam(param)) {
        objects->Release();
        return FALSE;
    }
    ComRelease(m_pObjects);
    m_pObjects = objects;
    SetTabFromParam(m_pParam);
    if (m_nCurTab < 0) {
        ClOrvGuiHistoryItem* current = HistoryCurrent();
        m_nCurTab = current != nullptr && current->m_nTab >= 0 ? current->m_nTab : TabForAddress(m_pParam);
    }
    // The update builds the tabs from m_pObjects and opens on m_nCurTab, so both are set by now.
    GuiWindows()->InitialUpdateFrame(this);
    return TRUE;
}

// The history item's tab wins over the pending one, and the address is read only when both are
// missing. With 2 pending and 5 in the item the result is 5; with neither, a tail of "\3" gives 3.
// The pending tab is used up here, so it cannot affect a later navigation.
void ClOviTabDoc::SetTabFromParam(ClOrvParam* param)
{
    m_nCurTab = m_nPendingTab >= 0 ? m_nPendingTab : -1;
    m_nPendingTab = -1;
    if (m_pCurHItem != nullptr && m_pCurHItem->m_nTab >= 0)
        m_nCurTab = m_pCurHItem->m_nTab;
    if (m_nCurTab < 0 && param != nullptr)
        m_nCurTab = static_cast<int>(OviTabFromPathTail(param->GetObjPathTail()));
}

BOOL ClOviTabDoc::ShowInTab(ClOrvParam* param)
{
    ClComHeld<IUnknown> object(FindObject(0, m_nCurTab));
    ClComHeld<OrvIViewState> state = OviQuery<OrvIViewState>(object.get(), IID_OrvIViewState);
    if (!state)
        return FALSE;
    int index = -1;
    for (int i = 0; i < ItemCount(m_pObjects) && index < 0; ++i) {
        if (OviTabObject(m_pObjects, i).get() == object.get())
            index = i;
    }
    ClSfcTabViewRoot* view = TabView();
    param->UpdateUrl(nullptr, ClOrvParam::kAllParts);
    CString address;
    param->GetUrl(&address);
    const HWND window = view != nullptr ? static_cast<HWND>(view->GetGuiHandle(index)) : nullptr;
    // The address takes the place of a saved state here, and the object restores itself from it.
    if (FAILED(state->RestoreState(address, window)))
        return FALSE;
    CString keyA;
    CString keyB;
    OviTabObjectKeys(object.get(), &keyA, &keyB);
    return ShowTab(OviKeyNumber(keyA), OviKeyNumber(keyB));
}

// A key below 1 matches anything, so tab 0 cannot be asked for by number. The tree object is not
// searched, as the loop starts at 0. The caller releases the result.
IUnknown* ClOviTabDoc::FindObject(int keyA, int keyB)
{
    for (int i = 0; i < ItemCount(m_pObjects); ++i) {
        ClComHeld<IUnknown> object = OviTabObject(m_pObjects, i);
        CString textA;
        CString textB;
        OviTabObjectKeys(object.get(), &textA, &textB);
        if (object && (keyA < 1 || OviKeyNumber(textA) == keyA) && (keyB < 1 || OviKeyNumber(textB) == keyB))
            return object.release();
    }
    return nullptr;
}

BOOL ClOviTabDoc::ShowTab(int keyA, int keyB)
{
    ClSfcTabViewRoot* view = TabView();
    const int index = view != nullptr ? view->GetTabPos(keyA, keyB) : -1;
    if (index < 0)
        return FALSE;
    view->SetCurBookMark(index, FALSE);
    GuiWindows()->RestoreFrame(this);
    return TRUE;
}

BOOL ClOviTabDoc::CanShowWithoutReload(ClOrvParam* param)
{
    for (int i = 0; i < ItemCount(m_pObjects); ++i) {
        if (ShowsAsItIs(OviTabObject(m_pObjects, i).get(), param))
            return TRUE;
    }
    return FALSE;
}

int ClOviTabDoc::TabForAddress(ClOrvParam* param)
{
    for (int i = 0; i < ItemCount(m_pObjects); ++i) {
        ClComHeld<IUnknown> object = OviTabObject(m_pObjects, i);
        if (!ShowsAsItIs(object.get(), param))
            continue;
        CString keyA;
        CString keyB;
        OviTabObjectKeys(object.get(), &keyA, &keyB);
        // A key that is no number reads as 0xFFFFFFFF and becomes -1, the same answer as no match.
        return static_cast<int>(OviReadUnsigned(keyB));
    }
    return -1;
}

HRESULT ClOviTabDoc::GetObjEnum(ClOrvParam*, ISrvEnum** out)
{
    if (out != nullptr)
        *out = nullptr;
    return E_FAIL;
}

LRESULT ClOviTabDoc::OnUserCommand(UINT code, LPARAM data)
{
    if (code == SFC_UCMD_NEW_QUERY) {
        NewQuery(data);
        return 1;
    }
    return ClOviDoc::OnUserCommand(code, data);
}

// An object that returns non-zero ends the round, and the next call starts again at the first, so
// later objects wait for earlier ones.
void ClOviTabDoc::OnIdle()
{
    for (int i = 0; i < ItemCount(m_pObjects); ++i) {
        ClComHeld<ISrvGuiObj> object = OviQuery<ISrvGuiObj>(OviTabObject(m_pObjects, i).get(), IID_ISrvGuiObj);
        if (object && object->OnIdle(1))
            break;
    }
}

// find lives on the stack, so its navigation must be finished when OnUserCommand returns. Going
// through the document's own channel gives this window the first chance to take it.
void ClOviTabDoc::NewQuery(LPARAM payload)
{
    if (m_pParam == nullptr)
        return;
    ClOrvFindParam find;
    find.m_nFolderId = static_cast<ULONG_PTR>(payload);
    find.m_pDb = m_pDb;
    find.m_dwParamFlags = ClOrvParam::kBaseBound;
    find.m_strProtocol = kFindScheme;
    LPCSTR base = m_pParam->GetStDbid();
    find.m_strNameSpace = base != nullptr ? base : "";
    find.m_strObjPath = kFindObject;
    if (find.Substitute(&find, m_pParam->GetIni(), m_pParam->GetDbSection()))
        OnUserCommand(SFC_UCMD_NAVIGATE_PARAM, reinterpret_cast<LPARAM>(&find));
}

void ClOviTabDoc::OnNewQuery()
{
    NewQuery(0);
}

void ClOviTabDoc::OnUpdateNewQuery(CCmdUI* ui)
{
    // The attributes are read on first use, so a base whose search
    // attributes were never asked for still offers a new query.
    ClNfDataBase* base = m_pParam != nullptr ? m_pParam->m_pDb : nullptr;
    ui->Enable(base != nullptr && base->CreateSearchAttribs() != 0 && base->m_arrAttribs.GetCount() > 0);
}

// Calls the dispatcher directly, so that this window does not take its own address back. The state
// is saved first, and the copy is deleted here after the dispatcher returns.
void ClOviTabDoc::OnDuplicateWindow()
{
    if (m_pParam == nullptr)
        return;
    SaveState(HistoryCurrent());
    // The dispatcher may complete the address it is given.
    ClOrvParam* copy = m_pParam->Duplicate();
    if (copy == nullptr)
        return;
    Dispatch(SFC_UCMD_NAVIGATE_PARAM, reinterpret_cast<LPARAM>(copy));
    delete copy;
}
