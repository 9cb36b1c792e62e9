// Parsing throughput of the HTML parser in words per second, beside
// libxml2's HTML parser on the same documents: generated Windows-1251 pages
// with paragraphs, inline and block tags, references, links, a script and
// comments, in a few sizes. Our parser runs as the word index runs it (a
// callback on every word); libxml2 builds its tree and the words of its
// text nodes are counted.
#include <benchmark/benchmark.h>

#include <libxml/HTMLparser.h>

#include <string>
#include <vector>

#include "base/streammem.h"
#include "classlib/services/htmlparser.h"
#include "classlib/services/sfccreate.h"

namespace {

// Only the paragraph index changes from one paragraph to the next, so the work grows almost
// linearly with the argument.
std::string Document(size_t paragraphs)
{
    std::string html = "<html><head><title>Документ</title><script>var a = 1 < 2;</script></head><body>";
    for (size_t i = 0; i < paragraphs; ++i) {
        html += "<p>Первый абзац номер " + std::to_string(i) +
                " содержит <b>выделенные</b> сло<i>в</i>а, ссылку <a href=\"doc" + std::to_string(i) +
                ".htm\">на документ</a> и&nbsp;знаки &laquo;кавычек&raquo; &#1040;&#1041;.</p>\r\n"
                "<div class=\"note\">Примечание: e-mail, 2005-01-02, пере-\r\nнос строки.</div><!-- комментарий -->\r\n";
    }
    return html + "</body></html>";
}

LONG CountWord(IParseText*, void* user, ULONG_PTR, LONG_PTR)
{
    ++*static_cast<size_t*>(user);
    return 0;
}

void BM_OrvParser(benchmark::State& state)
{
    // Not const, because Create takes a pointer to mutable bytes.
    std::string html = Document(static_cast<size_t>(state.range(0)));
    std::vector<char> piece(8192);
    // Summed over every iteration, not reset per pass, because kIsRate divides the final total by
    // the elapsed time.
    size_t words = 0;
    for (auto _ : state) {
        // Creating and releasing the stream and parser is inside the timed loop, just as building
        // and freeing the tree is in the libxml2 run.
        ClStreamMem* input = new ClStreamMem;
        input->Create(reinterpret_cast<unsigned char*>(html.data()), static_cast<ULONG>(html.size()));
        IParseText* parser = nullptr;
        IStream* output = nullptr;
        SfcNewInstance(RUNTIME_CLASS(ClSfcHTMLParser), nullptr, IID_IParseText, reinterpret_cast<void**>(&parser),
                       reinterpret_cast<LPBYTE>(input), 0);
        parser->RegisterCallBack(SFC_PARSE_WORD, nullptr, 0, CountWord, &words, nullptr, 0);
        // QueryInterface adds a reference of its own, so output and parser are each released
        // below.
        parser->QueryInterface(IID_IStream, reinterpret_cast<void**>(&output));
        ULONG read = 0;
        // Reading is what drives the parser and its word callback. The output is dropped, and any
        // result other than S_OK ends the pass.
        while (output->Read(piece.data(), static_cast<ULONG>(piece.size()), &read) == S_OK) {
        }
        output->Release();
        parser->Release();
        input->Release();
    }
    state.counters["words/s"] = benchmark::Counter(static_cast<double>(words), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * html.size()));
}

// Siblings are walked in the loop and children by recursion, so stack depth follows the nesting of
// the page, not its length. A null node gives 0, which ends the recursion at leaves and covers a
// document without a root.
size_t CountTextWords(xmlNode* node)
{
    size_t words = 0;
    for (; node; node = node->next) {
        if (node->type == XML_TEXT_NODE && node->content) {
            // The state starts afresh in each text node, so a word split by markup counts once per
            // piece: "сло<i>в</i>а," gives 3.
            bool inWord = false;
            // libxml2 holds content as UTF-8, where bytes of multibyte characters never equal
            // ASCII white space, so testing single bytes works. A no-break space is not a
            // separator here: "и&nbsp;знаки" counts as one word.
            for (const xmlChar* at = node->content; *at; ++at) {
                const bool space = *at == ' ' || *at == '\t' || *at == '\r' || *at == '\n';
                words += !space && !inWord;
                inWord = !space;
            }
        }
        words += CountTextWords(node->children);
    }
    return words;
}

void BM_Libxml2HtmlParser(benchmark::State& state)
{
    const std::string html = Document(static_cast<size_t>(state.range(0)));
    size_t words = 0;
    for (auto _ : state) {
        // The encoding is passed explicitly because the generated page declares none.
        htmlDocPtr doc = htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "windows-1251",
                                        HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
        if (doc)
            words += CountTextWords(xmlDocGetRootElement(doc));
        xmlFreeDoc(doc);
    }
    state.counters["words/s"] = benchmark::Counter(static_cast<double>(words), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * html.size()));
}

}  // namespace

// The argument is the paragraph count. Both benchmarks need the same list for their rows to be
// comparable.
BENCHMARK(BM_OrvParser)->Arg(10)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Libxml2HtmlParser)->Arg(10)->Arg(1000)->Arg(10000);
