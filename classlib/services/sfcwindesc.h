// Descriptions of pictures in resource modules, as the configuration
// writes them:
//   image list  "module,bitmap[,width,first,count]"
//   icon        "module,icon[,width,index]"
// split at ',' with blanks trimmed (SfcParseString). A resource written
// "#" followed by decimal digits is numeric; any other text is a name. The
// width defaults to 16.
//
// Refused (false): a null or empty module or resource, and a width, first,
// count or index that is given but is not a decimal number, or a width
// that is not above 0 (cutting a bitmap into pieces of no width has no
// answer).
#pragma once

#include <cstdint>
#include <string>

struct SfcPictureDesc {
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

bool SfcParseImageListDesc(const char* description, SfcPictureDesc* desc);
bool SfcParseIconDesc(const char* description, SfcPictureDesc* desc);
