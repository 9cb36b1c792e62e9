/*
 * Hashes a C string for the maps; null and empty text both give 0.
 */
#include "platform/framework/collhelp.h"

template <>
UINT HashKey<const char*>(const char* key)
{
    UINT hash = 0;
    for (const uint8_t* p = reinterpret_cast<const uint8_t*>(key); p && *p; ++p)
        hash = (hash << 5) + hash + *p;
    return hash;
}
