// ClSfcTabViewRoot: the plain view that tab views derive from. It has no
// fields of its own; it declares the tab operations that a tab view
// implements, so that callers holding the root can ask any tab view.
#pragma once

#include "platform/ui/uiview.h"

class ClSfcTabViewRoot : public CView {
    DECLARE_DYNAMIC(ClSfcTabViewRoot)

public:
    virtual int GetTabCount() = 0;
    // -1 when no tab is current.
    virtual int GetCurTabNum() = 0;
    virtual void ResetTabs(BOOL layout) = 0;
    virtual BOOL SetCurBookMark(int index, BOOL force) = 0;
    virtual int GetTabID() = 0;
    virtual void* GetGuiHandle(int index) = 0;
    virtual long UpdateTab(int index, DWORD flags) = 0;
    virtual int GetTabPos(int index, int kind) = 0;
};
