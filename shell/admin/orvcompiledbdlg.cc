/*
 * Shows the compile steps as rows of a picture and a tick box, starts the run and displays what it
 * reports. The worker does not touch the controls: m_queue posts each call to the dialog's window,
 * OnQueuedCall executes it on the GUI thread, and it ends in one of the view methods such as
 * ShowPicture or AppendLog. The end is a message of its own, going from OnRunEnd through
 * m_run.OnEnded to RunEnded. m_bStarted and m_bEnded are set once and not reset, so a dialog
 * object serves one run, after which the caller asks TakeClosedBase.
 */
#include "shell/admin/orvcompiledbdlg.h"

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/statbmp.h>
#include <wx/window.h>

#include "classlib/services/msgboxhook.h"
#include "classlib/services/srvinidata.h"
#include "classlib/ui/sfcdlgbar.h"
#include "common/model/mapfilereserve.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvparam.h"
#include "platform/ui/uimessage.h"
#include "platform/ui/uiscroll.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiwnd.h"
#include "shell/app/guiclosewindows.h"

IMPLEMENT_DYNAMIC(ClOrvCompileDbDlg, ClSfcDialog)

namespace {

// A queued call of the run, its lParam a heap std::function.
constexpr UINT WM_ORV_COMPILECALL = WM_USER + 101;

constexpr char kRunLabel[] = "Стоп";
constexpr char kCloseLabel[] = "Закрыть";
constexpr char kAbortedText[] = "Компиляция прервана";
constexpr char kFinishedText[] = "Компиляция завершена";
// The first step's picture, in dialog units; its box ends this far before
// the client's right edge.
constexpr RECT kFirstPicture = {7, 7, 15, 15};
constexpr int kBoxRightMargin = 15;

typedef std::function<void()> Call;

// Given to UiPostMessage along with the call so that an undelivered one can be freed. A delivered
// call is freed by OnQueuedCall, so a message must go to one of the two and not both.
void DropCall(LPARAM lParam)
{
    delete reinterpret_cast<Call*>(lParam);
}

// A control made here that keeps its control id, as the template's do.
template <class Control>
class ClIdControl : public Control, public ClUiControlId {
public:
    explicit ClIdControl(UINT id) { m_controlId = id; }
};

}  // namespace

BEGIN_MESSAGE_MAP(ClOrvCompileDbDlg, ClSfcDialog)
ON_MESSAGE(WM_ORV_COMPILECALL, OnQueuedCall)
ON_MESSAGE(WM_ORV_COMPILEEND, OnRunEnd)
END_MESSAGE_MAP()

void ClOrvCompileDbDlg::ClQueue::Post(Call call)
{
    // The call goes on the heap because it outlives this function, which returns before the GUI
    // thread runs it. If posting fails, nobody else has taken the pointer and it is deleted here.
    auto* held = new Call(std::move(call));
    if (!UiPostMessage(m_hWnd, WM_ORV_COMPILECALL, 0, reinterpret_cast<LPARAM>(held), DropCall))
        delete held;
}

void ClOrvCompileDbDlg::ClQueue::PostEnd()
{
    UiPostMessage(m_hWnd, WM_ORV_COMPILEEND, 0, 0);
}

ClOrvCompileDbDlg::ClOrvCompileDbDlg(ClNfDataBase* base, CWnd* parent) : ClSfcDialog(IDD, parent), m_pBase(base)
{
}

ClOrvCompileDbDlg::~ClOrvCompileDbDlg() = default;

BOOL ClOrvCompileDbDlg::OnInitDialog()
{
    const BOOL result = ClSfcDialog::OnInitDialog();
    if (m_pBase == nullptr) {
        EndDialog(IDCANCEL);
        return result;
    }
    m_queue.m_hWnd = m_hWnd;
    if (ISrvIniData* ini = m_pBase->GetIni()) {
        // If the base's own section cannot be selected, m_steps stays empty, no rows are made and
        // IDOK is disabled below.
        IniSectionGuard keep(ini);
        if (SUCCEEDED(m_pBase->SelectOwnSection()))
            m_steps.Load(ini);
    }
    // Loaded in id order so that id - IDB_COMPILE_DONE is the index; the ids must stay contiguous.
    // MakeRows already needs the waiting picture, so this comes before it.
    for (UINT id = IDB_COMPILE_DONE; id <= IDB_COMPILE_SECOND; ++id) {
        m_bitmaps.push_back(std::make_unique<CBitmap>());
        m_bitmaps.back()->LoadBitmap(id);
    }
    RECT place;
    SfcBarInPlaceOf(this, IDC_BAR, m_bar);
    if (SfcTakePlaceholder(this, IDC_LOG, &place))
        m_log.Create(WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY, place, this, IDC_LOG);

    // The steps come first: the template's controls move down below them.
    wxWindow* window = GetWxWindow();
    // A copy of the child list taken before MakeRows adds the rows; otherwise the new rows would
    // be moved down too.
    const std::vector<wxWindow*> own(window->GetChildren().begin(), window->GetChildren().end());
    const int height = MakeRows();
    for (wxWindow* child : own)
        child->Move(child->GetPosition().x, child->GetPosition().y + height);
    const wxSize client = window->GetClientSize();
    m_nFullHeight = client.y + height;
    wxWindow* log = m_log.GetWxWindow();
    // Read after the move, so it includes the rows. With a client of 200, a log at 80 and rows
    // taking 60, the short height is 140 and the full height 260.
    m_nShortHeight = log != nullptr ? log->GetPosition().y : m_nFullHeight;
    Resize(m_nShortHeight);
    if (m_rows.empty())
        GetDlgItem(IDOK)->EnableWindow(FALSE);
    return result;
}

int ClOrvCompileDbDlg::MakeRows()
{
    wxWindow* window = GetWxWindow();
    // MapDialogRect converts in place, so picture and margin are in pixels from here on.
    RECT picture = kFirstPicture;
    MapDialogRect(&picture);
    RECT margin = {0, 0, kBoxRightMargin, 0};
    MapDialogRect(&margin);
    const int right = window->GetClientSize().x - margin.right;
    const int rowHeight = picture.bottom - picture.top;
    // Half a row of space separates the rows: a row height of 16 gives a pitch of 24, so three
    // rows take 72 pixels.
    const int pitch = rowHeight * 3 / 2;
    // Each row uses two ids following the log's: 20547 and 20548 for the first, 20549 and 20550
    // for the second.
    UINT nextId = IDC_LOG + 1;
    for (int i = 0; i < m_steps.GetCount(); ++i) {
        const SOrvCompileStep& step = m_steps.At(i);
        const int top = picture.top + i * pitch;
        SRow row;
        auto* shown = new ClIdControl<wxStaticBitmap>(nextId++);
        shown->Create(window, wxID_ANY, m_bitmaps[IDB_COMPILE_WAITING - IDB_COMPILE_DONE]->GetToolkitBitmap(),
                      wxPoint(picture.left, top), wxSize(picture.right - picture.left, rowHeight));
        auto* box = new ClIdControl<wxCheckBox>(nextId++);
        // The box starts where the picture ends and reaches to the margin; its width is held to at
        // least 1 pixel if the client is too narrow.
        box->Create(window, wxID_ANY, UiText(step.m_strName), wxPoint(picture.right, top),
                    wxSize(std::max(right - static_cast<int>(picture.right), 1), rowHeight));
        box->SetFont(window->GetFont());
        box->SetValue(step.m_bTicked != FALSE);
        row.m_pPicture = shown;
        row.m_pBox = box;
        row.m_nPicture = IDB_COMPILE_WAITING;
        m_rows.push_back(row);
    }
    return static_cast<int>(m_rows.size()) * pitch;
}

void ClOrvCompileDbDlg::Resize(int height)
{
    wxWindow* window = GetWxWindow();
    window->SetClientSize(window->GetClientSize().x, height);
}

void ClOrvCompileDbDlg::OnOK()
{
    // Enter reaches here too: the dialog runs once, and only with a step.
    if (m_bStarted || m_rows.empty())
        return;
    m_bStarted = TRUE;
    Resize(m_nFullHeight);
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    SetDlgItemText(IDCANCEL, kRunLabel);
    GetDlgItem(IDCANCEL)->SetFocus();
    OvcMapReserveVirtualSpace(0);
    // The steps replace the base's files: the base closes first (its
    // windows, their addresses kept, and its storage), so that nothing
    // holds the old files and its watcher does not take the steps' lock
    // for an administrator's; the caller opens it again on the new ones.
    if (m_pBase->IsOpenDb()) {
        GuiCloseBaseWindows(m_pBase, &m_kept);
        m_pBase->ReleaseDb();
        m_bClosedBase = TRUE;
    }
    // The ticks are taken now and the boxes keep them from here on.
    std::vector<SOrvCompileStep> steps = m_steps.All();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        // Row i belongs to step i, since MakeRows adds one row per step in the same order.
        wxCheckBox* box = m_rows[i].m_pBox;
        const bool ticked = box->GetValue();
        steps[i].m_bTicked = ticked ? TRUE : FALSE;
        // The box still looks enabled, but a click is undone by setting the captured value again.
        // SetValue sends no checkbox event, so the handler does not call itself.
        box->Bind(wxEVT_CHECKBOX, [box, ticked](wxCommandEvent&) { box->SetValue(ticked); });
    }
    // Without a worker no end message will come, so the end is reported here. This also sets
    // m_bEnded, without which TakeClosedBase would not ask for the closed base to be opened again.
    if (!m_run.Start(steps))
        RunEnded(TRUE);
}

// While the run is on, a Yes sets the abort flag and the dialog stays open. It can be closed after
// the end message has been handled and IsRunning is FALSE.
void ClOrvCompileDbDlg::OnCancel()
{
    if (!m_run.IsRunning()) {
        ClSfcDialog::OnCancel();
        return;
    }
    m_run.AskAbort(m_hWnd);
    SetFocus();
}

LRESULT ClOrvCompileDbDlg::OnQueuedCall(WPARAM, LPARAM lParam)
{
    // Takes ownership first, so the call is freed even if it throws.
    std::unique_ptr<Call> call(reinterpret_cast<Call*>(lParam));
    if (call != nullptr && *call)
        (*call)();
    return 0;
}

LRESULT ClOrvCompileDbDlg::OnRunEnd(WPARAM, LPARAM)
{
    m_run.OnEnded();
    return 0;
}

CString ClOrvCompileDbDlg::GetLogText() const
{
    return m_log.GetWindowText();
}

void ClOrvCompileDbDlg::ShowPicture(int step, UINT bitmap)
{
    // Guards both lookups below, in m_rows and in m_bitmaps. IDB_COMPILE_FAILED, for example, is
    // 28702 - 28700, index 2.
    if (step < 0 || step >= GetStepCount() || bitmap < IDB_COMPILE_DONE || bitmap > IDB_COMPILE_SECOND)
        return;
    m_rows[step].m_nPicture = bitmap;
    m_rows[step].m_pPicture->SetBitmap(m_bitmaps[bitmap - IDB_COMPILE_DONE]->GetToolkitBitmap());
}

void ClOrvCompileDbDlg::ShowStatus(const CString& text)
{
    SetDlgItemText(IDC_STATUS, text);
}

void ClOrvCompileDbDlg::SetBarRange(int low, int high)
{
    m_bar.SetRange32(low, high);
}

void ClOrvCompileDbDlg::SetBarPos(int pos)
{
    m_bar.SetPos(pos);
}

void ClOrvCompileDbDlg::SetBarStep(int step)
{
    m_bar.SetStep(step);
}

void ClOrvCompileDbDlg::AppendLog(const CString& text)
{
    m_log.Type(text);
}

// The addresses are moved out whatever the result, so a second call adds nothing. The result is
// TRUE only if the base was open at the start and the run's end arrived.
BOOL ClOrvCompileDbDlg::TakeClosedBase(ClGuiKeptParams* kept)
{
    for (std::unique_ptr<ClOrvParam>& param : m_kept)
        kept->push_back(std::move(param));
    m_kept.clear();
    return m_bClosedBase && m_bEnded;
}

// Reached through m_run.OnEnded, or straight from OnOK when the thread could not start.
void ClOrvCompileDbDlg::RunEnded(BOOL aborted)
{
    m_bEnded = TRUE;
    CWnd* run = GetDlgItem(IDOK);
    run->ShowWindow(SW_HIDE);
    // Enter must now go to the closing button, because OnOK returns at once after a run has
    // started.
    SendMessage(DM_SETDEFID, IDCANCEL);
    SetDlgItemText(IDCANCEL, kCloseLabel);
    GetDlgItem(IDCANCEL)->SetFocus();
    SetDlgItemText(IDC_STATUS, aborted ? kAbortedText : kFinishedText);
}
