// The delete-files dialog's rules without a window: the rows' checks and
// Space over a selection, and the deletion of the checked files.
//
// A path is deleted whole, however long: a path cut to a fixed buffer
// would name another file (the one whose name is that prefix). Every file
// that could not be deleted is kept, in row order, for one message that
// lists them all; the dialog still ends with IDOK, since its callers
// refresh their lists on it.
#pragma once

#include <vector>

#include "platform/framework/collections.h"
#include "platform/framework/cstring.h"

class ClOrvDeleteFilesRows {
public:
    // One row per path, every one checked.
    explicit ClOrvDeleteFilesRows(const CStringArray& paths);

    int GetCount() const { return static_cast<int>(m_paths.size()); }
    const CString& GetPath(int row) const { return m_paths[static_cast<size_t>(row)]; }
    // FALSE for a row that is not there.
    BOOL IsChecked(int row) const;
    void SetChecked(int row, BOOL checked);
    // Space: every selected row gets the opposite of the focused row's
    // check. FALSE (nothing changed) without a focused row.
    BOOL ToggleSelected(const std::vector<int>& selected, int focused);

    // Deletes the checked rows' files; the paths of those that stay.
    std::vector<CString> DeleteChecked() const;

private:
    std::vector<CString> m_paths;
    std::vector<BOOL> m_checked;
};

// The one message listing the files not deleted (empty for none).
CString OrvDeleteFailuresText(const std::vector<CString>& failures);
