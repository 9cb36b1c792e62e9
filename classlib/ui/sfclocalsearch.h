// ISfcLocalSearch: search inside a list, tree or page, for the kit's find
// dialog (ClSfcLocalSearchDialog). The list and tree GUI objects implement
// it; the dialog holds one reference to its target.
//
// Search answers 0 when an item was found and made current, 1 when none
// was found, and a negative HRESULT on failure. GetFoundRect fills the
// current item's rectangle in screen coordinates and fails when no item
// is current. Mark answers E_NOTIMPL where there is nothing to mark.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/unknwn.h"

// {01BC79F0-94CC-47D1-855C-F11BFB8157B6}
inline constexpr IID IID_ISfcLocalSearch = {0x01BC79F0, 0x94CC, 0x47D1, {0x85, 0x5C, 0xF1, 0x1B, 0xFB, 0x81, 0x57, 0xB6}};

// Search flags.
constexpr DWORD SFC_LS_LINESTART = 0x01;   // match only at the start of an item's text
constexpr DWORD SFC_LS_WHOLEWORD = 0x02;   // whole words
constexpr DWORD SFC_LS_MATCHCASE = 0x04;   // match case
constexpr DWORD SFC_LS_BACKWARD = 0x08;    // search backwards
constexpr DWORD SFC_LS_INCCURRENT = 0x10;  // include the current item (else start at the next)
constexpr DWORD SFC_LS_WRAP = 0x20;        // wrap around at the ends

struct ISfcLocalSearch : public IUnknown {
    STDMETHOD(Search)(const char* text, DWORD flags) = 0;  // slot 3
    STDMETHOD(Mark)() = 0;                                 // slot 4
    STDMETHOD(GetFoundRect)(RECT* rect) = 0;               // slot 5
};
