// A picture in a resource module, as a description names it: the module,
// the bitmap or icon, and how to cut it.
#pragma once

#include <string>

struct PictureDesc {
    std::string m_module;    // Windows-1251 file name or path
    std::string m_resource;  // the name, or the digits of a numeric resource
    bool m_numeric = false;
    int m_width = 16;
    // Image lists: images first..first+count-1 when both are above 0.
    // Icons: m_hasIndex when width and index were both given; m_first is the index.
    int m_first = 0;
    int m_count = 0;
    bool m_hasIndex = false;
};
