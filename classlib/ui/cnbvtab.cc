/*
 * Ties the lifetime of a tab's resources to the tab and has the owning view lay out again when its
 * picture or icon changes. Sizes are read from the source picture and stored beside the private
 * copy. Calls to the owner are skipped when the tab has none.
 */
#include "classlib/ui/cnbvtab.h"

#include <wx/icon.h>

#include "classlib/ui/cnbtabview.h"
#include "platform/ui/uiimages.h"

CNBVTab::CNBVTab(CNBTabView* owner, LPCSTR title) : m_pOwner(owner), m_strTitle(title != nullptr ? title : "") {}

CNBVTab::~CNBVTab()
{
    // Comes first so that an override still sees the tab with its icon and window.
    if (m_pOwner != nullptr)
        m_pOwner->DelTabExtInfo(this);
    if (m_hIcon != nullptr)
        UiIconDestroy(m_hIcon);
    delete m_pWnd;
}

void CNBVTab::IconSizeFromMask(int maskWidth, int maskHeight, BOOL colour, int* width, int* height)
{
    *width = maskWidth;
    *height = colour ? maskHeight : maskHeight / 2;
}

void CNBVTab::SetIcon(HICON icon)
{
    const wxIcon picture = UiIconOf(icon);
    if (!picture.IsOk())
        return;
    // Copying before the old icon is destroyed keeps the old one, with its sizes, when the copy
    // fails.
    HICON copy = UiIconCopy(icon);
    if (copy == nullptr)
        return;
    // The toolkit's icons are colour pictures: the mask is as high as the icon.
    int width = 0, height = 0;
    IconSizeFromMask(picture.GetWidth(), picture.GetHeight(), TRUE, &width, &height);
    if (m_hIcon != nullptr)
        UiIconDestroy(m_hIcon);
    m_hIcon = copy;
    m_nIconWidth = width;
    m_nIconHeight = height;
    if (m_pOwner != nullptr)
        m_pOwner->LayoutTabs();
}

BOOL CNBVTab::SetPicture(CBitmap* bitmap, CAnimateCtrl* animation)
{
    if (animation != nullptr)
        m_pAnimation = animation;
    BITMAP info{};
    const BOOL copied = bitmap != nullptr && bitmap->GetBitmap(&info) && m_bmpPicture.CopyFrom(*bitmap);
    if (copied) {
        m_nPictureWidth = info.bmWidth;
        m_nPictureHeight = info.bmHeight;
    } else {
        // A null or unreadable bitmap also drops the earlier picture.
        m_bmpPicture.DeleteObject();
        m_nPictureWidth = 0;
        m_nPictureHeight = 0;
    }
    if (m_pOwner != nullptr)
        m_pOwner->LayoutTabs();
    return copied;
}
