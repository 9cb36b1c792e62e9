// The folder chooser: the toolkit's folder dialog with a title, opening at
// a folder, choosing only existing folders of the file system. Paths are
// Windows paths in Windows-1251 on both sides ("platform/win/winpath.h").
//
// The run goes through one seam: UiSetFolderDialogRunner lets a test answer
// for the user without a window; null puts the toolkit's dialog back.
// Main thread only.
#pragma once

#include <functional>

#include "platform/framework/cstring.h"
#include "platform/win/types.h"

// TRUE with the folder chosen in *folder; FALSE (folder untouched) when
// the user cancelled.
BOOL UiBrowseForFolder(HWND owner, LPCSTR title, LPCSTR start, CString* folder);

// Answers for the user: the title and start shown, the folder chosen.
typedef std::function<BOOL(LPCSTR title, LPCSTR start, CString* folder)> UI_FOLDERDIALOG_RUNNER;
void UiSetFolderDialogRunner(UI_FOLDERDIALOG_RUNNER runner);
