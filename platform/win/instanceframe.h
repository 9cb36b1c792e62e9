// The frames that a second start of the program sends to the running
// instance over its socket.
//
//   OFFSET  SIZE    MEANING
//   0       4       kind, u32 LE: 1 a copied-data block, 2 come to the front
//   4       4       length of the bytes that follow, u32 LE, at most 64 KiB
//   8       length  the bytes: for kind 1 the address and its terminating
//                   zero; kind 2 has none
//
// The receiver answers one byte for each frame once it has queued it. The
// bytes come from another process and are read as hostile: a length above
// the limit, an unknown kind or a kind 2 with bytes refuses the connection
// whole; a kind-1 block is text up to its first zero, or up to its end
// when it has none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/win/lebytes.h"

constexpr uint32_t kInstanceKindCopyData = 1;
constexpr uint32_t kInstanceKindActivate = 2;
constexpr size_t kInstanceFrameHeader = 8;
constexpr uint32_t kInstanceFrameMaxLength = 64 * 1024;

inline uint32_t InstanceFrameKind(const uint8_t* frame) { return LeLoad32(frame); }
inline uint32_t InstanceFrameLength(const uint8_t* frame) { return LeLoad32(frame + 4); }

struct ClInstanceFrame {
    uint32_t m_kind = 0;
    std::string m_text;  // kind 1: the block as text, without its zero
};

enum class ClInstanceParse {
    kNeedMore,  // no whole frame yet
    kFrame,     // *frame filled, *used bytes consumed
    kRefused,   // the sender broke the rules: drop the connection
};

// Reads the frame at the start of [data, data + size).
ClInstanceParse InstanceParseFrame(const uint8_t* data, size_t size, ClInstanceFrame* frame, size_t* used);

// A kind-1 frame carrying address with its terminating zero.
std::string InstanceCopyDataFrame(const std::string& address);
// A kind-2 frame.
std::string InstanceActivateFrame();
