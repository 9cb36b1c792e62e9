// ClOrvStyleChoices: the rules of the options page's list of document-list
// styles, without a window (the page, "shell/app/orvpropertypage.h", shows
// them).
//
// Filling reads the storage master's main section (the section that was
// current is restored): "NavigatorStyle" and "PilotListStyle", both
// readable, kept without blanks; then every key beginning with
// "_NavigatorStyle_", in the configuration's order, is one entry: its value
// split at the first "-" gives the pair (the part before, blanks removed:
// "<navigator style>,<list style>") and the text shown (the part after,
// exactly as written). The (last) entry equal to the current pair is
// selected, else the first.
//
// Applying an entry splits its pair at the first ","; "PilotListStyle" and
// then "NavigatorStyle" is written (made when missing) unless the new value
// is empty or equal to the current one, and becomes current; a failed
// write ends it there. Then the main window is hidden, shown and updated,
// which repaints every window in it. Applying with no entry (an empty list)
// writes nothing and still repaints. GUI thread only.
#pragma once

#include <vector>

#include "platform/framework/cstring.h"
#include "platform/win/types.h"

class ClNfStorageMaster;

class ClOrvStyleChoices {
public:
    // Empties the choices and fills them from master's configuration; FALSE
    // (an empty list) without a master, its configuration, or the two
    // current settings.
    BOOL Fill(ClNfStorageMaster* master);
    // Applies entry index (-1 or out of range: none); FALSE when a write failed.
    BOOL Apply(ClNfStorageMaster* master, int index);

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // The pair of an entry, blanks removed: navigator style "," list style.
    const CString& GetEntry(int index) const { return m_entries[static_cast<size_t>(index)]; }
    // The text an entry shows.
    const CString& GetText(int index) const { return m_texts[static_cast<size_t>(index)]; }
    // The entry selected by filling; -1 for an empty list.
    int GetSelection() const { return m_nSelection; }
    const CString& GetNavigatorStyle() const { return m_strNavigatorStyle; }
    const CString& GetListStyle() const { return m_strListStyle; }

private:
    CString m_strNavigatorStyle;
    CString m_strListStyle;
    std::vector<CString> m_entries;
    std::vector<CString> m_texts;
    int m_nSelection = -1;
};
