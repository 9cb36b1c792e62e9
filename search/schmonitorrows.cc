/*
 * Keeps evaluation steps as rows of text. AddNode appends a row and files its index under the
 * node's key; OnEnter and OnLeave find that row through Mark and fill in its positions. Rows must
 * be added before the steps they show, since a key without a row is ignored.
 */
#include "search/schmonitorrows.h"

#include "common/model/docid.h"

namespace {

LPCSTR ModePrefix(int mode)
{
    switch (mode) {
    case 0:
        return ">  ";
    case 1:
        return ">= ";
    case 2:
        return "?  ";
    default:
        return "-- ";
    }
}

}  // namespace

CString ClSchMonitorRows::FormatPosition(const ClDocId& pos)
{
    if (pos.IsUndef())
        return CString("**undef**");
    CString text;
    text.Format("%08X, %08X", pos.GetArtId(), pos.GetFieldId());
    return text;
}

void ClSchMonitorRows::AddNode(const void* key, int level, LPCSTR text)
{
    Row row;
    row.node = CString(' ', 4 * (level > 0 ? level : 0)) + CString(text);
    // A key added twice points at its later row; the earlier one stays listed, but Mark no longer
    // finds it.
    m_keys[key] = static_cast<int>(m_rows.size());
    m_rows.push_back(row);
}

ClSchMonitorRows::Row* ClSchMonitorRows::Mark(const void* key, int image)
{
    if (m_bRun)
        return nullptr;
    auto found = m_keys.find(key);
    if (found == m_keys.end())
        return nullptr;
    // Fading comes before the new image is set, so one row can be marked twice running: 3 on
    // entry, 1 here, then 4 on leaving.
    if (m_nMarked >= 0)
        m_rows[m_nMarked].image -= 2;
    m_nMarked = found->second;
    Row& row = m_rows[m_nMarked];
    row.image = image;
    return &row;
}

void ClSchMonitorRows::OnEnter(const void* key, const ClDocId& current, const ClDocId& argument, int mode)
{
    if (Row* row = Mark(key, 3)) {
        row->cur = FormatPosition(current);
        row->arg = CString(ModePrefix(mode)) + FormatPosition(argument);
    }
}

void ClSchMonitorRows::OnLeave(const void* key, const ClDocId& current, const ClDocId& result)
{
    if (Row* row = Mark(key, 4)) {
        row->cur = FormatPosition(current);
        row->ret = FormatPosition(result);
    }
}

bool ClSchMonitorRows::TakeBreak()
{
    bool requested = m_bBreak;
    m_bBreak = false;
    return requested;
}

void ClSchMonitorRows::Close()
{
    // The rows themselves stay readable, and a pending break request survives.
    m_keys.clear();
    m_nMarked = -1;
    m_bRun = false;
}
