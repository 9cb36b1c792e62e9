// Damaged bases against the query path: every file of a compiled base that
// the query path or the checker reads is damaged in twelve ways in turn
// (cut to nothing, to half, to three quarters in whole entries; its first
// 512 bytes, 4 KiB in its middle or all of it zeroed; one bit, sixteen bits
// or a bit of its first 64 bytes flipped; another file's bytes in its
// place; 4 KiB of noise appended or over its end). For each damaged base a
// child process opens the base as the query benchmark does (a storage
// object and the text search control) and runs the benchmark's queries,
// and the checker (ClCheckBase) walks the base. Each case is one line:
//   FILE  DAMAGE  OUTCOME  CHECKER
// OUTCOME: "refused" (the open failed), "errors" (a query failed),
// "same" (every query as on the sound base), "WRONG n" (n queries answered
// differently without an error), "crash" or "hang"; CHECKER: "flagged" or
// "passed". The totals follow.
//
//   orvdamagesweep BASE QUERIES [FILE...]
//
// BASE: a compiled base's folder (holding NAME.ini); it is copied (without
// its file folder's contents) into a temporary folder and damaged there.
// QUERIES: the query benchmark's file (tools/bench/query/queries.txt). FILE:
// only these files of the base (paths below BASE). Exit status 0 when no
// case answered wrongly, crashed or hung.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "platform/win/codepage.h"
#include "platform/win/winpath.h"
#include "tools/bench/query/query_bench_ours.h"
#include "tools/htmlbase/basecheck.h"
#include "tools/htmlbase/baseconfig.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTimeoutSeconds = 120;

struct ClQuery {
    std::string m_label;
    std::string m_text;     // Windows-1251
    std::string m_without;  // Windows-1251, or empty
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<ClQuery> ReadQueries(const std::string& path)
{
    std::vector<ClQuery> queries;
    std::istringstream lines(ReadFile(path));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        if (fields.size() == 4)
            queries.push_back({fields[0], Utf8ToAnsi(fields[1]), fields[2] == "-" ? "" : Utf8ToAnsi(fields[2])});
    }
    return queries;
}

// What one base answers: the checker's verdict, whether it opened, and per
// query "count:hash" or "error".
struct ClAnswers {
    bool m_flagged = false;
    bool m_opened = false;
    std::vector<std::string> m_results;
};

// Runs in the child: writes the answers as lines to fd.
void Answer(const std::string& folder, const std::string& ini, const std::string& section,
            const std::vector<ClQuery>& queries, int fd)
{
    std::string out;
    std::vector<std::string> problems;
    out += ClCheckBase(folder, &problems) ? "passed\n" : "flagged\n";
    CleareError();
    ClOurSide ours;
    if (!ours.Open(ini, section, "TextSearch")) {
        out += "refused\n";
    } else {
        out += "opened\n";
        for (const ClQuery& query : queries) {
            size_t count = 0;
            uint64_t hash = 0;
            out += ours.Count(query.m_text, query.m_without, &count, &hash)
                       ? std::to_string(count) + ":" + std::to_string(hash) + "\n"
                       : "error\n";
            CleareError();
        }
    }
    (void)!::write(fd, out.data(), out.size());
}

// The answers of the base as it now lies, from a child process; outcome
// "crash" or "hang" when the child did not finish.
std::string Ask(const std::string& folder, const std::string& ini, const std::string& section,
                const std::vector<ClQuery>& queries, ClAnswers* answers)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return "crash";
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        ::alarm(kTimeoutSeconds);
        Answer(folder, ini, section, queries, ends[1]);
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status))
        return WTERMSIG(status) == SIGALRM ? "hang" : "crash";
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    answers->m_flagged = line == "flagged";
    std::getline(lines, line);
    answers->m_opened = line == "opened";
    while (std::getline(lines, line))
        answers->m_results.push_back(line);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || (answers->m_opened && answers->m_results.size() != queries.size()))
        return "crash";
    return {};
}

// The twelve kinds of damage; false when the kind leaves these bytes as they are.
const char* const kDamages[] = {"empty",    "half",     "cut",    "zero-head", "zero-mid", "zero-all",
                                "flip-one", "flip-16",  "flip-head", "swapped", "appended", "noise-end"};

bool Damage(int kind, const std::string& other, std::mt19937& random, std::string* bytes)
{
    const std::string before = *bytes;
    const size_t size = bytes->size();
    auto at = [&](size_t limit) { return std::uniform_int_distribution<size_t>(0, limit - 1)(random); };
    auto noise = [&](size_t n) {
        std::string text(n, '\0');
        for (char& c : text)
            c = static_cast<char>(random() & 0xFF);
        return text;
    };
    switch (kind) {
    case 0: bytes->clear(); break;
    case 1: bytes->resize(size / 2); break;
    case 2: bytes->resize(size * 3 / 4 / 24 * 24); break;
    case 3: std::fill(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(size, 512)), '\0'); break;
    case 4: {
        const size_t from = size > 4096 ? size / 2 - 2048 : 0;
        std::fill(bytes->begin() + static_cast<std::ptrdiff_t>(from),
                  bytes->begin() + static_cast<std::ptrdiff_t>(std::min(size, from + 4096)), '\0');
        break;
    }
    case 5: std::fill(bytes->begin(), bytes->end(), '\0'); break;
    case 6:
        if (size != 0)
            (*bytes)[at(size)] ^= static_cast<char>(1 << at(8));
        break;
    case 7:
        for (int i = 0; i < 16 && size != 0; ++i)
            (*bytes)[at(size)] ^= static_cast<char>(1 << at(8));
        break;
    case 8:
        if (size != 0)
            (*bytes)[at(std::min<size_t>(size, 64))] ^= static_cast<char>(1 << at(8));
        break;
    case 9: *bytes = other; break;
    case 10: *bytes += noise(4096); break;
    case 11: {
        const size_t n = std::min<size_t>(size, 4096);
        bytes->replace(size - n, n, noise(n));
        break;
    }
    default: break;
    }
    return *bytes != before;
}

// Copies the base without the contents of its file folder, which the
// query path does not read.
bool CopyBase(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    fs::create_directories(to, error);
    for (auto it = fs::recursive_directory_iterator(from, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        const fs::path relative = it->path().lexically_relative(from);
        if (*relative.begin() == "Files" && relative != "Files")
            continue;
        if (it->is_directory())
            fs::create_directories(to / relative, error);
        else
            fs::copy_file(it->path(), to / relative, error);
    }
    return !error;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: orvdamagesweep BASE QUERIES [FILE...]\n");
        return 2;
    }
    const fs::path base = fs::absolute(argv[1]).lexically_normal();
    const std::string name = base.filename().string();
    const std::vector<ClQuery> queries = ReadQueries(argv[2]);
    const char* tmp = std::getenv("TMPDIR");
    std::string scratch = std::string(tmp && *tmp ? tmp : "/tmp") + "/orvdamageXXXXXX";
    if (!::mkdtemp(scratch.data()) || !CopyBase(base, fs::path(scratch) / name)) {
        std::fprintf(stderr, "orvdamagesweep: the base cannot be copied\n");
        return 1;
    }
    const std::string folder = scratch + "/" + name;
    // The copy's configuration names the copy, and holds a text search
    // control's section on the word index attribute, as a search form's does.
    std::string fromWin, toWin;
    std::string ini = ReadFile(base.string() + "/" + name + ".ini");
    if (!WinPathFromHost(base.string(), &fromWin) || !WinPathFromHost(folder, &toWin)) {
        std::fprintf(stderr, "orvdamagesweep: no Windows path for the base\n");
        return 1;
    }
    for (size_t at = ini.find(fromWin); at != std::string::npos; at = ini.find(fromWin, at + toWin.size()))
        ini.replace(at, fromWin.size(), toWin);
    const std::string section = ClBaseIniSection(Utf8ToAnsi(name));
    ini += "\r\n[" + section + "\\TextSearch]\r\nTypeId = 20\r\n";
    const std::string iniPath = folder + "/" + name + ".ini";
    WriteFile(iniPath, ini);

    std::vector<std::string> targets;
    for (int i = 3; i < argc; ++i)
        targets.push_back(argv[i]);
    if (targets.empty()) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::string relative = entry.path().lexically_relative(folder).string();
            if (entry.is_regular_file() && relative.rfind("Files/", 0) != 0 && relative != name + ".ini" &&
                relative != "Sources.lsp" && relative != "Dict/ru")
                targets.push_back(relative);
        }
        std::sort(targets.begin(), targets.end());
    }

    ClAnswers sound;
    std::string failed = Ask(folder, iniPath, section, queries, &sound);
    if (!failed.empty() || !sound.m_opened || sound.m_flagged) {
        std::fprintf(stderr, "orvdamagesweep: the sound base does not answer (%s)\n",
                     failed.empty() ? (sound.m_opened ? "the checker flags it" : "refused") : failed.c_str());
        return 1;
    }
    std::mt19937 random(119);
    std::map<std::string, int> outcomes;
    int cases = 0, flagged = 0, wrongUnflagged = 0;
    for (size_t t = 0; t < targets.size(); ++t) {
        const std::string path = folder + "/" + targets[t];
        const std::string original = ReadFile(path);
        const std::string other = ReadFile(folder + "/" + targets[(t + 1) % targets.size()]);
        for (int kind = 0; kind < static_cast<int>(std::size(kDamages)); ++kind) {
            std::string bytes = original;
            if (!Damage(kind, other, random, &bytes))
                continue;
            WriteFile(path, bytes);
            ClAnswers answers;
            std::string outcome = Ask(folder, iniPath, section, queries, &answers);
            if (outcome.empty()) {
                int wrong = 0;
                bool errors = false;
                for (size_t q = 0; answers.m_opened && q < queries.size(); ++q) {
                    errors = errors || answers.m_results[q] == "error";
                    wrong += answers.m_results[q] != "error" && answers.m_results[q] != sound.m_results[q];
                }
                outcome = !answers.m_opened ? "refused"
                          : wrong != 0      ? "WRONG " + std::to_string(wrong)
                          : errors          ? "errors"
                                            : "same";
            }
            ++cases;
            flagged += answers.m_flagged;
            wrongUnflagged += outcome.rfind("WRONG", 0) == 0 && !answers.m_flagged;
            ++outcomes[outcome.rfind("WRONG", 0) == 0 ? "WRONG" : outcome];
            std::printf("%-22s %-10s %-9s %s\n", targets[t].c_str(), kDamages[kind], outcome.c_str(),
                        answers.m_flagged ? "flagged" : "passed");
            std::fflush(stdout);
            WriteFile(path, original);
        }
    }
    std::printf("damaged bases: %d; the checker flagged %d; outcomes:", cases, flagged);
    for (const auto& [outcome, count] : outcomes)
        std::printf(" %s %d;", outcome.c_str(), count);
    std::printf(" answered wrongly and missed by the checker: %d\n", wrongUnflagged);
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return outcomes["WRONG"] + outcomes["crash"] + outcomes["hang"] == 0 ? 0 : 1;
}
