/*
 * Matches the section's two style settings against its list of combinations, or writes one
 * combination back into them. Both functions build that list anew from the section's keys, so an
 * index from one is good for the other only while those keys stay the same.
 */
#include "shell/app/guiliststyle.h"

#include <vector>

#include "classlib/services/srvinidata.h"
#include "platform/framework/cstring.h"

namespace {

constexpr char kNavigatorStyle[] = "NavigatorStyle";
constexpr char kPilotListStyle[] = "PilotListStyle";
constexpr char kStylePrefix[] = "_NavigatorStyle_";

CString WithoutBlanks(CString text)
{
    text.Remove(' ');
    return text;
}

// The setting without blanks; empty when missing.
CString Setting(ISrvIniData* ini, LPCSTR key)
{
    LPCSTR value = nullptr;
    // A failed read, a null and an empty value all come back as the same empty string.
    if (FAILED(ini->GetKeyValue(key, &value, "")) || value == nullptr)
        return CString();
    return WithoutBlanks(value);
}

// Every combination, blanks removed, title cut off.
std::vector<CString> Combinations(ISrvIniData* ini)
{
    LPCSTR* names = nullptr;
    int count = 0;
    std::vector<CString> keys;
    if (FAILED(ini->GetSectionKeys(&names, &count, kStylePrefix)) || names == nullptr)
        return {};
    // The names live in a shared buffer: copied before any value is read.
    for (int i = 0; i < count; ++i)
        keys.emplace_back(names[i]);
    std::vector<CString> combinations;
    for (const CString& key : keys) {
        CString value = Setting(ini, key);
        // "Tree,Table - Таблица" arrives here as "Tree,Table-Таблица" and leaves as "Tree,Table".
        // The first dash cuts, so a style name cannot contain one.
        const int dash = value.Find('-');
        // An unreadable value still adds an empty entry, which keeps indexes in step with the
        // keys.
        combinations.push_back(dash < 0 ? value : value.Left(dash));
    }
    return combinations;
}

// Leaves a setting that is empty or equal; writes it otherwise.
bool Apply(ISrvIniData* ini, LPCSTR key, const CString& current, const CString& wanted)
{
    // An empty current setting counts as success, though nothing is written.
    if (current.IsEmpty() || current == wanted)
        return true;
    return SUCCEEDED(ini->SetKeyValue(key, wanted, TRUE, FALSE));
}

}  // namespace

int GuiFindListStyle(ISrvIniData* ini)
{
    if (ini == nullptr)
        return -1;
    const CString joined = Setting(ini, kNavigatorStyle) + "," + Setting(ini, kPilotListStyle);
    const std::vector<CString> combinations = Combinations(ini);
    int found = -1;
    for (size_t i = 0; i < combinations.size(); ++i) {
        // No break: among equal combinations the last one wins. The joined text has at least its
        // comma, so an empty entry never matches.
        if (combinations[i] == joined)
            found = static_cast<int>(i);
    }
    return found;
}

BOOL GuiWriteListStyle(ISrvIniData* ini, int index)
{
    if (ini == nullptr)
        return FALSE;
    const CString navigator = Setting(ini, kNavigatorStyle);
    const CString list = Setting(ini, kPilotListStyle);
    const std::vector<CString> combinations = Combinations(ini);
    if (index < 0 || static_cast<size_t>(index) >= combinations.size())
        return FALSE;
    const CString& chosen = combinations[static_cast<size_t>(index)];
    // "Tree,Table" has its comma at 4 and splits into "Tree" and "Table". Without a comma the
    // whole text is the navigator style, and a list style that is set gets overwritten with an
    // empty one.
    const int comma = chosen.Find(',');
    const CString newNavigator = comma < 0 ? chosen : chosen.Left(comma);
    const CString newList = comma < 0 ? CString() : chosen.Mid(comma + 1);
    // Two statements, so the list style is tried even when the navigator style fails; FALSE can
    // therefore mean that one of them was written.
    const bool navigatorDone = Apply(ini, kNavigatorStyle, navigator, newNavigator);
    const bool listDone = Apply(ini, kPilotListStyle, list, newList);
    return navigatorDone && listDone ? TRUE : FALSE;
}
