// ClIniFileSet: the ini files loaded for one ini data object and its
// clones, an ordered list of file nodes found by full path
// (ClSfcPath::ComparePath: case-insensitive, "/" equal to "\").
//
// Reference-counted: the ini data object and each clone hold one
// reference; the last Release deletes the set with every node of every file.
//
// Loading a file parses its text (iniparser.h) and then carries out its
// includes, in the order recorded. A file is loaded into a set once; one
// first read for its directives only is read again in full when a full load
// is asked for. The file joins the set before its includes run, so files
// that include each other end.
#pragma once

#include <memory>
#include <vector>

#include "classlib/services/ininode.h"

struct IniInclude;

// A file's full path: at most this many characters.
constexpr int INI_MAX_PATH = 259;

class ClIniFileSet {
public:
    ClIniFileSet() = default;
    ~ClIniFileSet() = default;
    ClIniFileSet(const ClIniFileSet&) = delete;
    ClIniFileSet& operator=(const ClIniFileSet&) = delete;

    ULONG AddRef() { return ++m_nRef; }
    ULONG Release();

    int GetFileCount() const { return static_cast<int>(m_files.size()); }
    ClIniFileNode* GetFile(int index) const { return m_files[index].get(); }
    ClIniFileNode* Find(LPCSTR fullPath) const;
    // Appends (takes ownership) and sets the node's set.
    ClIniFileNode* AddFile(ClIniFileNode* file);

    // The file of that path (made full first) from the set, or loaded into
    // it in the mode asked for; null when it cannot be loaded (a new node
    // then leaves the set again).
    ClIniFileNode* GetOrLoad(LPCSTR path, BOOL directivesOnly);

    // Loads path into node: FALSE when the file cannot be opened (a missing
    // file counts as empty with allowMissing) or its text fails.
    BOOL Load(ClIniFileNode* node, LPCSTR path, BOOL allowMissing, BOOL directivesOnly, BOOL mark);
    // Parses text [begin, limit) as the file of node and carries out its includes.
    BOOL LoadText(ClIniFileNode* node, const char* begin, const char* limit, BOOL directivesOnly, BOOL mark);

    // Builds the tree of an init text's File, SecondFile and List in this
    // (new) set; null when it cannot be built.
    ClIniFileNode* BuildTree(LPCSTR file, LPCSTR secondFile, LPCSTR list);

    // path made absolute against the current directory (a path beginning
    // with two slashes is kept); FALSE when it is longer than INI_MAX_PATH.
    static BOOL MakeFullPath(LPCSTR path, CString& out);

private:
    // Carries out one include recorded while node was parsed.
    void CarryOut(ClIniFileNode* node, const IniInclude& include, BOOL directivesOnly);

    ULONG m_nRef = 1;
    std::vector<std::unique_ptr<ClIniFileNode>> m_files;
    std::vector<std::unique_ptr<ClIniFileNode>> m_failed;  // loads that failed after parsing began
};
