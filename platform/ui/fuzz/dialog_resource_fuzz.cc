// Feeds arbitrary bytes to the dialog resource reader as a dialog/ID.txt
// file. Nothing may crash, hang or read outside the data; a file it takes
// has a size and controls in range, and a refused one leaves the template
// as it was.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/ui/uidlgres.h"

namespace {

[[noreturn]] void Fail() { std::abort(); }

bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    UiDlgTemplate dialog;
    dialog.m_caption = "untouched";
    if (!UiReadDialog(text, &dialog)) {
        if (dialog.m_caption != "untouched" || !dialog.m_controls.empty())
            Fail();
        return 0;
    }
    if (!InRange(dialog.m_cx, 0, 32767) || !InRange(dialog.m_cy, 0, 32767))
        Fail();
    for (const UiDlgControl& control : dialog.m_controls) {
        if (!InRange(control.m_id, -1, 65535) || !InRange(control.m_x, 0, 32767) || !InRange(control.m_y, 0, 32767) ||
            !InRange(control.m_cx, 0, 32767) || !InRange(control.m_cy, 0, 32767))
            Fail();
        const RECT pixels = UiDialogToPixels(RECT{control.m_x, control.m_y, control.m_cx, control.m_cy}, SIZE{50, 90});
        if (pixels.left < 0 || pixels.bottom < 0)
            Fail();
    }
    return 0;
}
