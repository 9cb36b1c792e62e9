// CNBInTabWnd: the window of one tab of a storage tab view (window name
// "Tab"). The tab's GUI object makes its window inside it; the tab window
// keeps whatever window is its first child at its own size and gives it
// the focus, sends keys on to its parent frame and relays the GUI command
// channel (0x9002) to its tab view ("shell/docs/nbtabrelay.h"), which the GUI
// objects it hosts post or send to it as their parent frame.
//
// Sizes are written to the debug window; a size message whose width,
// height and size type are the last ones is ignored ("shell/docs/nbintabsize.h").
#pragma once

#include "platform/ui/uiwnd.h"
#include "shell/docs/nbintabsize.h"

class CNBTabView;

class CNBInTabWnd : public CWnd {
    DECLARE_DYNAMIC(CNBInTabWnd)

public:
    explicit CNBInTabWnd(CNBTabView* tabView);

    // The window as a visible child of parent with id.
    BOOL Create(CWnd* parent, UINT id);
    // Runs after a size message that counted; nothing here.
    virtual void OnLayout() {}

    CNBTabView* GetTabView() const { return m_pTabView; }
    // The tab's GUI object comes from its own library: it takes this window
    // as its parent frame (through the frame object it or its host view
    // attaches here), so that what it posts there is relayed to the tab view.
    BOOL HostsForeignObjects() const override { return TRUE; }

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    LRESULT OnUserCommand(WPARAM code, LPARAM data);

    DECLARE_MESSAGE_MAP()

private:
    // Whether this window or its parents, or the focus window or its
    // parents, are maximised.
    BOOL IsZoomedAround() const;

    CNBTabView* m_pTabView;
    ClNBSizeMemo m_size;
};
