/*
 * Shows the GUI objects of a document's enumerator in tabs and routes commands, keys and focus to
 * the current one. OnInitialUpdate makes the tab windows and records, but an object's own window
 * is made in OnSelChange, so until its tab is first selected the record's m_hObjWnd is null.
 * GetRecord is the common way to a record, which hangs on its tab as m_pData and is freed by
 * DelTabExtInfo. The document may be missing or of another class, so TabDoc can answer null.
 */
#include "shell/docs/cnbstoragetabview.h"

#include "classlib/services/srvenum.h"
#include "classlib/services/srvobjid.h"
#include "classlib/services/strlists.h"
#include "classlib/ui/cnbvtab.h"
#include "common/model/nfdatabase.h"
#include "guiobjects/orvnavifaces.h"
#include "platform/ui/uiimages.h"
#include "platform/ui/uikeys.h"
#include "platform/ui/uimdiframe.h"
#include "shell/docs/cnbintabwnd.h"
#include "shell/app/guiapp.h"
#include "shell/app/guiresources.h"
#include "shell/docs/nbtabkeys.h"
#include "shell/docs/nbtabrecord.h"
#include "shell/docs/ovitabdoc.h"
#include "shell/docs/ovitabobjects.h"

IMPLEMENT_DYNCREATE(CNBStorageTabView, CNBTabView)

BEGIN_MESSAGE_MAP(CNBStorageTabView, CNBTabView)
ON_WM_DESTROY()
ON_WM_SETFOCUS()
ORV_ON_WM(WM_SFC_USERCOMMAND, return self->OnUserCommand(w, l);)
END_MESSAGE_MAP()

namespace {

constexpr char kTabViewStyle[] = "TabViewStyle";
constexpr char kBaseMessage[] = "База документов: %s";

}  // namespace

CNBStorageTabView::~CNBStorageTabView()
{
    // The base's destructor no longer reaches DelTabExtInfo.
    ResetTabs(FALSE);
}

ClOviTabDoc* CNBStorageTabView::TabDoc() const
{
    return dynamic_cast<ClOviTabDoc*>(GetDocument());
}

SNBTabRecord* CNBStorageTabView::GetRecord(int index) const
{
    // Any negative index means the current tab. The result is null when the tab or its record is
    // missing, so callers have to test it.
    CNBVTab* tab = index < 0 ? GetCurTab() : GetTab(index);
    return tab != nullptr ? static_cast<SNBTabRecord*>(tab->m_pData) : nullptr;
}

int CNBStorageTabView::GetTabID()
{
    const SNBTabRecord* record = GetRecord(-1);
    return record != nullptr ? record->m_nKeyB : -1;
}

void* CNBStorageTabView::GetGuiHandle(int index)
{
    const SNBTabRecord* record = GetRecord(index);
    return record != nullptr ? record->m_hObjWnd : nullptr;
}

int CNBStorageTabView::GetTabPos(int keyA, int keyB)
{
    for (int i = 0; i < GetTabCount(); ++i) {
        const SNBTabRecord* record = GetRecord(i);
        // A key below 1 is a wildcard here: (0, 5) finds the first tab whose second key is 5, and
        // (0, 0) the first tab with a record.
        if (record != nullptr && (keyA < 1 || record->m_nKeyA == keyA) && (keyB < 1 || record->m_nKeyB == keyB))
            return i;
    }
    return -1;
}

long CNBStorageTabView::UpdateTab(int keyA, DWORD mode)
{
    int index = -1;
    for (int i = 0; i < GetTabCount() && index < 0; ++i) {
        const SNBTabRecord* record = GetRecord(i);
        // Compared exactly, unlike in GetTabPos: keyA 0 finds only a tab whose first key is 0.
        if (record != nullptr && record->m_nKeyA == keyA)
            index = i;
    }
    if (index < 0)
        return E_FAIL;
    SNBTabRecord* record = GetRecord(index);
    record->m_pObject->OnUpdate(nullptr, 0);
    if (mode == 0)
        return S_OK;
    // Selection comes before SelectFolder because it is what makes the object's window on first
    // use; m_hObjWnd read earlier could still be null.
    SetCurBookMark(index, FALSE);
    if (ClComHeld<OrvINavigatorMode> navigator = OviQuery<OrvINavigatorMode>(record->m_pObject, IID_OrvINavigatorMode))
        navigator->SelectFolder(record->m_hObjWnd, mode);
    if (auto* child = dynamic_cast<CMDIChildWnd*>(GetWindowFrame()))
        child->MDIActivate();
    return S_OK;
}

CWnd* CNBStorageTabView::GetWindowFrame() const
{
    return m_hParentFrame != nullptr ? CWnd::FromHandlePermanent(m_hParentFrame) : GetParentFrame();
}

void CNBStorageTabView::DelTabExtInfo(CNBVTab* tab)
{
    if (tab == nullptr)
        return;
    NBDeleteTabRecord(static_cast<SNBTabRecord*>(tab->m_pData));
    // Without this, GetRecord would hand out the freed record while the tab still exists.
    tab->m_pData = nullptr;
}

void CNBStorageTabView::OnSelChange(int index)
{
    // The tab view's current tab is still the old one at this point, so GetRecord(-1) below is the
    // object being left.
    if (index == GetCurTabNum())
        return;
    if (SNBTabRecord* current = GetRecord(-1); current != nullptr && current->m_bActive && current->m_hObjWnd) {
        current->m_pObject->OnDeactivate();
        current->m_bActive = FALSE;
    }
    SNBTabRecord* record = GetRecord(index);
    CNBVTab* tab = GetTab(index);
    if (record == nullptr || tab == nullptr)
        return;
    ClOviTabDoc* doc = TabDoc();
    if (record->m_hObjWnd == nullptr) {
        RECT area;
        GetSubClientRect(&area);
        CREATESTRUCT cs{};
        cs.lpCreateParams = doc != nullptr ? doc->GetParam() : nullptr;
        cs.hInstance = GuiApp().HostModule();
        cs.hwndParent = tab->m_pWnd != nullptr ? tab->m_pWnd->GetSafeHwnd() : nullptr;
        cs.cy = area.bottom - area.top;
        cs.cx = area.right - area.left;
        // Storing the handle keeps a later selection from making the window again, and
        // RestoreObjectState below needs it. If CreateGui gives null, the next selection of this
        // tab tries once more.
        record->m_hObjWnd = record->m_pObject->CreateGui(&cs);
        record->m_pObject->InitialUpdate(nullptr, 0);
        if (doc != nullptr)
            doc->RestoreObjectState(index, record->m_hObjWnd);
    }
    record->m_pObject->OnActivate();
    record->m_bActive = TRUE;
}

LRESULT CNBStorageTabView::OnTabKey(UINT key, LPARAM)
{
    const SNBTabKey answer = NBTabKey(GetTabCount(), GetCurTabNum(), key, GetKeyState(VK_CONTROL) < 0);
    if (!answer.m_bUsed)
        return 0;
    // A used key with a negative m_nSelect changes no tab but is still swallowed by returning 1.
    if (answer.m_nSelect >= 0)
        SetCurBookMark(answer.m_nSelect, FALSE);
    return 1;
}

void CNBStorageTabView::ApplyConfiguredStyle()
{
    ClOviTabDoc* doc = TabDoc();
    ISrvEnum* objects = doc != nullptr ? doc->GetObjects() : nullptr;
    ISrvIniData* ini = nullptr;
    ClSrvIniSection section;
    if (objects == nullptr || FAILED(objects->GetIniData(&ini, &section)) || ini == nullptr)
        return;
    ClComHeld<ISrvIniData> held(ini);
    IniSectionGuard keep(ini);
    LPCSTR text = nullptr;
    // A missing or empty value leaves the style as it was.
    if (SUCCEEDED(ini->SetSection(&section)) && SUCCEEDED(ini->GetKeyValue(kTabViewStyle, &text, "")) &&
        text != nullptr && *text != '\0')
        SetStyle(SfcReadNumber(text));
}

int CNBStorageTabView::AddObjectTab(int i, IUnknown* object)
{
    CString title;
    CString keyA;
    CString keyB;
    HICON icon = nullptr;
    if (ClComHeld<ISrvObjID> names = OviQuery<ISrvObjID>(object, IID_ISrvObjID)) {
        if (LPCSTR name = names->GetName())
            title = name;
        OviTabObjectKeys(object, &keyA, &keyB);
        icon = names->GetIcon();
    }
    ClComHeld<ISrvGuiObj> gui = OviQuery<ISrvGuiObj>(object, IID_ISrvGuiObj);
    auto* window = new CNBInTabWnd(this);
    // Ids follow the enumerator position, not the tab index: item 2 gets 202 even if item 1 was
    // skipped. On failure no tab or record exists yet, so only the window and the icon have to be
    // freed.
    if (!gui || !window->Create(this, kNBFirstTabWindowId + static_cast<UINT>(i))) {
        delete window;
        if (icon != nullptr)
            UiIconDestroy(icon);
        return -1;
    }
    auto* record = new SNBTabRecord;
    // The record takes over the reference held by gui.
    record->m_pObject = gui.release();
    record->m_nKeyA = OviKeyNumber(keyA);
    record->m_nKeyB = OviKeyNumber(keyB);
    const int index = AddTab(title, 0, nullptr, record) - 1;
    CNBVTab* tab = GetTab(index);
    SetWindowInTab(index, window);
    if (icon != nullptr) {
        tab->SetIcon(icon);
        UiIconDestroy(icon);
    }
    ClOviTabDoc* doc = TabDoc();
    ClNfDataBase* base = doc != nullptr ? doc->GetDb() : nullptr;
    tab->m_strFrameTitle = base != nullptr ? base->GetName() : "";
    return index;
}

void CNBStorageTabView::SetUpStatusBar()
{
    // What the status bar loads for its pane comes from the library's resources.
    SFC_MANAGE_RESOURCE own(GuiResourceModule());
    GetStatusBar().SetPaneInfo(0, ID_NB_DOCSTATUS_PANE, SBPS_STRETCH | SBPS_NOBORDERS, 0);
    GetProgressBar().SetDlgCtrlID(static_cast<int>(ID_NB_TAB_PROGRESS));
}

void CNBStorageTabView::OnInitialUpdate()
{
    CNBTabView::OnInitialUpdate();
    // The tabs follow the enumerator the document holds now.
    ResetTabs(FALSE);
    ApplyConfiguredStyle();
    ClOviTabDoc* doc = TabDoc();
    ISrvEnum* objects = doc != nullptr ? doc->GetObjects() : nullptr;
    int selected = -1;
    const int count = objects != nullptr ? objects->GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        ClComHeld<IUnknown> object = OviTabObject(objects, i);
        if (!object)
            continue;
        const int index = AddObjectTab(i, object.get());
        const SNBTabRecord* record = GetRecord(index);
        // doc needs no test, since without it count is 0 and the loop does not run. The check for
        // a key of 0 or more keeps a negative current tab from matching a tab with the same
        // negative key.
        if (selected < 0 && record != nullptr && record->m_nKeyB >= 0 && record->m_nKeyB == doc->GetCurTab())
            selected = index;
    }
    LayoutTabs();
    SetUpStatusBar();
    // Done after all tabs are laid out, because selecting a tab makes its object's window at the
    // size of the tab area.
    SetCurBookMark(selected >= 0 ? selected : 0, FALSE);
    UpdateWindow();
}

BOOL CNBStorageTabView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (const SNBTabRecord* record = GetRecord(-1);
        record != nullptr && record->m_pObject->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo, record->m_hObjWnd))
        return TRUE;
    return CNBTabView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CNBStorageTabView::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && OnTabKey(static_cast<UINT>(msg->wParam), msg->lParam))
        return TRUE;
    if (const SNBTabRecord* record = GetRecord(-1);
        record != nullptr && record->m_pObject->PreTranslateMessage(msg, record->m_hObjWnd))
        return TRUE;
    return CNBTabView::PreTranslateMessage(msg);
}

void CNBStorageTabView::OnActivateView(BOOL activate, CView* activateView, CView* deactiveView)
{
    CNBTabView::OnActivateView(activate, activateView, deactiveView);
    if (!activate)
        return;
    CWnd* top = GetTopLevelParent();
    if (top == nullptr || !top->IsFrameWnd())
        return;
    // Cleared first, so that a view without a base does not leave the previous base's name
    // standing.
    top->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(""));
    ClOviTabDoc* doc = TabDoc();
    if (ClNfDataBase* base = doc != nullptr ? doc->GetDb() : nullptr) {
        CString text;
        text.Format(kBaseMessage, base->GetName());
        // Has to be sent, not posted: text is a local string and its buffer is gone when this
        // block ends.
        top->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
}

void CNBStorageTabView::OnSetFocus(CWnd* oldWnd)
{
    if (const SNBTabRecord* record = GetRecord(-1)) {
        record->m_pObject->SetFocus(record->m_hObjWnd);
        return;
    }
    CNBTabView::OnSetFocus(oldWnd);
}

void CNBStorageTabView::OnDestroy()
{
    CNBTabView::OnDestroy();
    // The destructor calls this again, for a view deleted without its window having been
    // destroyed.
    ResetTabs(FALSE);
}

LRESULT CNBStorageTabView::OnUserCommand(WPARAM code, LPARAM data)
{
    // Casts to ClDoc and does not use TabDoc, so a ClDoc that is no ClOviTabDoc gets the command
    // too.
    auto* doc = dynamic_cast<ClDoc*>(GetDocument());
    return doc != nullptr ? doc->OnUserCommand(static_cast<UINT>(code), data) : 0;
}
