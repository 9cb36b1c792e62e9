/*
 * Stores looks in a hash map keyed by item handle; setters create records on demand through
 * Record, which also decides when to sweep out dead ones.
 */
#include "classlib/ui/lbnexttreelooks.h"

#include <algorithm>

namespace {

// The map is swept when it has grown this much past what the last sweep kept.
constexpr size_t kSweepGrowth = 64;

}  // namespace

LBNextItemLook& LBNextTreeLooks::Record(HTREEITEM item)
{
    // With 50 records kept by the last sweep the next comes at 100, with none kept at 64. Sweeping
    // before the insertion keeps the returned reference valid.
    if (m_looks.count(item) == 0 && m_looks.size() >= std::max(kSweepGrowth, 2 * m_nKeptAtLastDrop))
        DropDead();
    return m_looks[item];
}

COLORREF LBNextTreeLooks::GetColor(HTREEITEM item) const
{
    const LBNextItemLook* look = Find(item);
    return look != nullptr ? look->m_color : kLBNextNoColor;
}

BOOL LBNextTreeLooks::GetFont(HTREEITEM item, LOGFONT* font) const
{
    const LBNextItemLook* look = Find(item);
    if (look == nullptr)
        return FALSE;
    // A colour-only record still overwrites *font, with an empty description, and answers FALSE.
    if (font != nullptr)
        *font = look->m_font;
    return look->HasFont() ? TRUE : FALSE;
}

const LBNextItemLook* LBNextTreeLooks::Find(HTREEITEM item) const
{
    const auto at = m_looks.find(item);
    return at != m_looks.end() ? &at->second : nullptr;
}

void LBNextTreeLooks::DropDead()
{
    if (m_alive)
        std::erase_if(m_looks, [this](const auto& entry) { return !m_alive(entry.first); });
    m_nKeptAtLastDrop = m_looks.size();
}
