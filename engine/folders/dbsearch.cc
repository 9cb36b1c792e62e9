// DB_SEARCH: saved query parameters and folders named by their dates.
#include "engine/folders/dbsearch.h"

#include <cstdio>

#include "classlib/services/errchain.h"
#include "engine/store/fldrerror.h"

namespace {

constexpr uint16_t kFldrParamTooLong = 7052;
constexpr uint16_t kFldrQueryRead = 7442;

// A name of the field's 128 characters, or "<" a date ">".
char g_nameText[160];

}  // namespace

const char* DB_SEARCH::GetDefaultTitle()
{
    return "История запросов";
}

// The inherited CreateDataBaseObject calls this to make its database. GetQueryDb casts without a
// check, so an override must still return a QUERY_DATA_BASE.
PORTFOLIO_DATA_BASE* DB_SEARCH::NewDataBase(DB_OPEN_FLAG flag, int32_t param)
{
    return new QUERY_DATA_BASE(GetFullDBName(nullptr), flag, param);
}

QUERY_RECORD* DB_SEARCH::Positioned(uint32_t folder)
{
    // A store without a database and a folder that cannot be reached both come back as null.
    QUERY_RECORD* record = GetQueryDb() ? GetQueryDb()->GetQueryRecord() : nullptr;
    return record && record->Position(folder) ? record : nullptr;
}

int DB_SEARCH::SetUserData(uint32_t folder, const void* data, uint32_t length)
{
    QUERY_RECORD* record = Positioned(folder);
    if (!record)
        return false;
    // Tested before SetParam, so that a refusal leaves the stored parameters untouched. A length
    // equal to the maximum is accepted.
    if (length > record->GetMaxParam()) {
        FldrSetErrorCode(kFldrParamTooLong, nullptr);
        return false;
    }
    return record->SetParam(data, length) && !IsError();
}

const void* DB_SEARCH::GetUserData(uint32_t folder, uint32_t* length)
{
    *length = 0;
    QUERY_RECORD* record = Positioned(folder);
    if (!record) {
        FldrSetErrorCode(kFldrQueryRead, nullptr);
        return nullptr;
    }
    return record->GetParam(length);
}

const char* DB_SEARCH::GetFldrText(uint32_t folder, int32_t kind)
{
    if (kind != FLDR_ATTR_NAME)
        return DB_PORTFOLIO::GetFldrText(folder, kind);
    // The base class is named on purpose: this class's GetFolderName calls back into GetFldrText
    // and would recurse without end.
    const char* name = DB_PORTFOLIO::GetFolderName(folder);
    if (!name)
        return nullptr;
    if (*name) {
        std::snprintf(g_nameText, sizeof g_nameText, "%s", name);
        return g_nameText;
    }
    const char* date = DB_PORTFOLIO::GetFldrText(folder, kFldrAttrDate);
    // A date that cannot be read arrives as an empty text, so the name becomes "<>"; a readable
    // one gives 18 characters, such as "<05/03/2001 14:30>".
    std::snprintf(g_nameText, sizeof g_nameText, "<%s>", date);
    return g_nameText;
}

const char* DB_SEARCH::GetFolderName(uint32_t folder)
{
    return GetFldrText(folder, FLDR_ATTR_NAME);
}
