/*
 * Runs the toolkit's file dialog in save mode and copies its path and filter index into the
 * caller's choice after OK. A file-level flag, set just around the modal loop, turns a nested call
 * away.
 */
#include "htmlview/mshtmlsavedlg.h"

#include "classlib/services/msgboxhook.h"
#include "platform/ui/uifiledlg.h"

namespace {

bool g_showing = false;  // GUI thread only

}  // namespace

bool MsHtmlShowSaveDialog(CWnd* owner, LPCSTR title, LPCSTR defaultName, LPCSTR filter, LPCSTR defaultExt,
                          ClMsHtmlSaveChoice& choice)
{
    // Cleared before the first return, so a refused or cancelled call leaves an empty path and
    // index 0.
    choice = ClMsHtmlSaveChoice{};
    if (g_showing)
        return false;
    CFileDialog dialog(FALSE, defaultExt, defaultName, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_EXPLORER, filter,
                       owner);
    dialog.m_strTitle = title ? title : "";
    dialog.m_nFilterIndex = filter && *filter ? 1 : 0;
    g_showing = true;
    const INT_PTR answer = dialog.DoModal();
    g_showing = false;
    if (answer != IDOK)
        return false;
    choice.m_strPath = dialog.GetPathName();
    choice.m_nFilterIndex = filter && *filter ? dialog.m_nFilterIndex : 0;
    return true;
}
