// An image-list double for the window layer's hooks: a list is a vector of
// image ids, with the overlays registered on it. A list loaded by
// description holds kLoadedImages ids from 1000. While a ClGuiKitImages
// lives its hooks are installed; it counts the lists alive.
#pragma once

#include <map>
#include <vector>

#include "classlib/services/sfcwin.h"

class ClGuiKitImages {
public:
    static constexpr int kLoadedImages = 4;

    ClGuiKitImages();
    ~ClGuiKitImages();
    ClGuiKitImages(const ClGuiKitImages&) = delete;
    ClGuiKitImages& operator=(const ClGuiKitImages&) = delete;

    // A new list holding these image ids.
    static HIMAGELIST Make(const std::vector<int>& images);
    // count ids first, first + 1, ...
    static HIMAGELIST MakeRange(int first, int count);
    static std::vector<int> Images(HIMAGELIST list);
    // overlay number -> image index.
    static std::map<int, int> Overlays(HIMAGELIST list);
    // The lists made and not destroyed.
    static int Live();
};
