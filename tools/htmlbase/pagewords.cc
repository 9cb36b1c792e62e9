#include "tools/htmlbase/pagewords.h"

#include <cctype>
#include <vector>

#include "base/streammem.h"
#include "classlib/services/htmlparser.h"
#include "classlib/services/sfccreate.h"

namespace {

struct ClPageScan {
    std::vector<ClPageWord>* m_words;
    int m_title = 0;
    int m_heading = 0;
};

// The tag's name in upper case with its "/" ("H1", "/TITLE").
std::string TagName(const CString& tag)
{
    std::string name;
    for (int i = 1; i < tag.GetLength(); ++i) {
        const char c = tag[i];
        if (c == '/' && name.empty()) {
            name += c;
            continue;
        }
        if (!std::isalnum(static_cast<unsigned char>(c)))
            break;
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

LONG OnTag(IParseText* parser, void* user, ULONG_PTR, LONG_PTR)
{
    auto* scan = static_cast<ClPageScan*>(user);
    CString tag;
    if (FAILED(ClSfcHTMLParser::GetText(parser, tag)))
        return -1;
    const std::string name = TagName(tag);
    const bool closing = !name.empty() && name[0] == '/';
    const std::string bare = closing ? name.substr(1) : name;
    int* depth = nullptr;
    if (bare == "TITLE")
        depth = &scan->m_title;
    else if (bare.size() == 2 && bare[0] == 'H' && bare[1] >= '1' && bare[1] <= '6')
        depth = &scan->m_heading;
    if (depth)
        *depth = closing ? (*depth > 0 ? *depth - 1 : 0) : *depth + 1;
    return 0;
}

LONG OnWord(IParseText* parser, void* user, ULONG_PTR, LONG_PTR)
{
    auto* scan = static_cast<ClPageScan*>(user);
    ULONG needed = 0;
    if (FAILED(parser->GetWord(nullptr, 0, &needed)) || needed == 0)
        return -1;
    std::string text(needed, '\0');
    ULONG number = 0;
    if (FAILED(parser->GetWord(text.data(), needed, nullptr)) || FAILED(parser->GetNum(&number)))
        return -1;
    text.resize(needed - 1);
    scan->m_words->push_back({text, number, scan->m_title > 0, scan->m_heading > 0});
    return 0;
}

}  // namespace

bool ClReadPageWords(const std::string& page, std::vector<ClPageWord>* words, std::string* why)
{
    words->clear();
    std::string bytes = page;
    auto* input = new ClStreamMem;
    input->Create(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<ULONG>(bytes.size()));
    IParseText* parser = nullptr;
    IStream* output = nullptr;
    HRESULT hr = SfcNewInstance(RUNTIME_CLASS(ClSfcHTMLParser), nullptr, IID_IParseText,
                                reinterpret_cast<void**>(&parser), reinterpret_cast<LPBYTE>(input), 0);
    ClPageScan scan{words};
    if (SUCCEEDED(hr))
        hr = parser->RegisterCallBack(SFC_PARSE_TAG, "", 0, OnTag, &scan, nullptr, 0);
    if (SUCCEEDED(hr))
        hr = parser->RegisterCallBack(SFC_PARSE_WORD, "", 0, OnWord, &scan, nullptr, 0);
    if (SUCCEEDED(hr))
        hr = parser->QueryInterface(IID_IStream, reinterpret_cast<void**>(&output));
    char buffer[16384];
    while (SUCCEEDED(hr)) {
        ULONG read = 0;
        hr = output->Read(buffer, sizeof buffer, &read);
        if (hr == S_FALSE || (SUCCEEDED(hr) && read == 0))
            break;
    }
    if (output)
        output->Release();
    if (parser)
        parser->Release();
    input->Release();
    if (FAILED(hr)) {
        *why = "страница не разбирается";
        return false;
    }
    return true;
}
