// Reading full and mini dumps within their bounds (layouts in inqdumplayout.h).
#include <cstring>
#include <new>

#include "common/model/inqdumplayout.h"
#include "common/model/inquirydump.h"

namespace {

size_t Avail(const BYTE* from, const BYTE* limit) { return static_cast<size_t>(limit - from); }

}  // namespace

int ClInqDump::SetNewDump(const BYTE* dump)
{
    Reset();
    if (!dump)
        return -1;
    // Without a length the root's own first field is all there is.
    return SetNewDump(dump, InqNodeLength(dump));
}

int ClInqDump::SetNewDump(const BYTE* dump, size_t length)
{
    Reset();
    if (!dump || length < kInqNodeFixedSize)
        return -1;
    if (!ReadNode(dump, dump + length, 0)) {
        Reset();
        return -1;
    }
    return 1;
}

bool ClInqDump::ReadNode(const BYTE* dump, const BYTE* limit, int depth)
{
    if (depth > kMaxDepth || Avail(dump, limit) < kInqNodeFixedSize)
        return false;
    // The node lies within its own length, which lies within what it was given.
    const size_t nodeLength = InqNodeLength(dump);
    if (nodeLength < kInqNodeFixedSize || nodeLength > Avail(dump, limit))
        return false;
    const BYTE* end = dump + nodeLength;

    const size_t nameLength = InqNodeNameLength(dump);
    if (Avail(dump, end) < kInqNodeFixedSize + nameLength)
        return false;
    m_name = new (std::nothrow) char[nameLength + 1];
    if (!m_name)
        return false;
    std::memcpy(m_name, InqNodeName(dump), nameLength);
    m_name[nameLength] = '\0';

    // The binary length follows the highlight form: keep its 4 bytes out of
    // the highlight's reach.
    const BYTE* hilight = dump + InqNodeHilightOffset(nameLength);
    const size_t hilightTaken = m_hilight.Read(hilight, end - 4);
    if (hilightTaken == 0)
        return false;
    const size_t hilightLength = hilightTaken - kHilightFixedSize;
    const size_t binLength = InqNodeBinLength(dump, nameLength, hilightLength);
    const BYTE* bin = dump + InqNodeBinOffset(nameLength, hilightLength);
    if (binLength > Avail(bin, end))
        return false;
    if (binLength != 0 && SetBinPart(bin, static_cast<DWORD>(binLength)) != binLength)
        return false;

    // Each sub-node takes at least the fixed part, so the loop ends within
    // the node whatever count it claims.
    const BYTE* sub = bin + binLength;
    for (DWORD i = 0, count = InqNodeSubCount(dump); i < count; ++i) {
        if (Avail(sub, end) < kInqNodeFixedSize)
            return false;
        const size_t subLength = InqNodeLength(sub);
        ClInqDump* node = new (std::nothrow) ClInqDump;
        if (!node)
            return false;
        if (!node->ReadNode(sub, end, depth + 1) || m_subItems.Add(node) < 0) {
            delete node;
            return false;
        }
        sub += subLength;
    }
    return true;
}

int ClInqDump::SetMiniDump(const BYTE* dump, size_t length)
{
    if (!dump)
        return -1;
    ClHilightData hilight;
    const size_t taken = hilight.Read(dump, dump + length);
    if (taken == 0 || length - taken > 0xFFFFFFFFu)
        return -1;
    m_hilight = hilight;
    SetBinPart(dump + taken, static_cast<DWORD>(length - taken));
    return 1;
}
