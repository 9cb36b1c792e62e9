// Fuzz target: the highlighting streams over a hostile document. The first
// byte chooses the read size, the second the number of word positions, the
// positions follow as 16-bit numbers (in any order), the rest is the HTML.
// Each stream (the word stream with those positions, the href stream
// towards "target.htm" beside the document) is read whole, rewound and
// read again, then cut short after a few bytes, rewound and read once more:
// every read must give the same bytes and the same result. Reads outside
// the data are caught by the sanitizers.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/streammem.h"
#include "storage/search/tavhreflightstream.h"
#include "storage/search/tavwordlightstream.h"

namespace {

[[noreturn]] void Fail()
{
    std::abort();
}

struct Reading {
    std::string m_bytes;
    HRESULT m_hr = S_OK;
    bool operator==(const Reading& other) const = default;
};

// Reads to the end (or the first failure) in pieces of chunk bytes.
Reading ReadAll(IStream* stream, ULONG chunk)
{
    Reading reading;
    std::vector<char> piece(chunk);
    for (int guard = 0; guard < 1 << 20; ++guard) {
        ULONG read = 0;
        const HRESULT hr = stream->Read(piece.data(), chunk, &read);
        if (read > chunk)
            Fail();
        reading.m_bytes.append(piece.data(), read);
        if (hr != S_OK || read == 0) {
            reading.m_hr = FAILED(hr) ? hr : S_OK;
            return reading;
        }
    }
    Fail();
}

void Rewind(IStream* stream)
{
    LARGE_INTEGER start{};
    if (stream->Seek(start, STREAM_SEEK_SET, nullptr) != S_OK)
        Fail();
}

void Exercise(IStream* stream, ULONG chunk)
{
    const Reading first = ReadAll(stream, chunk);
    Rewind(stream);
    if (!(ReadAll(stream, chunk) == first))
        Fail();
    Rewind(stream);
    char head[5];
    ULONG read = 0;
    stream->Read(head, sizeof head, &read);
    Rewind(stream);
    if (!(ReadAll(stream, chunk + 3) == first))
        Fail();
    stream->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const ULONG chunk = 1 + data[0] % 64;
    const size_t count = data[1] % 16;
    size_t at = 2;
    A_COORD positions;
    for (size_t i = 0; i < count && at + 2 <= size; ++i, at += 2)
        positions.AddCoordinate(data[at] | (static_cast<DWORD>(data[at + 1]) << 8));
    std::string html(reinterpret_cast<const char*>(data) + at, size - at);

    ClStreamMem source;
    source.AddRef();
    source.Create(reinterpret_cast<unsigned char*>(html.data()), static_cast<ULONG>(html.size()));
    IStream* stream = nullptr;
    if (SUCCEEDED(ClTavHTMLWordLightStream::Create(&source, &positions, "<mark>", "</mark>", &stream)))
        Exercise(stream, chunk);
    const ClOrvURL document("orvp://{DB}/{DOC}::dir/doc.htm");
    const ClOrvURL target("orvp://{DB}/{DOC}::dir/target.htm");
    if (SUCCEEDED(ClTavHTMLHrefLightStream::Create(&source, &document, &target, "<mark>", "</mark>", &stream)))
        Exercise(stream, chunk);
    return 0;
}
