// ClOrvOptionsSheet: the pages of one run of the options dialog, without
// its window.
//
// Made from the registered page list (ClOrvOptionsPages): one page per
// class id, in order, created through the process's class table as a
// local or in-process server (the GUI shell registers its page's class
// object as a local server) and asked for the page interface; each page
// is handed the whole object list. A class id the table does not know, or
// whose object is no page, is left out with a debug-window line; the other
// pages still come. The sheet holds one reference to each page and lets
// them go with itself. GUI thread only.
#pragma once

#include <vector>

#include "classlib/ui/sfcpropertypage.h"

class ClOrvOptionsPages;

class ClOrvOptionsSheet {
public:
    explicit ClOrvOptionsSheet(const ClOrvOptionsPages& registered);
    ~ClOrvOptionsSheet();
    ClOrvOptionsSheet(const ClOrvOptionsSheet&) = delete;
    ClOrvOptionsSheet& operator=(const ClOrvOptionsSheet&) = delete;

    const std::vector<ISfcPropertyPage*>& Pages() const { return m_pages; }
    // Every page's Apply, in order; S_OK, or the first answer that was not.
    HRESULT ApplyAll();

private:
    std::vector<ISfcPropertyPage*> m_pages;
};
