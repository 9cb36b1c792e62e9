// Fuzz target: any bytes as a visit log file. Reading never crashes, hangs
// or reads outside the input; a log it takes is written, and the written
// text always reads back as a log with the same entries (same text length:
// siblings may come in another order).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/app/orvvisitlog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so that the sanitizer sees any read past the end.
    std::vector<char> input(data, data + size);
    ClOrvVisitLog log;
    if (!log.Load(input.data(), input.size(), nullptr))
        return 0;
    const std::string written = log.GetText("OrvLog.xsl");
    ClOrvVisitLog again;
    if (!again.Load(written.data(), written.size(), nullptr))
        std::abort();
    if (again.GetText("OrvLog.xsl").size() != written.size())
        std::abort();
    return 0;
}
