#include "platform/win/profile.h"

#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/win/codepage.h"
#include "platform/win/osenv.h"
#include "platform/win/winpath.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view Unquote(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// The file's bytes; false when it cannot be read or is too large.
bool ReadProfileFile(LPCSTR fileName, std::string* text)
{
    std::string hostPath;
    if (WinResolvePath(fileName, &hostPath) != 0)
        return false;
    ClOsFileInfo info;
    if (ClOsEnv::Current().Stat(hostPath, &info) != 0 || info.m_size > kMaxProfileFileSize)
        return false;
    std::unique_ptr<ClOsFile> file;
    if (ClOsEnv::Current().OpenFile(hostPath, kOsOpenRead, &file) != 0)
        return false;
    text->resize(static_cast<size_t>(info.m_size));
    size_t done = 0;
    if (!text->empty() && file->ReadAt(0, text->data(), text->size(), &done) != 0)
        return false;
    // A file that shrank since Stat is read as far as it goes.
    text->resize(done);
    return true;
}

DWORD CopyOut(std::string_view text, LPSTR buffer, DWORD size)
{
    const size_t length = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<DWORD>(length);
}

}  // namespace

bool WinProfileFind(const char* begin, const char* end, const std::string& section, const std::string& key,
                    std::string* value)
{
    bool inSection = false;
    bool sectionSeen = false;
    const char* line = begin;
    while (line < end) {
        const char* stop = line;
        while (stop < end && *stop != '\r' && *stop != '\n')
            ++stop;
        std::string_view text = Trim(std::string_view(line, static_cast<size_t>(stop - line)));
        line = stop;
        if (line < end && *line == '\r')
            ++line;
        if (line < end && *line == '\n')
            ++line;

        if (!text.empty() && text.front() == '[') {
            // Only the first section of the name is read.
            if (inSection)
                return false;
            const size_t close = text.find(']');
            const std::string_view name = Trim(text.substr(1, close == std::string_view::npos ? text.npos : close - 1));
            inSection = !sectionSeen && Cp1251EqualNoCase(name, section);
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        if (!inSection || text.empty() || text.front() == ';')
            continue;
        const size_t equals = text.find('=');
        if (equals == std::string_view::npos || !Cp1251EqualNoCase(Trim(text.substr(0, equals)), key))
            continue;
        const std::string_view found = Unquote(Trim(text.substr(equals + 1)));
        value->assign(found.data(), found.size());
        return true;
    }
    return false;
}

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName)
{
    if (buffer == nullptr || size == 0)
        return 0;
    buffer[0] = '\0';
    if (section == nullptr || key == nullptr)
        return 0;
    std::string text;
    std::string value;
    if (fileName != nullptr && ReadProfileFile(fileName, &text) &&
        WinProfileFind(text.data(), text.data() + text.size(), section, key, &value))
        return CopyOut(value, buffer, size);
    std::string_view fallback = defaultValue != nullptr ? defaultValue : "";
    while (!fallback.empty() && IsBlank(fallback.back()))
        fallback.remove_suffix(1);
    return CopyOut(fallback, buffer, size);
}
