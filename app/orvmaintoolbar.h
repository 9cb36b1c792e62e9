// ClOrvMainToolBar: the main window's toolbar of large buttons.
//
// Its buttons come from a TOOLBAR resource (LoadToolBar) and its pictures
// from three picture strips of the same resource module: the normal one
// given to SetPictures, the hot one (bitmap 144) shown under the pointer
// and the disabled one (bitmap 145). Images are always 36×36 (the bitmap
// size), whatever the resource says, and buttons are at least 7 pixels
// wider and higher than that. Its window (ClOrvToolBarWindow) paints a
// vertical gradient behind the buttons and draws them without edges.
//
// Everything but the window works without one: the buttons' places, the
// picture each shows in each state and the states the frame's command
// updates set are kept here, so the window only draws and forwards input.
//
// Commands, tooltips and flying prompts are the framework toolbar's: a
// click sends WM_COMMAND to the frame, the tooltip is the prompt's tip part
// and with CBRS_FLYBY the frame's message pane shows the prompt while the
// pointer rests on a button. A command update may change a button's image
// (SetButtonImage on its CCmdUI).
#pragma once

#include <memory>
#include <vector>

#include "app/orvimagestrip.h"
#include "platform/ui/uicolour.h"
#include "platform/ui/uitoolbar.h"

// The pictures of the main toolbar's buttons: normal, under the pointer, disabled.
constexpr UINT IDB_MAINTOOLBAR = 142;
constexpr UINT IDB_MAINTOOLBAR_HOT = 144;
constexpr UINT IDB_MAINTOOLBAR_DISABLED = 145;
// The size every main toolbar image has.
constexpr int kOrvToolBarBitmap = 36;
// Room a separator takes, and the bar's margin around its buttons.
constexpr int kOrvToolBarSeparator = 8;
constexpr int kOrvToolBarMargin = 2;

// The gradient behind the buttons: the colour of row of height rows, from
// RGB(0xE9, 0xE4, 0xD9) at the top to RGB(0xC8, 0xC4, 0xBC) at the bottom.
COLORREF OrvToolBarGradient(int row, int height);

class ClOrvMainToolBar : public CToolBar {
    DECLARE_DYNCREATE(ClOrvMainToolBar)

public:
    enum Pictures { kNormal, kHot, kDisabled };

    ClOrvMainToolBar();
    ~ClOrvMainToolBar() override;

    // The buttons of TOOLBAR resourceId of module (null: the program), the
    // sizes (buttons: image + 7), then the pictures of bitmap 142 of that
    // module. FALSE, and the bar unchanged, when the resource is missing or
    // refused.
    BOOL LoadToolBar(UINT resourceId, HINSTANCE module = nullptr);
    // Makes the three image lists anew: bitmapId of the toolbar's module
    // for the normal pictures, 144 and 145 for the hot and the disabled
    // ones, their depth from bitmapId's bits per pixel. A picture that is
    // missing leaves its list empty.
    BOOL SetPictures(UINT bitmapId);

    SIZE GetBitmapSize() const { return m_sizeBitmap; }
    SIZE GetButtonSize() const;
    // The list of one set of pictures, or null before SetPictures.
    const ClOrvImageStrip* GetImageList(Pictures which) const { return m_lists[which].get(); }

    int GetButtonImage(int index) const override;
    // The image button index shows from now on (TB_CHANGEBITMAP); FALSE for
    // a separator or an index out of range.
    BOOL ChangeBitmap(int index, int image);
    BOOL IsButtonEnabled(int index) const;
    void EnableButton(int index, BOOL on);

    // Button index's place in the bar's window (empty for an index out of
    // range); the button under point, -1 for none or a separator; the
    // room all buttons take.
    RECT GetItemRect(int index) const;
    int HitTest(POINT point) const;
    SIZE CalcSize() const;
    // The picture button index shows: the disabled one when disabled, the
    // hot one when hot, else the normal one; empty when none.
    const wxImage& GetButtonPicture(int index, bool hot) const;

protected:
    wxWindow* NewChildWindow(wxWindow* parent, int toolkitId, const wxPoint& at, const wxSize& size,
                             long toolkitStyle) override;
    void OnIdleUpdate();
    // The bar's window is drawn again, and its size follows.
    void Changed();

    DECLARE_MESSAGE_MAP()

private:
    HINSTANCE m_hModule = nullptr;
    SIZE m_sizeButton{23, 22};
    SIZE m_sizeBitmap{kOrvToolBarBitmap, kOrvToolBarBitmap};
    std::unique_ptr<ClOrvImageStrip> m_lists[3];
    std::vector<int> m_images;    // per item: its image, -1 for a separator
    std::vector<BOOL> m_enabled;  // per item
};
