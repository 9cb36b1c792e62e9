// A second start for the instance tests, run as a process of its own:
//   instance_peer FOLDER NAME TIMEOUT_MS [--as-uid UID] [-Hidden] [ADDRESS]
// hands over to the instance published as NAME in FOLDER (dropping to UID
// first, when given and allowed) and exits 0 when handed over, 2 when no
// instance listens, 3 when the instance did not answer in time, 4 when the
// user could not be changed, 5 when the instance refused this sender.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/win/instancesender.h"

int main(int argc, char** argv)
{
    if (argc < 4)
        return 64;
    std::string address;
    bool hidden = false;
    for (int i = 4; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--as-uid" && i + 1 < argc) {
            const auto uid = static_cast<uid_t>(std::strtoul(argv[++i], nullptr, 10));
            if (::setgid(uid) != 0 || ::setuid(uid) != 0)
                return 4;
        } else if (arg == "-Hidden") {
            hidden = true;
        } else {
            address = arg;
        }
    }
    switch (WinInstanceHandOver(argv[1], argv[2], address, hidden, static_cast<uint32_t>(std::atoi(argv[3])))) {
    case ClInstanceSend::kHandedOver:
        return 0;
    case ClInstanceSend::kNoInstance:
        return 2;
    case ClInstanceSend::kTimedOut:
        return 3;
    case ClInstanceSend::kRefused:
        return 5;
    }
    return 1;
}
