/*
 * Folds a lemma and its part of speech into a 32-bit id, one byte at a time.
 */
#include "platform/wordforms/wflexid.h"

#include "platform/win/codepage.h"

namespace {

constexpr uint32_t kFnvOffsetBasis = 0x811C9DC5u;
constexpr uint32_t kFnvPrime = 0x01000193u;

uint32_t Step(uint32_t h, uint8_t byte)
{
    // Unsigned multiplication wraps, which supplies the mod 2^32 of the formula.
    return (h ^ byte) * kFnvPrime;
}

}  // namespace

uint32_t WfLexemeId(std::string_view lemma, WFPOS pos)
{
    uint32_t h = kFnvOffsetBasis;
    for (const char c : lemma)
        h = Step(h, Cp1251FoldCase(static_cast<uint8_t>(c)));
    // A negative code keeps its two's complement bytes: WFPOS_UNKNOWN (-1) hashes as four 0xFF
    // bytes.
    const uint32_t code = static_cast<uint32_t>(static_cast<int32_t>(pos));
    for (int shift = 0; shift < 32; shift += 8)
        h = Step(h, static_cast<uint8_t>(code >> shift));
    return h == 0 ? 1 : h;
}
