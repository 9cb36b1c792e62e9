// One image list of the main toolbar, without a window: images of one size
// cut from picture strips, white standing for "no picture".
//
// A strip adds every whole image of its width (width / image width, left to
// right); a strip lower than the images fills their top rows and leaves the
// rest clear, a higher one is cut. Whatever the strip's size, nothing is
// read outside it, and an image the list does not hold is empty.
#pragma once

#include <vector>

#include <wx/image.h>

#include "platform/win/types.h"

class ClOrvImageStrip {
public:
    // A list of images of size, with the creation flags (depth and mask)
    // and the initial count.
    ClOrvImageStrip(SIZE size, UINT flags, int initialCount)
        : m_size(size), m_flags(flags), m_initialCount(initialCount)
    {
    }

    // Adds the images of strip, white (RGB(255, 255, 255)) as the mask;
    // the count added.
    int AddMasked(const wxImage& strip);

    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    // Image index, with alpha; an empty image (not IsOk) for one not held.
    const wxImage& GetImage(int index) const;

    SIZE GetImageSize() const { return m_size; }
    UINT GetFlags() const { return m_flags; }
    int GetInitialCount() const { return m_initialCount; }

private:
    SIZE m_size;
    UINT m_flags;
    int m_initialCount;
    std::vector<wxImage> m_images;
};
