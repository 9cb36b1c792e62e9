// Children that nobody waits for: a program started for the user (a
// viewer, a program of a base, the desktop's opener when it stays in the
// foreground) runs on after the caller has moved on. Each is handed over
// here and reaped once it has ended, so that none is left as a zombie.
#pragma once

// Takes pid over: it is reaped, without waiting, at this or a later call
// once it has ended. Every call first reaps the children that have ended.
void WinForgetProcess(int pid);
