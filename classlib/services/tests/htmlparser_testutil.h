// Helpers for the HTML parser tests: a parser over a text held in memory,
// made the way callers make it (SfcNewInstance with the input stream), and
// a read of its whole output in small pieces so that emission across many
// Read calls is exercised.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/streammem.h"
#include "classlib/services/htmlparser.h"
#include "classlib/services/sfccreate.h"

class ParserOver {
public:
    explicit ParserOver(std::string text) : m_text(std::move(text))
    {
        m_input = new ClStreamMem;
        m_input->Create(reinterpret_cast<unsigned char*>(m_text.data()), static_cast<ULONG>(m_text.size()));
        m_hrCreate = SfcNewInstance(RUNTIME_CLASS(ClSfcHTMLParser), nullptr, IID_IParseText,
                                    reinterpret_cast<void**>(&m_parser), reinterpret_cast<LPBYTE>(m_input), 0);
        if (m_parser)
            m_parser->QueryInterface(IID_IStream, reinterpret_cast<void**>(&m_output));
    }
    ~ParserOver()
    {
        if (m_output)
            m_output->Release();
        if (m_parser)
            m_parser->Release();
        m_input->Release();
    }
    ParserOver(const ParserOver&) = delete;
    ParserOver& operator=(const ParserOver&) = delete;

    IParseText* operator->() const { return m_parser; }
    IParseText* Parser() const { return m_parser; }
    IStream* Output() const { return m_output; }
    HRESULT CreateResult() const { return m_hrCreate; }

    // Reads to the end in pieces of chunk bytes; the first failure is returned.
    HRESULT ReadAll(std::string* out, ULONG chunk = 7)
    {
        out->clear();
        std::vector<char> piece(chunk);
        for (;;) {
            ULONG read = 0;
            const HRESULT hr = m_output->Read(piece.data(), chunk, &read);
            out->append(piece.data(), read);
            if (FAILED(hr) || hr == S_FALSE)
                return FAILED(hr) ? hr : S_OK;
        }
    }

private:
    std::string m_text;
    ClStreamMem* m_input = nullptr;
    IParseText* m_parser = nullptr;
    IStream* m_output = nullptr;
    HRESULT m_hrCreate = E_FAIL;
};

// The unit text of the current callback.
inline std::string CurrentText(IParseText* parser)
{
    CString text;
    return SUCCEEDED(ClSfcHTMLParser::GetText(parser, text)) ? std::string(text.GetString()) : "<E_FAIL>";
}

inline std::string CurrentWord(IParseText* parser)
{
    char word[256] = {};
    parser->GetWord(word, sizeof word, nullptr);
    return word;
}

// Collects "word:number" for every word.
inline LONG CollectWord(IParseText* parser, void* user, ULONG_PTR, LONG_PTR)
{
    ULONG number = 0;
    parser->GetNum(&number);
    static_cast<std::vector<std::string>*>(user)->push_back(CurrentWord(parser) + ":" + std::to_string(number));
    return 0;
}

// Collects the raw text of every unit it is registered for.
inline LONG CollectText(IParseText* parser, void* user, ULONG_PTR, LONG_PTR)
{
    static_cast<std::vector<std::string>*>(user)->push_back(CurrentText(parser));
    return 0;
}
