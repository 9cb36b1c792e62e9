// Fuzz target: a hostile document's links read by the system check's link
// filter, as the check reads them and as the highlighter rewrites them.
// Broken links are checked; a link's target "opens" when its path has an
// even length. The check must find a faulty link exactly when the
// highlighted text (with marks the document cannot hold) differs from the
// text the filter gives with empty marks, and the filter with empty marks
// must give what the parser alone gives.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/streammem.h"
#include "classlib/services/htmlparser.h"
#include "classlib/services/sfccreate.h"
#include "storage/search/schsysbase.h"

namespace {

[[noreturn]] void Fail() { std::abort(); }

class ClSysBaseDouble : public ClSchSysBase {
protected:
    bool OpensStream(ClOrvDocParam& target) override { return target.m_strPath.GetLength() % 2 == 0; }
};

// A stream over the text, for one use.
IStream* Source(std::string& text)
{
    auto* stream = new ClStreamMem;
    stream->Create(reinterpret_cast<unsigned char*>(text.data()), static_cast<ULONG>(text.size()));
    return stream;
}

std::string ReadAll(IStream* stream, bool* failed)
{
    std::string text;
    char chunk[512];
    for (;;) {
        ULONG got = 0;
        const HRESULT hr = stream->Read(chunk, sizeof chunk, &got);
        text.append(chunk, got);
        if (FAILED(hr))
            *failed = true;
        if (hr != S_OK || got == 0)
            return text;
    }
}

std::string Highlighted(std::string& text, const char* begin, const char* end, bool* failed)
{
    auto* object = new ClSysBaseDouble;
    object->SetChecks({0, 0, 1});
    IStream* source = Source(text);
    const char* marks[2] = {begin, end};
    IStream* out = nullptr;
    std::string result;
    if (object->CreateLightStream(source, marks, &out) == S_OK) {
        result = ReadAll(out, failed);
        out->Release();
    } else {
        *failed = true;
    }
    source->Release();
    object->InternalRelease();
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find('\x01') != std::string::npos || text.find('\x02') != std::string::npos)
        return 0;

    auto* checker = new ClSysBaseDouble;
    checker->SetChecks({0, 0, 1});
    IStream* source = Source(text);
    bool found = false;
    const HRESULT scanned = checker->ScanForFaults(source, &found);
    source->Release();
    checker->InternalRelease();
    if (FAILED(scanned))
        Fail();

    bool failedPlain = false;
    bool failedMarked = false;
    const std::string plain = Highlighted(text, "", "", &failedPlain);
    const std::string marked = Highlighted(text, "\x01", "\x02", &failedMarked);
    // A document the parser refuses part-way ends both reads early; the
    // check may have stopped before the refusal, so only whole reads compare.
    if (failedPlain || failedMarked)
        return 0;
    if (found != (marked != plain))
        Fail();

    IParseText* parser = nullptr;
    IStream* again = Source(text);
    if (SfcNewInstance(RUNTIME_CLASS(ClSfcHTMLParser), nullptr, IID_IParseText, reinterpret_cast<void**>(&parser),
                       reinterpret_cast<LPBYTE>(again), 0) == S_OK) {
        parser->DisableWords();
        IStream* output = nullptr;
        parser->QueryInterface(IID_IStream, reinterpret_cast<void**>(&output));
        parser->Release();
        bool failed = false;
        const std::string alone = output ? ReadAll(output, &failed) : std::string();
        if (output)
            output->Release();
        if (!failed && alone != plain)
            Fail();
    }
    again->Release();
    return 0;
}
