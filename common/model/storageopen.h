// Opening storages: the I/O-error callback that the master hands to every
// storage, and the message a base that cannot be opened posts to the top
// window. The storage entries' and bases' own members are in storageopen.cc.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/winmsg.h"  // WM_ORV_SHOWERROR, posted to the top window
#include "platform/win/types.h"

// Posting a message to a window; the window layer installs it. Without it
// nothing is posted. Returns the previous hook.
typedef BOOL (*NF_POSTMESSAGE_HOOK)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
NF_POSTMESSAGE_HOOK NfSetPostMessageHook(NF_POSTMESSAGE_HOOK hook);
// Posts through the hook: FALSE without one, or when the post failed.
BOOL NfPostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The I/O-error callback: asks the user (Abort, Retry, Ignore) about a base
// file that cannot be read; 1 to read again. After Abort it answers 0 at
// once for the rest of the process. param is the engine's open parameter:
// the number of the base's medium (nfiomedium.h), whose disc is looked for
// first; when it is back the answer is 1 without a box.
int NfIoErrorCallback(const char* fileName, int param);
// Starts the outside viewer that GetExtViewerParam found for fileName
// (a Windows-style path), without a shell: argv is the viewer, the
// parameters split as NfSplitArguments does, the file's host path, then
// the arguments (null: none) split the same way. The viewer must lie where
// server files may load from. 0 and the process id in *pid, or a Win32
// error code (ERROR_ACCESS_DENIED for a viewer outside those folders).
DWORD NfStartExtViewer(LPCSTR viewerPath, LPCSTR viewerParams, LPCSTR fileName, int* pid, LPCSTR arguments = nullptr);
// A command line's arguments as a vector: blanks separate them, double
// quotes keep a part together and are removed ("" is one ").
std::vector<std::string> NfSplitArguments(LPCSTR text);

// Forgets an Abort (tests).
void NfResetIoErrorAbort();
