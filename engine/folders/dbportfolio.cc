// DB_PORTFOLIO: opening for editing, folder dates and their texts, and
// the compaction of the compound file on close.
#include "engine/folders/dbportfolio.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "classlib/services/errchain.h"
#include "classlib/services/sfcfilestg.h"
#include "engine/store/fldrerror.h"

namespace {

constexpr uint16_t kFldrGetDate = 7422;
// A store's compound file is rewritten on close when it is longer than
// this and its streams fill less than this share of it.
constexpr ULONG kCompactMinimumLength = 2000000;
constexpr ULONG kCompactPercentage = 50;

char g_folderDateText[64];

}  // namespace

bool FldrFormatDate(uint32_t date, char (&out)[64])
{
    out[0] = 0;
    const time_t seconds = static_cast<time_t>(date);
    struct tm local;
    if (!localtime_r(&seconds, &local))
        return false;
    std::snprintf(out, sizeof out, "%02u/%02u/%04u %02u:%02u", static_cast<unsigned>(local.tm_mday),
                  static_cast<unsigned>(local.tm_mon + 1), static_cast<unsigned>(local.tm_year + 1900),
                  static_cast<unsigned>(local.tm_hour), static_cast<unsigned>(local.tm_min));
    return true;
}

DB_PORTFOLIO::~DB_PORTFOLIO()
{
    CloseDb();
}

int DB_PORTFOLIO::OpenDb(const char* path, ACC_OPEN_FLAG mode, int32_t param)
{
    return _OpenDb(path, mode == ACC_OPEN_DEFAULT ? ACC_OPEN_EDIT : mode, param);
}

int DB_PORTFOLIO::CloseDb()
{
    const bool writable = IsDbOpen(nullptr, ACC_OPEN_EDIT) != 0;
    // The name is taken before the close: the full name lives in a buffer
    // that other stores overwrite.
    const std::string compound = writable ? std::string(GetFullDBName(nullptr)) + ".stg" : std::string();
    const int closed = DB_FOLDER::CloseDb();
    if (writable)
        SrvStgCompress(compound.c_str(), kCompactMinimumLength, kCompactPercentage);
    return closed;
}

const char* DB_PORTFOLIO::GetDefaultTitle()
{
    return "Подшивки";
}

int DB_PORTFOLIO::CreateDataBaseObject(ACC_OPEN_FLAG mode, int32_t param)
{
    SetDb(NewDataBase(AccToDbOpenFlag(mode), param));
    if (IsError()) {
        CloseDb();
        return false;
    }
    return true;
}

PORTFOLIO_DATA_BASE* DB_PORTFOLIO::NewDataBase(DB_OPEN_FLAG flag, int32_t param)
{
    return new PORTFOLIO_DATA_BASE(GetFullDBName(nullptr), flag, param);
}

uint32_t DB_PORTFOLIO::GetFolderDate(uint32_t folder)
{
    if (!GetPortfolioDb()) {
        FldrSetErrorCode(kFldrNotOpenDb, nullptr);
        FldrSetErrorCode(kFldrGetDate, nullptr);
        return 0xFFFFFFFFu;
    }
    return GetPortfolioDb()->ReadFolderDate(folder);
}

int DB_PORTFOLIO::SetFolderDate(uint32_t folder, uint32_t date)
{
    if (!GetPortfolioDb()) {
        FldrSetErrorCode(kFldrNotOpenDb, nullptr);
        FldrSetErrorCode(kFldrGetDate, nullptr);
        return false;
    }
    return GetPortfolioDb()->WriteFolderDate(folder, date);
}

const char* DB_PORTFOLIO::GetFldrText(uint32_t folder, int32_t kind)
{
    if (kind != kFldrAttrDate)
        return DB_FOLDER::GetFldrText(folder, kind);
    const uint32_t date = GetFolderDate(folder);
    if (IsError() || !FldrFormatDate(date, g_folderDateText))
        g_folderDateText[0] = 0;
    return g_folderDateText;
}
