/*
 * Cuts picture strips into equal images with alpha: AddMasked works out how many fit, CutImage
 * copies each one, and GetImage returns references into the stored list.
 */
#include "app/orvimagestrip.h"

#include <algorithm>

namespace {

// One image: the strip's part at left, white and whatever lies outside the
// strip clear.
wxImage CutImage(const wxImage& strip, int left, SIZE size)
{
    wxImage image(size.cx, size.cy);
    image.InitAlpha();
    unsigned char* alpha = image.GetAlpha();
    // InitAlpha starts out opaque, so rows below a low strip would show as solid without this
    // fill.
    std::fill(alpha, alpha + static_cast<size_t>(size.cx) * size.cy, 0);
    const int rows = std::min<int>(size.cy, strip.GetHeight());
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            const unsigned char r = strip.GetRed(left + x, y);
            const unsigned char g = strip.GetGreen(left + x, y);
            const unsigned char b = strip.GetBlue(left + x, y);
            image.SetRGB(x, y, r, g, b);
            // IsTransparent also counts alpha below 128, so a pixel of alpha 100 becomes fully
            // clear while one of 200 keeps 200.
            const bool masked = (r == 255 && g == 255 && b == 255) || strip.IsTransparent(left + x, y);
            image.SetAlpha(x, y, masked ? 0 : strip.HasAlpha() ? strip.GetAlpha(left + x, y) : 255);
        }
    }
    return image;
}

}  // namespace

int ClOrvImageStrip::AddMasked(const wxImage& strip)
{
    if (!strip.IsOk() || m_size.cx <= 0 || m_size.cy <= 0)
        return 0;
    // Whole images only: 100 pixels at width 36 give 2, which keeps left + x in CutImage inside
    // the strip.
    const int count = strip.GetWidth() / m_size.cx;
    for (int i = 0; i < count; ++i)
        m_images.push_back(CutImage(strip, i * m_size.cx, m_size));
    return count;
}

const wxImage& ClOrvImageStrip::GetImage(int index) const
{
    static const wxImage kNone;
    return index >= 0 && index < GetImageCount() ? m_images[static_cast<size_t>(index)] : kNone;
}
