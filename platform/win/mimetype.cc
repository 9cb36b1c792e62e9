/*
 * Takes what follows the name's last dot and scans a small constant table for it; the result
 * points to a string literal, so callers must not free it.
 */
#include "platform/win/mimetype.h"

#include "platform/win/codepage.h"

namespace {

struct MIME_BY_EXTENSION {
    const char* m_extension;
    const char* m_type;
};

constexpr MIME_BY_EXTENSION kTypes[] = {
    {"htm", "text/html"},        {"html", "text/html"},      {"shtml", "text/html"},  {"xhtml", "text/html"},
    {"txt", "text/plain"},       {"css", "text/css"},        {"xml", "text/xml"},     {"js", "text/javascript"},
    {"gif", "image/gif"},        {"png", "image/png"},       {"jpg", "image/jpeg"},   {"jpeg", "image/jpeg"},
    {"bmp", "image/bmp"},        {"svg", "image/svg+xml"},
};

}  // namespace

const char* FindMimeFromName(std::string_view name)
{
    const size_t dot = name.rfind('.');
    // A separator after the dot means the dot belongs to a folder: "site.d/readme" has no
    // extension, while "a.tar.gz" is looked up as "gz" and gives null.
    if (dot == std::string_view::npos || name.find_first_of("\\/", dot) != std::string_view::npos)
        return nullptr;
    const std::string_view extension = name.substr(dot + 1);
    for (const MIME_BY_EXTENSION& type : kTypes) {
        if (Cp1251EqualNoCase(extension, type.m_extension))
            return type.m_type;
    }
    return nullptr;
}
