/*
 * Builds a view from a dialog resource: the constructors only note the resource's name, a number
 * becoming its decimal text, and Create reads the template, makes the window and then fills it
 * with the controls.
 */
#include "platform/ui/uiformview.h"

#include <wx/window.h>

#include "platform/framework/resmodule.h"
#include "platform/ui/uidlgctrl.h"
#include "platform/ui/uiresource.h"

IMPLEMENT_DYNAMIC(CFormView, CView)

CFormView::CFormView(LPCSTR templateName) : m_templateName(templateName != nullptr ? templateName : "")
{
}

CFormView::CFormView(UINT templateId) : m_templateName(std::to_string(templateId))
{
}

BOOL CFormView::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                       CCreateContext* context)
{
    ClUiResourceModule module;
    if (!module.Attach(AfxGetResourceHandle()) || !UiLoadDialog(module, m_templateName, &m_template))
        return FALSE;
    if (!CView::Create(className, windowName, style, rect, parent, id, context))
        return FALSE;
    wxWindow* window = GetWxWindow();
    // unit is the pixel size of one average character of the window's font, which is 4 by 8 dialog
    // units.
    const wxSize unit = window->ConvertDialogToPixels(wxSize(4, 8));
    UiMakeDialogControls(window, m_template, SIZE{unit.x, unit.y});
    return TRUE;
}
