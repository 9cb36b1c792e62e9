// The viewer's Save dialog, which a page's OrvSaveAs and the viewer's own
// "save as" show: the toolkit's Save dialog over the viewer's window, with
// the overwrite question, the filter "Name|pattern|Name|pattern|" split at
// its bars, and the name offered first.
//
// One at a time: while one is shown (a modal loop, in which another page
// may call again), another gives false at once. GUI thread only.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/win/types.h"

class CWnd;

struct ClMsHtmlSaveChoice {
    CString m_strPath;          // the chosen file
    DWORD m_nFilterIndex = 0;   // the chosen type, from 1 (0 without a filter)
};

// Shows the dialog over owner's window (null: the main window). title
// null or empty: none of its own; defaultName null or empty: the name
// field starts empty; filter null: every file; defaultExt (null: none)
// is added to a name chosen without one. True with the choice; false when
// cancelled or while another is shown.
bool MsHtmlShowSaveDialog(CWnd* owner, LPCSTR title, LPCSTR defaultName, LPCSTR filter, LPCSTR defaultExt,
                          ClMsHtmlSaveChoice& choice);
