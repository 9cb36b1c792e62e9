/*
 * Works out where the dialog's children go and what Cancel leads to, from values handed in by the
 * caller. Child runs MoveStart once for each axis and rebuilds the rectangle from the moved corner
 * and the old size, so a child can shift but not stretch.
 */
#include "common/gui/orvattrdialogrules.h"

#include "classlib/services/msgboxhook.h"

namespace {

// One axis: the child's start and length against the placeholder's start
// and old length; delta is the placeholder's growth.
int MoveStart(int start, int length, int holderStart, int holderLength, int delta)
{
    const int holderEnd = holderStart + holderLength;
    if (start > holderEnd) {
        return start + delta;
    }
    if (start > holderStart) {
        // holderLength > 0 here: an empty placeholder has no inside.
        const int centre = start - holderStart + length / 2;
        // The centre is scaled, then half the length is taken off again. With a placeholder at 10
        // of length 100 growing by 50, a child at 40 of length 20 has its centre 40 inside; that
        // becomes 60, so the child starts at 10 + 60 - 10 = 60.
        return holderStart + centre * (holderLength + delta) / holderLength - length / 2;
    }
    return start;
}

}  // namespace

RECT SOrvAttrLayout::Placeholder() const
{
    return {m_rcOld.left, m_rcOld.top, m_rcOld.left + m_nNewWidth, m_rcOld.top + m_nNewHeight};
}

RECT SOrvAttrLayout::Child(const RECT& child) const
{
    const int width = child.right - child.left;
    const int height = child.bottom - child.top;
    const int left = MoveStart(child.left, width, m_rcOld.left, m_rcOld.right - m_rcOld.left, Dx());
    const int top = MoveStart(child.top, height, m_rcOld.top, m_rcOld.bottom - m_rcOld.top, Dy());
    return {left, top, left + width, top + height};
}

EOrvAttrCancel OrvAttrCancelDecision(HWND owner, int editorAnswer, int modified)
{
    if (editorAnswer != IDCANCEL || modified == 0) {
        return EOrvAttrCancel::Close;
    }
    switch (SfcMessageBox(owner, "Сохранить сделанные изменения ?", nullptr, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        return EOrvAttrCancel::RunOk;
    case IDNO:
        return EOrvAttrCancel::Close;
    // Anything but a clear Yes or No keeps the dialog open, so the changes are not dropped by a
    // dismissed question.
    default:
        return EOrvAttrCancel::Stay;
    }
}

CString OrvAttrDialogCaption(const CString& name)
{
    if (name.IsEmpty()) {
        return "Редактирование атрибута";
    }
    CString caption;
    caption.Format("Редактирование атрибута - %s", name.GetString());
    return caption;
}
