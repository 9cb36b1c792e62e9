/*
 * Runs a worker function on its own thread behind a modal dialog. Start enters the modal loop,
 * PostInitialUpdate launches the thread, and the worker reports through the static calls, which
 * write to the shared link. The link posts WM_SFC_PROGRESSCHANGED, whose handler copies the state
 * to the controls on the GUI thread. The worker's result message ends the loop.
 */
#include "classlib/ui/sfcprogressdlg.h"

#include "classlib/services/sfcwin.h"
#include "classlib/ui/kitresources.h"
#include "classlib/ui/sfcdlgbar.h"
#include "platform/ui/uimessage.h"

IMPLEMENT_DYNAMIC(ClSfcProgressDlg, ClSfcDialog)

namespace {
// Posted by the link when the worker has said something new.
constexpr UINT WM_SFC_PROGRESSCHANGED = WM_USER + 0x100;

ClSfcProgressLink* LinkOf(LPARAM dialog)
{
    return reinterpret_cast<ClSfcProgressLink*>(dialog);
}
}  // namespace

BEGIN_MESSAGE_MAP(ClSfcProgressDlg, ClSfcDialog)
ON_MESSAGE(WM_SFC_USERNOTIFY, OnWorkerResult)
ON_MESSAGE(WM_SFC_PROGRESSCHANGED, OnWorkerChanges)
END_MESSAGE_MAP()

ClSfcProgressDlg::ClSfcProgressDlg(SFC_PROGRESS_WORKER worker, UINT value, CWnd* parent)
    : ClSfcDialog(IDD, parent), m_pWorker(worker), m_nValue(value), m_link(std::make_shared<ClSfcProgressLink>())
{
}

ClSfcProgressDlg::~ClSfcProgressDlg()
{
    // Detach comes first: if the worker is still running, Forget lets its thread go on, and its
    // later calls must find a link that no longer posts here.
    m_link->Detach();
    m_thread.Forget();
}

int ClSfcProgressDlg::Start(const char* caption)
{
    m_strCaption = caption != nullptr ? caption : "";
    INT_PTR result = -1;
    {
        SFC_MANAGE_RESOURCE kit(SfcKitResourceModule());
        result = DoModal();
    }
    // Matters when DoModal returned without OnWorkerResult having run; otherwise the thread is
    // already forgotten and Wait answers at once.
    m_thread.Wait(ClSfcProgressThread::WaitBound());
    m_thread.Forget();
    return static_cast<int>(result);
}

BOOL ClSfcProgressDlg::OnInitDialog()
{
    const BOOL result = ClSfcDialog::OnInitDialog();
    SetWindowText(m_strCaption);
    SfcBarInPlaceOf(this, IDC_BAR1, m_bars[0]);
    SfcBarInPlaceOf(this, IDC_BAR2, m_bars[1]);
    // The lambda captures the handle and not this, because the worker's thread calls it too.
    const HWND window = m_hWnd;
    m_link->Attach([window](UINT message, WPARAM wParam, LPARAM lParam) {
        UiPostMessage(window, message, wParam, lParam);
    },
                   WM_SFC_PROGRESSCHANGED);
    ApplyState();
    return result;
}

long ClSfcProgressDlg::PostInitialUpdate()
{
    m_thread.Start(m_pWorker, m_nValue, m_link);
    return 0;
}

void ClSfcProgressDlg::OnCancel()
{
    // The modal loop goes on until the worker returns, so a worker that does not poll IsCanceled
    // runs to its end.
    m_link->Cancel();
}

LRESULT ClSfcProgressDlg::OnWorkerResult(WPARAM wParam, LPARAM)
{
    // The thread posts the result before it marks itself ended, so this message can arrive first;
    // waiting lets Forget join it.
    m_thread.Wait(ClSfcProgressThread::WaitBound());
    m_thread.Forget();
    EndDialog(static_cast<int>(wParam));
    return 0;
}

LRESULT ClSfcProgressDlg::OnWorkerChanges(WPARAM, LPARAM)
{
    ApplyState();
    return 0;
}

void ClSfcProgressDlg::ApplyState()
{
    // A copy made under the link's lock, so the slower control calls below do not hold up the
    // worker.
    const ClSfcProgressLink::State state = m_link->TakeState();
    const int lines[] = {IDC_LINE1, IDC_LINE2};
    for (int i = 0; i < 2; ++i) {
        m_bars[i].SetRange32(state.m_bars[i].m_nLower, state.m_bars[i].m_nUpper);
        m_bars[i].SetPos(state.m_bars[i].m_nPos);
        CString shown;
        GetDlgItemText(lines[i], shown);
        // A message may stand for a bar change alone, so text that is already shown is not set
        // again.
        if (shown != state.m_lines[i])
            SetDlgItemText(lines[i], state.m_lines[i]);
    }
    if (state.m_hasCaption && GetWindowText() != state.m_caption)
        SetWindowText(state.m_caption);
}

void ClSfcProgressDlg::SetProgressRange(LPARAM dialog, int bar, int lower, int upper)
{
    if (dialog != 0)
        LinkOf(dialog)->SetProgressRange(bar, lower, upper);
}

int ClSfcProgressDlg::SetProgressPos(LPARAM dialog, int bar, int pos)
{
    return dialog != 0 ? LinkOf(dialog)->SetProgressPos(bar, pos) : -1;
}

void ClSfcProgressDlg::OutText(LPARAM dialog, int line, const char* text)
{
    if (dialog != 0)
        LinkOf(dialog)->OutText(line, text);
}

void ClSfcProgressDlg::SetWindowTextA(LPARAM dialog, const char* text)
{
    if (dialog != 0)
        LinkOf(dialog)->SetWindowText(text);
}

BOOL ClSfcProgressDlg::IsCanceled(LPARAM dialog)
{
    return dialog != 0 && LinkOf(dialog)->IsCanceled();
}
