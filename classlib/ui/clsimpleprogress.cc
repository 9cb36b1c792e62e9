/*
 * Lets a reporter on any thread drive a progress dialog whose controls are updated on the main
 * thread. The interface slots change the numbers or the caption under m_lock, let go of it and
 * call Changed, which applies the state at once on the main thread and otherwise posts a single
 * message. ApplyState copies the state under the lock and sets the controls after releasing it.
 * The final release is likewise carried over to the main thread.
 */
#include "classlib/ui/clsimpleprogress.h"

#include <atomic>

#include <wx/app.h>
#include <wx/thread.h>
#include <wx/window.h>

#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcwin.h"
#include "classlib/ui/kitresources.h"
#include "classlib/ui/sfcdlgbar.h"
#include "platform/ui/uimessage.h"

IMPLEMENT_DYNAMIC(ClSimpleProgress, CDialog)

namespace {
// Queued from another thread: the state waits to be shown.
constexpr UINT WM_SFC_PROGRESSAPPLY = WM_USER + 0x101;

std::atomic<int> g_alive{0};
std::atomic<bool> g_deletedOnMainThread{false};
}  // namespace

BEGIN_MESSAGE_MAP(ClSimpleProgress, CDialog)
ON_MESSAGE(WM_SFC_PROGRESSAPPLY, OnApplyState)
END_MESSAGE_MAP()

BEGIN_INTERFACE_MAP(ClSimpleProgress, CDialog)
INTERFACE_PART(ClSimpleProgress, IID_ISrvProgressNotify, ProgressNotify)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClSimpleProgress, ProgressNotify)

ClSimpleProgress::ClSimpleProgress(CWnd* parent) : CDialog(IDD, parent)
{
    ++g_alive;
}

ClSimpleProgress::~ClSimpleProgress()
{
    g_deletedOnMainThread = wxIsMainThread();
    {
        // The handle is cleared under the lock before the window goes, so Changed and Close find
        // no target from here on. DestroyWindow follows in the body because the bar member must
        // outlive the window.
        std::lock_guard<std::mutex> hold(m_lock);
        m_hDialog = nullptr;
    }
    DestroyWindow();
    --g_alive;
}

int ClSimpleProgress::TestObjectsAlive()
{
    return g_alive;
}

bool ClSimpleProgress::TestLastDeletedOnMainThread()
{
    return g_deletedOnMainThread;
}

BOOL ClSimpleProgress::Create(CWnd* parent)
{
    SFC_MANAGE_RESOURCE kit(SfcKitResourceModule());
    return CDialog::Create(IDD, parent);
}

ISrvProgressNotify* ClSimpleProgress::CreateAndRunThread(CWnd* parent)
{
    auto* dialog = new ClSimpleProgress(parent);
    if (!dialog->Create(parent)) {
        // Nobody holds a reference yet, so a plain delete is right here. On success the interface
        // goes out without another AddRef, and the caller's Release is what ends the object.
        delete dialog;
        return nullptr;
    }
    if (wxWindow* window = dialog->GetWxWindow())
        window->Raise();
    // The object's own reference is the caller's.
    return &dialog->m_xProgressNotify;
}

BOOL ClSimpleProgress::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    SfcBarInPlaceOf(this, IDC_BAR, m_wndBar);
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Published before ApplyState on purpose. A change made by another thread before this
        // point is picked up by that call, and a later one can post. In the reverse order, a
        // change falling between the two would be neither applied nor posted.
        m_hDialog = m_hWnd;
    }
    ApplyState();
    CenterWindow();
    return result;
}

void ClSimpleProgress::OnFinalRelease()
{
    if (wxIsMainThread()) {
        delete this;
        return;
    }
    // The object outlives its last reference until the main thread gets to its pending calls.
    wxTheApp->CallAfter([this] { delete this; });
}

void ClSimpleProgress::Changed()
{
    if (wxIsMainThread()) {
        ApplyState();
        if (wxWindow* window = GetWxWindow())
            window->Update();
        return;
    }
    std::lock_guard<std::mutex> hold(m_lock);
    // However many changes come before the main thread gets round to it, one message is queued: a
    // hundred SetPos calls show only the last position. If the post fails the flag stays false and
    // the next change tries again. Before the dialog exists the change is just stored.
    if (!m_bApplyPosted && m_hDialog != nullptr)
        m_bApplyPosted = UiPostMessage(m_hDialog, WM_SFC_PROGRESSAPPLY, 0, 0) != FALSE;
}

LRESULT ClSimpleProgress::OnApplyState(WPARAM, LPARAM)
{
    ApplyState();
    return 0;
}

void ClSimpleProgress::ApplyState()
{
    UiProgressRange state;
    CString caption;
    bool captionChanged = false;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Copied out because setting the controls sends window messages, and code they reach may
        // want m_lock, which the same thread cannot take twice.
        state = m_state;
        caption = m_strCaption;
        captionChanged = m_bCaptionChanged;
        m_bCaptionChanged = false;
        // Cleared under the same lock as the copy, so a change that misses this copy posts a new
        // message. Cleared any later, such a change could stay unshown.
        m_bApplyPosted = false;
    }
    m_wndBar.SetRange32(state.m_nLower, state.m_nUpper);
    m_wndBar.SetPos(state.m_nPos);
    // Until the first SetText the dialog keeps the caption of its template.
    if (captionChanged)
        SetWindowText(caption);
}

// --- ISrvProgressNotify ----------------------------------------------------

HRESULT ClSimpleProgress::XProgressNotify::SetRange(int lower, int upper)
{
    METHOD_PROLOGUE(ClSimpleProgress, ProgressNotify)
    {
        // The inner block must end before Changed is called, since Changed and ApplyState take the
        // same non-recursive mutex. The other slots that report a change follow the same pattern.
        std::lock_guard<std::mutex> hold(pThis->m_lock);
        pThis->m_state.SetRange(lower, upper);
    }
    pThis->Changed();
    return 0;
}

HRESULT ClSimpleProgress::XProgressNotify::GetRange(int* lower, int* upper)
{
    METHOD_PROLOGUE(ClSimpleProgress, ProgressNotify)
    std::lock_guard<std::mutex> hold(pThis->m_lock);
    // Both bounds are read under one lock, so they belong to the same range even while another
    // thread sets a new one.
    if (lower != nullptr)
        *lower = pThis->m_state.m_nLower;
    if (upper != nullptr)
        *upper = pThis->m_state.m_nUpper;
    return 0;
}

int ClSimpleProgress::XProgressNotify::GetPos()
{
    METHOD_PROLOGUE(ClSimpleProgress, ProgressNotify)
    std::lock_guard<std::mutex> hold(pThis->m_lock);
    return pThis->m_state.m_nPos;
}

HRESULT ClSimpleProgress::XProgressNotify::SetPos(int position)
{
    METHOD_PROLOGUE(ClSimpleProgress, ProgressNotify)
    {
        std::lock_guard<std::mutex> hold(pThis->m_lock);
        pThis->m_state.SetPos(position);
    }
    pThis->Changed();
    return 0;
}

HRESULT ClSimpleProgress::XProgressNotify::OffsetPos(int increment)
{
    METHOD_PROLOGUE(ClSimpleProgress, ProgressNotify)
    {
        std::lock_guard<std::mutex> hold(pThis->m_lock);
        pThis->m_state.OffsetPos(increment);
    }
    pThis->Changed();
    return 0;
}

HRESULT ClSimpleProgress::XProgressNotify::SetStep(int step)
{
    METHOD_PROLOGUE(ClSimpleProgress, ProgressNotify)
    std::lock_guard<std::mutex> hold(pThis->m_lock);
    // No Changed here: the step alters nothing on screen until StepIt uses it.
    pThis->m_state.SetStep(step);
    return 0;
}

HRESULT ClSimpleProgress::XProgressNotify::StepIt()
{
    METHOD_PROLOGUE(ClSimpleProgress, ProgressNotify)
    {
        std::lock_guard<std::mutex> hold(pThis->m_lock);
        pThis->m_state.StepIt();
    }
    pThis->Changed();
    return 0;
}

HRESULT ClSimpleProgress::XProgressNotify::SetText(LPCSTR text, int flag)
{
    METHOD_PROLOGUE(ClSimpleProgress, ProgressNotify)
    if (flag != 0)
        return 0;
    {
        std::lock_guard<std::mutex> hold(pThis->m_lock);
        // Only the latest caption is kept; earlier ones not yet applied are overwritten.
        pThis->m_strCaption = text != nullptr ? text : "";
        pThis->m_bCaptionChanged = true;
    }
    pThis->Changed();
    return 0;
}

HRESULT ClSimpleProgress::XProgressNotify::Close(int)
{
    METHOD_PROLOGUE(ClSimpleProgress, ProgressNotify)
    std::lock_guard<std::mutex> hold(pThis->m_lock);
    // Held under the lock, so the destructor cannot clear the handle between the test and the
    // post. Posting lets any thread close the dialog, and the caller still has its reference to
    // release.
    if (pThis->m_hDialog != nullptr)
        UiPostMessage(pThis->m_hDialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return 0;
}
