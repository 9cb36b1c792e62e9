// The GUI object's interface id, apart from its declaration
// ("classlib/ui/srvguiobj.h"), so that code without windows can ask for
// GUI objects by it.
#pragma once

#include "platform/com/guid.h"

// {45BC5E40-DA74-11D2-866F-04B002C10000}
inline constexpr IID IID_ISrvGuiObj = {0x45BC5E40, 0xDA74, 0x11D2, {0x86, 0x6F, 0x04, 0xB0, 0x02, 0xC1, 0x00, 0x00}};
