// A reference-book id from its high and low parts, as the tests write ids.
#pragma once

#include <cstdint>

#include "engine/store/refbookid.h"

namespace enginetest {

inline REF_BOOK_ID Id(uint16_t high, uint32_t low)
{
    return REF_BOOK_ID(sBOOK_ID{high, low});
}

}  // namespace enginetest
