// OrvIFormNotify: how an attribute's input form tells its search window
// that a condition changed. The window hands it to each form (OrvIForm
// SetNotify); a form calls OnFormChanged with kOrvFormChanged, whether the
// search should start again, and its inquiry item.
#pragma once

#include "platform/com/unknwn.h"

class TInquiryItem;

// {ECB86461-061A-11D3-9239-008048DA0463}
inline constexpr IID IID_OrvIFormNotify = {0xECB86461, 0x061A, 0x11D3, {0x92, 0x39, 0x00, 0x80, 0x48, 0xDA, 0x04, 0x63}};

// The code of a changed condition; the window answers any other with 0.
constexpr int kOrvFormChanged = 17000;

struct OrvIFormNotify : public IUnknown {
    // 3: 1 when the window took the change, else 0.
    STDMETHOD_(int, OnFormChanged)(int code, int restart, TInquiryItem* item) = 0;
};
