// The compile steps a base's configuration names, for the compile-base
// dialog: the entries of the base's "CompileDB" section whose names begin
// with "Util", in the section's order. Each names a section whose "CLSID"
// key gives an object made with OrvICompileStep and initialised from that
// section; an entry that gives no object is left out.
//
// "CompileDB" is the base section's sub-section of that name, or else the
// section a key of that name refers to. The list holds one reference to
// each step and releases them when it goes. GUI thread only (configuration
// texts live in shared buffers), except that Run may be called on the
// steps from another thread.
#pragma once

#include <vector>

#include "platform/framework/cstring.h"
#include "contracts/orvcompileiface.h"

struct ISrvIniData;

struct SOrvCompileStep {
    CString m_strName;
    BOOL m_bTicked = TRUE;
    OrvICompileStep* m_pStep = nullptr;  // borrowed from the list
};

class ClOrvCompileSteps {
public:
    ClOrvCompileSteps() = default;
    ~ClOrvCompileSteps();
    ClOrvCompileSteps(const ClOrvCompileSteps&) = delete;
    ClOrvCompileSteps& operator=(const ClOrvCompileSteps&) = delete;

    // Adds the steps of the base whose own section ini stands on; ini is
    // left standing where it stood.
    void Load(ISrvIniData* ini);

    int GetCount() const { return static_cast<int>(m_steps.size()); }
    SOrvCompileStep& At(int index) { return m_steps[index]; }
    const std::vector<SOrvCompileStep>& All() const { return m_steps; }

private:
    void Add(OrvICompileStep* step);

    std::vector<SOrvCompileStep> m_steps;
};
