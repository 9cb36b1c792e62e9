// ClSfcSplash: a picture in a borderless window centred on the screen,
// above the others and not in the task bar, the size of its picture, while
// the program starts or ends.
//
// The picture comes from a resource of instance (a name below 0x10000 is
// its id), a bitmap file, or an entry of a cabinet, where numbered
// variants of the entry are picked by the time ("classlib/ui/sfcsplashcab.h").
// Files and cabinet entries are read as outside input
// ("classlib/ui/sfcsplashbmp.h").
//
// The window lives on the main thread like every other; ClSfcSplashRun
// ("classlib/ui/sfcsplashrun.h") keeps its timing: it closes by itself
// after the closing time (timer 1; 0: never), by a key or a left click
// while cancelling is allowed (held off while it is first shown), and by
// CloseWindow no earlier than the minimum time after it was shown:
// CloseWindow runs the event loop meanwhile.
//
// The splash repaints only while events run. Start-up code that keeps the
// main thread busy for long should let events run between its steps (the
// toolkit's yield), or the splash stays as it was first drawn.
#pragma once

#include "classlib/ui/sfcsplashrun.h"
#include "platform/framework/cstring.h"
#include "platform/ui/uigdi.h"
#include "platform/ui/uiwnd.h"

class ClStreamCab;
class wxGUIEventLoop;

class ClSfcSplash : public CWnd, private ISfcSplashWindow {
public:
    ClSfcSplash();
    ~ClSfcSplash() override;

    // Shows name (see above; with a non-empty cabinet, an entry of it).
    // The cancel switch takes cancel first. FALSE for a null name, a
    // picture that does not load or a window that cannot be made; a
    // splash still showing is closed before the new one shows.
    BOOL Create(HINSTANCE instance, LPCSTR name, UINT closeAfter, BOOL cancel, LPCSTR cabinet);
    using CWnd::Create;
    // The cancel switch takes cancel; a running splash closes once minimum
    // milliseconds have passed since it was shown (at once when they
    // have), or earlier when dismissed; then its picture goes.
    void CloseWindow(UINT minimum, BOOL cancel);
    BOOL IsCancelAvailable() const { return m_run.IsCancelAvailable(); }
    // The previous value.
    BOOL SetCancelAvailable(BOOL cancel) { return m_run.SetCancelAvailable(cancel); }
    BOOL IsRunning() const { return m_run.IsRunning() ? TRUE : FALSE; }
    const CBitmap& GetBitmap() const { return m_bitmap; }

protected:
    // Makes and shows the window for the picture.
    BOOL Create();
    // The picture of the entry of cabinet chosen now, or an empty bitmap.
    wxBitmap LoadImageFromCab(LPCSTR name, LPCSTR cabinet);
    // The entry of cabinet to show now ("" when the named one does not
    // open), probed with stream.
    CString GetImageFile(LPCSTR cabinet, LPCSTR name, int* flag, ClStreamCab* stream);
    // Closes the splash at once.
    void StopThread();

    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnLButtonDown(UINT flags, POINT point);
    afx_msg void OnPaint();

    DECLARE_MESSAGE_MAP()

private:
    bool ShowSplash() override;
    void StartCloseTimer(UINT milliseconds) override;
    void RunEvents(uint64_t milliseconds) override;
    void DestroySplash() override;

    bool LoadPicture(HINSTANCE instance, LPCSTR name, LPCSTR cabinet);

    ClSfcSplashRun m_run{this};
    CBitmap m_bitmap;
    // The event loop CloseWindow runs, ended when the splash goes.
    wxGUIEventLoop* m_pLoop = nullptr;
};
