#include "platform/ui/uiheaderdrag.h"

#include <cstdlib>
#include <utility>

#include <wx/listctrl.h>
#include <wx/scrolwin.h>

namespace {

// How far the pointer moves before a press becomes a drag, and how near
// an edge between two headers the toolkit's resizing starts.
constexpr int kDragDistance = 4;
constexpr int kBorderWidth = 4;

}  // namespace

ClUiHeaderDrag::ClUiHeaderDrag(wxListCtrl* list, Handlers handlers) : m_list(list), m_handlers(std::move(handlers))
{
    // The header is the list's child that does not scroll (the rows do);
    // before the first layout both stand at the top.
    for (wxWindow* child : list->GetChildren())
        if (dynamic_cast<wxScrollHelperBase*>(child) == nullptr)
            m_header = child;
    if (m_header == nullptr)
        return;
    m_header->Bind(wxEVT_LEFT_DOWN, &ClUiHeaderDrag::OnPress, this);
    m_header->Bind(wxEVT_MOTION, &ClUiHeaderDrag::OnMotion, this);
    m_header->Bind(wxEVT_LEFT_UP, &ClUiHeaderDrag::OnRelease, this);
    m_header->Bind(wxEVT_MOUSE_CAPTURE_LOST, &ClUiHeaderDrag::OnCaptureLost, this);
}

int ClUiHeaderDrag::PlaceAt(int x, bool* border) const
{
    // The header scrolls with the rows: their scrolled-away part counts.
    int left = 0;
    for (wxWindow* child : m_list->GetChildren())
        if (auto* rows = dynamic_cast<wxScrollHelperBase*>(child))
            left = rows->CalcUnscrolledPosition(wxPoint(0, 0)).x;
    x += left;
    *border = false;
    const int count = m_list->GetColumnCount();
    int right = 0;
    for (int place = 0; place < count; ++place) {
        right += m_list->GetColumnWidth(place);
        if (std::abs(x - right) < kBorderWidth)
            *border = true;
        if (x < right)
            return place;
    }
    return count - 1;
}

void ClUiHeaderDrag::OnPress(wxMouseEvent& event)
{
    bool border = false;
    const int place = m_handlers.enabled() ? PlaceAt(event.GetX(), &border) : -1;
    if (place < 0 || border || event.GetX() < 0) {
        event.Skip();
        return;
    }
    // Taken over: the toolkit's header reports a click on the press, the
    // list's on the release that ends no drag.
    m_pressed = place;
    m_startX = event.GetX();
    m_bDragging = false;
    m_header->CaptureMouse();
}

void ClUiHeaderDrag::OnMotion(wxMouseEvent& event)
{
    if (m_pressed < 0) {
        event.Skip();
        return;
    }
    if (!m_bDragging && std::abs(event.GetX() - m_startX) > kDragDistance) {
        m_bDragging = true;
        m_header->SetCursor(wxCursor(wxCURSOR_HAND));
    }
}

void ClUiHeaderDrag::OnRelease(wxMouseEvent& event)
{
    if (m_pressed < 0) {
        event.Skip();
        return;
    }
    const int from = m_pressed;
    const bool dragged = m_bDragging;
    End();
    if (!dragged) {
        m_handlers.click(from);
        return;
    }
    bool border = false;
    const int to = event.GetX() < 0 ? 0 : PlaceAt(event.GetX(), &border);
    if (to >= 0 && to != from)
        m_handlers.move(from, to);
}

void ClUiHeaderDrag::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    m_pressed = -1;
    m_bDragging = false;
    m_header->SetCursor(wxNullCursor);
}

void ClUiHeaderDrag::End()
{
    m_pressed = -1;
    m_bDragging = false;
    m_header->SetCursor(wxNullCursor);
    if (m_header->HasCapture())
        m_header->ReleaseMouse();
}
