// orvbasemake: compiles folders of HTML pages into a document base.
//   orvbasemake [--progress] [--verify N] [--thesaurus FILE] OUT TITLE=FOLDER[,PAGES] ...
//   orvbasemake --help
// See tools/README.md. Exit status: 0 compiled (and verified when asked),
// 1 failed (the old base whole), 2 bad arguments, 3 stopped by SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/win/codepage.h"
#include "tools/htmlbase/basecompiler.h"

namespace {

// A signal handler may portably do little more than write a volatile sig_atomic_t, so OnStop just
// raises this flag and IsStopped reads it; the stop takes effect when the sink is next asked.
volatile std::sig_atomic_t g_stop = 0;

void OnStop(int)
{
    g_stop = 1;
}

// A text on one line.
std::string OneLine(std::string text)
{
    // A line break inside a text would end its event early and make the reader take the remainder
    // for another event.
    for (char& c : text) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return text;
}

// With progress: one event per line on stdout, in Windows-1251, flushed;
// else the log alone, on stderr in the terminal's UTF-8.
class ClCommandSink : public ClCompileSink {
public:
    explicit ClCommandSink(bool progress) : m_progress(progress) {}
    void SetRange(int low, int high) override { Event("R " + std::to_string(low) + " " + std::to_string(high)); }
    void SetPos(int pos) override { Event("P " + std::to_string(pos)); }
    void SetText(const std::string& text) override { Event("T " + OneLine(text)); }
    void Log(int level, const std::string& text) override
    {
        // Here the text stays in Windows-1251 and its level travels as a number, as in "L 1 some
        // text"; stderr gets a word for the level instead.
        if (m_progress) {
            Event("L " + std::to_string(level) + " " + OneLine(text));
            return;
        }
        // The level is the index, so 1 prints "warning: "; a level outside 0 to 2 prints no prefix
        // rather than reading past the array.
        static const char* const kLevels[] = {"", "warning: ", "error: "};
        std::fprintf(stderr, "orvbasemake: %s%s\n", level >= 0 && level <= 2 ? kLevels[level] : "",
                     AnsiToUtf8(OneLine(text)).c_str());
    }
    bool IsStopped() override { return g_stop != 0; }

private:
    void Event(const std::string& line)
    {
        // Without progress the range, position and text calls end here and print nothing.
        if (!m_progress)
            return;
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        // stdout into a pipe is normally buffered in full blocks; the flush lets the reading
        // program see each event as it happens.
        std::fflush(stdout);
    }

    bool m_progress;
};

constexpr char kUsage[] = "usage: orvbasemake [--progress] [--verify N] [--thesaurus FILE] OUT TITLE=FOLDER[,PAGES] ...\n";

int Usage()
{
    // Goes to stderr, unlike the text of Help, and returns the exit status so that main can end
    // with "return Usage()".
    std::fprintf(stderr, "%s(orvbasemake --help says more)\n", kUsage);
    return 2;
}

int Help()
{
    std::fputs(kUsage, stdout);
    std::fputs(
        "Compiles the HTML pages of the roots into a document base in the folder OUT.\n"
        "  TITLE=FOLDER[,PAGES]  every file of FOLDER goes into the base, the .html files under its\n"
        "                        sub-folder PAGES (default: FOLDER) are its pages; TITLE names its\n"
        "                        top folder in the classifier\n"
        "  --progress            progress events on stdout, one a line, in Windows-1251\n"
        "  --verify N            check the base when it is made, searching for up to N pages\n"
        "  --thesaurus FILE      the base's synonyms: a query word also finds its synonyms, always,\n"
        "                        so they should be true synonyms in the pages' subject. FILE is UTF-8\n"
        "                        in one of two formats:\n"
        "    a synonym list, one entry a line, \"word: synonym, synonym, ...\": a synonym of several\n"
        "      words finds them side by side; text in parentheses is a remark; lines starting with\n"
        "      \"#\" are comments. An entry works one way: a synonym finds the word only through an\n"
        "      entry of its own. A line that is no entry is reported and the list is left unused.\n"
        "    a thesaurus in the mythes format (first line \"UTF-8\", then \"word|count\" and count\n"
        "      lines \"(part of speech)|synonym|...\"): every sense of a head word is taken, each of\n"
        "      its lines whatever its part of speech, so a general thesaurus finds words of senses\n"
        "      the pages do not mean; heads of several words are skipped.\n"
        "    Only synonyms that some page holds are kept, under every lexeme of the head word.\n"
        "Exit status: 0 compiled (and verified), 1 failed (an old base stays whole), 2 bad\n"
        "arguments, 3 stopped by SIGTERM.\n",
        stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    ClHtmlBaseRequest request;
    bool progress = false;
    int at = 1;
    // Options are read only up to the first argument without "--", so they must stand before OUT.
    // The second character is looked at only when the first is "-", which keeps an empty argument
    // from being read past its end.
    for (; at < argc && argv[at][0] == '-' && argv[at][1] == '-'; ++at) {
        const std::string option = argv[at];
        if (option == "--help") {
            return Help();
        } else if (option == "--progress") {
            progress = true;
        } else if (option == "--verify" && at + 1 < argc) {
            // Reached only when a value follows; "--verify" as the last argument falls through to
            // Usage.
            char* end = nullptr;
            const long n = std::strtol(argv[++at], &end, 10);
            // A character left over rejects "10x". A number too large for long comes back from
            // strtol as its limit and fails the upper bound, which also makes the cast to int
            // below lossless.
            if (*end || n < 0 || n > 1000000)
                return Usage();
            request.m_verify = static_cast<int>(n);
        } else if (option == "--thesaurus" && at + 1 < argc) {
            request.m_thesaurus = argv[++at];
        } else {
            return Usage();
        }
    }
    // OUT and at least one root must be left.
    if (argc - at < 2)
        return Usage();
    request.m_target = argv[at++];
    for (; at < argc; ++at) {
        ClHtmlRoot root;
        std::string why;
        // The roots are all parsed before the compile starts, so a malformed one ends the program
        // with status 2 and the target folder is not touched.
        if (!ClParseHtmlRoot(argv[at], &root, &why)) {
            std::fprintf(stderr, "orvbasemake: %s\n", why.c_str());
            return 2;
        }
        request.m_roots.push_back(root);
    }
    // Installed after the arguments are read; a SIGTERM that comes earlier has its default effect
    // and ends the process.
    std::signal(SIGTERM, OnStop);
    ClCommandSink sink(progress);
    // Maps the result to the exit status; whatever is neither done nor stopped counts as failed.
    switch (ClCompileHtmlBase(request, &sink)) {
    case ClCompileResult::kDone:
        return 0;
    case ClCompileResult::kStopped:
        return 3;
    default:
        return 1;
    }
}
