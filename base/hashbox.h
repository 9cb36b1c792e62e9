// The box a hash table shows before it stops the process when its pool
// cannot supply an item: no owner, the error icon, the text
// "Hash::Store() -- недостаточно памяти" and the caption "HTMLParse".
// It goes through KitCom's message-box hook ("base/srvbox.h"); the process
// then stops with exit status EXIT_FAILURE.
#pragma once

// Shows the out-of-memory box and stops the process.
[[noreturn]] void HashStoreOutOfMemory();
