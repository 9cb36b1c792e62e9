/*
 * Builds and reads frames of an 8-byte header and a body. The parser judges the header before it
 * asks for the body, so a bad frame is refused from its first 8 bytes. The outputs are written
 * only for kFrame.
 */
#include "platform/win/instanceframe.h"

#include <cstring>

namespace {

std::string Frame(uint32_t kind, const char* bytes, size_t length)
{
    std::string frame(kInstanceFrameHeader, '\0');
    auto* header = reinterpret_cast<uint8_t*>(frame.data());
    LeStore32(header, kind);
    LeStore32(header + 4, static_cast<uint32_t>(length));
    frame.append(bytes, length);
    return frame;
}

}  // namespace

ClInstanceParse InstanceParseFrame(const uint8_t* data, size_t size, ClInstanceFrame* frame, size_t* used)
{
    if (size < kInstanceFrameHeader)
        return ClInstanceParse::kNeedMore;
    const uint32_t kind = InstanceFrameKind(data);
    const uint32_t length = InstanceFrameLength(data);
    if (length > kInstanceFrameMaxLength)
        return ClInstanceParse::kRefused;
    if (kind != kInstanceKindCopyData && !(kind == kInstanceKindActivate && length == 0))
        return ClInstanceParse::kRefused;
    // The size is at least 8 here, so the subtraction cannot wrap.
    if (size - kInstanceFrameHeader < length)
        return ClInstanceParse::kNeedMore;
    const char* bytes = reinterpret_cast<const char*>(data + kInstanceFrameHeader);
    const void* zero = std::memchr(bytes, 0, length);
    frame->m_kind = kind;
    // A zero ends the text but not the frame: the 5 bytes "ab", zero, "cd" give the text "ab" and
    // 13 bytes used.
    frame->m_text.assign(bytes, zero != nullptr ? static_cast<const char*>(zero) - bytes : length);
    *used = kInstanceFrameHeader + length;
    return ClInstanceParse::kFrame;
}

std::string InstanceCopyDataFrame(const std::string& address)
{
    // The added 1 takes in the terminating zero, so an address over 65535 bytes makes a frame that
    // InstanceParseFrame refuses.
    return Frame(kInstanceKindCopyData, address.c_str(), address.size() + 1);
}

std::string InstanceActivateFrame()
{
    return Frame(kInstanceKindActivate, "", 0);
}
