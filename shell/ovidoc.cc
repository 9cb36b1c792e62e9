/*
 * Keeps a window's base and its own copy of the navigation parameter, replacing both on each
 * successful open.
 */
#include "shell/ovidoc.h"

#include "common/model/orvparam.h"
#include "shell/guiapp.h"

IMPLEMENT_DYNCREATE(ClOviDoc, ClDoc)

ClOviDoc::ClOviDoc() : m_pHistory(GuiApp().History())
{
}

ClOviDoc::~ClOviDoc()
{
    delete m_pParam;
}

BOOL ClOviDoc::OnNewDocument()
{
    m_pDb = nullptr;
    return ClDoc::OnNewDocument();
}

BOOL ClOviDoc::OpenParam(ClOrvParam* param)
{
    if (param == nullptr)
        return FALSE;
    OnNewDocument();
    ClOrvParam* copy = param->Duplicate();
    if (copy == nullptr)
        return FALSE;
    // Deleted only once the duplicate exists: a failed copy keeps the old parameter.
    delete m_pParam;
    m_pParam = copy;
    m_pDb = param->m_pDb;
    return TRUE;
}

void ClOviDoc::OnNewWindow()
{
}
