// The viewer's rules on a shown page that need no window: scroll positions
// as fractions of the page, the title cut before printing and saving, the
// name and type that "save as" offers, when the zoom commands are enabled,
// which element scrolls the page, and the names of the anchors inside a
// selection.
#pragma once

#include <string>

#include "platform/framework/cstring.h"
#include "platform/framework/collections.h"
#include "platform/win/hresult.h"
#include "platform/win/types.h"

// A scroll position is this fraction of the page's scroll height.
constexpr long kMsHtmlScrollScale = 0x7FFFFFFF;
// Titles longer than this are cut to it.
constexpr size_t kMsHtmlTitleMax = 80;

extern const char kMsHtmlSaveAsTitle[];
extern const char kMsHtmlSaveAsFilter[];
extern const char kMsHtmlSaveAsExtension[];

// *out = top as a fraction of height (64-bit product, truncated): S_OK;
// a height of 0 gives E_FAIL with *out -1.
HRESULT MsHtmlScrollFraction(long top, long height, LONG* out);
// The scroll top of a fraction of height: 0 for a negative position.
long MsHtmlScrollTarget(LONG position, long height);

// Whether the page is in standards mode (its root element scrolls): the
// compatibility mode is "CSS1Compat" without regard to case.
bool MsHtmlIsStandardsMode(const std::string& compatMode);

// Cuts title to its first kMsHtmlTitleMax characters: true when it was
// longer.
bool MsHtmlCutTitle(std::string& title);

// The file name "save as" offers for a page address: its percent escapes
// decoded, the part after the last '/' or '\'.
std::string MsHtmlSaveAsName(const std::string& address);
// The page-save flags of the chosen filter: 1 the page with what it refers
// to (0), 2 the page only (OVC_SAVEHTML_PAGE_ONLY); false for any other
// index, which saves nothing.
bool MsHtmlSaveAsFlags(DWORD filterIndex, DWORD& flags);

// The zoom range's smallest level (low word) and largest (high word).
inline long MsHtmlZoomMin(DWORD range) { return LOWORD(range); }
inline long MsHtmlZoomMax(DWORD range) { return HIWORD(range); }
// Whether text can get bigger (or smaller): the current level is known
// (not -1) and below the range's largest (above its smallest).
bool MsHtmlCanZoom(long current, DWORD range, bool bigger);

// The names of the anchors ("a" elements with a non-empty "name") in the
// HTML of a selection, in page order and lower case, appended to out.
// S_OK; E_FAIL when the HTML cannot be loaded.
HRESULT MsHtmlSelectionAnchors(const std::string& selectionHtml, CStringArray& out);
