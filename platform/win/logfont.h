// LOGFONT: the platform's description of a font, as callers store and
// copy it (60 bytes). No toolkit here: window-free code keeps and parses
// descriptions; "platform/ui/uilogfont.h" makes fonts of them.
//
// OFFSET SIZE MEANING
//      0    4 lfHeight: < 0 the characters' height in pixels, > 0 the
//             cell's height, 0 the default size
//      4    4 lfWidth (not used: the face keeps its proportions)
//      8    8 lfEscapement, lfOrientation (not used)
//     16    4 lfWeight: 0 normal, else 1..1000 (400 normal, 700 bold)
//     20    1 lfItalic, 21 lfUnderline, 22 lfStrikeOut: non-zero is set
//     23    5 lfCharSet, precisions, quality, pitch and family (not used)
//     28   32 lfFaceName: Windows-1251, zero-terminated within the field
#pragma once

#include "platform/win/types.h"

constexpr int LF_FACESIZE = 32;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;

struct LOGFONT {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};
static_assert(sizeof(LOGFONT) == 60, "LOGFONT keeps the platform's size");
