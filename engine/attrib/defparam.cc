/*
 * Typed reads all go through ReadDefParam, so ReadDefInt and ReadDefFlag overwrite the shared
 * buffer too, and a read that fails ends as 0 or false with 8062 recorded.
 */
#include "engine/attrib/defparam.h"

#include <cstdlib>
#include <cstring>

#include "classlib/services/srvinidata.h"
#include "engine/store/attrerror.h"

namespace {

constexpr uint16_t kAttrParamNotRead = 8062;

char g_paramBuffer[256];

}  // namespace

char* RefineParamString(char* text)
{
    if (!text)
        return nullptr;
    char* start = text;
    while (*start == ' ')
        ++start;
    // Without a ";" the length is that of the whole text. For "  12 ; old" start skips two spaces,
    // length is 3 and shrinks to 2, leaving "12".
    size_t length = std::strcspn(start, ";");
    while (length > 0 && start[length - 1] == ' ')
        --length;
    // Source and target overlap once leading spaces were skipped, hence memmove.
    std::memmove(text, start, length);
    text[length] = 0;
    return text;
}

const char* ReadDefParam(ISrvIniData* ini, const char* key)
{
    LPCSTR value = nullptr;
    if (!ini || FAILED(ini->GetKeyValue(key, &value, "")) || !value) {
        AttrSetErrorCode(kAttrParamNotRead, nullptr);
        value = "";
    }
    std::strncpy(g_paramBuffer, value, sizeof g_paramBuffer - 1);
    g_paramBuffer[sizeof g_paramBuffer - 1] = 0;
    return RefineParamString(g_paramBuffer);
}

int ReadDefInt(ISrvIniData* ini, const char* key)
{
    return std::atoi(ReadDefParam(ini, key));
}

bool ReadDefFlag(ISrvIniData* ini, const char* key)
{
    const char* value = ReadDefParam(ini, key);
    return *value && std::atoi(value) != 0;
}

HRESULT SelectDefSection(ISrvIniData* ini, const char* name)
{
    if (!ini)
        return E_POINTER;
    if (SUCCEEDED(ini->SetSubSection(name)))
        return S_OK;
    return ini->SetSection(name);
}
