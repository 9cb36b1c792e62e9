// ClStatusBar: a status bar whose panes can be drawn from a description.
//
// SetOwnerDrawPane gives a pane a description (SStatusPaneInfo): the pane
// shows the marker text kStatusOwnerDrawMarker and is drawn by DrawItem
// with the description's colours, font style and text. Setting a pane
// again with the same tag and background, while it is enabled and still
// shows the marker, changes nothing: callers repeat the call on every
// update, and the tag is how they say the contents changed.
//
// DrawItem draws a pane whose item data is its index (the descriptions'
// panes): into an off-screen bitmap of the pane, filled with the
// background, in the bar's font with the style bits, the text split at
// its first two tabs into a left, a centred and a right part, each one
// vertically centred line with an ending ellipsis. A text colour of
// kPaneNotDrawn leaves the pane alone.
#pragma once

#include <vector>

#include "platform/ui/uicolour.h"
#include "platform/ui/uistatusbar.h"

// The pane text that marks an owner-drawn pane.
extern const char kStatusOwnerDrawMarker[];

// Colour values with a meaning of their own.
constexpr COLORREF kPaneSystemColour = 0xFF000000;  // background: button face; text: button text
constexpr COLORREF kPaneTransparent = 0xFFFFFFFF;   // text background: none
constexpr COLORREF kPaneNotDrawn = 0xFFFFFFFF;      // text colour: the pane is not drawn

// Font style bits.
constexpr DWORD kPaneBold = 1;
constexpr DWORD kPaneItalic = 2;
constexpr DWORD kPaneUnderline = 4;
constexpr DWORD kPaneStrikeOut = 8;

struct SStatusPaneInfo {
    DWORD m_dwTag = 0;  // the caller's; compared when the pane is set again
    COLORREF m_clrBack = 0;
    COLORREF m_clrTextBack = 0;
    COLORREF m_clrText = 0;
    DWORD m_dwFontStyle = 0;
    CString m_strText;  // left, centred and right parts separated by tabs
};

// The text's parts before the first tab, between the first and the second,
// and after the second (tabs beyond the second stay in the last part).
struct StatusPaneParts {
    CString m_left, m_centre, m_right;
};
StatusPaneParts SplitStatusPaneText(const char* text);

// value, or the system colour sysIndex for kPaneSystemColour.
COLORREF StatusPaneColour(COLORREF value, int sysIndex);

class ClStatusBar : public CStatusBar {
    DECLARE_DYNAMIC(ClStatusBar)

public:
    ClStatusBar() = default;

    // FALSE for a pane out of range or a null description.
    virtual BOOL SetOwnerDrawPane(int pane, SStatusPaneInfo* info);
    void DrawItem(DRAWITEMSTRUCT* item) override;

    // The stored description of a pane, or null.
    const SStatusPaneInfo* GetPaneInfoOf(int pane) const;

private:
    std::vector<SStatusPaneInfo> m_arrPaneInfo;
};
