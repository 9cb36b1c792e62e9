// The paths of a base's duplication and the checks made before anything
// is touched.
//
// The base's data folder ("DbRootPath", '/' read as '\') is P\O: O the old
// folder name, P the parent folder. The user names the new folder N; the
// new data folder is V = P\N. The new source folder and the new list file
// are "SrcPath" and "LspFilePath" with every O replaced by N, in O's exact
// case.
//
// The checks refuse what would let the duplication delete or overwrite
// the base it copies:
// - N must be one path element other than O (compared without case): not
//   empty, no '\' or '/', not "." or "..", nothing the file system refuses
//   (a character Windows forbids, a path too long);
// - the new source folder, V and the new list file must neither equal,
//   lie inside nor contain their old counterparts, nor the new folders the
//   old data and source folders (a "SrcPath" without O would otherwise
//   name the old sources as the new ones, which the duplication deletes
//   after asking whether to replace them). Paths compare in full form,
//   without case, at separator boundaries.
#pragma once

#include "platform/framework/cstring.h"

struct SOrvDupPaths {
    CString m_strOldName;    // O
    CString m_strNewName;    // N
    CString m_strParent;     // P
    CString m_strOldFolder;  // the old data folder, '\' separated
    CString m_strNewFolder;  // V
    CString m_strOldSource;  // "SrcPath"
    CString m_strNewSource;
    CString m_strOldList;    // "LspFilePath"
    CString m_strNewList;
};

// The data folder split into *parent and *name (after the last '\' once
// '/' is '\'; no '\': an empty parent and the whole text as the name).
void OrvDupSplitFolder(LPCSTR dataFolder, CString* parent, CString* name);

enum class EOrvDupCheck {
    kOk,
    kSameFolder,  // N is no new folder name: "Каталог базы должен быть изменен"
    kOverlap,     // a new path would hit an old one: the copy-failed message
};

// The paths from the base's keys and the new folder name; what the checks
// say. paths is filled whatever the answer.
EOrvDupCheck OrvDupMakePaths(LPCSTR dataFolder, LPCSTR sourceFolder, LPCSTR listFile, LPCSTR newName,
                             SOrvDupPaths* paths);

// Whether a and b name one entry or one lies inside the other; also true
// when either has no full form.
bool OrvDupPathsOverlap(LPCSTR a, LPCSTR b);
