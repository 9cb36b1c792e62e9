/*
 * Brings names to one normal form on the way into the field and again before comparing, so a
 * search text matches a stored name whatever its spacing.
 */
#include "engine/folders/namefield.h"

#include <cstring>

#include "base/texthelp.h"

std::string DB_NAME_FIELD::Normalise(const char* text, unsigned int maxLength)
{
    std::string out;
    if (!text)
        return out;
    const size_t keep = maxLength > 0 ? maxLength - 1 : 0;
    for (const char* p = text; *p && out.size() < keep; ++p) {
        // For "  a  b " and maxLength 5, four characters are kept, "a b ", and the final step
        // leaves "a b".
        if (*p == ' ' && (out.empty() || out.back() == ' '))
            continue;
        out.push_back(*p);
    }
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

void* DB_NAME_FIELD::AssignField(const void* value, unsigned int)
{
    const std::string name = Normalise(static_cast<const char*>(value), GetMaxLength());
    return DB_STRING_FIELD::AssignField(name.c_str(), static_cast<unsigned int>(name.size()));
}

int DB_NAME_FIELD::Compare(const char* text, bool ignoreCase)
{
    const char* stored = static_cast<const char*>(GetField());
    const std::string name = Normalise(text, GetMaxLength());
    if (ignoreCase)
        return StrCmpIC(stored, name.c_str());
    return std::strcmp(stored ? stored : "", name.c_str());
}
