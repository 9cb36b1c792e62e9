/*
 * Builds the list of display-style pairs from the configuration and writes a chosen pair back.
 * Fill reads the two current settings, then turns each prefixed key into one element of two
 * parallel vectors, the pairs and the shown texts, so one index serves both. Apply takes such an
 * index, splits the pair and stores its halves. The settings that Fill reads stay in the object,
 * and Apply compares against them to skip needless writes, so Fill has to run first.
 */
#include "shell/app/orvstylechoices.h"

#include "classlib/services/srvinidata.h"
#include "common/model/storagemaster.h"
#include "shell/app/guiwindows.h"

namespace {

constexpr char kNavigatorStyle[] = "NavigatorStyle";
constexpr char kPilotListStyle[] = "PilotListStyle";
constexpr char kEntryPrefix[] = "_NavigatorStyle_";

CString WithoutBlanks(CString text)
{
    text.Remove(' ');
    return text;
}

// The master's configuration standing on its main section, or null.
ISrvIniData* MainSection(ClNfStorageMaster* master)
{
    // This moves the configuration to another section, so both callers set up their
    // IniSectionGuard before calling it.
    ISrvIniData* ini = master != nullptr ? master->GetIni() : nullptr;
    if (ini == nullptr || FAILED(ini->SetSection(master->GetMainIniSection())))
        return nullptr;
    return ini;
}

bool ReadSetting(ISrvIniData* ini, LPCSTR key, CString* value)
{
    LPCSTR text = nullptr;
    if (FAILED(ini->GetKeyValue(key, &text, nullptr)) || text == nullptr)
        return false;
    *value = WithoutBlanks(text);
    return true;
}

// Writes wanted unless it is empty or current; false when the write failed.
bool WriteSetting(ISrvIniData* ini, LPCSTR key, const CString& wanted, CString* current)
{
    // An entry without a comma has an empty list style and so leaves that setting alone.
    if (wanted.IsEmpty() || wanted == *current)
        return true;
    if (FAILED(ini->SetKeyValue(key, wanted, TRUE, TRUE)))
        return false;
    *current = wanted;
    return true;
}

}  // namespace

BOOL ClOrvStyleChoices::Fill(ClNfStorageMaster* master)
{
    m_entries.clear();
    m_texts.clear();
    m_nSelection = -1;
    ISrvIniData* ini = master != nullptr ? master->GetIni() : nullptr;
    if (ini == nullptr)
        return FALSE;
    IniSectionGuard keep(ini);
    if (MainSection(master) == nullptr || !ReadSetting(ini, kNavigatorStyle, &m_strNavigatorStyle) ||
        !ReadSetting(ini, kPilotListStyle, &m_strListStyle))
        return FALSE;
    // Built in the form of an entry, blanks already removed, so a plain text comparison finds the
    // current pair.
    const CString current = m_strNavigatorStyle + "," + m_strListStyle;

    LPCSTR* names = nullptr;
    int count = 0;
    std::vector<CString> keys;
    if (SUCCEEDED(ini->GetSectionKeys(&names, &count, kEntryPrefix)) && names != nullptr) {
        // The names live in a shared buffer: copied before any value is read.
        for (int i = 0; i < count; ++i)
            keys.emplace_back(names[i]);
    }
    for (const CString& key : keys) {
        LPCSTR text = nullptr;
        if (FAILED(ini->GetKeyValue(key, &text, nullptr)) || text == nullptr)
            text = "";
        const CString value = text;
        // For example, "2, 1-Tree-like" gives the pair "2,1" and the text "Tree-like"; without a
        // dash the whole value is the pair and the text is empty.
        const int dash = value.Find('-');
        m_entries.push_back(WithoutBlanks(dash < 0 ? value : value.Left(dash)));
        m_texts.push_back(dash < 0 ? CString() : value.Mid(dash + 1));
        if (m_entries.back() == current)
            m_nSelection = GetCount() - 1;
    }
    if (m_nSelection < 0 && !m_entries.empty())
        m_nSelection = 0;
    return TRUE;
}

BOOL ClOrvStyleChoices::Apply(ClNfStorageMaster* master, int index)
{
    if (index >= 0 && index < GetCount()) {
        ISrvIniData* ini = master != nullptr ? master->GetIni() : nullptr;
        if (ini == nullptr)
            return FALSE;
        IniSectionGuard keep(ini);
        const CString& entry = GetEntry(index);
        // "3,1" splits into "3" and "1"; "3" alone gives an empty list style, which WriteSetting
        // passes over.
        const int comma = entry.Find(',');
        const CString navigator = comma < 0 ? entry : entry.Left(comma);
        const CString list = comma < 0 ? CString() : entry.Mid(comma + 1);
        // The chain stops at the first failure, and the return then skips the repaint below.
        if (MainSection(master) == nullptr || !WriteSetting(ini, kPilotListStyle, list, &m_strListStyle) ||
            !WriteSetting(ini, kNavigatorStyle, navigator, &m_strNavigatorStyle))
            return FALSE;
    }
    GuiWindows()->HideMainWindow();
    GuiWindows()->ShowMainWindow();
    return TRUE;
}
