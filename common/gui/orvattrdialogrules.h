// The attribute dialog's decisions that need no window: where its children
// go when the editor's form is larger or smaller than the placeholder the
// design left for it, and what Cancel does.
//
// All rectangles are in the dialog's client coordinates, so the rules do
// not depend on where the dialog sits on the screen.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/win/types.h"

// The placeholder's rectangle before and after the editor's form is
// fitted in: it keeps its top-left corner and grows by dx, dy.
struct SOrvAttrLayout {
    RECT m_rcOld;
    int m_nNewWidth;
    int m_nNewHeight;

    int Dx() const { return m_nNewWidth - (m_rcOld.right - m_rcOld.left); }
    int Dy() const { return m_nNewHeight - (m_rcOld.bottom - m_rcOld.top); }
    // The placeholder's own new rectangle.
    RECT Placeholder() const;
    // Another child keeps its size. Below (or right of) the placeholder it
    // moves by dy (dx); with its top (left) inside the placeholder its
    // centre is scaled with the placeholder; above (left of) it stays.
    RECT Child(const RECT& child) const;
};

// What Cancel does after asking the editor.
enum class EOrvAttrCancel { Stay, RunOk, Close };

// editorAnswer: the editor's OnCancel; modified: its GetModify. Only an
// editor that answers IDCANCEL and reports changes has the user asked
// whether to keep them (owner: the dialog).
EOrvAttrCancel OrvAttrCancelDecision(HWND owner, int editorAnswer, int modified);

// The dialog's caption for the attribute's display name.
CString OrvAttrDialogCaption(const CString& name);
