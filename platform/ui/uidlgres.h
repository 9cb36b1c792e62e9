// Dialog resources: the text of a file dialog/ID.txt of a resource module
// ("platform/ui/uiresource.h"), UTF-8, beside menu/ID.txt. One item a line:
//
//   CAPTION "text"                     the title (may be omitted: empty)
//   SIZE cx cy                         the client size in dialog units (required)
//   kind id "text" x y cx cy [style]... one control, in tab order
//
// kind is one of static, edit, multiedit, button, defbutton, check, radio,
// combo, list, tree, group, icon, placeholder. id is -1 (no id) or
// 0-65535. A text is written in double quotes, a quote inside it doubled
// (""). Places and sizes are dialog units, 0-32767. The style words follow
// (UiDlgStyle below). Blank lines and lines starting with ';' are skipped.
//
// The files come from library folders, outside bytes: the reader takes a
// file whole or refuses it. Any line it cannot read, a missing SIZE, a
// second CAPTION or SIZE, or a text that is not UTF-8 refuses the file and
// leaves the template untouched; there is no half-built dialog. Texts reach
// the caller as Windows-1251. Window-free; dialog units become pixels with
// UiDialogToPixels.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

enum class UiDlgKind {
    Static,
    Edit,
    MultiEdit,
    Button,
    DefButton,
    Check,
    Radio,
    Combo,
    List,
    Tree,
    Group,
    Icon,
    Placeholder,  // a hidden static whose place other controls take
};

// Style words and their bits.
enum UiDlgStyle : unsigned {
    kDlgHidden = 0x0001,        // hidden
    kDlgDisabled = 0x0002,      // disabled
    kDlgCentre = 0x0004,        // centre: centred static text
    kDlgRight = 0x0008,         // right: right-aligned static or edit text
    kDlgReadOnly = 0x0010,      // readonly
    kDlgPassword = 0x0020,      // password
    kDlgNumber = 0x0040,        // number: an edit taking digits only
    kDlgDropDownList = 0x0080,  // dropdownlist: a combo box without its own text
    kDlgSort = 0x0100,          // sort: a sorted combo box or list
    kDlgReport = 0x0200,        // report: a list with columns
    kDlgSingleSel = 0x0400,     // singlesel: a list selecting one row
    kDlgNoHeader = 0x0800,      // noheader: a report list without its header
    kDlgShowSelAlways = 0x1000, // showselalways: selection shown without the focus
    kDlgHasLines = 0x2000,      // haslines: a tree with lines
    kDlgHasButtons = 0x4000,    // hasbuttons: a tree with expand buttons
    kDlgVScroll = 0x8000,       // vscroll
    kDlgWantReturn = 0x10000,   // wantreturn: a multi-line edit taking Enter
    kDlgGroup = 0x20000,        // group: a radio button starting a new group
};

struct UiDlgControl {
    UiDlgKind m_kind = UiDlgKind::Static;
    int m_id = -1;
    std::string m_text;  // Windows-1251
    int m_x = 0;
    int m_y = 0;
    int m_cx = 0;
    int m_cy = 0;
    unsigned m_style = 0;
};

struct UiDlgTemplate {
    std::string m_caption;  // Windows-1251
    int m_cx = 0;
    int m_cy = 0;
    std::vector<UiDlgControl> m_controls;
};

// The template of text, or false (dialog untouched) when text cannot be
// read whole.
bool UiReadDialog(std::string_view text, UiDlgTemplate* dialog);

// Dialog units to pixels: a horizontal unit is a quarter of the font's
// average character width, a vertical unit an eighth of its height
// (base), rounded to the nearest pixel as the toolkit's conversion does.
RECT UiDialogToPixels(const RECT& units, SIZE base);

class ClUiResourceModule;
// Reads dialog id of module (files over 64 KB are refused); false when
// there is none or it cannot be read.
bool UiLoadDialog(const ClUiResourceModule& module, const std::string& id, UiDlgTemplate* dialog);
