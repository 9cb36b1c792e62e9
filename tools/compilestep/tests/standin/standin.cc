// A stand-in for the compiler in the compile step's tests. It writes its
// arguments, one per line, to the file named by ORV_STANDIN_ARGS (when
// set), then plays the script in the file named by ORV_STANDIN_SCRIPT line
// by line: a plain line is written to standard output with its LF and
// flushed; the commands are
//   !exit N   ends with exit status N (the script's end: status 0)
//   !wait     waits up to ten seconds for SIGTERM, then goes on (exit 9
//             when none came)
//   !die      ends by SIGTERM, once it came (waiting up to ten seconds)
// Like the compiler, it catches SIGTERM from its start, so a signal sent
// before the script reaches its wait is not lost.
//   !crash    ends by SIGKILL
//   !close    closes standard output and goes on
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

volatile std::sig_atomic_t g_term = 0;

void OnTerm(int) { g_term = 1; }

}  // namespace

int main(int argc, char** argv)
{
    std::signal(SIGTERM, OnTerm);
    if (const char* path = std::getenv("ORV_STANDIN_ARGS")) {
        std::ofstream args(path, std::ios::binary);
        for (int i = 1; i < argc; ++i)
            args << argv[i] << '\n';
    }
    const char* script = std::getenv("ORV_STANDIN_SCRIPT");
    std::ifstream in(script ? script : "", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("!exit ", 0) == 0)
            return std::atoi(line.c_str() + 6);
        if (line == "!wait" || line == "!die") {
            for (int i = 0; i < 1000 && !g_term; ++i)
                ::usleep(10000);
            if (!g_term)
                return 9;
            if (line == "!die") {
                std::signal(SIGTERM, SIG_DFL);
                std::raise(SIGTERM);
            }
        } else if (line == "!crash") {
            std::raise(SIGKILL);
        } else if (line == "!close") {
            std::fclose(stdout);
        } else {
            std::fputs(line.c_str(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        }
    }
    return 0;
}
