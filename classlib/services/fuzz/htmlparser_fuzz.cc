// Feeds arbitrary bytes to the HTML parser as a document. The first byte
// chooses the read size and whether callbacks rewrite the text. Without
// rewriting, what is emitted must be a prefix of the input (all of it when
// the read succeeds); with rewriting, a rewind must give the same output
// and the same result again. The static helpers run on the same bytes.
// Reads outside the data are caught by the sanitizers.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/streammem.h"
#include "classlib/services/htmlentities.h"
#include "classlib/services/htmlparser.h"
#include "classlib/services/sfccreate.h"

namespace {

[[noreturn]] void Fail()
{
    std::abort();
}

// The edits depend only on the item number, so a second pass over the same input can repeat them.
// Tests can overlap: number 12 gets both an insertion before (12 % 3 is 0) and a replacement (12 %
// 5 is 2), while 5 gets none.
LONG Rewrite(IParseText* parser, void*, ULONG_PTR, LONG_PTR)
{
    ULONG number = 0;
    parser->GetNum(&number);
    CString text;
    // The text is not used afterwards; the call is there to exercise GetText on the current item.
    ClSfcHTMLParser::GetText(parser, text);
    if (number % 3 == 0)
        parser->InsertBefore("<b>");
    if (number % 3 == 1)
        parser->InsertAfter("</b>");
    if (number % 5 == 2)
        parser->Replace("[r]");
    return 0;
}

LONG Comment(IParseText* parser, void*, ULONG_PTR, LONG_PTR)
{
    return parser->InsertAfter("<!--seen-->");
}

const TagInCommentDesc kDesc{"ORVTAG", "NAME"};

// Reads until a failure or S_FALSE and returns that result. Bytes delivered by the last read are
// kept too, even when it fails.
HRESULT ReadAll(IStream* output, ULONG chunk, std::string* out)
{
    std::vector<char> piece(chunk);
    for (int guard = 0;; ++guard) {
        ULONG read = 0;
        const HRESULT hr = output->Read(piece.data(), chunk, &read);
        // Checked before the append, which would otherwise read past the end of piece.
        if (read > chunk)
            Fail();
        out->append(piece.data(), read);
        if (FAILED(hr) || hr == S_FALSE)
            return hr;
    }
}

// The decoders get one buffer as both target and source, so they run in place and their output
// must not outgrow the input. The copy is renewed before each call because the previous one
// changed it.
void RunStatics(const std::string& text)
{
    std::string copy = text;
    ClSfcHTMLParser::HtmlDecode(copy.data(), copy.c_str());
    copy = text;
    ClSfcHTMLParser::UrlDecode(copy.data(), copy.c_str(), 1);
    copy = text;
    ClSfcHTMLParser::RemoveDoubleSpaces(copy.data(), 1);
    CMapStringToString attributes;
    CString rebuilt;
    if (SUCCEEDED(ClSfcHTMLParser::TagParse(text.c_str(), attributes, false, nullptr)))
        ClSfcHTMLParser::CretateTag(attributes, &rebuilt, nullptr);
    if (SUCCEEDED(ClSfcHTMLParser::TagParse(text.c_str(), attributes, false, &kDesc)))
        ClSfcHTMLParser::CretateTag(attributes, &rebuilt, &kDesc);
    // The caller owns the returned array; unique_ptr releases it with delete[].
    std::unique_ptr<WCHAR[]> wide(SfcHtmlDecodeToWide(text.c_str()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // For example, 0xC1 gives reads of 2 bytes (1 + 1), with both rewriting and tagsOnly on. The
    // low six bits give sizes from 1 to 64.
    const uint8_t options = data[0];
    std::vector<unsigned char> input(data + 1, data + size);
    const ULONG chunk = 1 + (options & 0x3F);
    const bool rewrite = options & 0x40;
    const bool tagsOnly = options & 0x80;

    ClStreamMem* stream = new ClStreamMem;
    stream->Create(input.empty() ? nullptr : input.data(), static_cast<ULONG>(input.size()));
    IParseText* parser = nullptr;
    if (FAILED(SfcNewInstance(RUNTIME_CLASS(ClSfcHTMLParser), nullptr, IID_IParseText,
                              reinterpret_cast<void**>(&parser), reinterpret_cast<LPBYTE>(stream), 0)))
        Fail();
    IStream* output = nullptr;
    parser->QueryInterface(IID_IStream, reinterpret_cast<void**>(&output));
    if (tagsOnly)
        parser->DisableWords();
    // The parser is handed the address of this local, so it is declared at function scope and
    // outlives the parser's release below.
    TagInCommentReg reg{&kDesc, nullptr};
    if (rewrite) {
        parser->RegisterCallBack(SFC_PARSE_WORD, nullptr, 0, Rewrite, nullptr, nullptr, 0);
        parser->RegisterCallBack(SFC_PARSE_TAG, "P", 0, Rewrite, nullptr, nullptr, 0);
        parser->RegisterCallBack(SFC_PARSE_BLOCK, "DIV", 0, Rewrite, nullptr, nullptr, 0);
        parser->RegisterCallBack(SFC_PARSE_RAW_BLOCK, "TITLE", 0, Rewrite, nullptr, nullptr, 0);
        parser->RegisterCallBack(SFC_PARSE_TAG_IN_COMMENT, "x", 0, Comment, &reg, nullptr, 0);
        parser->RegisterCallBack(SFC_PARSE_END, nullptr, 0, Comment, nullptr, nullptr, 0);
    }
    const std::string text(input.begin(), input.end());
    std::string first;
    const HRESULT hr = ReadAll(output, chunk, &first);
    if (!rewrite) {
        // If first is longer than text, compare sees different lengths and reports a mismatch, so
        // extra output fails as well. S_FALSE counts as success, so a normal end of data requires
        // the whole input.
        if (text.compare(0, first.size(), first) != 0 || (SUCCEEDED(hr) && first != text))
            Fail();
    } else {
        std::string second;
        if (FAILED(output->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr)))
            Fail();
        // ReadAll is evaluated first and fills second before the strings are compared. The result
        // must match exactly, so a pass that failed must fail again with the same code.
        if (ReadAll(output, chunk, &second) != hr || second != first)
            Fail();
    }
    output->Release();
    parser->Release();
    stream->Release();

    // Going through c_str() cuts the text at its first NUL, so the helpers get a string whose size
    // matches what they see as C text. An input of one byte gives an empty string.
    RunStatics(std::string(reinterpret_cast<const char*>(data + 1), size - 1).c_str());
    return 0;
}
