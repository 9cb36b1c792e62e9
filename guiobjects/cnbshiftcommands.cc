// The shift tree's commands of the shared font, the row search and the
// list export, and the find target it offers the find-text dialog.
#include <string>

#include <wx/utils.h>

#include "classlib/services/msgboxhook.h"
#include "classlib/services/srvinidata.h"
#include "guiobjects/clfindtextdlg.h"
#include "guiobjects/cnbshiftfont.h"
#include "guiobjects/cnbshifttree.h"
#include "guiobjects/shiftexport.h"
#include "guiobjects/shiftexportsettings.h"
#include "guiobjects/shiftfontstate.h"
#include "guiobjects/shiftinput.h"
#include "guiobjects/shiftsearch.h"
#include "platform/framework/cmdui.h"
#include "platform/ui/uifiledlg.h"
#include "platform/ui/uifontdlg.h"

namespace {

// Pairs of label and pattern, split by bars and closed by two. The dialog's filter index counts
// the pairs from 1, so 3 is the HTML list. That index is also the format given to SaveList, so the
// order here must follow the formats.
constexpr const char* kListTypes =
    "Текст (*.txt)|*.txt|Текст MS-DOS (*.txt)|*.txt|HTML список (*.htm)|*.htm|HTML таблица (*.htm)|*.htm||";

}  // namespace

BEGIN_INTERFACE_MAP(CNBShiftTree, CWnd)
INTERFACE_PART(CNBShiftTree, IID_OrvIFindTarget, FindTarget)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(CNBShiftTree, FindTarget)

DWORD CNBShiftTree::XFindTarget::GetCaps()
{
    return kShiftFindCaps;
}

int CNBShiftTree::XFindTarget::Find(DWORD options, LPCSTR text)
{
    // Finds the tree that holds this nested interface object and names it pThis.
    METHOD_PROLOGUE(CNBShiftTree, FindTarget)
    wxBusyCursor wait;
    return pThis->FindText(options, text);
}

int CNBShiftTree::SaveList(LPCSTR path, int format)
{
    wxBusyCursor wait;
    ShiftSaveList(*this, path, format);
    return 0;
}

// --- The shared font

void CNBShiftTree::OnChooseFont()
{
    // The dialog starts from the shared description. Cancel leaves it as it was, and OK changes
    // the font of every live tree.
    CFontDialog dialog(&CNBShiftFontState::Shared().Get(), CF_SCREENFONTS | CF_EFFECTS, this);
    if (dialog.DoModal() == IDOK)
        ShiftTreeSetFont(dialog.m_lf);
}

void CNBShiftTree::OnFontBigger()
{
    ShiftTreeStepFont(true);
}

void CNBShiftTree::OnFontSmaller()
{
    ShiftTreeStepFont(false);
}

// --- The row search

void CNBShiftTree::OnFindText()
{
    const CNBShiftSearch& search = CNBShiftSearch::Shared();
    ClFindTextDlg dialog(this, m_pIniData);
    // An earlier search text is offered again. The dialog is modal, so the tree's interface
    // outlives its use there.
    dialog.Start(&m_xFindTarget, search.m_hasText ? search.m_text.c_str() : "");
}

void CNBShiftTree::OnFindNextText()
{
    CNBShiftSearch& search = CNBShiftSearch::Shared();
    // The direction is a bit of the shared options, cleared for down and set for up. It changes
    // even when there is no text yet and the dialog opens instead.
    search.m_options &= ~ORV_FIND_UP;
    if (!search.m_hasText) {
        OnFindText();
        return;
    }
    wxBusyCursor wait;
    FindNext(false);
}

void CNBShiftTree::OnFindPreviousText()
{
    CNBShiftSearch& search = CNBShiftSearch::Shared();
    search.m_options |= ORV_FIND_UP;
    if (!search.m_hasText) {
        OnFindText();
        return;
    }
    wxBusyCursor wait;
    FindNext(false);
}

void CNBShiftTree::OnUpdateHasRows(CCmdUI* cmdUI)
{
    cmdUI->Enable(GetRowCount() > 0);
}

void CNBShiftTree::OnUpdateFindAgain(CCmdUI* cmdUI)
{
    // Repeating needs a text from an earlier search as well as rows to look through.
    cmdUI->Enable(GetRowCount() > 0 && CNBShiftSearch::Shared().m_hasText);
}

// --- The export

void CNBShiftTree::OnSaveList()
{
    const CNBExportSettings settings = CNBExportSettings::Read(m_pIniData);
    CFileDialog dialog(FALSE, "*.txt", settings.InitialName().c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       kListTypes, this);
    // The stored folder and filter must be set before DoModal to show in the dialog.
    dialog.m_strInitialDir = settings.m_dir;
    dialog.m_nFilterIndex = settings.m_filterIndex;
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    SaveList(path, static_cast<int>(dialog.m_nFilterIndex));
    // Reached only after OK, so a cancelled dialog leaves the stored settings alone.
    CNBExportSettings::Write(m_pIniData, path, dialog.m_nFilterIndex);
}
