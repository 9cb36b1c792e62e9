// The box a hash table shows before it stops the process when its pool
// cannot supply an item: no owner, the error icon, the text
// "Hash::Store() -- недостаточно памяти" and the caption "HTMLParse".
//
// KitCom has no window layer of its own yet, so the box goes through a hook
// that a window layer installs. Without a hook the text and caption are
// written to the standard error stream (as UTF-8). Either way the process
// then stops with exit status EXIT_FAILURE.
#pragma once

// Shows text under caption; both are Windows-1251 text.
typedef void (*ClHashFatalBoxHook)(const char* text, const char* caption);

// Installs hook (null restores the standard-error default); returns the previous one.
ClHashFatalBoxHook SetHashFatalBoxHook(ClHashFatalBoxHook hook);

// Shows the out-of-memory box and stops the process.
[[noreturn]] void HashStoreOutOfMemory();
