// ClMsHtmlView: the viewer's view, a child of the frame attached to the
// host's window. The engine's window lives inside it and always fills it.
// It deletes itself when its window goes, and tells its viewer so.
#pragma once

#include "platform/ui/uiview.h"

class ClMsHtmlDoc;

class ClMsHtmlView : public CView {
    DECLARE_DYNCREATE(ClMsHtmlView)

public:
    ClMsHtmlView() = default;

    void OnDraw(CDC*) override {}
    // Sizes the windows inside the view (the engine's) to fill it.
    void FitChildren();
    // The viewer has gone first.
    void OwnerGone() { m_pOwner = nullptr; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);

    ClMsHtmlDoc* m_pOwner = nullptr;  // not counted

    DECLARE_MESSAGE_MAP()
};
