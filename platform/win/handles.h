// The process's table of kernel-style handles.
//
// Every kind of object that the system reaches through a HANDLE (open
// files, find searches, and whatever other parts of this layer add) derives
// from ClWinHandleObject and is entered here, so that CloseHandle closes
// any of them. Handle values are never reused within a process, so a stale
// handle gives ERROR_INVALID_HANDLE instead of reaching a newer object.
// Objects are shared: one that is in use on another thread lives until that
// use ends, even when its handle is closed meanwhile.
#pragma once

#include <memory>

#include "platform/win/types.h"

class ClWinHandleObject {
public:
    virtual ~ClWinHandleObject() = default;
    // Called by CloseHandle when no other use holds the object any more:
    // 0, or the host errno value of a close that failed (the object is
    // closed all the same, as its destructor would).
    virtual int CloseNow() { return 0; }
};

HANDLE WinAddHandle(std::shared_ptr<ClWinHandleObject> object);
// Null for an unknown or closed handle.
std::shared_ptr<ClWinHandleObject> WinFindHandle(HANDLE handle);
template <class T>
std::shared_ptr<T> WinFindHandleAs(HANDLE handle)
{
    return std::dynamic_pointer_cast<T>(WinFindHandle(handle));
}
// Removes the handle and hands back its object; null when it is unknown.
std::shared_ptr<ClWinHandleObject> WinRemoveHandle(HANDLE handle);

// Windows semantics: ERROR_INVALID_HANDLE for an unknown handle; FALSE with
// the close's error when the object's own close failed.
BOOL CloseHandle(HANDLE handle);
