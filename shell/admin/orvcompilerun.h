// ClOrvCompileRun: the run of the compile-base dialog without its window:
// the steps run one after the other on a worker thread, each with this
// object as its OrvICompileSink; what they report is handed to the GUI
// thread as queued calls on the run's view.
//
// The worker, for each step in order: an unticked step gets the skipped
// picture; a ticked one gets the running picture, a log header (60 "=",
// "===   " + the date and time in the user's locale + "   " + the name,
// 60 "=", each line ending CR LF), then Run; its result picks the picture
// (OrvCompilePictureOf). Once the abort flag is set the loop ends after the
// step that was running and every later step gets the skipped picture.
// Last the worker queues the end (ClOrvCompileQueue::PostEnd), whose
// delivery on the GUI thread is OnEnded.
//
// Threads. The sink may be called from the worker or from any thread a
// step makes. It keeps range, position, step size and last percent in
// atomics and the text under a lock, answers GetRange and GetPos from them,
// and never touches a control: every change of one is a queued call. The
// abort flag is atomic; the question never suspends the worker, so a step
// keeps running (and reporting) while it is open.
//
// Lifetime. The run is not counted: steps get it only for the length of
// Run, and the run outlives every call because its destructor sets the
// abort flag and joins the worker (after its current step). The steps'
// objects are borrowed and must outlive the run's worker.
#pragma once

#include <atomic>
#include <ctime>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/framework/cstring.h"
#include "contracts/orvcompileiface.h"
#include "shell/admin/orvcompilesteps.h"

// The status pictures (bitmap resources of the library).
enum : UINT {
    IDB_COMPILE_DONE = 28700,
    IDB_COMPILE_WAITING = 28701,
    IDB_COMPILE_FAILED = 28702,
    IDB_COMPILE_RUNNING = 28703,
    IDB_COMPILE_SKIPPED = 28704,
    IDB_COMPILE_SECOND = 28705,  // the step answered S_FALSE
};

// The picture of a step's result: negative failed, 1 the second outcome,
// any other done.
UINT OrvCompilePictureOf(HRESULT result);

// The log's header of a step started at when (local time).
CString OrvCompileLogHeader(LPCSTR name, const std::tm& when);

// What a run shows. Called on the GUI thread only.
class ClOrvCompileView {
public:
    virtual ~ClOrvCompileView() = default;
    virtual void ShowPicture(int step, UINT bitmap) = 0;
    // The status line (static 20544).
    virtual void ShowStatus(const CString& text) = 0;
    virtual void SetBarRange(int low, int high) = 0;
    virtual void SetBarPos(int pos) = 0;
    virtual void SetBarStep(int step) = 0;
    virtual void AppendLog(const CString& text) = 0;
    // The run has ended; aborted when the user stopped it.
    virtual void RunEnded(BOOL aborted) = 0;
};

// Hands calls to the GUI thread, in order (any thread).
class ClOrvCompileQueue {
public:
    virtual ~ClOrvCompileQueue() = default;
    virtual void Post(std::function<void()> call) = 0;
    // The worker's last message; its delivery calls the run's OnEnded.
    virtual void PostEnd() = 0;
};

class ClOrvCompileRun final : public OrvICompileSink {
public:
    static constexpr int kInitialStep = 10;

    // view and queue are borrowed and must outlive the run.
    ClOrvCompileRun(ClOrvCompileView* view, ClOrvCompileQueue* queue) : m_pView(view), m_pQueue(queue) {}
    ~ClOrvCompileRun();
    ClOrvCompileRun(const ClOrvCompileRun&) = delete;
    ClOrvCompileRun& operator=(const ClOrvCompileRun&) = delete;

    // GUI thread. Starts the worker on the steps as they are now (names and
    // ticks copied); FALSE when a run was already started or the thread
    // cannot start. A run is started once.
    BOOL Start(const std::vector<SOrvCompileStep>& steps);
    // GUI thread: from Start until the end is delivered.
    BOOL IsRunning() const { return m_bRunning; }
    // GUI thread, while running: asks "Прервать выполнение ?" over owner;
    // Yes sets the abort flag. TRUE when it was set.
    BOOL AskAbort(HWND owner);
    // The end delivered (GUI thread): joins the worker, then the view's RunEnded.
    void OnEnded();

    // IUnknown: not counted (see the lifetime above).
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    STDMETHODIMP SetRange(int lower, int upper) override;
    STDMETHODIMP GetRange(int* lower, int* upper) override;
    STDMETHODIMP_(int) GetPos() override { return m_nPos; }
    STDMETHODIMP SetPos(int position) override;
    STDMETHODIMP OffsetPos(int increment) override;
    STDMETHODIMP SetStep(int step) override;
    STDMETHODIMP StepIt() override;
    STDMETHODIMP SetText(LPCSTR text, int flag) override;
    STDMETHODIMP Close(int status) override;
    STDMETHODIMP_(BOOL) IsAborted() override { return m_bAbort ? TRUE : FALSE; }
    STDMETHODIMP Log(LPCSTR text, LPARAM unused, int level) override;

private:
    void Work(std::vector<SOrvCompileStep> steps);
    void Picture(int step, UINT bitmap);
    // The bar to the position and, when the percent changed, the status line.
    void UpdateDisplay();
    // The stored text with the percent, as the status line shows it.
    CString StatusText(int percent);

    ClOrvCompileView* m_pView;
    ClOrvCompileQueue* m_pQueue;
    std::thread m_worker;
    BOOL m_bStarted = FALSE;
    BOOL m_bRunning = FALSE;
    std::atomic<bool> m_bAbort{false};

    std::atomic<int> m_nLow{0};
    std::atomic<int> m_nHigh{0};
    std::atomic<int> m_nPos{0};
    std::atomic<int> m_nStep{kInitialStep};
    std::atomic<int> m_nLastPercent{0};
    std::mutex m_textLock;
    CString m_strText;  // under m_textLock
};
