// The configuration program of the GUI shell tests: appends its arguments,
// one a line, and then its working folder to the file named by
// $ORV_TEST_CONFIGPGM_LOG.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const char* path = std::getenv("ORV_TEST_CONFIGPGM_LOG");
    if (path == nullptr)
        return 1;
    FILE* log = std::fopen(path, "a");
    if (log == nullptr)
        return 1;
    for (int i = 0; i < argc; ++i)
        std::fprintf(log, "%s\n", argv[i]);
    char folder[PATH_MAX];
    std::fprintf(log, "%s\n", ::getcwd(folder, sizeof folder) != nullptr ? folder : "(unknown)");
    std::fclose(log);
    return 0;
}
