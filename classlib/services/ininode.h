// The nodes of an ini tree: keys, sections and files.
//
// A section is a key with an ordered list of keys and one of sub-sections
// (its value is the section's "#default"); a file is the top section of one
// ini file, named by its full path. Sections own their keys and
// sub-sections; files are owned by their file set (inifileset.h).
//
// Texts are held as written until first use; a flag tells when the name
// (INI_NAME_EXPANDED) or value (INI_VALUE_RESOLVED) has been replaced by
// its expanded form. The archive (iniarchive.h) stores them as they stand.
//
// Modified marks: a key marked modified raises its section's count of
// modified members; a section is modified while the count is above 0 and
// marks (or clears) its own parent when the count leaves (or returns to) 0.
#pragma once

#include <memory>
#include <vector>

#include "classlib/services/srvinidata.h"
#include "platform/framework/cstring.h"

// Limits that keep a hostile text or archive from growing a tree without
// end (includes and section references copy sections, and a section can
// include its own ancestors): sections nest at most INI_MAX_DEPTH deep
// below their file, and a copy that would take a file's tree past
// INI_MAX_TREE_NODES nodes is refused.
constexpr int INI_MAX_DEPTH = 256;
constexpr int INI_MAX_TREE_NODES = 100000;

// Flag bits of every node; their values are stored in the archive.
constexpr DWORD INI_MODIFIED = 0x1;
constexpr DWORD INI_NAME_EXPANDED = 0x2;
constexpr DWORD INI_NAME_EXPANDING = 0x4;
constexpr DWORD INI_VALUE_RESOLVED = 0x8;
constexpr DWORD INI_VALUE_RESOLVING = 0x10;
constexpr DWORD INI_SECTION_FROM_KEY = 0x20;
constexpr DWORD INI_LINKED_SECTION = 0x40;
constexpr DWORD INI_LINKED_KEY = 0x80;
constexpr DWORD INI_SECTION_NODE = 0x100;
constexpr DWORD INI_FILE_NODE = 0x200;
constexpr DWORD INI_DIRECTIVES_ONLY = 0x400;

class ClIniSectionNode;
class ClIniFileNode;
class ClIniFileSet;

// One Advise of a sink on a key; the cookie handed out is its address.
struct IniSinkConnection {
    IniSinkConnection* m_pNext = nullptr;
    IniSinkConnection* m_pPrev = nullptr;
    ISrvIniSink* m_pSink = nullptr;  // not counted
    class ClIniKeyNode* m_pKey = nullptr;
};

class ClIniKeyNode {
public:
    ClIniKeyNode(LPCSTR name, LPCSTR value, ClIniFileNode* file);
    virtual ~ClIniKeyNode();
    ClIniKeyNode(const ClIniKeyNode&) = delete;
    ClIniKeyNode& operator=(const ClIniKeyNode&) = delete;

    BOOL IsSection() const { return (m_dwFlags & INI_SECTION_NODE) != 0; }
    BOOL IsFile() const { return (m_dwFlags & INI_FILE_NODE) != 0; }
    BOOL IsModified() const { return (m_dwFlags & INI_MODIFIED) != 0; }
    BOOL HasFlag(DWORD flag) const { return (m_dwFlags & flag) != 0; }

    // The key at the end of this key's links (itself when not linked). A
    // chain longer than kMaxLinkHops (only a damaged archive makes one, as
    // a cycle) ends where the count runs out.
    static constexpr int kMaxLinkHops = 64;
    ClIniKeyNode* LinkTarget();

    // The process-wide count of changes that can make a failed name
    // expansion succeed (files loaded, keys added, values set). A failed
    // name expansion is not tried again until it moves, so that a lookup
    // over many names that cannot expand stays polynomial.
    static DWORD Generation() { return s_dwGeneration; }
    static void TreeChanged() { ++s_dwGeneration; }

    // Marks the node (its link target) modified, or clears the mark,
    // telling its section.
    void Mark();
    void Unmark();

    // A new key with this key's texts, file, link and flags, except the
    // in-progress and modified bits; it has no parent and no connections.
    ClIniKeyNode* CopyKey() const;

    // Connects sink at the head of the list; the record is the cookie.
    IniSinkConnection* Connect(ISrvIniSink* sink);
    static void Disconnect(IniSinkConnection* connection);
    IniSinkConnection* GetConnections() const { return m_pConnections; }

    CString m_strName;
    CString m_strValue;
    CString m_strBaseValue;
    ClIniSectionNode* m_pParent = nullptr;
    ClIniFileNode* m_pFile = nullptr;
    ClIniKeyNode* m_pLink = nullptr;  // a key (INI_LINKED_KEY) or a section (INI_LINKED_SECTION)
    DWORD m_dwFlags = 0;

    // The name and value (a section's "#default") as the file's line gave
    // them, kept so that writing a file back keeps the texts of what did
    // not change, macros included. Not part of the archive.
    BOOL m_bWritten = FALSE;
    CString m_strWrittenName;
    CString m_strWrittenValue;

    // Generation + 1 of the last failed name expansion (0: none).
    DWORD m_dwNameFailedAt = 0;

private:
    static DWORD s_dwGeneration;
    IniSinkConnection* m_pConnections = nullptr;
};

class ClIniSectionNode : public ClIniKeyNode {
public:
    ClIniSectionNode(LPCSTR name, LPCSTR defaultValue, ClIniFileNode* file);
    ~ClIniSectionNode() override;

    int GetKeyCount() const { return static_cast<int>(m_keys.size()); }
    ClIniKeyNode* GetKey(int index) const { return m_keys[index].get(); }
    int GetSectionCount() const { return static_cast<int>(m_sections.size()); }
    ClIniSectionNode* GetSubSection(int index) const { return m_sections[index].get(); }

    // Appends (takes ownership); sets the node's parent.
    ClIniKeyNode* AppendKey(ClIniKeyNode* key);
    ClIniSectionNode* AppendSection(ClIniSectionNode* section);

    // The counts of modified members, raised and lowered by Mark/Unmark.
    int GetModifiedCount() const { return m_nModified; }
    void SetModifiedCount(int count) { m_nModified = count; }
    void MemberMarked();
    void MemberUnmarked();

    // Directive lines ("#include", "#reginc", "#import") as written, kept so
    // that the whole-file writer gives them back.
    struct Directive {
        CString m_strName;
        CString m_strValue;
    };
    std::vector<Directive> m_directives;

private:
    std::vector<std::unique_ptr<ClIniKeyNode>> m_keys;
    std::vector<std::unique_ptr<ClIniSectionNode>> m_sections;
    int m_nModified = 0;
};

class ClIniFileNode : public ClIniSectionNode {
public:
    explicit ClIniFileNode(LPCSTR fullPath);

    // True while the file has been read for its directives only.
    BOOL IsDirectivesOnly() const { return HasFlag(INI_DIRECTIVES_ONLY); }

    ClIniFileSet* m_pSet = nullptr;  // the set that owns the file (not counted)
};
