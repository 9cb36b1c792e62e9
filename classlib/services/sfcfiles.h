// Recursive file walks (SfcEnumerateFiles, SfcEnumerateFilesEx) and the
// class library's temporary folder (SfcCreateTmpDir).
//
// The root is made absolute, "/" becomes "\" and a trailing "\" is added.
// In each folder the entries matching the file mask that are not folders go
// to the file callback (when there is one), then the folders matching the
// folder mask, other than "." and "..", go to the folder callback (when
// there is one): 2 stops the walk, 1 skips that folder, 0 descends into it
// (its path: the folder's path, the name and "\"). The Ex form calls the
// after-folder callback after each descent; 2 from it stops the walk.
// Masks use the find patterns of platform/win/fileapi.h; null or empty
// means every name.
//
// A symbolic link to a folder is never walked, nor given to the folder
// callback: walks stay inside the tree and always end. Links to files are
// files.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/win/fileapi.h"

// What a walk callback answers.
enum SFC_EF_RC {
    SFC_EF_RC_CONTINUE = 0,
    SFC_EF_RC_SKIP = 1,  // folder callbacks only: do not descend into this folder
    SFC_EF_RC_STOP = 2,
};

// folderPath: the folder holding the entry, with a trailing "\".
typedef SFC_EF_RC (*SFC_ENUMFILES_PROC)(LPCSTR folderPath, const WIN32_FIND_DATAA* findData, void* userValue);

// 1 when the walk ran to its end; 0 when a callback stopped it or the root
// is not a folder.
int SfcEnumerateFiles(LPCSTR root, LPCSTR folderMask, LPCSTR fileMask, SFC_ENUMFILES_PROC folderProc,
                      SFC_ENUMFILES_PROC fileProc, void* userValue);
int SfcEnumerateFilesEx(LPCSTR root, LPCSTR folderMask, LPCSTR fileMask, SFC_ENUMFILES_PROC folderProc,
                        SFC_ENUMFILES_PROC fileProc, SFC_ENUMFILES_PROC afterFolderProc, void* userValue);

// A new private temporary folder (KitCom's SrvCreateTmpDir) named with the
// prefix (null: "Sfc"); its path goes to out (empty on failure). Returns
// SrvCreateTmpDir's result: 1, or 0 on failure.
int SfcCreateTmpDir(CString& out, LPCSTR prefix);
