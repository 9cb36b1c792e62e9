// ClSchLeadScore: which of an AND's two streams leads its leapfrog (search/
// schand.h, search/schandop.h). Where the two meet, the one whose skip
// landed on the other's position is the denser; the score counts at each
// meeting which one it was, and the other, the sparser, leads.
#pragma once

#include <algorithm>

class ClSchLeadScore {
public:
    bool RightLeads() const { return m_nRightLeads > 0; }
    // A meeting: the right operand's skip landed (or the left one's).
    void Met(bool rightLanded)
    {
        m_nRightLeads = rightLanded ? std::max(m_nRightLeads - 1, -kBound) : std::min(m_nRightLeads + 1, kBound);
    }

private:
    // Above 0: the right operand has been the sparser lately. Bounded, so
    // that a change in the streams' density turns it soon.
    int m_nRightLeads = 0;
    static constexpr int kBound = 4;
};
