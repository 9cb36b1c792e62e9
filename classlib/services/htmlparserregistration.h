// One callback registration of ClSfcHTMLParser. The handle given to the
// caller is the registration's address; the parser checks a handle against
// its list before using it.
#pragma once

#include "classlib/services/htmlparser.h"

struct ClSfcHTMLParser::Registration {
    ULONG m_nKind = 0;
    CString m_strName;  // trimmed
    ULONG m_nNumber = 0;
    SFCPARSECALLBACK m_pfnCallBack = nullptr;
    void* m_pUserData = nullptr;
    LONG_PTR m_lValue = 0;

    // Blocks: open state, nesting depth and the end of the opening tag.
    bool m_bOpen = false;
    int m_nDepth = 0;
    ClSfcHtmlBuffer::PendingList::iterator m_itPending;

    bool m_bBusy = false;     // its callback runs
    bool m_bRemoved = false;  // unregistered during a walk; erased when the walk ends

    ULONG_PTR Handle() const { return reinterpret_cast<ULONG_PTR>(this); }
};
