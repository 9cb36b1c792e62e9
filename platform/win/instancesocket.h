// What the two ends of the instance socket share: the file names inside
// the runtime folder ("platform/win/runtimefolder.h") and the one time-out.
//
// NAME.lock is the holder's flock file, NAME.sock the stream socket it
// listens on. Only the lock's holder ever creates or removes the socket
// file; the lock file itself is never removed, so two processes cannot
// each lock a different file of the same name.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>

#include <chrono>
#include <cstdint>
#include <string>

// How long a sender waits for the running instance, and a receiver for a
// sender's frames, unless told otherwise.
constexpr uint32_t kInstanceTimeoutMs = 5000;

using ClInstanceClock = std::chrono::steady_clock;

std::string InstanceLockPath(const std::string& folder, const std::string& name);
// False when the path does not fit a socket address.
bool InstanceSocketAddress(const std::string& folder, const std::string& name, sockaddr_un* address);
// Polls fd for events until deadline: 0 when ready, ETIMEDOUT, or an errno.
// A wake descriptor (>= 0) that becomes readable ends the wait with ECANCELED.
int InstanceWait(int fd, short events, ClInstanceClock::time_point deadline, int wake = -1);
