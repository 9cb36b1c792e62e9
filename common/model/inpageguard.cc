// The guarded read and the SIGBUS handler behind it.
#include <csetjmp>
#include <csignal>
#include <cstdlib>
#include <mutex>

#include "common/model/inpage.h"
#include "common/model/mapfileregistry.h"

namespace {

// One guarded read in progress on a thread; guarded reads may nest.
struct ClGuardFrame {
    sigjmp_buf m_jump;
    void* volatile m_fault = nullptr;  // written by the handler before it jumps
    ClGuardFrame* m_outer = nullptr;
};

// Initial-exec: the handler reads it without the lazy set-up that could allocate.
__attribute__((tls_model("initial-exec"))) thread_local ClGuardFrame* t_guard = nullptr;

struct sigaction g_previous;
std::once_flag g_installed;

// Hands SIGBUS back to the disposition found at installation and lets the
// signal happen again under it.
void PassOn(const siginfo_t* info)
{
    sigaction(SIGBUS, &g_previous, nullptr);
    // A fault happens again when the handler returns; a sent signal does not.
    if (info->si_code <= 0)
        raise(SIGBUS);
}

void OnSigbus(int, siginfo_t* info, void*)
{
    ClGuardFrame* guard = t_guard;
    if (guard && OvcFindViewHolding(info->si_addr)) {
        guard->m_fault = info->si_addr;
        siglongjmp(guard->m_jump, 1);
    }
    PassOn(info);
}

}  // namespace

void OvcInstallInPageHandler()
{
    std::call_once(g_installed, [] {
        struct sigaction action = {};
        action.sa_sigaction = &OnSigbus;
        // SIGBUS stays unblocked while the handler runs, so the jump back
        // to a guard leaves the thread's mask as it was without the guard
        // saving the mask (a system call) on every read.
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &g_previous);
    });
}

BOOL OvcGuardedRead(void (*read)(void* context), void* context)
{
    OvcForgetDiscCheck();
    for (;;) {
        ClGuardFrame frame;
        frame.m_outer = t_guard;
        if (sigsetjmp(frame.m_jump, 0) == 0) {
            t_guard = &frame;
            read(context);
            t_guard = frame.m_outer;
            return TRUE;
        }
        t_guard = frame.m_outer;

        EXCEPTION_RECORD record = {};
        record.ExceptionCode = EXCEPTION_IN_PAGE_ERROR;
        record.NumberParameters = 2;
        record.ExceptionInformation[0] = 0;  // a read
        record.ExceptionInformation[1] = reinterpret_cast<ULONG_PTR>(frame.m_fault);
        EXCEPTION_POINTERS pointers = {&record, nullptr};
        const LONG answer = OvcOnPageException(&pointers);
        if (answer == EXCEPTION_CONTINUE_EXECUTION)
            continue;
        if (answer == EXCEPTION_EXECUTE_HANDLER)
            return FALSE;
        // Nobody takes the fault (its view was unmapped meanwhile): end as an
        // unhandled fault would.
        sigaction(SIGBUS, &g_previous, nullptr);
        raise(SIGBUS);
        std::abort();
    }
}
