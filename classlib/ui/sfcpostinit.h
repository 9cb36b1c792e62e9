// The post-initial-update flag of the list, tree and form bases, without a
// window: armed at construction and by every InitialUpdate, it asks for
// WM_SFC_POSTINITIALUPDATE (0x9001) on the first size change that has a
// width above 0 (the tree: a width and a height above 0) while armed, and
// is cleared by that request. The window posts 0x9001 to itself when
// OnSize answers true.
#pragma once

#include <cstdint>

class ClSfcPostInitFlag {
public:
    enum Rule {
        kWidth,           // list and form view
        kWidthAndHeight,  // tree
    };

    explicit ClSfcPostInitFlag(Rule rule) : m_rule(rule) {}

    void Arm() { m_armed = 1; }
    bool IsArmed() const { return m_armed != 0; }
    // A new window size: true when 0x9001 is to be posted now.
    bool OnSize(int cx, int cy)
    {
        if (m_armed == 0 || cx <= 0 || (m_rule == kWidthAndHeight && cy <= 0))
            return false;
        m_armed = 0;
        return true;
    }

private:
    Rule m_rule;
    int32_t m_armed = 1;
};
