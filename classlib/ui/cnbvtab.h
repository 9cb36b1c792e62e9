// CNBVTab: one tab of a tab view: its title, the text that becomes the
// document's title while it is current (the frame title), private copies
// of its picture and icon with their sizes, the animation its owner
// remembers for it, the sizes the layout gave it, the caller's object and
// data (not owned) and the window it shows (owned).
//
// Deleting a tab first lets its owner drop what it keeps per tab
// (DelTabExtInfo), then destroys the icon copy and deletes the window
// object and the picture copy.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/framework/object.h"
#include "platform/ui/uigdi.h"
#include "classlib/services/sfcwin.h"

class CAnimateCtrl;
class CNBTabView;
class CWnd;

class CNBVTab : public CObject {
public:
    CNBVTab(CNBTabView* owner, LPCSTR title);
    ~CNBVTab() override;
    CNBVTab(const CNBVTab&) = delete;
    CNBVTab& operator=(const CNBVTab&) = delete;

    // Takes a copy of icon when its size can be read (the previous copy
    // goes) and lays the owner out.
    void SetIcon(HICON icon);
    // Takes a copy of bitmap and its size and lays the owner out; FALSE
    // (picture size 0) when the bitmap cannot be read. A non-null animation
    // is remembered.
    BOOL SetPicture(CBitmap* bitmap, CAnimateCtrl* animation);

    // An icon's size from its mask: a monochrome icon's mask holds the AND
    // and XOR halves one above the other, so it counts half its height.
    static void IconSizeFromMask(int maskWidth, int maskHeight, BOOL colour, int* width, int* height);

    CNBTabView* m_pOwner;
    CString m_strTitle;
    CString m_strFrameTitle;
    CBitmap m_bmpPicture;
    HICON m_hIcon = nullptr;
    CAnimateCtrl* m_pAnimation = nullptr;
    int32_t m_nPictureHeight = 0, m_nPictureWidth = 0;
    int32_t m_nIconHeight = 0, m_nIconWidth = 0;
    int32_t m_nTabHeight = 0, m_nTabWidth = 0;
    int32_t m_bTruncated = 0;
    CObject* m_pObject = nullptr;
    void* m_pData = nullptr;
    CWnd* m_pWnd = nullptr;
};
