// Fuzz target: the frames a second start sends to the running instance.
// Any bytes read as a stream of frames must parse without a crash or a
// read outside the input; each frame consumes at least its header and no
// more than is there, its text holds no zero, and a kind-1 text framed
// again reads back unchanged.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/win/instanceframe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so that the sanitizer sees any read past the end.
    std::vector<uint8_t> input(data, data + size);
    size_t at = 0;
    for (;;) {
        ClInstanceFrame frame;
        size_t used = 0;
        if (InstanceParseFrame(input.data() + at, input.size() - at, &frame, &used) != ClInstanceParse::kFrame)
            break;
        if (used < kInstanceFrameHeader || used > input.size() - at || frame.m_text.size() > used - kInstanceFrameHeader ||
            std::memchr(frame.m_text.data(), 0, frame.m_text.size()) != nullptr)
            std::abort();
        at += used;
        if (frame.m_kind == kInstanceKindCopyData) {
            const std::string again = InstanceCopyDataFrame(frame.m_text);
            ClInstanceFrame reread;
            size_t rereadUsed = 0;
            if (InstanceParseFrame(reinterpret_cast<const uint8_t*>(again.data()), again.size(), &reread,
                                   &rereadUsed) != ClInstanceParse::kFrame ||
                reread.m_text != frame.m_text || rereadUsed != again.size())
                std::abort();
        }
    }
    return 0;
}
