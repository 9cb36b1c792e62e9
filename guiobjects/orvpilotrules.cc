#include "guiobjects/orvpilotrules.h"

CString PilotCommentText(LPCSTR text)
{
    CString comment = text ? text : "";
    while (comment.Replace("\r\n\r\n\r\n", "\r\n\r\n") > 0) {
    }
    comment.Replace('\t', ' ');
    // A tab marks each paragraph's end while the single breaks go.
    comment.Replace("\r\n\r\n", "\t");
    comment.Replace("\r\n", " ");
    comment.Replace("\t", "\r\n\r\n");
    return comment;
}

int PilotNextPane(int kind, bool backward)
{
    const int next = kind + (backward ? -1 : 1);
    if (next > 1)
        return 0;
    if (next < 0)
        return 1;
    return next;
}
