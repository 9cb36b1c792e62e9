// ClSchMonitorRows: what the search monitor's list shows, without a window.
// One row per node of the evaluation tree, indented four blanks per level;
// while a search runs the node being entered or left is marked with its
// positions. The monitor's window draws these rows and waits for a step
// whenever WaitsForStep says so.
//
// Images: 5 a node, 3 the node being entered, 4 the node being left; the
// row marked before loses 2 from its image when another is marked (3 -> 1,
// 4 -> 2), so the trail of the last step stays visible.
#pragma once

#include <map>
#include <vector>

#include "platform/framework/cstring.h"

class ClDocId;

class ClSchMonitorRows {
public:
    struct Row {
        CString node;  // the "Node" column: indentation and the node's text
        int image = 5;
        CString cur;   // "Cur": the node's position
        CString arg;   // "Arg": the position asked, after the mode's prefix
        CString ret;   // "Ret": the position the node answered
    };

    void AddNode(const void* key, int level, LPCSTR text);
    // Marks the row of key as entered (mode 0 next, 1 next-or-equal, 2
    // check); nothing changes while running or for a key without a row.
    void OnEnter(const void* key, const ClDocId& current, const ClDocId& argument, int mode);
    void OnLeave(const void* key, const ClDocId& current, const ClDocId& result);
    // Run: tracing stops waiting. Break: the next step breaks.
    void Run() { m_bRun = true; }
    void Break() { m_bBreak = true; }
    // Whether a tracing step waits for the user (not while running).
    bool WaitsForStep() const { return !m_bRun; }
    // The break request, cleared as it is taken.
    bool TakeBreak();
    // Forgets the keys and the marked row, stops running.
    void Close();

    const std::vector<Row>& GetRows() const { return m_rows; }
    int GetMarkedRow() const { return m_nMarked; }

    // "%08X, %08X" of document number and field id; "**undef**" for none.
    static CString FormatPosition(const ClDocId& pos);

private:
    // The row of key newly marked with image, or null.
    Row* Mark(const void* key, int image);

    std::vector<Row> m_rows;
    std::map<const void*, int> m_keys;
    int m_nMarked = -1;
    bool m_bRun = false;
    bool m_bBreak = false;
};
