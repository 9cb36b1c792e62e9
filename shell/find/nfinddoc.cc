// The search window's document: opening, the forms and the commands.
#include "shell/find/nfinddoc.h"

#include "classlib/services/sfcdevices.h"
#include "classlib/ui/srvguiobj.h"
#include "common/model/nfdatabase.h"
#include "common/model/nfdatabaseattrib.h"
#include "common/model/tsinquiry.h"
#include "platform/framework/cmdui.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uikeys.h"
#include "shell/app/guiapp.h"
#include "shell/docs/guihistoryitem.h"
#include "shell/app/guinavorigin.h"
#include "shell/app/guiwindows.h"
#include "shell/find/nblistmanagerview.h"
#include "shell/find/nfinqtreeview.h"
#include "shell/find/orvfindparam.h"
#include "shell/docs/ovitabdoc.h"
#include "shell/docs/ovitabobjects.h"
#include "contracts/tavinterfaces.h"

IMPLEMENT_DYNCREATE(ClNFindDoc, ClOviDoc)

BEGIN_MESSAGE_MAP(ClNFindDoc, ClOviDoc)
ON_COMMAND(ID_ORV_HELP, OnHelp)
ON_COMMAND(ID_BACK, OnBack)
ON_UPDATE_COMMAND_UI(ID_BACK, OnUpdateBack)
END_MESSAGE_MAP()

BEGIN_INTERFACE_MAP(ClNFindDoc, ClOviDoc)
    INTERFACE_PART(ClNFindDoc, IID_OrvIFormNotify, FormNotify)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClNFindDoc, FormNotify)

namespace {

constexpr char kTitle[] = "Поиск по запросу";
constexpr char kHelp[] = "OrvP://<DBID_HELP>/<RefID>::HELP_FIND";

}  // namespace

// The clock is declared before the search in the class and so initialised first, which lets the
// search be built from it here. Swapping the two declarations would hand the search a clock that
// is not yet constructed.
ClNFindDoc::ClNFindDoc()
    : m_clock(std::chrono::steady_clock::now), m_pSearch(std::make_unique<ClFindSearch>(m_clock))
{
}

ClNFindDoc::~ClNFindDoc()
{
    DropInquiry();
}

// The current item and the keys of the window map are plain pointers to items of the inquiry, so
// they go before the inquiry does; left behind, they would point to deleted items. The form
// windows themselves are not destroyed here, the map just forgets them.
void ClNFindDoc::DropInquiry()
{
    m_pCurrent = nullptr;
    m_formWindows.clear();
    m_pQueryFiles.reset();  // it borrows the inquiry
    m_pInquiry.reset();
}

BOOL ClNFindDoc::OnNewDocument()
{
    const BOOL done = ClOviDoc::OnNewDocument();
    DropInquiry();
    SetTitle(kTitle);
    return done;
}

// FALSE for a null parameter, when the parameter cannot be bound, when the base document does not
// open or has no storage owner in m_pDb, and when the new inquiry gets no find object. In that
// last case the new, unfilled inquiry stays in place.
BOOL ClNFindDoc::OpenParam(ClOrvParam* param)
{
    if (param == nullptr)
        return FALSE;
    ClOrvFindParam find;
    find = static_cast<const ClOrvParam&>(*param);  // the folder id comes along from a search parameter
    // The base has to be open before the old inquiry is replaced, because the new one is built
    // over the storage of m_pDb.
    if (!find.UpdateParam(nullptr, 1) || !ClOviDoc::OpenParam(&find) || m_pDb == nullptr)
        return FALSE;
    DropInquiry();
    // The fresh search comes before the query file is loaded: LoadQueryFile writes its options
    // into this object, and making the search later would lose them.
    m_pSearch = std::make_unique<ClFindSearch>(m_clock);
    m_pInquiry = std::make_unique<TSInquiry>(m_pDb->m_pStorage);
    if (!m_pInquiry->InitIFind())
        return FALSE;
    if (!find.m_strPath.IsEmpty())
        LoadQueryFile(&find);
    else
        m_pInquiry->RestoreQueryFromFolder(static_cast<ULONG>(find.m_nFolderId));
    // Asked for after the conditions are in the inquiry, so that the restarted search runs on the
    // loaded query and not on an empty one.
    m_pSearch->Changed(1);
    return TRUE;
}

void ClNFindDoc::LoadQueryFile(ClOrvFindParam* param)
{
    m_pQueryFiles = std::make_unique<ClOrvFindQueryFiles>();
    // Remembered at load time, since OpenAddress needs the answer later, when the navigation that
    // opened the window is over.
    m_bOutsideQueryFile = GuiIsOutsideNavigation();
    m_pQueryFiles->Load(*param, m_bOutsideQueryFile, m_pInquiry.get());
    m_pSearch->Options() = m_pQueryFiles->GetOptions();
}

// Takes ownership of the inquiry. The search is built from the member clock because the parameter
// has been moved from by then.
void ClNFindDoc::TestSetInquiry(TSInquiry* inquiry, ClFindSearch::Clock clock)
{
    DropInquiry();
    m_pInquiry.reset(inquiry);
    m_clock = std::move(clock);
    m_pSearch = std::make_unique<ClFindSearch>(m_clock);
}

void ClNFindDoc::OnIdle()
{
    ClOviDoc::OnIdle();
    // The step must stay the left operand: it has to run at every idle call, while the automatic
    // flag just decides whether its nonzero result also finishes the search. With the operands
    // swapped, a search that is not automatic would never advance.
    if (m_pSearch->Step(m_pInquiry.get(), m_pCurrent, this) && m_pSearch->Options().m_bAutomatic)
        FinishSearch();
}

int ClNFindDoc::FinishSearch()
{
    LPCSTR baseId = m_pParam != nullptr ? m_pParam->GetStDbid() : nullptr;
    return m_pSearch->Finish(m_pInquiry.get(), m_pCurrent, baseId, this);
}

// Goes through the forms with index -1 instead of changing the items directly; an item without a
// form is skipped. The restart is requested even when there is no inquiry.
void ClNFindDoc::ClearAll()
{
    if (m_pInquiry) {
        for (int i = 0; i < m_pInquiry->GetItemCount(); ++i) {
            if (OrvIForm* form = m_pInquiry->GetItem(i)->m_pForm)
                form->DeleteCondition(-1);
        }
    }
    m_pSearch->Changed(1);
}

void ClNFindDoc::DeleteCondition(TInquiryItem* item, int n)
{
    if (item != nullptr && item->m_pForm != nullptr)
        item->m_pForm->DeleteCondition(n);
}

void ClNFindDoc::SelectCondition(int n)
{
    if (CNBListManagerView* manager = ListManager())
        manager->SelectCondition(n);
}

HWND ClNFindDoc::GetFormWindow(TInquiryItem* item) const
{
    auto found = m_formWindows.find(item);
    return found != m_formWindows.end() ? found->second : nullptr;
}

// The window, not the form object, is the test. An item whose form exists without a window
// therefore gets a new form at the next call, and CreateItemForm releases the old one.
void ClNFindDoc::EnsureItemForm(TInquiryItem* item)
{
    if (item != nullptr && GetFormWindow(item) == nullptr)
        CreateItemForm(item);
}

// 0 is just for a null item. An item of another type, or a document without a list manager, also
// answers 1, with nothing shown and the current item unchanged.
int ClNFindDoc::ShowItemForm(TInquiryItem* item)
{
    if (item == nullptr)
        return 0;
    CNBListManagerView* manager = ListManager();
    if (item->GetType() != Q4_TYPE_INQUIRY_ITEM || manager == nullptr)
        return 1;
    // ShowFormWindow gives the focus to the form, yet selecting an item in the tree should leave
    // the focus where it was. A handle is kept so that its window can be looked up again before
    // the focus goes back.
    CWnd* focused = CWnd::GetFocus();
    const HWND keep = focused != nullptr ? focused->GetSafeHwnd() : nullptr;
    m_pCurrent = item;
    if (GetFormWindow(item) == nullptr)
        CreateItemForm(item);
    manager->ShowFormWindow(GetFormWindow(item));
    if (CWnd* back = UiFindWindow(keep) != nullptr ? CWnd::FromHandle(keep) : nullptr)
        back->SetFocus();
    return 1;
}

HRESULT ClNFindDoc::CreateItemForm(TInquiryItem* item)
{
    ClNfAttrib* attribute = item != nullptr ? item->GetAttrib() : nullptr;
    OrvIForm* form = attribute != nullptr ? attribute->GetAttrForm() : nullptr;
    if (form == nullptr)
        return E_FAIL;
    // The old form is released after the attribute has delivered a new one, so a failure above
    // leaves the item with the form it had.
    ComRelease(item->m_pForm);
    item->m_pForm = form;
    form->SetItem(item);
    // Bound before the window is made, so that a change reported while the window is being created
    // already reaches the document.
    form->SetNotify(&m_xFormNotify);
    ClComHeld<ISrvGuiObj> gui = OviQuery<ISrvGuiObj>(form, IID_ISrvGuiObj);
    if (!gui) {
        ComRelease(item->m_pForm);
        return E_FAIL;
    }
    CNBListManagerView* manager = ListManager();
    if (manager != nullptr) {
        RECT area{};
        manager->GetClientRect(&area);
        CREATESTRUCT cs{};
        cs.hInstance = GuiApp().HostModule();
        cs.hwndParent = manager->GetSafeHwnd();
        cs.x = area.left;
        cs.y = area.top;
        cs.cx = area.right - area.left;
        cs.cy = area.bottom - area.top;
        // A failed window is tolerated: the item keeps its form, the result is still S_OK, and
        // GetFormWindow goes on answering null. A window that is made is added hidden;
        // ShowItemForm brings it up.
        if (HWND window = gui->CreateGui(&cs)) {
            m_formWindows[item] = window;
            manager->AddWindow(window, FALSE);
        }
    }
    // An automatic search shows no input forms.
    if (m_pSearch->Options().m_bAutomatic && manager != nullptr) {
        if (CFrameWnd* frame = manager->GetParentFrame())
            frame->ShowWindow(SW_HIDE);
    }
    return S_OK;
}

int ClNFindDoc::OnFormChanged(int code, int restart, TInquiryItem* item)
{
    if (code != kOrvFormChanged)
        return 0;
    m_pSearch->Changed(restart);
    if (ClNfInqTreeView* tree = InquiryTree()) {
        tree->UpdateItem(item);
        // Paints the tree at once instead of leaving it to a later paint message, which could wait
        // behind the search steps.
        tree->UpdateWindow();
    }
    return 1;
}

BOOL ClNFindDoc::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (m_pCurrent != nullptr && m_pCurrent->m_pForm != nullptr) {
        ClComHeld<ISrvGuiObj> gui = OviQuery<ISrvGuiObj>(m_pCurrent->m_pForm, IID_ISrvGuiObj);
        if (gui && gui->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo, nullptr))
            return TRUE;
    }
    return ClOviDoc::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Offers the message to the forms of all items, not just the one shown, and stops at the first
// nonzero answer, which is passed on. GetKeyState is negative while a key is down, so a result of
// 0 or more means Ctrl is up.
LRESULT ClNFindDoc::PreTranslateFindMessage(MSG* msg)
{
    if (msg == nullptr || !m_pInquiry)
        return 0;
    // F3 without Ctrl is the program's own key: no form sees it.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_F3 && GetKeyState(VK_CONTROL) >= 0)
        return 0;
    for (int i = 0; i < m_pInquiry->GetItemCount(); ++i) {
        OrvIForm* form = m_pInquiry->GetItem(i)->m_pForm;
        ClComHeld<ISrvGuiObj> gui = OviQuery<ISrvGuiObj>(form, IID_ISrvGuiObj);
        if (!gui)
            continue;
        if (const LRESULT taken = gui->PreTranslateMessage(msg, nullptr))
            return taken;
    }
    return 0;
}

void ClNFindDoc::OnListManagerGone()
{
    // The progress target comes from the list manager's panel (see GetProgressTarget), so the
    // search has to let go of it when that view goes.
    m_pSearch->DetachProgress();
}

void ClNFindDoc::OnHelp()
{
    CString address = kHelp;
    OnUserCommand(SFC_UCMD_NAVIGATE_TEXT, reinterpret_cast<LPARAM>(&address));
}

// Going back closes the search window and then synchronises the history. OnUpdateBack tests the
// position alone, so the command can be enabled and still do nothing here when the current entry
// is of another class or has no parameter.
void ClNFindDoc::OnBack()
{
    ClGuiWaitCursor wait;
    if (m_pHistory == nullptr || m_pHistory->GetCurrent() <= 0)
        return;
    auto* item = dynamic_cast<ClOrvGuiHistoryItem*>(m_pHistory->GetCurHItem(TRUE));
    if (item == nullptr || item->GetParam() == nullptr)
        return;
    GuiWindows()->PostCloseFrame(this);
    m_pHistory->Sync();
}

void ClNFindDoc::OnUpdateBack(CCmdUI* ui)
{
    ui->Enable(m_pHistory != nullptr && m_pHistory->GetCurrent() > 0);
}

// Looked up at each call and not cached, so the callers get null and skip their work when the view
// does not exist.
CNBListManagerView* ClNFindDoc::ListManager() const
{
    for (int i = 0; i < GetViewListCount(); ++i) {
        if (auto* view = dynamic_cast<CNBListManagerView*>(GetView(i)))
            return view;
    }
    return nullptr;
}

ClNfInqTreeView* ClNFindDoc::InquiryTree() const
{
    for (int i = 0; i < GetViewListCount(); ++i) {
        if (auto* view = dynamic_cast<ClNfInqTreeView*>(GetView(i)))
            return view;
    }
    return nullptr;
}

void ClNFindDoc::SetMessage(LPCSTR text)
{
    if (CNBListManagerView* manager = ListManager())
        manager->SetMessage(text);
}

void ClNFindDoc::SetCount(int count)
{
    if (CNBListManagerView* manager = ListManager())
        manager->SetCount(count);
}

void ClNFindDoc::SetRunning(int running)
{
    if (CNBListManagerView* manager = ListManager())
        manager->SetRunning(running);
}

ISrvProgressNotify* ClNFindDoc::GetProgressTarget()
{
    CNBListManagerView* manager = ListManager();
    return manager != nullptr ? manager->GetProgressTarget() : nullptr;
}

void ClNFindDoc::WakeUp()
{
    // The message carries nothing; it makes the thread's message loop turn once more, so that idle
    // processing, and with it the next search step, comes round again.
    SfcPostThreadMessage(WM_USER, 0, 0);
}

void ClNFindDoc::OpenAddress(const CString& address)
{
    // The window reopened on its own address keeps the file the outside
    // caller named: its path is taken as that caller gave it, not as a
    // base's own.
    const bool own = m_bOutsideQueryFile && address.Find(OwnAddress()) == 0;
    // A scoped object: the origin it sets has to cover the navigation command below, so it must
    // live to the end of the function.
    ClGuiNavigationOrigin origin(own || GuiIsOutsideNavigation());
    CString text = address;
    OnUserCommand(SFC_UCMD_NAVIGATE_TEXT, reinterpret_cast<LPARAM>(&text));
}

void ClNFindDoc::CloseWindow()
{
    GuiWindows()->PostCloseFrame(this);
}

// Without a query file nothing is written and the answer is 1.
int ClNFindDoc::WriteResultSet(LPCSTR address)
{
    return m_pQueryFiles != nullptr ? m_pQueryFiles->WriteResultSet(address, m_pSearch->Found()) : 1;
}

CString ClNFindDoc::OwnAddress()
{
    CString address;
    if (m_pParam != nullptr)
        m_pParam->GetUrl(&address);
    return address;
}

int ClNFindDoc::XFormNotify::OnFormChanged(int code, int restart, TInquiryItem* item)
{
    // Finds the document from the address of this embedded part, which works because the part is a
    // member of the document and not an object of its own.
    METHOD_PROLOGUE(ClNFindDoc, FormNotify)
    return pThis->OnFormChanged(code, restart, item);
}
