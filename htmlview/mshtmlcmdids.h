// The commands a document window showing a page sends its viewer: the
// framework's print commands, which no other window handles, and the
// program's own.
#pragma once

#include "platform/framework/afxids.h"

constexpr UINT ID_FILE_PAGE_SETUP = 57605;
constexpr UINT ID_FILE_PRINT = 57607;
constexpr UINT ID_FILE_PRINT_PREVIEW = 57609;

constexpr UINT ID_FIND_TEXT = 53261;
constexpr UINT ID_VIEW_HTML_SOURCE = 53269;
constexpr UINT ID_FONT_BIGGER = 53274;
constexpr UINT ID_FONT_SMALLER = 53275;
// The host's own anchor command, which has no menu entry.
constexpr UINT ID_HOST_ANCHOR_CLICK = 53303;
constexpr UINT ID_EXPORT_TO_WORD = 53306;
