// The source roots of a base and what they hold. A root is given as
// TITLE=FOLDER[,PAGES]: every file of FOLDER is copied into the base's file
// folder, the .html files under its sub-folder PAGES (default: FOLDER) are
// the pages, and TITLE names the root's top classifier folder.
//
// The walk visits names in byte order. A linked folder or file is followed
// only when it resolves inside its root's folder, and a folder is entered
// once (so a link loop ends); a name without a Windows-1251 form, a link
// leading out, an unreadable folder and a missing root are logged and
// skipped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/htmlbase/compilesink.h"

struct ClHtmlRoot {
    std::string m_title;   // Windows-1251
    std::string m_folder;  // host path
    std::string m_pages;   // host path of the pages' folder (inside m_folder)
};

// Parses TITLE=FOLDER[,PAGES] (UTF-8 as the command line gives it; PAGES
// relative to FOLDER). False with why.
bool ClParseHtmlRoot(const std::string& text, ClHtmlRoot* root, std::string* why);

struct ClSourceFile {
    std::string m_source;                 // host path
    std::string m_copy;                   // host path relative to the file folder
    std::string m_stored;                 // the same in Windows-1251 with "\"
    bool m_page = false;
    int m_root = 0;                       // index of its root
    std::vector<std::string> m_folders;   // a page's folders below PAGES (Windows-1251)
    int64_t m_modified = 0;               // seconds since 1970
};

// Every file of the roots, in walk order, with each root's copies under a
// folder of the file folder of its own (its FOLDER's name, numbered when
// two roots share one).
std::vector<ClSourceFile> ClScanRoots(const std::vector<ClHtmlRoot>& roots, ClCompileSink* sink);
