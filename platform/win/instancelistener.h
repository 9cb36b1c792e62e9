// The running instance's end of the instance socket.
//
// Publish takes primacy for a name inside a private runtime folder: an
// exclusive flock on NAME.lock (it goes with the process, so a dead holder
// never blocks the next one), then a fresh NAME.sock in place of whatever
// socket file a dead holder left. A thread of the listener's own accepts
// one sender at a time and reads its frames ("platform/win/instanceframe.h").
//
// Rules for a sender, each broken one dropping the connection with nothing
// more delivered:
//   1. the sender runs as this process's own user (the socket's peer
//      credentials), since an address handed over can open files and start
//      programs;
//   2. its frames keep the format's limits;
//   3. it sends each frame within the time-out of the connection.
// Each whole frame goes to the deliver function on the listener's thread;
// when that returns, one answer byte goes back.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "platform/win/instanceframe.h"
#include "platform/win/instancesocket.h"

class ClWinInstanceListener {
public:
    using Deliver = std::function<void(const ClInstanceFrame& frame)>;

    ClWinInstanceListener() = default;
    ~ClWinInstanceListener();
    ClWinInstanceListener(const ClWinInstanceListener&) = delete;
    ClWinInstanceListener& operator=(const ClWinInstanceListener&) = delete;

    // 0 once listening; EWOULDBLOCK when another live process holds the
    // name; another errno when the lock or the socket cannot be made.
    // folder must be a checked private folder.
    int Publish(const std::string& folder, const std::string& name, Deliver deliver);
    bool Published() const { return m_lock >= 0; }
    // Stops the thread and removes the socket file; the lock goes last.
    void Close();

    // Test hooks: the user a sender must be, and the time a sender has.
    void TestSetUser(uid_t user) { m_user = user; }
    void TestSetTimeout(uint32_t ms) { m_timeoutMs = ms; }

private:
    void Run();
    void Serve(int connection);

    Deliver m_deliver;
    std::string m_socketPath;
    int m_lock = -1;
    int m_socket = -1;
    int m_wake[2] = {-1, -1};
    std::atomic<uid_t> m_user{::geteuid()};
    uint32_t m_timeoutMs = kInstanceTimeoutMs;
    std::thread m_thread;
};
