// Menu resources: the text of a file menu/ID.txt of a resource module
// ("platform/ui/uiresource.h"), UTF-8, one entry a line:
//   POPUP name          a popup, up to its END; inside a popup it nests
//   ID text             a command with its id (1-65535)
//   CHECKED ID text     the same, starting with its check mark set
//   -                   a separator
//   END
// In a text, "\t" stands for a tab: what follows it is the shown shortcut.
// Blank lines and lines starting with ';' are skipped. The top level holds
// popups only (a menu bar); other lines there are skipped. A line that
// cannot be read inside a popup, or a popup nested deeper than
// kUiMenuMaxDepth, ends the popup being read, and reading goes on in the
// popup around it. The reader is plain so that it can be tested without a
// window.
#pragma once

#include <string>
#include <vector>

// Popups nest at most this deep (the menu bar's popups are depth 1).
constexpr int kUiMenuMaxDepth = 8;

struct UiMenuEntry {
    unsigned m_command = 0;  // 0: a separator or a popup
    std::string m_text;      // UTF-8
    bool m_checked = false;
    bool m_popup = false;
    std::vector<UiMenuEntry> m_entries;  // a popup's entries
};

// The menu bar: every top-level popup of text, in order.
std::vector<UiMenuEntry> UiReadMenu(const std::string& text);

// The entries of the first top-level popup named name (UTF-8, compared
// exactly), or false when there is none.
bool UiReadPopup(const std::string& text, const std::string& name, std::vector<UiMenuEntry>* entries);

// The shown text before the tab, and the shortcut text after it ("" when none).
std::string UiMenuLabel(const std::string& text);
std::string UiMenuShortcut(const std::string& text);
// The text a menu item shows: the label, then the shortcut text after a
// gap. The toolkit would take a shortcut after a tab for a key of its own,
// while the keys come from the accelerator tables ("platform/ui/uiaccel.h")
// and the texts stay as they are written.
std::string UiMenuShownText(const std::string& text);
