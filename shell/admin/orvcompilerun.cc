/*
 * Runs the ticked steps one after another on a worker thread and passes their reports to the view
 * through the queue. Start hands a copy of the steps to Work, which calls each step's Run with
 * this object as the sink; the step then calls back into methods such as SetPos, SetText and Log.
 * These store the new state and post closures that hold copies of the values, so nothing depends
 * on the caller's memory later. Work ends with PostEnd, and OnEnded joins the thread before
 * telling the view.
 */
#include "shell/admin/orvcompilerun.h"

#include <algorithm>
#include <system_error>

#include "classlib/services/msgboxhook.h"
#include "platform/com/combase.h"
#include "platform/win/codepage.h"

namespace {

constexpr char kAbortQuestion[] = "Прервать выполнение ?";
constexpr char kCaption[] = "Компиляция БД";
// Yes and No, a question icon, No the default.
constexpr UINT kAbortQuestionType = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;
constexpr int kRuleLength = 60;

}  // namespace

UINT OrvCompilePictureOf(HRESULT result)
{
    if (FAILED(result))
        return IDB_COMPILE_FAILED;
    return result == S_FALSE ? IDB_COMPILE_SECOND : IDB_COMPILE_DONE;
}

CString OrvCompileLogHeader(LPCSTR name, const std::tm& when)
{
    // strftime returns 0 if the result does not fit; the header then has an empty stamp, and the
    // buffer is not read.
    char stamp[128];
    // The locale's date and time, which may come in UTF-8.
    const size_t length = std::strftime(stamp, sizeof stamp, "%x %X", &when);
    const std::string rule(kRuleLength, '=');
    // The stamp is converted to the ANSI code page, while name is appended as it is.
    std::string header = rule + "\r\n===   " + Utf8ToAnsi(std::string_view(stamp, length)) + "   " +
                         (name != nullptr ? name : "") + "\r\n" + rule + "\r\n";
    return CString(header.c_str());
}

ClOrvCompileRun::~ClOrvCompileRun()
{
    // The program is ending under a running worker: it stops after the
    // step it is running, and nothing it queues is delivered any more.
    m_bAbort = true;
    // The thread is not joinable if it was never started or OnEnded has already joined it.
    // Destroying a joinable std::thread would terminate the program.
    if (m_worker.joinable())
        m_worker.join();
}

BOOL ClOrvCompileRun::Start(const std::vector<SOrvCompileStep>& steps)
{
    if (m_bStarted)
        return FALSE;
    // Set before the thread is created, so a failed start uses up the one run as well.
    m_bStarted = TRUE;
    try {
        m_worker = std::thread(&ClOrvCompileRun::Work, this, steps);
    } catch (const std::system_error&) {
        return FALSE;
    }
    // The worker does not read this flag, and the end is delivered on the GUI thread, which is
    // still in here, so OnEnded cannot run before it is set.
    m_bRunning = TRUE;
    return TRUE;
}

BOOL ClOrvCompileRun::AskAbort(HWND owner)
{
    if (!m_bRunning)
        return FALSE;
    if (SfcMessageBox(owner, kAbortQuestion, kCaption, kAbortQuestionType) != IDYES)
        return FALSE;
    m_bAbort = true;
    return TRUE;
}

void ClOrvCompileRun::OnEnded()
{
    if (!m_bRunning)
        return;
    if (m_worker.joinable())
        m_worker.join();
    // Cleared before the view is told, so IsRunning is already FALSE inside RunEnded. The view
    // gets the abort flag itself: a Yes given during the last step counts as aborted although no
    // step was left out.
    m_bRunning = FALSE;
    m_pView->RunEnded(m_bAbort ? TRUE : FALSE);
}

void ClOrvCompileRun::Work(std::vector<SOrvCompileStep> steps)
{
    // COM is initialised per thread, so the worker does it for the steps and undoes it before it
    // posts the end.
    CoInitialize(nullptr);
    const int count = static_cast<int>(steps.size());
    int next = 0;
    // The flag is checked between steps. With four steps, the second unticked and an abort during
    // the third, the pictures are result, skipped, result, skipped; the last comes from the loop
    // below.
    while (next < count && !m_bAbort) {
        const SOrvCompileStep& step = steps[next];
        if (!step.m_bTicked) {
            Picture(next++, IDB_COMPILE_SKIPPED);
            continue;
        }
        Picture(next, IDB_COMPILE_RUNNING);
        const std::time_t now = std::time(nullptr);
        // localtime_r fills this local structure instead of a buffer shared between threads.
        std::tm when{};
        localtime_r(&now, &when);
        Log(OrvCompileLogHeader(step.m_strName, when), 0, 0);
        // Run returns when the step is finished. A failure selects the picture and does not stop
        // the loop.
        Picture(next, OrvCompilePictureOf(step.m_pStep->Run(this)));
        ++next;
    }
    for (; next < count; ++next)
        Picture(next, IDB_COMPILE_SKIPPED);
    CoUninitialize();
    m_pQueue->PostEnd();
}

void ClOrvCompileRun::Picture(int step, UINT bitmap)
{
    // The closure captures the view pointer and not this object, so it needs the view alone to be
    // alive when it runs.
    ClOrvCompileView* view = m_pView;
    m_pQueue->Post([view, step, bitmap] { view->ShowPicture(step, bitmap); });
}

STDMETHODIMP ClOrvCompileRun::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISrvProgressNotify) ||
        IsEqualIID(iid, IID_OrvICompileSink)) {
        *object = static_cast<OrvICompileSink*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP ClOrvCompileRun::SetRange(int lower, int upper)
{
    m_nLow = lower;
    m_nHigh = upper;
    m_nPos = 0;
    // Starting at 0 means the status line waits for the first whole percent: with a range of 0 to
    // 200, position 1 posts no status text and position 2 shows 1%.
    m_nLastPercent = 0;
    ClOrvCompileView* view = m_pView;
    m_pQueue->Post([view, lower, upper] {
        view->SetBarRange(lower, upper);
        view->SetBarPos(0);
    });
    return S_OK;
}

STDMETHODIMP ClOrvCompileRun::GetRange(int* lower, int* upper)
{
    if (lower != nullptr)
        *lower = m_nLow;
    if (upper != nullptr)
        *upper = m_nHigh;
    return S_OK;
}

STDMETHODIMP ClOrvCompileRun::SetPos(int position)
{
    m_nPos = position;
    UpdateDisplay();
    return S_OK;
}

STDMETHODIMP ClOrvCompileRun::OffsetPos(int increment)
{
    // An atomic addition, so increments from several threads are not lost.
    m_nPos += increment;
    UpdateDisplay();
    return S_OK;
}

STDMETHODIMP ClOrvCompileRun::SetStep(int step)
{
    // Kept here because StepIt computes the position itself and sends the bar a finished position.
    m_nStep = step;
    ClOrvCompileView* view = m_pView;
    m_pQueue->Post([view, step] { view->SetBarStep(step); });
    return S_OK;
}

STDMETHODIMP ClOrvCompileRun::StepIt()
{
    m_nPos += m_nStep;
    UpdateDisplay();
    return S_OK;
}

STDMETHODIMP ClOrvCompileRun::SetText(LPCSTR text, int flag)
{
    if (flag > 0)
        return S_FALSE;
    {
        // The lock is released at the end of this block because StatusText takes the same mutex,
        // which is not recursive; holding it there would deadlock.
        std::lock_guard<std::mutex> hold(m_textLock);
        m_strText = text != nullptr ? text : "";
    }
    // The text keeps the percent shown with it while there is a range.
    const CString shown = m_nHigh != m_nLow ? StatusText(m_nLastPercent) : CString(text != nullptr ? text : "");
    ClOrvCompileView* view = m_pView;
    m_pQueue->Post([view, shown] { view->ShowStatus(shown); });
    return S_OK;
}

STDMETHODIMP ClOrvCompileRun::Close(int)
{
    return E_NOTIMPL;
}

STDMETHODIMP ClOrvCompileRun::Log(LPCSTR text, LPARAM, int level)
{
    if (level == -1 || text == nullptr)
        return S_OK;
    // Copied now, since the caller's text may be gone when the GUI thread runs the closure.
    const CString line(text);
    ClOrvCompileView* view = m_pView;
    m_pQueue->Post([view, line] { view->AppendLog(line); });
    return S_OK;
}

void ClOrvCompileRun::UpdateDisplay()
{
    // Read once, so the bar and the percent agree even if another thread moves the position
    // meanwhile.
    const int position = m_nPos;
    ClOrvCompileView* view = m_pView;
    m_pQueue->Post([view, position] { view->SetBarPos(position); });
    const int low = m_nLow;
    const int high = m_nHigh;
    // An empty range would divide by zero; the bar has already been sent its position.
    if (high == low)
        return;
    // Computed in 64 bits so that the factor 100 cannot overflow. Low 50, high 250 and position
    // 100 give 50 * 100 / 200 = 25; positions outside the range are clamped to 0 or 100.
    const long long scaled = (static_cast<long long>(position) - low) * 100 / (static_cast<long long>(high) - low);
    const int percent = static_cast<int>(std::clamp<long long>(scaled, 0, 100));
    // Exchange reads and stores in one step, so if two threads arrive at the same new percent, one
    // of them posts it.
    if (m_nLastPercent.exchange(percent) == percent)
        return;
    const CString shown = StatusText(percent);
    m_pQueue->Post([view, shown] { view->ShowStatus(shown); });
}

CString ClOrvCompileRun::StatusText(int percent)
{
    // SetText may replace m_strText on another thread while it is being formatted here.
    std::lock_guard<std::mutex> hold(m_textLock);
    CString shown;
    shown.Format("%s   %3d%%", static_cast<LPCSTR>(m_strText), percent);
    return shown;
}
