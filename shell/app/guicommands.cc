// ClGuiApp: the settings, the toggles, the list styles and the commands
// that belong to no document.
#include "base/comhelp.h"
#include "classlib/services/srvinidata.h"
#include "common/model/orvguiwindow.h"
#include "common/model/orvhelpers.h"
#include "common/model/storagemaster.h"
#include "platform/framework/cmdui.h"
#include "shell/app/guiapp.h"
#include "shell/app/guiliststyle.h"
#include "shell/app/guiwindows.h"

namespace {

// A setting is on when its value begins with "1".
BOOL IsOn(LPCSTR value)
{
    // Only the first character counts: "1" and "10" are on; "0", "01", "yes", an empty value and
    // null are off.
    return value != nullptr && value[0] == '1' ? TRUE : FALSE;
}

// The value, or defaultValue when it cannot be read.
CString Value(ISrvIniData* ini, LPCSTR key, LPCSTR defaultValue)
{
    LPCSTR value = nullptr;
    if (FAILED(ini->GetKeyValue(key, &value, defaultValue)) || value == nullptr)
        return defaultValue;
    return value;
}

}  // namespace

// Reads with the configuration moved to the main section and puts the caller's section back
// afterwards. Flags take their defaults when a key is missing: text highlight on, system key off.
BOOL ClGuiApp::ReadSettings()
{
    ISrvIniData* ini = m_pSMaster != nullptr ? m_pSMaster->GetIni() : nullptr;
    if (ini == nullptr)
        return FALSE;
    ClSrvIniSection saved;
    if (FAILED(ini->GetCurrentSection(&saved)))
        return FALSE;
    if (MainSection() == nullptr) {
        // The section was not changed, so the saved one is only closed, not set again.
        ini->CloseSection(&saved);
        return FALSE;
    }
    _bOrvSystemKey = IsOn(Value(ini, "OrvSystemKey", "0"));
    m_bTextHighlight = IsOn(Value(ini, "TextHighlight", "1"));
    // A missing or empty value is written back as "0", so that ToggleSetting, which writes to an
    // existing key, has one to write to.
    const CString anchor = Value(ini, "AnchorHighlight", "");
    if (anchor.IsEmpty()) {
        ini->SetKeyValue("AnchorHighlight", "0", TRUE, TRUE);
        m_bAnchorHighlight = FALSE;
    } else {
        m_bAnchorHighlight = IsOn(anchor);
    }
    // An empty value leaves the former name standing, so a rebuild whose settings name no log does
    // not take the name from a log already started. The style sheet is treated alike.
    const CString logFile = Value(ini, "OrvLogFile", "");
    if (!logFile.IsEmpty())
        m_strLogFile = logFile;
    const CString styleSheet = Value(ini, "OrvLogStyleSheet", "");
    if (!styleSheet.IsEmpty())
        m_strLogStyleSheet = styleSheet;
    ini->SetSection(&saved);
    ini->CloseSection(&saved);
    return TRUE;
}

void ClGuiApp::ToggleSetting(LPCSTR key, BOOL* flag)
{
    ISrvIniData* ini = m_pSMaster != nullptr ? m_pSMaster->GetIni() : nullptr;
    if (ini == nullptr)
        return;
    ClGuiWaitCursor wait;
    IniSectionGuard keep(ini);
    // Without the main section neither the flag nor the key changes.
    if (MainSection() == nullptr)
        return;
    const BOOL wasOn = *flag;
    *flag = !wasOn;
    ini->SetKeyValue(key, wasOn ? "0" : "1", TRUE, FALSE);
}

// Returns the cached index, searching the configuration only while it is -1. When nothing matches
// it stays -1 and the next call searches again.
int ClGuiApp::GetListStyleIndex()
{
    ISrvIniData* ini = m_pSMaster != nullptr ? m_pSMaster->GetIni() : nullptr;
    if (ini == nullptr)
        return m_nListStyle;
    IniSectionGuard keep(ini);
    // Done on the first call after SetStorageMaster has cleared the flag, so a rebuilt master gets
    // the sink too. One sink serves both keys, and the cookies are not kept.
    if (!m_bStylesAdvised && MainSection() != nullptr) {
        ULONG_PTR cookie = 0;
        ini->Advise("PilotListStyle", &m_xIniSink, &cookie);
        ini->Advise("NavigatorStyle", &m_xIniSink, &cookie);
        m_bStylesAdvised = TRUE;
    }
    if (m_nListStyle == -1 && MainSection() != nullptr)
        m_nListStyle = GuiFindListStyle(ini);
    return m_nListStyle;
}

void ClGuiApp::SelectListStyle(int index)
{
    ISrvIniData* ini = m_pSMaster != nullptr ? m_pSMaster->GetIni() : nullptr;
    if (ini == nullptr)
        return;
    BOOL done = FALSE;
    {
        IniSectionGuard keep(ini);
        done = MainSection() != nullptr && GuiWriteListStyle(ini, index);
    }
    if (done) {
        // Set after the writing, which may call the sink and have the index computed when only
        // part of the new style is stored.
        m_nListStyle = index;
        OrvUpdateGuiWindow(GuiWindows()->MainWindow(), 0);
    }
}

void ClGuiApp::OnTextHighlight()
{
    m_bToolbarImageStale = TRUE;
    ToggleSetting("TextHighlight", &m_bTextHighlight);
}

void ClGuiApp::OnUpdateTextHighlight(CCmdUI* ui)
{
    // The image is set only after a change, not on every update pass. The flag stays up until
    // SetButtonImage succeeds, so a failed attempt is repeated on the next pass.
    if (m_bToolbarImageStale &&
        ui->SetButtonImage(m_bTextHighlight ? kTextHighlightOnImage : kTextHighlightOffImage))
        m_bToolbarImageStale = FALSE;
}

void ClGuiApp::OnAnchorHighlight()
{
    ToggleSetting("AnchorHighlight", &m_bAnchorHighlight);
}

void ClGuiApp::OnUpdateAnchorHighlight(CCmdUI* ui)
{
    ui->SetCheck(m_bAnchorHighlight ? 1 : 0);
}

void ClGuiApp::OnListAsTable()
{
    // Works only from the other style: at 1 it selects 0; at 0 there is nothing to do, and at -1,
    // no known combination, the settings are left alone.
    if (GetListStyleIndex() == 1)
        SelectListStyle(0);
}

void ClGuiApp::OnUpdateListAsTable(CCmdUI* ui)
{
    ui->SetCheck(GetListStyleIndex() == 0 ? 1 : 0);
}

void ClGuiApp::OnListAsList()
{
    if (GetListStyleIndex() == 0)
        SelectListStyle(1);
}

void ClGuiApp::OnUpdateListAsList(CCmdUI* ui)
{
    ui->SetCheck(GetListStyleIndex() == 1 ? 1 : 0);
}

void ClGuiApp::OnFavorites()
{
    GuiShellParts()->Navigate("OrvP://<DBID_CommonDB>/<PilotID>");
}

void ClGuiApp::OnUpdateFavorites(CCmdUI* ui)
{
    // Looked up once, when the master was set, so this costs no search on each update.
    ui->Enable(m_bCommonDb);
}

void ClGuiApp::OnMultiBaseFind()
{
    GuiShellParts()->FindInBases(GuiWindows()->MainWindow());
}

void ClGuiApp::OnUpdateMultiBaseFind(CCmdUI* ui)
{
    ui->Enable(TRUE);
}

void ClGuiApp::OnHelp()
{
    GuiShellParts()->Navigate("OrvP://<DBID_HELP>/<PilotID>");
}

void ClGuiApp::OnUpdateHelp(CCmdUI* ui)
{
    ui->Enable(HasHelpBase());
}

BOOL ClGuiApp::HasHelpBase() const
{
    ISrvIniData* ini = m_pSMaster != nullptr ? m_pSMaster->GetIni() : nullptr;
    if (ini == nullptr)
        return FALSE;
    // The update handler calls this repeatedly, so the section the configuration stood on must be
    // kept.
    IniSectionGuard keep(ini);
    CString id;
    GUID help = GUID_NULL;
    // The chain stops at the first failure: the main section, the expanded id, its parsing as a
    // GUID, then the base listed under it. SetSection is called directly because MainSection is
    // not const.
    return SUCCEEDED(ini->SetSection(m_pSMaster->GetMainIniSection())) &&
           SUCCEEDED(ini->Substitute("<DBID_HELP>", &id)) && SUCCEEDED(SrvChartoCLSID(id, &help)) &&
           m_pSMaster->GetDbFromGuid(help) != nullptr;
}
