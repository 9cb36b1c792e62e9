// The tab window's relay of the GUI command channel (0x9002) to its
// storage tab view, and who frees the payload.
//
// Each code goes on to the tab view with a send, at once:
//   code 4 with a text  as 0x4E1 with the tab window and the text; result 1
//   any other code      unchanged; the tab view's result
// Ownership: a payload that came posted is the relay's once the tab view
// has handled it: a navigation parameter (code 2, ClOrvParam) is deleted,
// an address text (codes 1, 6 and 10, a heap CString) is freed. A payload
// that came sent stays its sender's, whatever its code; so does code 4's
// title text, posted or sent.
#pragma once

#include <functional>

#include "platform/win/types.h"

struct SNBRelayStep {
    enum EnFree { kKeep, kDeleteParam, kFreeText };

    UINT m_nMessage;  // to the tab view
    WPARAM m_wParam;
    LPARAM m_lParam;
    EnFree m_enFree;  // what the relay does with the payload afterwards
    BOOL m_bResultOne;  // the relay answers 1, not the tab view's result
};

// The step for code with payload data, which came posted or sent to the
// tab window tabWindow.
SNBRelayStep NBPlanRelay(WPARAM code, LPARAM data, BOOL posted, HWND tabWindow);

// Runs the step through send (to the tab view) and frees what it says;
// the relay's result.
LRESULT NBRelay(WPARAM code, LPARAM data, BOOL posted, HWND tabWindow,
                const std::function<LRESULT(UINT, WPARAM, LPARAM)>& send);
