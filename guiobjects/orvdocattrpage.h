// The attribute page's HTML, built without a window: one table row per
// attribute (caption on the left, the values on the right, every other
// row shaded), the caption a link "#OrvAttrib_<n>" (n from 1) when the row
// can be edited, and the reading of such a link back.
//
// Texts come from a base, so they are text, not markup: "<" and ">" become
// "&lt;" and "&gt;", and "&" becomes "&amp;" unless it already begins a
// character reference ("&name;", "&#123;", "&#x1F;"), which is how a base
// writes characters the code page lacks. Quotes stay: both texts stand in
// element content. Text without "<", ">" or a bare "&" is unchanged.
//
// A value is split into lines at line breaks and at "~" (the separator
// between the values of a multi-valued attribute, which keeps a ";" at
// the end of its line); a blank line stays an empty line.
#pragma once

#include <vector>

#include "platform/framework/cstring.h"

// The anchor of a row's edit link, followed by the row number from 1.
inline constexpr char kOrvAttribLink[] = "#OrvAttrib_";
// The name under which the viewer loads the generated page.
inline constexpr char kOrvDocAttribPath[] = "$$OrvDocAttrib$$.html";

struct ClOrvDocAttrCell {
    CString m_strCaption;
    CString m_strValue;
    bool m_bLink = false;  // the caption opens the row's editor
};

// text with "<", ">" and every "&" that begins no character reference escaped.
CString OrvDocAttrEscape(LPCSTR text);

// The value with its line breaks and separators turned into carets, one
// caret per line end: "\n\n" and "\r\n\r\n" into "^^", "\r\n" and "\n"
// into "^", "~" into ";^" (in that order).
CString OrvDocAttrCarets(const CString& value);

// The whole page into *out; false (out unchanged) without a row.
bool OrvDocAttrPage(const std::vector<ClOrvDocAttrCell>& rows, CString* out);

// The row number of a location "#OrvAttrib_<n>" (prefix in any case, n in
// integer notation); 0 when the location is no such link or is only the
// prefix. A number that names no row is the caller's to refuse.
DWORD OrvDocAttrLinkRow(LPCSTR location);
