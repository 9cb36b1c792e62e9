// CAnimateCtrl: the framework's animation control, over a window of our own.
//
// The "video" is a picture resource of the current resource module
// (SfcGetResourceHandle): video/ID.png, a strip of square frames side by
// side (its width a multiple of its height). Play shows frames from..to
// (to -1: the last) every kFrameMs milliseconds on a window timer, repeat
// times or (-1) endlessly; Stop keeps the frame shown. With ACS_CENTER the
// frame is centred in the window, else at its top-left; with
// ACS_TRANSPARENT the window's background is the button face behind it.
#pragma once

#include <memory>

#include "platform/ui/uiwnd.h"

class wxBitmap;

constexpr DWORD ACS_CENTER = 0x0001;
constexpr DWORD ACS_TRANSPARENT = 0x0002;

class CAnimateCtrl : public CWnd {
    DECLARE_DYNAMIC(CAnimateCtrl)

public:
    static constexpr UINT kFrameMs = 100;

    CAnimateCtrl();
    ~CAnimateCtrl() override;

    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // FALSE when the resource is missing or is not a strip of frames.
    BOOL Open(UINT id);
    void Close();
    // FALSE without an opened video or a window.
    BOOL Play(UINT from, UINT to, UINT repeat);
    BOOL Stop();
    BOOL IsPlaying() const { return m_bPlaying; }
    int GetFrameCount() const { return m_nFrames; }
    int GetFrame() const { return m_nFrame; }

protected:
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);

    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<wxBitmap> m_strip;
    DWORD m_dwAnimStyle = 0;
    int m_nFrames = 0;
    int m_nFrame = 0;
    int m_nFrom = 0;
    int m_nTo = 0;
    int m_nRepeatsLeft = 0;  // -1: endless
    BOOL m_bPlaying = FALSE;
};
