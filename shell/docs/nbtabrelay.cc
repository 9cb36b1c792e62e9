/*
 * Splits the relay in two: NBPlanRelay picks message, payload owner and answer without side
 * effects, and NBRelay sends the message and then acts on the plan.
 */
#include "shell/docs/nbtabrelay.h"

#include "common/model/orvparam.h"
#include "platform/framework/winmsg.h"

SNBRelayStep NBPlanRelay(WPARAM code, LPARAM data, BOOL posted, HWND tabWindow)
{
    // A null title does not match here and goes on as an ordinary user command.
    if (code == SFC_UCMD_SET_TITLE && data != 0)
        return {WM_SFC_TABTITLE, reinterpret_cast<WPARAM>(tabWindow), data, SNBRelayStep::kKeep, TRUE};
    SNBRelayStep step{WM_SFC_USERCOMMAND, code, data, SNBRelayStep::kKeep, FALSE};
    if (!posted || data == 0)
        return step;
    if (code == SFC_UCMD_NAVIGATE_PARAM)
        step.m_enFree = SNBRelayStep::kDeleteParam;
    else if (code == SFC_UCMD_NAVIGATE_TEXT || code == SFC_UCMD_REFERENCE || code == SFC_UCMD_SHOW_ADDRESS)
        step.m_enFree = SNBRelayStep::kFreeText;
    return step;
}

LRESULT NBRelay(WPARAM code, LPARAM data, BOOL posted, HWND tabWindow,
                const std::function<LRESULT(UINT, WPARAM, LPARAM)>& send)
{
    const SNBRelayStep step = NBPlanRelay(code, data, posted, tabWindow);
    const LRESULT result = send(step.m_nMessage, step.m_wParam, step.m_lParam);
    // Freeing waits until send has returned, because the tab view reads the payload during the
    // call. The plan's kind decides the type deleted, so it must match what the poster allocated.
    switch (step.m_enFree) {
    case SNBRelayStep::kDeleteParam:
        delete reinterpret_cast<ClOrvParam*>(data);
        break;
    case SNBRelayStep::kFreeText:
        delete reinterpret_cast<CString*>(data);
        break;
    case SNBRelayStep::kKeep:
        break;
    }
    return step.m_bResultOne ? 1 : result;
}
