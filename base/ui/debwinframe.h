// The debug window on screen, KitCom's window half: a tool frame titled
// "JXWDebugWindow" with the menu "Список" and a list that shows the lines
// of its ClDebWindow ("base/debwinmodel.h") without copying them (a virtual
// list). It is built over the window layer's services (the toolkit, its
// texts, handles and message channel), which know nothing of it.
//
// Everything it does is the model's: menu commands, moves, the icon's
// messages and the close are forwarded; the model calls back through
// IDebWndView. The list covers the client area one pixel wider on each
// side. Line changes from other threads are handed to the GUI thread.
//
// A program installs DebWndMakeFrame as KitCom's debug-window factory
// (SrvSetDebWndFactory) before the window layer's start-up, which opens
// the window when "pelvrin.ini" asks for one. Installing it is also what
// keeps this library among the program's own: the linker drops a library
// nothing calls.
#pragma once

#include <wx/frame.h>

#include "base/debwinview.h"

class wxListCtrl;
class wxMenuItem;

class ClDebWndFrame : public wxFrame, public IDebWndView {
public:
    ClDebWndFrame(wxWindow* owner, ClDebWindow* model);
    ~ClDebWndFrame() override;

    HWND Handle() const override;
    void LinesChanged(bool repaintNow) override;
    void SetLogMark(bool on) override;
    void EnableLogCommands(bool enabled) override;
    void SetShowState(int state) override;
    void DestroyView() override;

    // Chooses a menu command (53255-53258) as the user would.
    void RunCommand(UINT command);
    // The list's row count and the text of a row, as shown.
    long ShownCount() const;
    wxString ShownLine(long row) const;

private:
    void ShowLines(bool repaintNow);
    void PlaceList();

    ClDebWindow* m_model;
    wxListCtrl* m_list = nullptr;
    wxMenuItem* m_saveItem = nullptr;
    wxMenuItem* m_logItem = nullptr;
};

// The factory KitCom asks for the window.
IDebWndView* DebWndMakeFrame(HWND owner, ClDebWindow* model);
