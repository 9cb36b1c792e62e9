// OrvIFindTarget: what the find-text dialog (ClFindTextDlg) searches
// through. Every shift tree answers it; the dialog holds one reference.
//
// GetCaps answers the option bits the target supports; Find searches with
// the options for the text and answers 0 (not found), 1 (found) or 2 (an
// end of the list reached; the dialog offers to go on from the other end).
#pragma once

#include "platform/com/guid.h"
#include "platform/com/unknwn.h"

// {4FC4DCEE-B72D-11D4-923C-00A024C7E514}
inline constexpr IID IID_OrvIFindTarget = {0x4FC4DCEE, 0xB72D, 0x11D4, {0x92, 0x3C, 0x00, 0xA0, 0x24, 0xC7, 0xE5, 0x14}};

// Option bits.
constexpr DWORD ORV_FIND_UP = 1;
constexpr DWORD ORV_FIND_MATCHCASE = 2;
constexpr DWORD ORV_FIND_WHOLEWORD = 4;
constexpr DWORD ORV_FIND_NEAR = 8;
constexpr DWORD ORV_FIND_SELECTION = 16;
constexpr DWORD ORV_FIND_FROMSTART = 32;

struct OrvIFindTarget : public IUnknown {
    STDMETHOD_(DWORD, GetCaps)() = 0;                    // slot 3
    STDMETHOD_(int, Find)(DWORD options, LPCSTR text) = 0;  // slot 4
};
