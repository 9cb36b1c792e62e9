// ClOviFindView: the only view of a search window (document template 339).
// It holds the window's inner frame (ClFindFrame) as a child and hands it
// its size and the focus. Creating it takes the document's title for the
// window around it in place of the window's own title rule.
//
// The frame belongs to its window (it deletes itself when the window goes).
// GUI thread only.
#pragma once

#include "platform/ui/uiview.h"

class ClFindFrame;

class ClOviFindView : public CView {
    DECLARE_DYNCREATE(ClOviFindView)

public:
    ClOviFindView() = default;

    BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                CCreateContext* context = nullptr) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;

    ClFindFrame* GetFindFrame() const { return m_pFindFrame; }

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* oldWnd);

    DECLARE_MESSAGE_MAP()

private:
    ClFindFrame* m_pFindFrame = nullptr;
};
