// Where the navigation under way came from: from outside the program (the
// command line, or an address that a second instance handed over; both
// arrive through _OrvNavigate) or from inside it (a link, a list, a menu,
// a stored reference).
//
// Only an outside caller chose the address itself; an address from inside
// may come from a base page, which the base's maker wrote. Documents that
// would create files at paths their address names ask this before they do.
// GUI thread only; navigation is synchronous, so the origin holds for the
// documents opened while the guard lives.
#pragma once

class ClGuiNavigationOrigin {
public:
    // Sets the origin for the life of the object; the previous one returns after.
    explicit ClGuiNavigationOrigin(bool outside);
    ~ClGuiNavigationOrigin();
    ClGuiNavigationOrigin(const ClGuiNavigationOrigin&) = delete;
    ClGuiNavigationOrigin& operator=(const ClGuiNavigationOrigin&) = delete;

private:
    bool m_bPrevious;
};

// True while an outside navigation is under way (and no inside one nested in it).
bool GuiIsOutsideNavigation();
