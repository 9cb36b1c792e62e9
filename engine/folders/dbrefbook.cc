/*
 * Opens a classifier store over its own kind of folder database. OpenDb turns the default mode
 * into reading, and CreateDataBaseObject passes a new database to AdoptDataBase, which judges it
 * by the error chain.
 */
#include "engine/folders/dbrefbook.h"

#include "classlib/services/errchain.h"
#include "engine/store/fldrerror.h"

namespace {

constexpr uint16_t kFldrRefBookInit = 7350;

}  // namespace

int REF_BOOK_DATA_BASE::OpenBase(uint16_t project)
{
    if (FOLDER_DATA_BASE::OpenBase(project) != 0) {
        FldrSetErrorCode(kFldrRefBookInit, nullptr);
        return 1;
    }
    return 0;
}

int DB_REF_BOOK::OpenDb(const char* path, ACC_OPEN_FLAG mode, int32_t param)
{
    return _OpenDb(path, mode == ACC_OPEN_DEFAULT ? ACC_OPEN_READ : mode, param);
}

int DB_REF_BOOK::CheckId(const REF_BOOK_ID& id)
{
    return CheckFolderId(id);
}

const char* DB_REF_BOOK::GetDefaultTitle()
{
    return "Корневая папка справочника";
}

int DB_REF_BOOK::CreateDataBaseObject(ACC_OPEN_FLAG mode, int32_t param)
{
    return AdoptDataBase(new REF_BOOK_DATA_BASE(GetFullDBName(nullptr), AccToDbOpenFlag(mode), param));
}

int DB_REF_BOOK::AdoptDataBase(FOLDER_DATA_BASE* db)
{
    SetDb(db);
    // Checked after SetDb, so CloseDb runs with the failed database already in place. An error
    // left on the chain earlier also ends here.
    if (IsError()) {
        CloseDb();
        return false;
    }
    return true;
}
