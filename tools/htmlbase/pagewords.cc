/*
 * Runs a page through ClSfcHTMLParser and collects its words from the parser's callbacks.
 * ClReadPageWords registers OnTag and OnWord with one shared ClPageScan, then reads the parser's
 * output to the end and throws the bytes away. OnTag keeps the depths of titles and headings, and
 * OnWord stamps them on each word as it arrives. ClPageWordParts needs no parser and can be used
 * on any single word.
 */
#include "tools/htmlbase/pagewords.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "base/streammem.h"
#include "classlib/services/htmlparser.h"
#include "classlib/services/sfccreate.h"
#include "engine/query/fndquerylex.h"

namespace {

// The state shared by both callbacks. The depths count open elements, and a word is inside when
// its count is above zero.
struct ClPageScan {
    std::vector<ClPageWord>* m_words;
    int m_title = 0;
    int m_heading = 0;
};

// The tag's name in upper case with its "/" ("H1", "/TITLE").
std::string TagName(const CString& tag)
{
    // Starts after the first character, the tag's "<", and stops at the first character that
    // cannot be in a name: "<h1 class=x>" gives "H1". A "/" counts only in front, so "<br/>" gives
    // "BR".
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
    // A stray closing tag must not take the count below zero: from -1 the next <h1> would only
    // reach 0, and its words would go unmarked. All heading levels share one count.
    if (depth)
        *depth = closing ? (*depth > 0 ? *depth - 1 : 0) : *depth + 1;
    return 0;
}

LONG OnWord(IParseText* parser, void* user, ULONG_PTR, LONG_PTR)
{
    auto* scan = static_cast<ClPageScan*>(user);
    ULONG needed = 0;
    // The first call only asks for the size, the second fills the buffer. The size includes the
    // terminating zero, which is cut off below.
    if (FAILED(parser->GetWord(nullptr, 0, &needed)) || needed == 0)
        return -1;
    std::string text(needed, '\0');
    ULONG number = 0;
    if (FAILED(parser->GetWord(text.data(), needed, nullptr)) || FAILED(parser->GetNum(&number)))
        return -1;
    text.resize(needed - 1);
    // Parts of one word all get its number, so several entries in a row may carry the same
    // position.
    for (std::string& part : ClPageWordParts(text))
        scan->m_words->push_back({std::move(part), number, scan->m_title > 0, scan->m_heading > 0});
    return 0;
}

// Appends the words a query reads from a run of query word characters.
void AddRunParts(const std::string& run, std::vector<std::string>* parts)
{
    const std::string text = FndRewriteHyphens(run);
    // Set even when the word is already in parts, so that a repeated word does not bring in the
    // whole run as well. It stays false when the run reads only as an operator, and then the run
    // itself is added.
    bool any = false;
    for (size_t pos = 0;;) {
        const ClFndQueryToken token = FndReadToken(text, pos, text.size());
        if (token.m_kind == ClFndQueryToken::END)
            break;
        if (token.m_kind == ClFndQueryToken::WORD && !token.m_word.empty()) {
            any = true;
            if (std::find(parts->begin(), parts->end(), token.m_word) == parts->end())
                parts->push_back(token.m_word);
        }
        pos = token.m_next;
    }
    if (!any && std::find(parts->begin(), parts->end(), run) == parts->end())
        parts->push_back(run);
}

}  // namespace

// Runs are cut at characters a query does not count as word characters. A soft hyphen is skipped
// without ending the run, so the letters on both sides of it join. A word with no word characters
// at all gives an empty list.
std::vector<std::string> ClPageWordParts(const std::string& word)
{
    std::vector<std::string> parts;
    std::string run;
    for (const char c : word) {
        // A query drops soft hyphens before it cuts words.
        if (c == '\xAD')
            continue;
        if (FndIsWordChar(static_cast<unsigned char>(c))) {
            run += c;
        } else if (!run.empty()) {
            AddRunParts(run, &parts);
            run.clear();
        }
    }
    if (!run.empty())
        AddRunParts(run, &parts);
    return parts;
}

bool ClReadPageWords(const std::string& page, std::vector<ClPageWord>* words, std::string* why)
{
    words->clear();
    // The stream takes a non-const pointer, so it gets a copy; the copy outlives the stream's use
    // here.
    std::string bytes = page;
    auto* input = new ClStreamMem;
    input->Create(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<ULONG>(bytes.size()));
    IParseText* parser = nullptr;
    IStream* output = nullptr;
    HRESULT hr = SfcNewInstance(RUNTIME_CLASS(ClSfcHTMLParser), nullptr, IID_IParseText,
                                reinterpret_cast<void**>(&parser), reinterpret_cast<LPBYTE>(input), 0);
    // The callbacks hold this object's address, so it must live until the parser is released.
    ClPageScan scan{words};
    if (SUCCEEDED(hr))
        hr = parser->RegisterCallBack(SFC_PARSE_TAG, "", 0, OnTag, &scan, nullptr, 0);
    if (SUCCEEDED(hr))
        hr = parser->RegisterCallBack(SFC_PARSE_WORD, "", 0, OnWord, &scan, nullptr, 0);
    if (SUCCEEDED(hr))
        hr = parser->QueryInterface(IID_IStream, reinterpret_cast<void**>(&output));
    char buffer[16384];
    // S_FALSE or an empty read is the normal end; a failing code also leaves the loop and is
    // reported below, with the words gathered before it still in the list.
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
