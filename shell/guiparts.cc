/*
 * Sends the shell's calls through one current parts object, which GuiSetShellParts swaps and
 * GuiShellParts returns. The methods here either forward to the Gui functions or read the active
 * document. The rest are empty or answer null or FALSE.
 */
#include "shell/guiparts.h"

#include "common/model/nfdatabase.h"
#include "common/model/orvparam.h"
#include "shell/guiclosewindows.h"
#include "shell/guidispatch.h"
#include "shell/guinavigate.h"
#include "shell/guitemplates.h"
#include "shell/guiwindows.h"
#include "shell/ovidoc.h"

namespace {

ClGuiShellParts g_noParts;
// Never null: it starts at the default object, and a null replacement puts that object back.
ClGuiShellParts* g_pParts = &g_noParts;

}  // namespace

BOOL ClGuiShellParts::Navigate(LPCSTR address)
{
    return GuiNavigateText(address);
}

BOOL ClGuiShellParts::NavigateParam(ClOrvParam* param)
{
    return GuiNavigateParam(param);
}

int ClGuiShellParts::GetTemplatesInfo(OrvTemplateInfo** templates)
{
    return GuiGetTemplatesInfo(templates);
}

LRESULT ClGuiShellParts::Dispatch(UINT code, LPARAM param)
{
    return GuiDispatch(code, param);
}

void ClGuiShellParts::CloseDocumentWindows(ClGuiKeptParams* kept)
{
    GuiCloseBaseWindows(nullptr, kept);
}

GUID ClGuiShellParts::ActiveDocumentBase()
{
    // The cast gives null for no document or another class; that and a document without a base
    // both yield GUID_NULL.
    auto* doc = DYNAMIC_DOWNCAST(ClOviDoc, GuiWindows()->ActiveDocument());
    return doc != nullptr && doc->GetDb() != nullptr ? doc->GetDb()->m_guidDb : GUID_NULL;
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

void ClGuiShellParts::RecordVisit(ClOrvParam*)
{
}

BOOL ClGuiShellParts::OpenWithDesktop(LPCSTR)
{
    return FALSE;
}

BOOL ClGuiShellParts::RunFile(ClOrvParam*)
{
    return FALSE;
}

ClGuiShellParts* GuiShellParts()
{
    return g_pParts;
}

ClGuiShellParts* GuiSetShellParts(ClGuiShellParts* parts)
{
    ClGuiShellParts* previous = g_pParts;
    g_pParts = parts != nullptr ? parts : &g_noParts;
    // The default is reported as null, so handing the result back to this function restores the
    // earlier state either way.
    return previous == &g_noParts ? nullptr : previous;
}
