// Fuzz target: the text search control's highlight data as stored and
// imported inquiries hand it over. Accepted data must hold its text's NUL
// inside the data, give a text as long as the bytes before that NUL, a
// refinement of 0 or 1, and the distance from the four bytes after the NUL
// when they are there (6 otherwise); refused data must be 4 bytes or less
// or hold no NUL after the flag; accepted data written again reads back
// the same. The data is copied to a block of its own size, so a read past
// it is caught by the sanitizers.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/model/hilightdata.h"
#include "common/model/texthilight.h"
#include "platform/win/lebytes.h"

namespace {

[[noreturn]] void Fail() { std::abort(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    const uint8_t* block = bytes.empty() ? nullptr : bytes.data();
    TAV_TEXT_HILIGHT read;
    const bool ok = ReadTextHilight(block, bytes.size(), &read);
    const void* nul = size > 4 ? std::memchr(data + 4, 0, size - 4) : nullptr;
    if (ok != (nul != nullptr))
        Fail();
    if (!ok)
        return 0;
    const size_t length = static_cast<size_t>(static_cast<const uint8_t*>(nul) - (data + 4));
    if (static_cast<size_t>(read.m_strText.GetLength()) != length ||
        std::memcmp(read.m_strText.GetString(), data + 4, length) != 0)
        Fail();
    if (read.m_nRefine != (LeLoad32(data) != 0 ? 1u : 0u))
        Fail();
    const size_t rest = size - 4 - length - 1;
    if (read.m_nDistance != (rest >= 4 ? LeLoad32(data + 4 + length + 1) : 6u))
        Fail();
    // Written again, the data reads back as what was read.
    ClHilightData again;
    TAV_TEXT_HILIGHT reread;
    if (!WriteTextHilight(20, read, &again) || !ReadTextHilight(again.GetData(), again.GetDataLength(), &reread) ||
        reread.m_nRefine != read.m_nRefine || reread.m_strText != read.m_strText ||
        reread.m_nDistance != read.m_nDistance)
        Fail();
    return 0;
}
