// The compiler under injected I/O failures, shared by its test (a sample of
// the failing calls) and the sweep over every one of them
// (tools/sweeps/compile_fault_sweep.cc). A base compiled from the sources
// into the OS seam's test implementation is the earlier base; a recompile
// of the same sources then runs with the n-th of its writes, size changes,
// syncs, folder syncs, renames or closes failing once, and its outcome is
// held against the compiler's contract: done with a base in place that the
// checker passes and a query over it finds its pages, or failed with the
// earlier base as it was, byte for byte, and no fresh folder left.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/testenv.h"
#include "tools/htmlbase/basecompiler.h"

namespace compilefault {

// The calls a run may fail.
constexpr unsigned kFailedOps =
    kTestOpWrite | kTestOpSize | kTestOpSync | kTestOpSyncDir | kTestOpRename | kTestOpClose;

struct ClFaultOutcome {
    bool m_fired = false;      // the failing call was reached
    bool m_done = false;       // the compiler reported success
    std::string m_problem;     // empty when the contract held, else what broke it
    std::string m_log;         // the compiler's error lines
};

// The word-form kit reads a dictionary of a few words (set for the life of
// the object), so that a run costs little beyond the compile itself.
class ClCompileFaults {
public:
    // roots: host folders of sources (read where they lie); verify: the
    // sampled pages of --verify; word: a word the query must find a page by.
    ClCompileFaults(std::vector<ClHtmlRoot> roots, std::string thesaurus, int verify, std::string word);
    ~ClCompileFaults();

    // Compiles the earlier base and counts the failable calls of a clean
    // recompile. False with why when either fails.
    bool Prepare(std::string* why);
    uint64_t Calls() const { return m_calls; }
    // The first call of the recompile that finds the word index begun:
    // the stores were closed by the calls just before it.
    uint64_t StoresClosedAt() const { return m_storesClosedAt; }
    // A recompile over the earlier base with the nth failable call failing with err.
    ClFaultOutcome Run(uint64_t nth, int err);

private:
    using Files = std::map<std::string, std::string>;
    ClCompileResult Compile(ClTestEnv& env, std::string* log);
    // Every file under folder, by path relative to it.
    static void Collect(ClTestEnv& env, const std::string& folder, const std::string& relative, Files* files);
    // Empty when the base in place passes the checker and finds a page by m_word.
    std::string CheckBase(ClTestEnv& env);

    std::vector<ClHtmlRoot> m_roots;
    std::string m_thesaurus;
    int m_verify;
    std::string m_word;
    Files m_earlier;
    uint64_t m_calls = 0;
    uint64_t m_storesClosedAt = 0;
    std::string m_dictionary;        // a temporary host folder, removed at the end
    std::string m_dictionaryBefore;  // ORV_HUNSPELL_DICT as it was, "\n" when unset
};

}  // namespace compilefault
