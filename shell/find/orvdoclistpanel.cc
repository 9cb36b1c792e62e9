/*
 * Runs the panel under the search form: it turns search state into control states and button
 * presses into messages for the parent window. SetRunning and SetCount record the news in the
 * state object, and Refresh then copies that state to the button, the bar and the count text. Tab
 * is handled here and not by the dialog base, so that the focus can pass to the neighbouring pane
 * at either end.
 */
#include "shell/find/orvdoclistpanel.h"

#include <vector>

#include <wx/window.h>

#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcwin.h"
#include "classlib/ui/sfcdlgbar.h"
#include "platform/ui/uiapp.h"
#include "platform/ui/uiframe.h"
#include "platform/ui/uikeys.h"
#include "shell/find/findpanedoc.h"
#include "shell/find/findtabstops.h"
#include "shell/app/guiresources.h"

IMPLEMENT_DYNAMIC(ClOrvDocListPanel, CDialog)

BEGIN_MESSAGE_MAP(ClOrvDocListPanel, CDialog)
ON_COMMAND(ClOrvDocListPanel::IDC_CLEAR, OnClear)
ON_COMMAND(ClOrvDocListPanel::IDC_CLEAR_ALL, OnClearAll)
END_MESSAGE_MAP()


ClOrvDocListPanel::ClOrvDocListPanel() : CDialog(IDD) {}

BOOL ClOrvDocListPanel::Create(CWnd* parent)
{
    // Switches the resource module for the duration of the call, so that the dialog template is
    // found in the library's resources.
    SFC_MANAGE_RESOURCE own(GuiResourceModule());
    return CreateChild(parent);
}

BOOL ClOrvDocListPanel::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    // If the bar cannot be put in place, m_pProgress stays null and GetProgressTarget answers
    // null.
    if (SfcBarInPlaceOf(this, IDC_PROGRESS, m_wndProgress)) {
        m_wndProgress.SetText("Поиск...");
        m_wndProgress.SetRange32(0, 1);
        m_wndProgress.SetStep(1);
        m_wndProgress.SetPos(0);
        m_pProgress = &m_wndProgress.m_xProgressNotify;
    }
    const int buttons[] = {IDOK, IDC_CLEAR, IDC_CLEAR_ALL};
    for (int i = 0; i < 3; ++i) {
        if (CWnd* button = GetDlgItem(buttons[i]))
            m_wndButtons[i].Attach(button->m_hWnd);
    }
    // The state starts as running, so that stopping it hides the bar.
    SetRunning(0);
    return result;
}

void ClOrvDocListPanel::SetRunning(int flag)
{
    if (!m_state.SetRunning(flag))
        return;
    Refresh();
}

int ClOrvDocListPanel::SetCount(int count)
{
    m_state.SetCount(count);
    Refresh();
    return count;
}

void ClOrvDocListPanel::Refresh()
{
    // Before the window exists the state alone is updated; OnInitDialog brings the controls in
    // line with it.
    if (m_hWnd == nullptr)
        return;
    if (CWnd* button = GetDlgItem(IDOK))
        button->EnableWindow(m_state.ButtonEnabled());
    if (m_wndProgress.m_hWnd != nullptr)
        m_wndProgress.ShowWindow(m_state.ProgressShown() ? SW_SHOW : SW_HIDE);
    SetDlgItemText(IDC_COUNT, m_state.CountText());
}

void ClOrvDocListPanel::Notify(WPARAM code, LPARAM lParam)
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_SFC_USERNOTIFY, code, lParam);
}

// The base handler is not called, as it would end the dialog, and the panel has to stay open after
// its default button is pressed.
void ClOrvDocListPanel::OnOK()
{
    Notify(ORV_FIND_SHOWLIST, 0);
}

void ClOrvDocListPanel::OnClear()
{
    Notify(ORV_FIND_CLEAR, 0);
}

void ClOrvDocListPanel::OnClearAll()
{
    Notify(ORV_FIND_CLEAR, -1);
}

void ClOrvDocListPanel::OnCancel()
{
    if (CFrameWnd* frame = GetParentFrame())
        frame->SendMessage(WM_COMMAND, IDCANCEL, 0);
}

// Climbs from the given window until the parent is the panel, so a focus deep inside a compound
// control still counts as that control. Null when the climb ends without meeting the panel.
CWnd* ClOrvDocListPanel::ChildHolding(CWnd* window) const
{
    wxWindow* panel = GetWxWindow();
    for (wxWindow* at = window != nullptr ? window->GetWxWindow() : nullptr; at != nullptr; at = at->GetParent()) {
        if (at->GetParent() == panel)
            return CWnd::FromHandle(UiHandle(at));
    }
    return nullptr;
}

BOOL ClOrvDocListPanel::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_KEYDOWN || msg->wParam != VK_TAB)
        return CDialog::PreTranslateMessage(msg);
    if (GetKeyState(VK_CONTROL) < 0)
        return FALSE;
    const bool backwards = GetKeyState(VK_SHIFT) < 0;
    // The tab stops are counted now: "Показать &список" comes and goes
    // with the count, and the focus must leave the panel at its real ends.
    std::vector<wxWindow*> stops = FindPaneTabStops(GetWxWindow());
    // The progress bar shows, it takes no part in the tab order.
    std::erase(stops, m_wndProgress.GetWxWindow());
    CWnd* child = ChildHolding(CWnd::GetFocus());
    wxWindow* at = child != nullptr ? child->GetWxWindow() : nullptr;
    // If the parent answers 0, the focus stays in the panel and wraps around below.
    if (!stops.empty() && at == (backwards ? stops.front() : stops.back())) {
        CWnd* parent = GetParent();
        if (parent != nullptr && parent->SendMessage(WM_ORV_NEXTPANE, backwards ? 1 : 0,
                                                     reinterpret_cast<LPARAM>(m_hWnd)) != 0)
            return TRUE;
    }
    // Within the panel the dialog's own order, wrapping at its ends.
    if (stops.empty())
        return FALSE;
    size_t index = 0;
    while (index < stops.size() && stops[index] != at)
        ++index;
    size_t next = 0;
    // With the focus on none of the stops, Tab starts at the first and Shift+Tab at the last.
    // Otherwise it moves by one and wraps: with three stops, backwards from 0 gives (0 + 3 - 1) %
    // 3 = 2, forwards from 2 gives 3 % 3 = 0. Adding the size first keeps the unsigned index from
    // going below zero.
    if (index == stops.size())
        next = backwards ? stops.size() - 1 : 0;
    else
        next = backwards ? (index + stops.size() - 1) % stops.size() : (index + 1) % stops.size();
    stops[next]->SetFocus();
    return TRUE;
}
