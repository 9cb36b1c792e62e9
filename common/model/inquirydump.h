// ClInqDump: one node of an inquiry's condition tree (a name, highlight
// data, an opaque binary part with the condition, and sub-nodes), with its
// serialised forms (layouts in inqdumplayout.h):
// - the full dump: the node and everything below it as one byte string;
// - the mini dump: the node's highlight data and binary part only.
//
// Ownership: the node owns its sub-nodes, texts and bytes. GetDump and
// GetMiniDump build into the node's dump buffer, which stays the node's
// and is valid until its next dump, Reset or destruction.
//
// Reading is bounded: every node must lie within the bytes it was given
// (its own first field, at least 21 and inside its parent or the caller's
// length), and its name, highlight and binary part within the node. A
// malformed dump gives -1 and leaves the node empty. Texts and highlight
// bytes of 65,536 bytes or more are refused, so a written 16-bit length
// always matches its bytes.
#pragma once

#include <cstddef>

#include "common/model/hilightdata.h"
#include "common/model/tfarray.h"
#include "platform/framework/carray.h"

class ClInqDump {
public:
    static constexpr size_t kMaxNameLength = 0xFFFF;
    // Deeper trees are refused: a condition tree is a few levels deep, and
    // a hostile dump must not exhaust the stack.
    static constexpr int kMaxDepth = 256;

    // An empty node, then SetNewDump of the bytes (may be null). The form
    // without a length trusts the dump's own first field for its extent.
    explicit ClInqDump(const BYTE* dump = nullptr);
    ClInqDump(const BYTE* dump, size_t length);
    // An empty node, then CopyDump of the other.
    explicit ClInqDump(const ClInqDump* other);
    ClInqDump(const ClInqDump&) = delete;
    ClInqDump& operator=(const ClInqDump& other)
    {
        CopyDump(&other);
        return *this;
    }
    virtual ~ClInqDump();

    // Deletes the sub-nodes (the capacity stays), resets the highlight data
    // and frees the binary part, the dump buffer and the name.
    virtual void Reset();

    // Reset, then read the full dump: 1, or -1 for null or malformed bytes
    // (the node is then empty).
    int SetNewDump(const BYTE* dump);
    int SetNewDump(const BYTE* dump, size_t length);
    // Builds the full dump into the dump buffer; *out gets its address and
    // the result is its length (0 and null when it would not fit 31 bits).
    int GetDump(BYTE** out);
    // The length a full dump would have.
    size_t GetDumpLen() const;
    // Deep copy of other through its full dump; its length, 0 for null.
    int CopyDump(const ClInqDump* other);

    // Builds the mini dump into the dump buffer: 6 + H + B bytes.
    int GetMiniDump(BYTE** out);
    // Replaces the highlight data and the binary part from a mini dump: 1,
    // or -1 for null or for a length shorter than its highlight form.
    int SetMiniDump(const BYTE* dump, size_t length);

    DWORD GetBinPart(const BYTE** out) const;
    DWORD GetBinLen() const { return m_binLength; }
    // Keeps a copy (none for null bytes or length 0); the new length.
    DWORD SetBinPart(const BYTE* bytes, DWORD length);

    // Keeps a copy of name: non-zero when made. Null clears the name; a
    // text of kMaxNameLength + 1 bytes or more is refused and the old name
    // stays.
    BOOL SetName(LPCSTR name);
    LPCSTR GetName() const { return m_name; }
    size_t GetNameLen() const;

    // Copies the data in; false when it cannot be kept (see ClHilightData).
    bool SetHilightData(const ClHilightData& data);
    ClHilightData* GetHilightData() { return &m_hilight; }
    // Appends this node's highlight data (when its id is not -1), then the
    // sub-nodes', depth first in sub-node order.
    void GetAllHilightData(CArray<ClHilightData, const ClHilightData&>& out) const;

    // Sub-nodes: the node takes ownership of an added node (-1: not added,
    // and the caller keeps it).
    int AddSubItem(ClInqDump* node) { return m_subItems.Add(node); }
    int GetSubCount() const { return m_subItems.GetCount(); }
    ClInqDump* GetSubItem(int index) const { return m_subItems.GetAt(index); }
    // Null when index is not below the count or the entry is null.
    LPCSTR GetSubItemName(int index) const;

    // Fields read by other deliverables; their order is part of the interface.
    TFArray<ClInqDump> m_subItems{true};
    LPSTR m_name = nullptr;
    ClHilightData m_hilight;
    DWORD m_binLength = 0;
    BYTE* m_binPart = nullptr;
    BYTE* m_dumpBuffer = nullptr;

private:
    // Reads one node from [dump, limit) at the given nesting depth.
    bool ReadNode(const BYTE* dump, const BYTE* limit, int depth);
    // Writes the full dump at out; returns the bytes written.
    size_t WriteNode(BYTE* out) const;
    BYTE* NewDumpBuffer(size_t length);
};
