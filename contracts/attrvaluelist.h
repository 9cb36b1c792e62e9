// The value list: the block in which the values of one attribute of one
// document pass between the engine, the storage objects and the GUI.
// Little-endian:
//
//   OFFSET  SIZE  MEANING
//   0       4     length: the bytes after this field (4 + the values)
//   4       4     count of values (the ID list of the attribute whose type
//                 id is 3 holds its first value here instead, length 4)
//   8       ...   the values, one after another:
//                   ID storage (kinds 0, 2): 32-bit ids
//                   kind 3: 6-byte reference-book ids (key form)
//                   kind 1, types 2 and 3: 4-byte values
//                   kind 1, texts: 16-bit length (text length + 1), the
//                   text, its zero
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win/lebytes.h"

constexpr size_t kAttrValueHeader = 8;
// The most values an ID list carries.
constexpr int kAttrMaxIdValues = 1022;

inline uint32_t AttrListLength(const uint8_t* list)
{
    return LeLoad32(list);
}
inline uint32_t AttrListCount(const uint8_t* list)
{
    return LeLoad32(list + 4);
}
