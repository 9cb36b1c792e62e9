// The compiler's progress output turned into calls on a compile sink.
//
// `orvbasemake --progress` writes one event per LF-terminated line, in
// Windows-1251:
//   R <low> <high>     SetRange(low, high)
//   P <pos>            SetPos(pos)
//   T <text>           SetText(text, 0)
//   L <level> <text>   CompileLogLine(text, level), the level forwarded as given
// Numbers are decimal 32-bit integers. The output is outside input: a line
// that does not parse (unknown kind, bad or out-of-range number) is
// skipped, a CR before the LF is dropped, a line longer than kMaxLine is
// skipped whole, and an unterminated tail is never relayed (a child that
// died while writing it may have cut a number short).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "contracts/orvcompileiface.h"

// Logs text as one line of the dialog's log: the log takes texts as they
// are, so each line carries its own CR LF.
void CompileLogLine(OrvICompileSink* sink, const std::string& text, int level);

class ClCompileLineRelay {
public:
    static constexpr size_t kMaxLine = 64 * 1024;

    // sink is borrowed and must outlive the relay.
    explicit ClCompileLineRelay(OrvICompileSink* sink) : m_sink(sink) {}

    // The next bytes of the output, cut anywhere.
    void Feed(const char* data, size_t size);

private:
    void Relay(std::string_view line);

    OrvICompileSink* m_sink;
    std::string m_line;       // the current line's bytes so far
    bool m_overlong = false;  // the current line passed kMaxLine: skipped up to its LF
};
