#include "engine/folders/dbrefdate.h"

#include <cstring>

namespace {

constexpr size_t kDateDigits = 8;

char g_dateText[sizeof "DD/MM/YYYY"];

}  // namespace

const char* DB_REFDATE::GetFldrText(uint32_t folder, int32_t kind)
{
    // The root is known before the text is read: finding it may move the
    // record the text lives in.
    const uint32_t root = GetRootFolder();
    const char* text = DB_NUMBER::GetFldrText(folder, kind);
    if (!text || folder == root)
        return text;
    if (std::strlen(text) != kDateDigits)
        return nullptr;
    const char shown[] = {text[6], text[7], '/', text[4], text[5], '/', text[0], text[1], text[2], text[3], '\0'};
    std::memcpy(g_dateText, shown, sizeof shown);
    return g_dateText;
}

const char* DB_REFDATE::GetDefaultTitle()
{
    return "Все даты";
}
