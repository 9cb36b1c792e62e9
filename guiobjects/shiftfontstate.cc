/*
 * Keeps one font description for the process, loaded once from the ini data and written back from
 * memory; m_loaded gates both directions.
 */
#include "guiobjects/shiftfontstate.h"

#include "guiobjects/shiftfontvalue.h"
#include "guiobjects/shiftinikeys.h"

namespace {

constexpr const char* kFontSection = "OVShift";
constexpr const char* kKey = "ShTreeFont";

}  // namespace

CNBShiftFontState& CNBShiftFontState::Shared()
{
    static CNBShiftFontState state;
    return state;
}

bool CNBShiftFontState::Load(ISrvIniData* ini)
{
    // Null ini data leaves the state unloaded, so a later window can still load it.
    if (m_loaded || ini == nullptr)
        return false;
    // The result can be ignored: a value that cannot be read fills m_font with the default.
    ShiftParseFontValue(ShiftReadRootKey(ini, kFontSection, kKey, kShiftFontDefault), &m_font);
    m_loaded = true;
    return true;
}

bool CNBShiftFontState::Save(ISrvIniData* ini) const
{
    if (!m_loaded)
        return false;
    return ShiftWriteRootKey(ini, kFontSection, kKey, ShiftFormatFontValue(m_font).c_str());
}

void CNBShiftFontState::TestReset()
{
    m_font = LOGFONT{};
    m_loaded = false;
}
