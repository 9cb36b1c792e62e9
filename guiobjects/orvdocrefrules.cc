/*
 * Turns an object name into heading text; null counts as empty.
 */
#include "guiobjects/orvdocrefrules.h"

CString DocRefSaveHeader(LPCSTR objectName)
{
    if (!objectName || !objectName[0])
        return CString();
    return CString("\r\n") + objectName + ":\r\n\r\n------\r\n";
}
