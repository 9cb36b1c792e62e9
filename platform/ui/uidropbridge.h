// Inside the window layer's data transfer: one drag over a registered
// window, run through that window's COleDropTarget, whether the toolkit
// delivers it or a test synthesises it (UiDeliverDrop), and the bridge
// between data sources and the toolkit's data objects.
#pragma once

#include "platform/ui/uidataobj.h"

class wxDataFormat;
class wxDataObjectComposite;

// MK_CONTROL, MK_SHIFT and MK_LBUTTON as the modifiers say.
DWORD UiDragKeyState(bool control, bool shift, bool leftButton);
// The target registered on a live window of this process, or null.
COleDropTarget* UiDropTargetOf(HWND window);
// The data of the drag this process runs now (DoDragDrop), or null.
IDataObject* UiCurrentDrag();

// The toolkit's format for a registered one: its name, as the toolkit
// puts it on the display.
wxDataFormat UiToolkitFormat(CLIPFORMAT format);
// A new toolkit object taking every format registered in this process.
wxDataObjectComposite* UiNewFormatsObject();

// One drag over window: enter, moves, then leave or drop. The drop calls
// OnDropEx and, when it answers -1, OnDrop with the last effect of
// OnDragOver within allowed; a drop whose effect is none is a leave.
class ClUiDrag {
public:
    explicit ClUiDrag(HWND window);

    HWND Window() const { return m_hWnd; }
    DROPEFFECT Enter(IDataObject* data, DWORD keyState, CPoint point);
    DROPEFFECT Over(DWORD keyState, CPoint point);
    void Leave();
    // The data delivered with the drop (from another program).
    void SetData(IDataObject* data);
    // The effect taken, DROPEFFECT_NONE when the drop was refused.
    DROPEFFECT Drop(DROPEFFECT allowed, CPoint point);

private:
    HWND m_hWnd;
    COleDataObject m_data;
    DROPEFFECT m_lastEffect = DROPEFFECT_NONE;
};

// A drop of data at point onto window as the toolkit delivers one: enter,
// one move with keyState, the drop. The effect taken.
DROPEFFECT UiDeliverDrop(HWND window, IDataObject* data, DWORD keyState, CPoint point, DROPEFFECT allowed);
