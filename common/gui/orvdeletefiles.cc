/*
 * Keeps a check for each path and deletes the files whose check is set. Paths and checks lie in
 * two vectors sharing one row index, so both must keep the same length.
 */
#include "common/gui/orvdeletefiles.h"

#include "platform/win/fileapi.h"

ClOrvDeleteFilesRows::ClOrvDeleteFilesRows(const CStringArray& paths)
{
    for (int i = 0; i < paths.GetSize(); ++i)
        m_paths.push_back(paths.GetAt(i));
    m_checked.assign(m_paths.size(), TRUE);
}

BOOL ClOrvDeleteFilesRows::IsChecked(int row) const
{
    return row >= 0 && row < GetCount() ? m_checked[static_cast<size_t>(row)] : FALSE;
}

void ClOrvDeleteFilesRows::SetChecked(int row, BOOL checked)
{
    if (row >= 0 && row < GetCount())
        m_checked[static_cast<size_t>(row)] = checked ? TRUE : FALSE;
}

BOOL ClOrvDeleteFilesRows::ToggleSelected(const std::vector<int>& selected, int focused)
{
    if (focused < 0 || focused >= GetCount())
        return FALSE;
    // Taken once before the loop, because the focused row may be among the selected ones. With the
    // focused row ticked and another clear, both end up clear.
    const BOOL checked = !IsChecked(focused);
    for (int row : selected)
        SetChecked(row, checked);
    return TRUE;
}

std::vector<CString> ClOrvDeleteFilesRows::DeleteChecked() const
{
    std::vector<CString> failures;
    for (int row = 0; row < GetCount(); ++row) {
        // The check is tested first, so an unticked file is never touched; a failure does not stop
        // the remaining rows.
        if (m_checked[static_cast<size_t>(row)] && !DeleteFileA(m_paths[static_cast<size_t>(row)]))
            failures.push_back(m_paths[static_cast<size_t>(row)]);
    }
    return failures;
}

CString OrvDeleteFailuresText(const std::vector<CString>& failures)
{
    CString text;
    if (failures.empty())
        return text;
    text = "Не удалось удалить файлы:";
    for (const CString& path : failures) {
        text += "\n";
        text += path;
    }
    return text;
}
