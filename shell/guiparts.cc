#include "shell/guiparts.h"

#include "common/model/orvparam.h"

namespace {

ClGuiShellParts g_noParts;
ClGuiShellParts* g_pParts = &g_noParts;

}  // namespace

BOOL ClGuiShellParts::Navigate(LPCSTR)
{
    return FALSE;
}

BOOL ClGuiShellParts::NavigateParam(ClOrvParam*)
{
    return FALSE;
}

int ClGuiShellParts::GetTemplatesInfo(OrvTemplateInfo** templates)
{
    if (templates != nullptr)
        *templates = nullptr;
    return 0;
}

LRESULT ClGuiShellParts::Dispatch(UINT, LPARAM)
{
    return 0;
}

void ClGuiShellParts::CloseDocumentWindows(ClGuiKeptParams*)
{
}

GUID ClGuiShellParts::ActiveDocumentBase()
{
    return GUID_NULL;
}

ClNfDataBase* ClGuiShellParts::ChooseBase(HWND, ClNfStorageMaster*, const GUID&, BOOL)
{
    return nullptr;
}

void ClGuiShellParts::FindInBases(HWND)
{
}

void ClGuiShellParts::StartVisitLog(LPCSTR)
{
}

void ClGuiShellParts::WriteVisitLog(LPCSTR, LPCSTR)
{
}

ClGuiShellParts* GuiShellParts()
{
    return g_pParts;
}

ClGuiShellParts* GuiSetShellParts(ClGuiShellParts* parts)
{
    ClGuiShellParts* previous = g_pParts;
    g_pParts = parts != nullptr ? parts : &g_noParts;
    return previous == &g_noParts ? nullptr : previous;
}
