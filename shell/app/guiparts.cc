/*
 * Forwards the shell's requests to the functions that carry them out, and keeps the pointer to the
 * object through which callers make them. Navigation both enters here and comes back through
 * GuiShellParts() to record a visit, launch a file or reach the desktop, so one request may pass
 * through the current object several times.
 */
#include "shell/app/guiparts.h"

#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcwin.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvparam.h"
#include "platform/win/module.h"
#include "shell/app/guiapp.h"
#include "shell/admin/guibasedialogs.h"
#include "shell/app/guiclosewindows.h"
#include "shell/app/guidesktop.h"
#include "shell/app/guidispatch.h"
#include "shell/app/guinavigate.h"
#include "shell/app/guirunfile.h"
#include "shell/app/guitemplates.h"
#include "shell/app/guiwindows.h"
#include "shell/find/orvmultifinddlg.h"
#include "shell/app/orvvisitlog.h"
#include "shell/docs/ovidoc.h"
#include "shell/app/selectdbdlg.h"

namespace {

// The default object stands in whenever no other is installed, so g_pParts is never null and
// callers use it untested.
ClGuiShellParts g_noParts;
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
    // The null base stands for all bases, so no window is spared for belonging to another one.
    GuiCloseBaseWindows(nullptr, kept);
}

GUID ClGuiShellParts::ActiveDocumentBase()
{
    // The downcast gives null for no active document or one of another class; like a document
    // without a base, that yields GUID_NULL.
    auto* doc = DYNAMIC_DOWNCAST(ClOviDoc, GuiWindows()->ActiveDocument());
    return doc != nullptr && doc->GetDb() != nullptr ? doc->GetDb()->m_guidDb : GUID_NULL;
}

ClNfDataBase* ClGuiShellParts::ChooseBase(HWND parent, ClNfStorageMaster* master, const GUID& preselected,
                                          BOOL configPgm)
{
    if (master == nullptr)
        return nullptr;
    // The dialog is one of this library's resources.
    SFC_MANAGE_RESOURCE own(ModuleFromAddress(reinterpret_cast<const void*>(&GuiShellParts)));
    // The guard is declared before the dialog and so outlives it, keeping the library's resources
    // current throughout DoModal. The module is found from a function's address because the
    // process's main module may be a different one.
    ClOrvSelectDbDlg dialog(configPgm, CWnd::FromHandle(parent));
    dialog.SetMaster(master, &preselected);
    // The result is read while the dialog object still exists. Cancelling gives null, which
    // ClGuiApp::OpenDb takes as a reason to open nothing.
    return dialog.DoModal() == IDOK ? dialog.GetResult() : nullptr;
}

void ClGuiShellParts::FindInBases(HWND parent)
{
    // The dialog is one of this library's resources.
    SFC_MANAGE_RESOURCE own(ModuleFromAddress(reinterpret_cast<const void*>(&GuiShellParts)));
    ClOrvMultiFindDlg dialog(GuiApp().StorageMaster(), CWnd::FromHandle(parent));
    dialog.DoModal();
}

BOOL ClGuiShellParts::HasBaseDialog(UINT command)
{
    return GuiHasBaseDialog(command);
}

void ClGuiShellParts::ShowBaseDialog(UINT command, ClNfDataBase* base, ISrvIniData* config)
{
    GuiShowBaseDialog(command, base, config);
}

void ClGuiShellParts::StartVisitLog(LPCSTR logFile)
{
    GuiVisitLog().Start(logFile, GuiApp().StorageMaster());
}

void ClGuiShellParts::WriteVisitLog(LPCSTR logFile, LPCSTR styleSheet)
{
    GuiVisitLog().Write(logFile, styleSheet);
}

// GuiOpenByTemplate calls this before it looks up the window kind, so an opening that fails later
// has been passed to the log too.
void ClGuiShellParts::RecordVisit(ClOrvParam* param)
{
    GuiVisitLog().RecordVisit(param);
}

BOOL ClGuiShellParts::OpenWithDesktop(LPCSTR address)
{
    return GuiOpenAddressWithDesktop(address);
}

BOOL ClGuiShellParts::RunFile(ClOrvParam* param)
{
    return GuiRunFile(param);
}

ClGuiShellParts* GuiShellParts()
{
    return g_pParts;
}

// Installs another object, or the default one for null. The object is not owned: it must stay
// alive until it is replaced. The default is reported as null, so handing the returned value back
// later restores the earlier state in either case.
ClGuiShellParts* GuiSetShellParts(ClGuiShellParts* parts)
{
    ClGuiShellParts* previous = g_pParts;
    g_pParts = parts != nullptr ? parts : &g_noParts;
    return previous == &g_noParts ? nullptr : previous;
}
