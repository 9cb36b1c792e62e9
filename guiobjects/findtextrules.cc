/*
 * Decides how the find dialog behaves, while the window itself stays behind ClFindTextHost.
 * Nothing is stored here: the controls hold the state between calls, and every call reads them
 * afresh. Open sets them up from the target's capabilities, OnEditChange keeps the search button
 * in step with the text, and FindNext turns text and ticks into a search and writes its outcome
 * back to the controls.
 */
#include "guiobjects/findtextrules.h"

#include "classlib/services/msgboxhook.h"

namespace {

constexpr const char* kCaption = "Поиск";

struct OptionBox {
    int m_id;
    DWORD m_option;
};
// The check boxes and the radio buttons that stand for an option.
constexpr OptionBox kOptionBoxes[] = {
    {IDC_FINDTEXT_UP, ORV_FIND_UP},
    {IDC_FINDTEXT_SELECTION, ORV_FIND_SELECTION},
    {IDC_FINDTEXT_MATCHCASE, ORV_FIND_MATCHCASE},
    {IDC_FINDTEXT_WHOLEWORD, ORV_FIND_WHOLEWORD},
    {IDC_FINDTEXT_NEAR, ORV_FIND_NEAR},
    {IDC_FINDTEXT_FROMSTART, ORV_FIND_FROMSTART},
};

}  // namespace

std::string ClFindTextRules::Trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    // The early return guarantees a non-blank character, so the last position is valid; " ab "
    // gives first 1, last 2 and length 2.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

void ClFindTextRules::Open(ClFindTextHost& host, DWORD caps)
{
    OnEditChange(host);
    host.CheckControl(IDC_FINDTEXT_DOWN, true);
    const bool directions = (caps & ORV_FIND_UP) != 0;
    host.EnableControl(IDC_FINDTEXT_DOWN, directions);
    host.EnableControl(IDC_FINDTEXT_UP, directions);
    host.EnableControl(IDC_FINDTEXT_MATCHCASE, (caps & ORV_FIND_MATCHCASE) != 0);
    host.EnableControl(IDC_FINDTEXT_WHOLEWORD, (caps & ORV_FIND_WHOLEWORD) != 0);
    host.EnableControl(IDC_FINDTEXT_NEAR, (caps & ORV_FIND_NEAR) != 0);
    const bool scopes = (caps & ORV_FIND_SELECTION) != 0;
    // Options looks at ticks and not at whether a control is enabled, so the scope is set before
    // both buttons are locked.
    if (!scopes)
        host.CheckControl(IDC_FINDTEXT_EVERYWHERE, true);
    host.EnableControl(IDC_FINDTEXT_EVERYWHERE, scopes);
    host.EnableControl(IDC_FINDTEXT_SELECTION, scopes);
    host.EnableControl(IDC_FINDTEXT_FROMSTART, (caps & ORV_FIND_FROMSTART) != 0);
}

void ClFindTextRules::OnEditChange(ClFindTextHost& host)
{
    host.EnableControl(IDOK, !Trimmed(host.GetSearchText()).empty());
}

// Down and Everywhere have no table entry: they are expressed by the absence of the up and
// selection bits.
DWORD ClFindTextRules::Options(ClFindTextHost& host)
{
    DWORD options = 0;
    for (const OptionBox& box : kOptionBoxes) {
        if (host.IsControlChecked(box.m_id))
            options |= box.m_option;
    }
    return options;
}

int ClFindTextRules::FindNext(ClFindTextHost& host, OrvIFindTarget* target)
{
    const std::string text = Trimmed(host.GetSearchText());
    if (text.empty() || target == nullptr)
        return -1;
    DWORD options = Options(host);
    // The end reached: on Yes one more search from the other end, which
    // does not ask again.
    for (bool mayAsk = true;; mayAsk = false) {
        const int answer = target->Find(options, text.c_str());
        // Clearing the tick lets the next call carry on from the match instead of starting over.
        if (answer == 1 && (options & ORV_FIND_FROMSTART)) {
            host.CheckControl(IDC_FINDTEXT_FROMSTART, false);
        } else if (answer == 0) {
            SfcMessageBox(host.BoxOwner(), "Искомая строка не найдена", kCaption, MB_ICONEXCLAMATION);
        } else if (answer == 2 && mayAsk) {
            const char* question = (options & ORV_FIND_UP)
                                       ? "Искомая строка не найдена. Продолжить поиск с конца файла?"
                                       : "Искомая строка не найдена. Продолжить поиск с начала файла?";
            if (SfcMessageBox(host.BoxOwner(), question, kCaption, MB_YESNO | MB_ICONQUESTION) == IDYES) {
                host.CheckControl(IDC_FINDTEXT_FROMSTART, true);
                // The options were read once before the loop, so ticking the box alone would not
                // reach the repeated Find.
                options |= ORV_FIND_FROMSTART;
                continue;
            }
        }
        // A declined question, or a second 2 in the repeated search, also ends here and returns 2
        // without another box.
        return answer;
    }
}
