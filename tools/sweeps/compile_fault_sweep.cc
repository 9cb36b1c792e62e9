// The base compiler under an I/O failure at every call of a recompile
// (tools/tests/compilefaultkit.h): each of its writes, size changes, syncs,
// folder syncs, renames and closes is failed in turn (with EIO and with
// ENOSPC, alternately), and each run is held against the compiler's
// contract. Prints the runs that broke it and the totals.
//
//   orvcompilefaults [--verify N] [--thesaurus FILE] TITLE=FOLDER[,PAGES] ...
//
// Sources are read where they lie; the bases live in the OS seam's test
// implementation. Exit status 0 when no run broke the contract.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/htmlbase/sourcetree.h"
#include "tools/tests/compilefaultkit.h"

int main(int argc, char** argv)
{
    int verify = 0;
    std::string thesaurus;
    std::vector<ClHtmlRoot> roots;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--verify" && i + 1 < argc) {
            verify = std::atoi(argv[++i]);
        } else if (arg == "--thesaurus" && i + 1 < argc) {
            thesaurus = std::filesystem::absolute(argv[++i]).string();
        } else {
            ClHtmlRoot root;
            std::string why;
            if (!ClParseHtmlRoot(arg, &root, &why)) {
                std::fprintf(stderr, "orvcompilefaults: %s\n", why.c_str());
                return 2;
            }
            root.m_folder = std::filesystem::absolute(root.m_folder).string();
            root.m_pages = std::filesystem::absolute(root.m_pages).string();
            roots.push_back(root);
        }
    }
    if (roots.empty()) {
        std::fprintf(stderr, "usage: orvcompilefaults [--verify N] [--thesaurus FILE] TITLE=FOLDER[,PAGES] ...\n");
        return 2;
    }
    // The word the check's query must find a page by (ORV_SWEEP_WORD, in
    // Windows-1251; by default a word of the test fixture's pages).
    const char* word = std::getenv("ORV_SWEEP_WORD");
    compilefault::ClCompileFaults faults(roots, thesaurus, verify, word ? word : "zorbaq");
    std::string why;
    if (!faults.Prepare(&why)) {
        std::fprintf(stderr, "orvcompilefaults: %s\n", why.c_str());
        return 1;
    }
    const uint64_t calls = faults.Calls();
    std::printf("calls of a clean recompile that may fail: %llu (the stores close before call %llu)\n",
                static_cast<unsigned long long>(calls), static_cast<unsigned long long>(faults.StoresClosedAt()));
    uint64_t done = 0, failed = 0, broken = 0, unfired = 0;
    for (uint64_t nth = 1; nth <= calls; ++nth) {
        const int err = nth % 2 ? EIO : ENOSPC;
        const compilefault::ClFaultOutcome outcome = faults.Run(nth, err);
        unfired += !outcome.m_fired;
        if (!outcome.m_problem.empty()) {
            ++broken;
            std::printf("call %llu (%s): %s\n", static_cast<unsigned long long>(nth), std::strerror(err),
                        outcome.m_problem.c_str());
        } else {
            (outcome.m_done ? done : failed)++;
        }
    }
    std::printf("runs: %llu; done with a sound base: %llu; failed with the earlier base whole: %llu; "
                "broke the contract: %llu; failure never reached: %llu\n",
                static_cast<unsigned long long>(calls), static_cast<unsigned long long>(done),
                static_cast<unsigned long long>(failed), static_cast<unsigned long long>(broken),
                static_cast<unsigned long long>(unfired));
    return broken == 0 ? 0 : 1;
}
