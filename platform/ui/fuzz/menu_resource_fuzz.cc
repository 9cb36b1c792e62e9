// Feeds arbitrary bytes to the menu and accelerator readers as a menu/ID.txt
// or accel/ID.txt file (the first byte chooses). Nothing may crash, hang or
// read outside the data; popups nest no deeper than the limit, commands are
// in range, and every accelerator has a key and a command.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/ui/uiaccel.h"
#include "platform/ui/uimenu.h"

namespace {

[[noreturn]] void Fail() { std::abort(); }

// entries: the contents of a popup at depth (0: the menu bar), so a popup
// among them lies one level deeper.
void Check(const std::vector<UiMenuEntry>& entries, int depth)
{
    for (const UiMenuEntry& entry : entries) {
        if (entry.m_command > 65535 || (entry.m_popup && entry.m_command != 0) ||
            (!entry.m_popup && !entry.m_entries.empty()) || (entry.m_popup && depth + 1 > kUiMenuMaxDepth))
            Fail();
        if (entry.m_popup)
            Check(entry.m_entries, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1) {
        for (const ACCEL& accel : UiReadAccelerators(text)) {
            if (accel.key == 0 || accel.cmd == 0 || (accel.fVirt & ~(FSHIFT | FCONTROL | FALT)) != 0)
                Fail();
        }
        return 0;
    }
    const std::vector<UiMenuEntry> bar = UiReadMenu(text);
    for (const UiMenuEntry& popup : bar) {
        if (!popup.m_popup)
            Fail();
    }
    Check(bar, 0);
    std::vector<UiMenuEntry> entries;
    if (!bar.empty() && !UiReadPopup(text, bar[0].m_text, &entries))
        Fail();
    return 0;
}
