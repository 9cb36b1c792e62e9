#include "engine/folders/dbnumber.h"

#include <cstring>
#include <string>

#include "base/texthelp.h"
#include "classlib/services/errchain.h"
#include "engine/store/fldrerror.h"

namespace {

constexpr uint16_t kFldrSubstrInName = 7056;

// Whether text begins with the length bytes of prefix, ignoring case.
bool BeginsWithIC(const char* text, const char* prefix, size_t length)
{
    return std::strlen(text) >= length && StrCmpIC(std::string(text, length).c_str(), prefix) == 0;
}

}  // namespace

bool NumberPatternMatches(const char* name, const char* pattern)
{
    if (!name || !pattern)
        return false;
    if (*pattern != '*')
        return BeginsWithIC(name, pattern, std::strlen(pattern));
    const char* text = pattern + 1;
    const size_t length = std::strlen(text);
    if (length == 0)
        return false;
    const unsigned char first = static_cast<unsigned char>(*text);
    const bool wordStart = IsAlpha(first) || IsDigit(first);
    // The search points: the start of the name, then each character that is
    // neither a letter nor a digit, or, for a text that begins with a
    // letter or digit, the first letter or digit after such a character.
    for (const char* at = name; at && std::strlen(at) >= length;) {
        if (BeginsWithIC(at, text, length))
            return true;
        at = StrNonAlphaDigit(at + 1);
        if (at && wordStart)
            at = StrAlphaDigit(at);
    }
    return false;
}

int DB_NUMBER::FindSubstrInName(uint32_t folder, const char* pattern, uint32_t flags)
{
    if (ACCESS_FOLDER::FindSubstrInName(folder, pattern, flags))
        return true;
    const char* name = GetFolderName(folder);
    if (IsError()) {
        FldrSetErrorCode(kFldrSubstrInName, nullptr);
        return false;
    }
    return NumberPatternMatches(name, pattern);
}

const char* DB_NUMBER::GetDefaultTitle()
{
    return "Все номера";
}
