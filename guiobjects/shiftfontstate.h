// The description of the one font every shift tree of the process draws
// with, as the configuration keeps it: key "ShTreeFont" of the top-level
// section "OVShift" (shiftfontvalue.h gives its form).
//
// The description is all zero until it is loaded, once per process, from
// the ini data of the first shift tree that is initialised; a missing
// section or key gives the default. Every shift-tree window writes it back
// when it is destroyed; before it was loaded nothing is written, so that
// a window that never read the setting cannot overwrite it with zeros.
// GUI thread only.
#pragma once

#include "platform/win/logfont.h"

struct ISrvIniData;

class CNBShiftFontState {
public:
    static CNBShiftFontState& Shared();

    const LOGFONT& Get() const { return m_font; }
    bool IsLoaded() const { return m_loaded; }
    // Reads the description unless it was read before; true when it was
    // read now.
    bool Load(ISrvIniData* ini);
    // Writes the description back; false before it was loaded or when it
    // cannot be written.
    bool Save(ISrvIniData* ini) const;
    // A font chosen in this process counts as loaded: it is written back
    // and no later Load replaces it.
    void Set(const LOGFONT& font)
    {
        m_font = font;
        m_loaded = true;
    }

    // Back to the state of a new process.
    void TestReset();

private:
    LOGFONT m_font{};
    bool m_loaded = false;
};
