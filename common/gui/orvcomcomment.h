// ClOrvComComment: the comment pane, a read-only multi-line edit that shows
// the comment text of a selected item, on the system's window colour. The
// pilot navigator makes it by run-time class and hosts it through
// ISrvGuiObj (orvwndguiobj.h); text views derive from it.
//
// Init takes any non-null data (not kept). The text arrives with the
// host's update record: the record's pointer-sized hint is the text
// (Windows-1251; null shows empty), read only from a record of the full
// size. A scroll bar belongs to the pane exactly while its text does not
// fit that way (ScrollBarNeeded); the toolkit's edit shows and hides its
// bars by the same rule, and UpdateScrollBars reads their state back after
// every text change and size change.
//
// Lifetime: a COM object deleted by its last release (a window still alive
// then goes with it); destroying the window leaves the object. The library
// stays locked while it lives. GUI thread only.
#pragma once

#include "classlib/services/srvinidata.h"
#include "common/gui/orvwndguiobj.h"
#include "platform/ui/uiedit.h"
#include "platform/ui/uiscroll.h"

class ClOrvComComment : public CEdit {
    DECLARE_DYNCREATE(ClOrvComComment)

public:
    ClOrvComComment();
    ~ClOrvComComment() override;

    virtual BOOL OnIdle(LONG count);
    // E_FAIL for null data, else 0.
    virtual HRESULT Init(LPBYTE data, int length);
    virtual LONG InitialUpdate(BYTE* data, int length);
    // The record's text becomes the pane's; 0.
    virtual LONG Update(SFC_GUIUPDATE* record, UINT length);
    virtual LONG PostInitialUpdate();
    // The edit as a child of cs's parent at its rectangle, with its style
    // plus WS_VSCROLL, ES_READONLY and ES_MULTILINE and its hMenu as id;
    // the window's handle, or null.
    virtual void* CreateViews(CREATESTRUCT* cs);

    // Reads both bars' state back from the edit.
    void UpdateScrollBars();
    // Whether the pane has the bar (SB_HORZ or SB_VERT) as last read.
    BOOL IsScrollBarShown(int bar) const;
    // A bar is wanted exactly when the range is at least a page long.
    static bool ScrollBarNeeded(const SCROLLINFO& info);

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);

    BEGIN_INTERFACE_PART(InitInstance, ISrvInitInstance)
        STDMETHOD(Init)(LPBYTE data, int length) override;
    END_INTERFACE_PART(InitInstance)

    ClOrvWndGuiObj<ClOrvComComment> m_xGuiObj{this};

    DECLARE_INTERFACE_MAP()
    DECLARE_MESSAGE_MAP()

private:
    bool m_bAdjusting = false;
    bool m_bBars[2] = {false, false};  // SB_HORZ, SB_VERT
};
