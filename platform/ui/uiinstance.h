// The running instance's receiving side on the window layer.
//
// A second start of the program hands its frames over the instance socket
// ("platform/win/instancelistener.h"); the receiver passes each one to the
// GUI thread and on to the window the program published as its main
// window, while that window lives:
//   - a copied-data block arrives as WM_COPYDATA, sent (the handler runs at
//     once and the block lives only during the call) with wParam 0 and a
//     COPYDATASTRUCT: dwData 1, the text and its terminating zero, cbData
//     the text's length plus 1;
//   - the request to come to the front restores the window when it is
//     minimised, raises it and asks the window manager for attention. This
//     is best effort: a desktop may refuse focus to a window that did not
//     ask for it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/framework/winmsg.h"  // WM_COPYDATA
#include "platform/win/instancelistener.h"
#include "platform/win/types.h"

struct COPYDATASTRUCT {
    ULONG_PTR dwData;
    DWORD cbData;
    LPVOID lpData;
};

class ClUiInstanceReceiver {
public:
    // 0 once window receives what second starts hand over under name in
    // folder (a checked private folder); otherwise the listener's errno
    // (EWOULDBLOCK: another instance holds the name).
    int Publish(const std::string& folder, const std::string& name, HWND window);
    bool Published() const { return m_listener.Published(); }
    void Close() { m_listener.Close(); }

private:
    ClWinInstanceListener m_listener;
};

// Restores a minimised top-level window, raises it and asks for attention.
void UiBringToFront(HWND window);
// The display's id of a live top-level window of this process: its X11
// window where the toolkit runs on X11, else 0.
uint32_t UiNativeWindowId(HWND window);
