// Menu resources: the text of a file menu/ID.txt of a resource module
// ("platform/ui/uiresource.h"), UTF-8, one entry a line:
//   POPUP name      a top-level popup, up to its END
//   ID text         a command with its id (1-65535)
//   -               a separator
//   END
// Blank lines and lines starting with ';' are skipped. Nested popups are
// not part of the format. The reader is plain so that it can be tested
// without a window; a line it cannot read ends the popup being read.
#pragma once

#include <string>
#include <vector>

struct UiMenuEntry {
    unsigned m_command = 0;  // 0: a separator
    std::string m_text;      // UTF-8
};

// The entries of the first top-level popup named name (UTF-8, compared
// exactly), or false when there is none.
bool UiReadPopup(const std::string& text, const std::string& name, std::vector<UiMenuEntry>* entries);
