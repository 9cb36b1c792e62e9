// Position lists packed by the packers into plain byte copies, in either
// form, for the tests of the readers.
#pragma once

#include <cstdlib>
#include <vector>

#include "common/model/coordpack.h"

namespace coordtest {

typedef std::vector<BYTE> Bytes;
typedef std::vector<DWORD> Coords;

// The first form (16-bit words), as bytes.
inline Bytes Pack1(const Coords& coords)
{
    WORD* packed = nullptr;
    const DWORD size = CoordPack(static_cast<DWORD>(coords.size()), coords.data(), &packed);
    const BYTE* bytes = reinterpret_cast<const BYTE*>(packed);
    Bytes out(bytes, bytes + size);
    std::free(packed);
    return out;
}

// The second form, the word index's.
inline Bytes Pack2(const Coords& coords)
{
    BYTE* packed = nullptr;
    const DWORD size = CoordPack2(static_cast<DWORD>(coords.size()), coords.data(), &packed);
    Bytes out(packed, packed + size);
    std::free(packed);
    return out;
}

}  // namespace coordtest
