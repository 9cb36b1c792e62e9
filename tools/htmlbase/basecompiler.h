// The base compiler: source roots of HTML pages to a whole document base
// that CAccMultyDB::Open opens and the text search finds.
//
// The base is built in a fresh folder beside the target: the stores made
// from the store schemas (basemaker.h) and filled through the engine (the
// attributes store in technical mode: one document per page with its
// title, path and date; the classifier's tree of the source folders with
// each page attached; empty binders, bookmarks and history; "Docid.dat"
// and every sort file written once), every file of the roots copied into
// "Files" (pages converted to Windows-1251, pagecharset.h), the word index
// written page by page by the word index writer (wordindexstream.h, in
// the memory the request allows; sub-document (n, 0) the words outside the
// title element, (n, 1) the heading words),
// the synonym dictionary "Syn" (from a thesaurus when given), the main
// dictionary's stand-in "Dict\ru", the list of compiled files
// "Sources.lsp" and, for the base NAME (the last element of the target),
// its definition NAME.def, its ini file NAME.ini from the base template,
// its editable part NAMEE.ini and its setup file NAME.stp (baseconfig.h).
// A base compiled again keeps its id and its editable part. Then it is
// exchanged into place (baseswap.h), listed in its installation when it
// has one (baseinstall.h) and, when asked, verified (baseverify.h).
//
// Bad input (a page that cannot be read, decoded or parsed, a name without
// a Windows-1251 form, a missing root) is logged and skipped; a write
// failure or a stop ends the run with the fresh folder removed and the old
// base untouched.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/htmlbase/compilesink.h"
#include "tools/htmlbase/sourcetree.h"

// The word index's postings held in memory before a sorted run of them is
// written out (tools/wordindexstream.h), unless a request says otherwise.
constexpr size_t kDefaultIndexBudget = size_t{4} << 20;

struct ClHtmlBaseRequest {
    std::string m_target;                // host path of the base's root folder
    std::vector<ClHtmlRoot> m_roots;
    std::string m_thesaurus;             // host path of a thesaurus, or empty
    int m_verify = 0;                    // pages to sample after the swap; 0: no check
    size_t m_indexBudget = kDefaultIndexBudget;  // bytes
    // The target is a base of an installation: its parent folder is the
    // installation's "Database" (baseinstall.h).
    bool m_installed = false;
};

enum class ClCompileResult { kDone, kFailed, kStopped };

// What a run made, for the log and the benchmark.
struct ClCompileFigures {
    int m_pages = 0;
    int m_files = 0;
    uint64_t m_words = 0;
    size_t m_distinctWords = 0;
    int m_synonyms = 0;
    uint64_t m_indexBytes = 0;
};

ClCompileResult ClCompileHtmlBase(const ClHtmlBaseRequest& request, ClCompileSink* sink,
                                  ClCompileFigures* figures = nullptr);
