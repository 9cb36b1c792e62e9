// The pilot navigator's window-free rules: how a list item's comment is
// laid out for the comment pane, which pane Tab moves to, and how a list
// pane's answer is reported.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/win/hresult.h"

// The comment with paragraphs kept apart and the lines of a paragraph run
// together: runs of three line breaks shrink to two until none is left,
// tabs become blanks, a double line break ends a paragraph ("\r\n\r\n"),
// a single one becomes a blank.
CString PilotCommentText(LPCSTR text);

// The pane kind Tab (backward: Shift+Tab) moves to from kind: the tree (0)
// and the list (1) take turns; from the comment (2) Tab goes to the tree
// and Shift+Tab to the list.
int PilotNextPane(int kind, bool backward);

// A list pane's answer as its container sees it: any failure is E_FAIL,
// anything else S_OK.
inline long PilotListResult(long result)
{
    return static_cast<HRESULT>(result) < 0 ? E_FAIL : S_OK;
}
