// The folders of a folder store whose names lie between two bounds, in the
// order of the store's name index.
#pragma once

#include "engine/folders/accessfolder.h"

class FOLDER_DATA_BASE;

// Calls callback (folder, user) for each folder from the first whose name
// is at or above the lesser text to the last at or below the greater one;
// a name that begins with the greater text counts as below it (the bound
// is the text padded with 0xFF bytes to the name field's length). The
// bounds may come in either order. A callback answer of 0 stops the walk
// and is the answer; an empty range answers 1; the index ending early or
// a failure answers 0; otherwise the last callback answer. An error
// already on the chain answers 0 at once.
int FldrEnumerateByName(FOLDER_DATA_BASE* db, const char* lower, const char* upper, FLDR_NAME_CALLBACK callback,
                        void* user);
