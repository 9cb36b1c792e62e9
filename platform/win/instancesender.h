// The second start's end of the instance socket: hands frames to the
// instance published under a name ("platform/win/instancelistener.h").
//
// Connecting, every frame and every answer share one deadline, so a
// running instance that hangs cannot hang the sender. The sender trusts
// the socket because it lives in the user's private runtime folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/instancesocket.h"

enum class ClInstanceSend {
    kHandedOver,  // connected, and each frame was answered
    kNoInstance,  // nothing listens there
    kRefused,     // a listener closed the connection without answering
    kTimedOut,    // a listener is there but did not answer in time
};

// Sends frames (each a whole frame's bytes) in order, waiting for each one's answer.
ClInstanceSend WinInstanceSend(const std::string& folder, const std::string& name,
                               const std::vector<std::string>& frames, uint32_t timeoutMs = kInstanceTimeoutMs);
// A second start's hand-over: the address as a copied-data block when there
// is one, then, unless the start is hidden, the request to come to the
// front. A hidden start with no address sends nothing and is handed over
// once it reaches a listener.
ClInstanceSend WinInstanceHandOver(const std::string& folder, const std::string& name, const std::string& address,
                                   bool hidden, uint32_t timeoutMs = kInstanceTimeoutMs);
