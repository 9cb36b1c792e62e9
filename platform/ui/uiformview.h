// CFormView: a view whose contents are the controls of a dialog resource
// of the current resource module ("platform/ui/uidialog.h"), made as a
// child window with a control id inside its frame or parent. It paints
// nothing of its own; its controls report to it as a dialog's do.
#pragma once

#include <string>

#include "platform/ui/uidlgres.h"
#include "platform/ui/uiview.h"

class CFormView : public CView {
    DECLARE_DYNAMIC(CFormView)

public:
    explicit CFormView(LPCSTR templateName);
    explicit CFormView(UINT templateId);

    // Makes the view's window (a child with the id) and the resource's
    // controls in it; FALSE (no window) when the resource cannot be read.
    BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                CCreateContext* context = nullptr) override;

    void OnDraw(CDC* dc) override {}
    const UiDlgTemplate& GetTemplate() const { return m_template; }

private:
    std::string m_templateName;
    UiDlgTemplate m_template;
};
