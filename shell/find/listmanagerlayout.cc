/*
 * Computes the rectangles of a form, a panel and an icon and message row stacked from top to
 * bottom. SetBase has to run first, since Arrange takes the default minimum and row sizes from it
 * and they are 0 until then. Arrange changes no state; each rectangle is placed from the one above
 * it, and the scroll size comes last.
 */
#include "shell/find/listmanagerlayout.h"

#include <algorithm>

#include "platform/ui/uidlgres.h"

namespace {

RECT Union(const RECT& a, const RECT& b)
{
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

}  // namespace

void ClListManagerLayout::SetBase(SIZE base)
{
    // The rectangle starts at 0, so right and bottom are the sizes. A base of 8 by 16 pixels gives
    // 360 by 260, a 32 pixel icon and a 20 pixel message line, hence a row of 32.
    const RECT minimum = UiDialogToPixels(RECT{0, 0, 180, 130}, base);
    m_defaultMinimum = SIZE{minimum.right, minimum.bottom};
    const RECT icon = UiDialogToPixels(RECT{0, 0, 16, 16}, base);
    m_iconSize = SIZE{icon.right, icon.bottom};
    m_nMessageHeight = UiDialogToPixels(RECT{0, 0, 0, 10}, base).bottom;
    m_nRowHeight = std::max<int>(m_iconSize.cy, m_nMessageHeight);
}

ClListManagerLayout::Result ClListManagerLayout::Arrange(const Input& input) const
{
    SIZE minimum = input.m_minimum;
    if (minimum.cx == 0 || minimum.cy == 0)
        minimum = m_defaultMinimum;
    const LONG left = input.m_bReset ? 0 : input.m_form.left;
    const LONG top = input.m_bReset ? 0 : input.m_form.top;
    const LONG width = std::max(input.m_client.cx, minimum.cx);
    // With a client height of 500, a panel of 100 and a row of 32, the form gets 500 - 100 - 2 -
    // 32 = 366, unless its minimum is higher.
    const LONG height = std::max(input.m_client.cy - input.m_panel.cy - kGap - m_nRowHeight, minimum.cy);

    Result result{};
    result.m_form = RECT{left, top, left + width, top + height};
    // Centred in the client width from the form's origin, which moves with
    // the horizontal scroll position.
    const LONG panelLeft = left + std::max<LONG>(0, (input.m_client.cx - input.m_panel.cx) / 2);
    const LONG panelTop = result.m_form.bottom + kGap;
    result.m_panel = RECT{panelLeft, panelTop, panelLeft + input.m_panel.cx, panelTop + input.m_panel.cy};

    const LONG rowTop = result.m_panel.bottom;
    const LONG iconTop = rowTop + (m_nRowHeight - m_iconSize.cy) / 2;
    result.m_icon = RECT{left + kMargin, iconTop, left + kMargin + input.m_nIconWidth, iconTop + m_iconSize.cy};
    const LONG messageTop = rowTop + (m_nRowHeight - m_nMessageHeight) / 2;
    // Keeps the right edge from falling left of the icon when the form is very narrow.
    const LONG messageRight = std::max(result.m_icon.right, left + width - kMargin);
    result.m_message = RECT{result.m_icon.right, messageTop, messageRight, messageTop + m_nMessageHeight};

    RECT all = Union(Union(result.m_form, result.m_panel), Union(result.m_icon, result.m_message));
    // Extents, not positions: a form scrolled to left -50 with width 800 still counts 800.
    result.m_scroll = SIZE{all.right - all.left, all.bottom - all.top};
    return result;
}
