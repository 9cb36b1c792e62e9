/*
 * Lets the user pick a folder, translating paths on the way in and out. UiBrowseForFolder hands
 * over to the runner when one is set; otherwise it resolves the start to a host path, shows the
 * toolkit's dialog and maps the choice back to a Windows path.
 */
#include "platform/ui/uifolderdlg.h"

#include <string>

#include <wx/dirdlg.h>
#include <wx/toplevel.h>

#include "platform/ui/uiapp.h"
#include "platform/win/codepage.h"
#include "platform/win/winpath.h"

namespace {

UI_FOLDERDIALOG_RUNNER& Runner()
{
    // Built on first use, so a runner can be set even during static initialisation.
    static UI_FOLDERDIALOG_RUNNER runner;
    return runner;
}

}  // namespace

void UiSetFolderDialogRunner(UI_FOLDERDIALOG_RUNNER runner)
{
    Runner() = std::move(runner);
}

BOOL UiBrowseForFolder(HWND owner, LPCSTR title, LPCSTR start, CString* folder)
{
    if (folder == nullptr)
        return FALSE;
    if (Runner())
        return Runner()(title != nullptr ? title : "", start != nullptr ? start : "", folder);
    std::string hostStart;
    // A start that cannot be resolved is no error: the dialog just opens without one.
    if (start == nullptr || *start == '\0' || WinResolvePath(start, &hostStart) != 0)
        hostStart.clear();
    wxWindow* parent = UiFindWindow(owner);
    wxDirDialog dialog(parent != nullptr ? wxGetTopLevelParent(parent) : nullptr, UiText(title != nullptr ? title : ""),
                       wxString::FromUTF8(hostStart), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return FALSE;
    const std::string hostChosen = dialog.GetPath().ToStdString(wxConvUTF8);
    std::string chosen;
    // A chosen folder that has no Windows path is answered like a cancel, with *folder untouched.
    if (!WinPathFromHost(hostChosen, &chosen))
        return FALSE;
    *folder = chosen.c_str();
    return TRUE;
}
