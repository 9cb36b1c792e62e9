// ClOrvDupBase: duplicating an installed base under a new name, folder and
// id, without a window. The duplicate-base dialog shows its starting
// values, takes the user's and runs Duplicate in its OK handler.
//
// The steps of Duplicate, in order; the first failure shows its message,
// then "Ошибка !!!\rБаза данных не скопирована.", and ends it, with what
// was copied, written or moved before left in place:
//  1. the new folder name must be a new one-element name
//     ("Каталог базы должен быть изменен", the dialog stays); a new name
//     equal to the old asks "Название базы не изменено.\nПродолжить ?" (No:
//     the dialog stays);
//  2. the paths ("shell/admin/dupbasepaths.h") from "DbRootPath", "SrcPath" and
//     "LspFilePath"; they, and the new base ini lying inside "SrcRootDir",
//     are checked before anything changes;
//  3. an existing new data or source folder is deleted only when the user
//     agrees to the question that names it (No: the dialog stays);
//  4. the count pass, then the folders made and the copy pass with the
//     progress, both walks in export mode, with no retry series;
//  5. the new name and id, the renames, the text rewriting
//     ("shell/admin/dupbasefiles.h", "shell/admin/dupbasetext.h");
//  6. the include in "SrcRootDir\OrvDbLst.ini" and the latest version in
//     "SrcRootDir\DbInfo\Versions.ini";
//  7. only after all of it, the rebuild of the storage master is posted
//     (PostRebuild).
//
// The base entry is not owned and must outlive the object. GUI thread.
#pragma once

#include <functional>

#include "platform/framework/cstring.h"
#include "platform/win/types.h"

class ClNfDataBase;
struct SOrvDupPaths;

class ClOrvDupBase {
public:
    enum class EOutcome {
        kStay,   // the user is to change the values: the dialog stays open
        kClose,  // done or failed: the dialog closes
    };

    // owner: the window that owns the messages (may be null).
    explicit ClOrvDupBase(ClNfDataBase* base, HWND owner = nullptr);
    virtual ~ClOrvDupBase() = default;

    // The starting values: the base's name as both names, the last element
    // of "DbRootPath" as the folder name. FALSE without a base.
    BOOL Init();

    // Called with the count pass's total, then with the running total
    // after each copied file.
    void SetProgressRange(std::function<void(DWORD total)> range) { m_range = std::move(range); }
    void SetProgress(std::function<void(DWORD total)> progress) { m_progress = std::move(progress); }

    EOutcome Duplicate();

    CString m_strBaseName;   // shown, not edited
    CString m_strNewName;    // "Новое название:"
    CString m_strNewFolder;  // "Каталог:"

protected:
    // Posts WM_SFC_USERCOMMAND code SFC_UCMD_REBUILD with 0 to the program's
    // top window.
    virtual void PostRebuild();

private:
    // The copy-failed message; kClose.
    EOutcome Failed() const;
    // Steps 4 to 7 on the checked paths.
    EOutcome Copy(const SOrvDupPaths& paths, const CString& sourceRoot, const CString& includeName);

    ClNfDataBase* m_pBase;
    HWND m_hOwner;
    std::function<void(DWORD)> m_range;
    std::function<void(DWORD)> m_progress;
};
