// Tiny Windows executables for tests: a DOS header, the PE headers with one
// ".rsrc" section, and a version resource (type 16, name 1, language
// 0x409) whose fixed file information holds the given version. Nothing
// runs; the bytes only have to lead to the version the way a real image's
// do.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/lebytes.h"

namespace petest {

constexpr uint32_t kResourceRva = 0x1000;
constexpr uint32_t kResourceFile = 0x200;

inline void Put16(std::string& b, size_t at, uint16_t v) { LeStore16(reinterpret_cast<uint8_t*>(&b[at]), v); }
inline void Put32(std::string& b, size_t at, uint32_t v) { LeStore32(reinterpret_cast<uint8_t*>(&b[at]), v); }

// wide: the 64-bit optional header.
inline std::string BuildPe(uint32_t versionMs, uint32_t versionLs, bool wide = false)
{
    const uint32_t optionalSize = wide ? 240 : 224;
    const uint32_t resourceSize = 0x58 + 92;
    std::string b(kResourceFile + resourceSize, '\0');
    b[0] = 'M';
    b[1] = 'Z';
    Put32(b, 0x3C, 0x40);
    b.replace(0x40, 4, std::string("PE\0\0", 4));
    Put16(b, 0x44, wide ? 0x8664 : 0x14C);
    Put16(b, 0x46, 1);  // one section
    Put16(b, 0x54, static_cast<uint16_t>(optionalSize));
    const size_t optional = 0x58;
    Put16(b, optional, wide ? 0x20B : 0x10B);
    Put32(b, optional + (wide ? 0x6C : 0x5C), 16);
    const size_t dirs = optional + (wide ? 0x70 : 0x60);
    Put32(b, dirs + 2 * 8, kResourceRva);
    Put32(b, dirs + 2 * 8 + 4, resourceSize);
    const size_t section = optional + optionalSize;
    b.replace(section, 5, ".rsrc");
    Put32(b, section + 0x08, resourceSize);
    Put32(b, section + 0x0C, kResourceRva);
    Put32(b, section + 0x10, resourceSize);
    Put32(b, section + 0x14, kResourceFile);
    // Type 16 -> name 1 -> language 0x409 -> data entry -> VS_VERSIONINFO.
    const size_t r = kResourceFile;
    Put16(b, r + 0x0E, 1);
    Put32(b, r + 0x10, 16);
    Put32(b, r + 0x14, 0x80000000 | 0x18);
    Put16(b, r + 0x18 + 0x0E, 1);
    Put32(b, r + 0x28, 1);
    Put32(b, r + 0x2C, 0x80000000 | 0x30);
    Put16(b, r + 0x30 + 0x0E, 1);
    Put32(b, r + 0x40, 0x409);
    Put32(b, r + 0x44, 0x48);
    Put32(b, r + 0x48, kResourceRva + 0x58);
    Put32(b, r + 0x4C, 92);
    const size_t v = r + 0x58;
    Put16(b, v, 92);
    Put16(b, v + 2, 52);
    const char16_t key[] = u"VS_VERSION_INFO";
    for (size_t i = 0; i < 16; ++i)
        Put16(b, v + 6 + 2 * i, key[i]);
    Put32(b, v + 40, 0xFEEF04BD);
    Put32(b, v + 44, 0x10000);
    Put32(b, v + 48, versionMs);
    Put32(b, v + 52, versionLs);
    return b;
}

}  // namespace petest
