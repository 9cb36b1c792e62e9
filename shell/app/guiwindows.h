// ClGuiWindows: what the application object does to the program's windows:
// the main window hidden and shown around the configuration program, the
// wait for that program with the events running, the wait cursor, the
// debug-message box, the reference dialog, the active window's document,
// the Exit command posted to the main window, and the frame of a
// document's window (the frame of its first view): closed, updated after
// the document has new contents, or restored.
//
// The base works on the toolkit's windows. Tests install their own
// (GuiSetWindows) to run without a display. GUI thread only.
#pragma once

#include "platform/win/types.h"

class CDocument;
class ClNfStorageMaster;

class ClGuiWindows {
public:
    virtual ~ClGuiWindows() = default;

    // The program's main window, or null.
    virtual HWND MainWindow();
    virtual void HideMainWindow();
    // Shows the main window again, lays it out, paints it and brings it to the front.
    virtual void ShowMainWindow();
    // Returns when the process has ended; the events keep running meanwhile.
    virtual void WaitForProcess(int pid);
    // The wait cursor, nested.
    virtual void BeginWaitCursor();
    virtual void EndWaitCursor();
    // The debug-message box over the main window; a null caption is the default one.
    virtual void DebugMessage(LPCSTR text, LPCSTR caption = nullptr);
    // The reference dialog for the address over the master's bases, modal.
    virtual void ShowReferenceDialog(ClNfStorageMaster* master, LPCSTR address);
    // The document of the main window's active window, or null.
    virtual CDocument* ActiveDocument();
    // Posts the Exit command (WM_COMMAND 57665) to the main window.
    virtual void PostExit();
    // Posts WM_CLOSE to the frame of the document's window.
    virtual void PostCloseFrame(CDocument* document);
    // The initial update of the frame of the document's window, which runs
    // its views' initial updates; a document without a frame runs its
    // views' initial updates directly.
    virtual void InitialUpdateFrame(CDocument* document);
    // The frame of the document's window is restored when minimised.
    virtual void RestoreFrame(CDocument* document);
};

// The installed windows (never null).
ClGuiWindows* GuiWindows();
// Installs windows (null: the base again); returns the previous ones. The
// caller keeps ownership.
ClGuiWindows* GuiSetWindows(ClGuiWindows* windows);

// The wait cursor for the life of the object.
class ClGuiWaitCursor {
public:
    ClGuiWaitCursor() { GuiWindows()->BeginWaitCursor(); }
    ~ClGuiWaitCursor() { GuiWindows()->EndWaitCursor(); }
    ClGuiWaitCursor(const ClGuiWaitCursor&) = delete;
    ClGuiWaitCursor& operator=(const ClGuiWaitCursor&) = delete;
};
