// ClOrvTreeParam: the folder path of a tree pane carried in an address's
// path, one element per folder. Not an address itself: the address is
// always an argument.
#pragma once

#include "classlib/services/strlists.h"
#include "platform/framework/object.h"
#include "platform/win/types.h"

class ClOrvURL;

class ClOrvTreeParam : public CObject {
    DECLARE_DYNCREATE(ClOrvTreeParam)

public:
    // Flag bit, also the bit of the masks: the path is bound.
    static constexpr DWORD kPathBound = 0x1;

    ClOrvTreeParam();
    ClOrvTreeParam(const ClOrvTreeParam& other);
    ClOrvTreeParam& operator=(const ClOrvTreeParam& other);
    ~ClOrvTreeParam() override;

    // Splits the address's path at "/" and "\" (one leading separator
    // skipped); bound when that gives an element. 0 for a null address.
    virtual int UpdateParam(const ClOrvURL* url, DWORD mask);
    // Writes the elements joined with "/" as the address's path when bound.
    // 0 for a null address.
    virtual int UpdateUrl(ClOrvURL* url, DWORD mask);

    DWORD m_dwFlags;
    ClStrArray m_arrPath;

protected:
    void Reset();
    void _Copy(const ClOrvTreeParam& other);
};
