// ClOrvListParam: the state of a document list carried in an address's
// query: the focused item ("LstItem"), its index ("LstIndex") and the sort
// direction ("LstSortDir"). Not an address itself: the address is always an
// argument. Keys it does not know stay in the query.
#pragma once

#include "platform/framework/object.h"
#include "platform/win/types.h"

class ClOrvURL;

class ClOrvListParam : public CObject {
    DECLARE_DYNCREATE(ClOrvListParam)

public:
    // Flag bits, also the bits of the masks.
    static constexpr DWORD kItemBound = 0x1;
    static constexpr DWORD kIndexBound = 0x2;
    static constexpr DWORD kSortDirBound = 0x4;
    static constexpr DWORD kNone = 0xFFFFFFFFu;

    ClOrvListParam();
    ClOrvListParam(const ClOrvListParam& other);
    ClOrvListParam& operator=(const ClOrvListParam& other);
    ~ClOrvListParam() override;

    // Binds each part the mask asks for, the flags lack and the query has a
    // non-empty value for. 0 for a null address or an unreadable query.
    virtual int UpdateParam(const ClOrvURL* url, DWORD mask);
    // Sets each part both the mask and the flags have into the query, which
    // is written back when one was set. 0 when nothing is bound, for a null
    // address or an unreadable query (the query then stays as it was).
    virtual int UpdateUrl(ClOrvURL* url, DWORD mask);

    DWORD m_dwFlags;
    DWORD m_dwItem;
    DWORD m_dwIndex;
    DWORD m_dwSortDir;
    // The list's number of items, set by the list that answers; neither
    // copied nor written into an address.
    DWORD m_dwCount = 0;

protected:
    void Reset();
    void _Copy(const ClOrvListParam& other);
};
