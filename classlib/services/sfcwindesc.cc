/*
 * Turns a comma-separated picture description into a PictureDesc. Each parser resets the result,
 * splits the text with SfcParseString and runs the fields through shared helpers for the module,
 * resource and width, and Number then reads the optional values. A false return can leave the
 * result partly filled, so it is to be used only after true.
 */
#include "classlib/services/sfcwindesc.h"

#include <cstdlib>

#include "classlib/services/sfctext.h"

namespace {

// A decimal number (optional sign) filling the whole text.
bool Number(const CString& text, int* value)
{
    const char* begin = text;
    if (*begin == 0)
        return false;
    char* end = nullptr;
    const long parsed = std::strtol(begin, &end, 10);
    // strtol stops at the first character it cannot use, so the x in "12x" refuses the text. The
    // bounds keep the cast exact where long is wider than int.
    if (*end != 0 || parsed < -0x7FFFFFFFL || parsed > 0x7FFFFFFFL)
        return false;
    *value = static_cast<int>(parsed);
    return true;
}

bool ModuleAndResource(const CString& module, const CString& resource, PictureDesc* desc)
{
    if (module.IsEmpty() || resource.IsEmpty())
        return false;
    desc->m_module = static_cast<const char*>(module);
    const char* name = resource;
    int digits = 0;
    if (name[0] == '#' && name[1] != 0) {
        while (name[1 + digits] >= '0' && name[1 + digits] <= '9')
            ++digits;
    }
    // "#12" is numeric and stored as "12"; "#12a" and a lone "#" remain names, sign included.
    desc->m_numeric = digits > 0 && name[1 + digits] == 0;
    desc->m_resource = desc->m_numeric ? name + 1 : name;
    return true;
}

bool Width(const CString& text, PictureDesc* desc)
{
    // An omitted width keeps the value from the reset.
    if (text.IsEmpty())
        return true;
    return Number(text, &desc->m_width) && desc->m_width > 0;
}

}  // namespace

bool SfcParseImageListDesc(const char* description, PictureDesc* desc)
{
    *desc = PictureDesc();
    CString module, bitmap, width, first, count;
    if (SfcParseString(description, ',', &module, &bitmap, &width, &first, &count, nullptr) <= 0)
        return false;
    if (!ModuleAndResource(module, bitmap, desc) || !Width(width, desc))
        return false;
    if (!first.IsEmpty() && !Number(first, &desc->m_first))
        return false;
    return count.IsEmpty() || Number(count, &desc->m_count);
}

bool SfcParseIconDesc(const char* description, PictureDesc* desc)
{
    *desc = PictureDesc();
    CString module, icon, width, index;
    if (SfcParseString(description, ',', &module, &icon, &width, &index, nullptr) <= 0)
        return false;
    if (!ModuleAndResource(module, icon, desc) || !Width(width, desc))
        return false;
    // An index counts only beside a width; otherwise it is not read and m_hasIndex keeps its reset
    // value.
    if (width.IsEmpty() || index.IsEmpty())
        return true;
    desc->m_hasIndex = true;
    return Number(index, &desc->m_first) && desc->m_first >= 0;
}
