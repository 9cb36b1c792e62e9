// The coloured tree's appearance records without a window: per item, a
// text colour (-1: none) and a font description (set when its face name
// is not empty). A new record made for a colour has no font, one made for
// a font has colour -1. Records of items that have gone are dropped now
// and then, as the map grows (handles are never reused, so a stale record
// is never mistaken for a new item's).
#pragma once

#include <functional>
#include <unordered_map>

#include "platform/ui/uicolour.h"
#include "platform/ui/uicommctrl.h"
#include "platform/ui/uilogfont.h"

constexpr COLORREF kLBNextNoColor = static_cast<COLORREF>(-1);

struct LBNextItemLook {
    COLORREF m_color = kLBNextNoColor;
    LOGFONT m_font{};
    bool HasFont() const { return m_font.lfFaceName[0] != 0; }
};

class LBNextTreeLooks {
public:
    void SetColor(HTREEITEM item, COLORREF color) { Record(item).m_color = color; }
    void SetFont(HTREEITEM item, const LOGFONT& font) { Record(item).m_font = font; }
    // The stored colour, -1 without a record.
    COLORREF GetColor(HTREEITEM item) const;
    // Copies the record's font; TRUE only when a font was set.
    BOOL GetFont(HTREEITEM item, LOGFONT* font) const;
    // The item's record, or null.
    const LBNextItemLook* Find(HTREEITEM item) const;
    size_t Size() const { return m_looks.size(); }

    // Tells the records which items are alive, so that dead ones go.
    void SetAliveTest(std::function<bool(HTREEITEM)> alive) { m_alive = std::move(alive); }
    // Drops the records of items that have gone.
    void DropDead();

private:
    LBNextItemLook& Record(HTREEITEM item);

    std::unordered_map<HTREEITEM, LBNextItemLook> m_looks;
    std::function<bool(HTREEITEM)> m_alive;
    size_t m_nKeptAtLastDrop = 0;
};
