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

#include "platform/win/picturedesc.h"

bool SfcParseImageListDesc(const char* description, PictureDesc* desc);
bool SfcParseIconDesc(const char* description, PictureDesc* desc);
