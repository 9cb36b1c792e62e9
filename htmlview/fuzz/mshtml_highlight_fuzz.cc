// Feeds arbitrary bytes as a found document a viewer shows: its highlight
// elements are counted as the viewer counts them, and stepping through them
// forward and back, stopping and wrapping, selects every one in turn. Every
// index a step gives must name an element of the page (its text is
// selected), the one past the count must not, and nothing may crash or
// read outside the data.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "htmlview/mshtmlhighlight.h"
#include "platform/html/htmldomengine.h"

namespace {

[[noreturn]] void Fail()
{
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 18))
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ClHtmlDomEngine engine;
    if (FAILED(engine.Load("Orvp://Ns/стр.htm", bytes, "text/html")))
        return 0;
    long count = 0;
    if (FAILED(engine.CountElements(kMsHtmlHighlightTag, kMsHtmlHighlightId, count)) || count < 0)
        Fail();
    ClMsHtmlHighlights highlights;
    highlights.MovedTo(static_cast<long>(size % 7) - 1);
    highlights.Collected(count);
    if (highlights.Current() >= highlights.Count())
        Fail();
    if (count > 0 && SUCCEEDED(engine.SelectElementText(kMsHtmlHighlightTag, kMsHtmlHighlightId, count)))
        Fail();
    const long steps = count < 64 ? count + 2 : 66;
    for (int pass = 0; pass < 4; ++pass) {
        const bool forward = (pass & 1) == 0;
        const bool stopAtEnd = pass >= 2;
        for (long i = 0; i < steps; ++i) {
            const ClMsHtmlHighlights::Step step = highlights.NextStep(forward, stopAtEnd);
            if (!step.m_bMove) {
                if (count > 0)
                    Fail();
                break;
            }
            if (step.m_index < 0 || step.m_index >= count ||
                FAILED(engine.SelectElementText(kMsHtmlHighlightTag, kMsHtmlHighlightId, step.m_index)))
                Fail();
            highlights.MovedTo(step.m_index);
        }
    }
    return 0;
}
