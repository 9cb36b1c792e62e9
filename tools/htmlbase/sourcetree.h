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
#include <string_view>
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

// The files of the roots in walk order, kept compactly: a base may hold
// hundreds of thousands of them. Their texts share one buffer; a file
// keeps only its path below its root, unless a link took its source
// elsewhere, and the rest is made from its root's paths when it is taken
// (the stored path is the copy's in Windows-1251 with "\\").
class ClSourceFiles {
public:
    // Root index's folder (host path, as walked) and its folder in the file folder.
    void SetRoot(int index, std::string folder, std::string copyFolder);
    // A file of a root set before.
    void Add(const ClSourceFile& file);
    size_t Size() const { return m_entries.size(); }
    int Pages() const { return m_pages; }
    ClSourceFile At(size_t i) const;
    // The host path of file i's source.
    std::string Source(size_t i) const;

private:
    struct Entry {
        size_t m_at;  // its texts in m_text: the path below the root, the source
                      // when it is not the root's folder and that path, then
                      // each folder ended by a zero byte
        uint32_t m_pathLength;
        uint32_t m_sourceLength;  // 0: the root's folder and the path
        uint32_t m_foldersLength;
        int m_root;
        int64_t m_modified;
        bool m_page;
    };
    struct Root {
        std::string m_folder;
        std::string m_copyFolder;
    };
    std::vector<Root> m_roots;
    std::string m_text;
    std::vector<Entry> m_entries;
    int m_pages = 0;
};

// Every file of the roots, in walk order, with each root's copies under a
// folder of the file folder of its own (its FOLDER's name, numbered when
// two roots share one).
ClSourceFiles ClScanRoots(const std::vector<ClHtmlRoot>& roots, ClCompileSink* sink);
