// ClOrvShiftTree: dragging rows out, and drops onto the list with the
// hover-open and auto-scroll rules (whole seconds of the window layer's
// clock).
#include "guiobjects/orvshifttree.h"

#include "common/gui/orvcopypaste.h"
#include "platform/ui/uidataobj.h"
#include "platform/ui/uitimers.h"

namespace {

// Whole seconds, cut off and not rounded: 1000 ms and 1999 ms both give 1, so a wait measured on
// this clock can be almost a second off.
uint64_t NowSeconds()
{
    return UiNowMs() / 1000;
}

}  // namespace

void ClOrvShiftTree::BeginDrag()
{
    CNBShiftTree::BeginDrag();
    if (!m_pCopyPaste)
        return;
    // One right settles two things that must agree: whether the data source is built as a cut and
    // whether a move is offered to the target.
    const bool mayRemove = (Capabilities() & kShiftMayRemove) != 0;
    COleDataSource* source = CreateDataSource(mayRemove ? TRUE : FALSE, 0);
    if (!source)
        return;
    RunDrag(source, mayRemove ? DROPEFFECT_COPY | DROPEFFECT_MOVE : DROPEFFECT_COPY);
    // RunDrag does not release the source, so the reference got from CreateDataSource is dropped
    // here.
    source->InternalRelease();
}

DROPEFFECT ClOrvShiftTree::RunDrag(COleDataSource* source, DROPEFFECT allowed)
{
    return UiDoDragDrop(source, allowed);
}

// Stores the keys and the effect for the handlers, which return m_dropEffect; the value returned
// here is the separate m_answer, which they do not use.
DROPEFFECT ClOrvShiftTree::EvaluateDrop(COleDataObject* data, DWORD keys, int, int)
{
    // The old highlight is read before it is cleared, because that row has to be repainted.
    const int highlight = GetDropHighlight();
    SetDropHighlight(-1);
    InvalidateRow(highlight);
    m_dragKeys = keys;
    const OrvShiftDrop drop = OrvShiftEvaluateDrop(m_pCopyPaste, OrvDataObject(data), keys);
    m_dropEffect = drop.m_effect;
    return drop.m_answer;
}

DROPEFFECT ClOrvShiftTree::OnDragEnter(COleDataObject* data, DWORD keys, CPoint point)
{
    CancelPendingRename();
    m_dragClock.Reset();
    EvaluateDrop(data, keys, point.x, point.y);
    return m_dropEffect;
}

DROPEFFECT ClOrvShiftTree::OnDragOver(COleDataObject* data, DWORD keys, CPoint point)
{
    // The drop is judged again only when the keys change; otherwise the effect stored earlier
    // still holds.
    if (keys != m_dragKeys)
        EvaluateDrop(data, keys, point.x, point.y);
    const int row = RowAtPoint(point, nullptr);
    const int before = GetDropHighlight();
    if (row != before) {
        SetDropHighlight(row);
        InvalidateRow(before);
        InvalidateRow(row);
    }
    const uint64_t now = NowSeconds();
    // HoverElapsed stands first so that the clock is asked about the row under the pointer even
    // when it is no folder.
    if (m_dragClock.HoverElapsed(row, now) && IsFolderRow(row)) {
        SetDropHighlight(-1);
        InvalidateRow(row);
        m_dragClock.Reset();
        if (CNBShiftRow* folder = GetRow(row, true))
            SelectRow(folder);
        OpenCurrent();
        return m_dropEffect;
    }
    // A negative result scrolls one line up, a positive one a line down, and 0 leaves the list
    // still.
    const int scroll = m_dragClock.AutoScroll(point.y, HostClientSize().cy, row == 0, now);
    if (scroll != 0)
        OnVScroll(scroll < 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    return m_dropEffect;
}

BOOL ClOrvShiftTree::OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point)
{
    const int highlight = GetDropHighlight();
    SetDropHighlight(-1);
    InvalidateRow(highlight);
    return SUCCEEDED(DropData(data, effect, RowAtPoint(point, nullptr))) ? TRUE : FALSE;
}

void ClOrvShiftTree::OnDragLeave()
{
    m_dropEffect = DROPEFFECT_NONE;
    m_dragKeys = 0;
    const int highlight = GetDropHighlight();
    SetDropHighlight(-1);
    InvalidateRow(highlight);
}
