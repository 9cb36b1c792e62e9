// The pages of the options dialog: the class ids the GUI shell registered
// with _Orv7AddOptionsPage, in order, and the objects registered with them.
//
// One list pair per process, empty at start and filled only by the
// callback. A class id registered twice is shown twice. The objects are
// not reference counted here: whoever registers one keeps it alive while
// the program runs. GUI thread only.
#pragma once

#include <vector>

#include "platform/com/guid.h"

struct IUnknown;

class ClOrvOptionsPages {
public:
    // Appends the class id, and the object when there is one; a null class
    // id is ignored with its object.
    void Add(const CLSID* page, IUnknown* object);

    const std::vector<CLSID>& Pages() const { return m_pages; }
    const std::vector<IUnknown*>& Objects() const { return m_objects; }

    // Empties both lists (tests start from an empty registration).
    void TestClear();

private:
    std::vector<CLSID> m_pages;
    std::vector<IUnknown*> m_objects;
};

ClOrvOptionsPages& OrvOptionsPages();
