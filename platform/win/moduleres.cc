/*
 * Finds a string by reading the text file in a module's resource folder from the start on each
 * call; nothing is cached. LoadModuleString gets the folder from ModuleResourceFolder and passes
 * it to LoadFolderString. An unknown handle yields an empty folder name, which ends there as 0 and
 * an empty buffer.
 */
#include "platform/win/moduleres.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/win/codepage.h"
#include "platform/win/module.h"

namespace {

// The text of a line, with "\n" made a line feed.
std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::string ModuleResourceFolder(HMODULE module)
{
    const std::string path = ModuleHostPath(module);
    if (path.empty())
        return std::string();
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot counts only after the last slash: "/opt/app.d/prog" becomes "/opt/app.d/prog.res", and
    // "/opt/x.so" becomes "/opt/x.res".
    const size_t end = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : path.size();
    return path.substr(0, end) + ".res";
}

int LoadFolderString(const std::string& folder, UINT id, char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    buffer[0] = 0;
    if (folder.empty())
        return 0;
    std::ifstream in(folder + "/strings.txt", std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        char* end = nullptr;
        const unsigned long lineId = std::strtoul(line.c_str(), &end, 10);
        if (end == line.c_str() || (*end != ' ' && *end != '\t') || lineId != id)
            continue;
        // Just one separator is dropped, so further blanks belong to the text. The cut comes after
        // the conversion to one byte a character, so it splits none: "Cancel" with size 5 gives
        // "Canc" and returns 4.
        const std::string text = Utf8ToAnsi(Unescape(end + 1));
        const size_t length = text.size() < static_cast<size_t>(size - 1) ? text.size() : static_cast<size_t>(size - 1);
        std::memcpy(buffer, text.data(), length);
        buffer[length] = 0;
        return static_cast<int>(length);
    }
    return 0;
}

int LoadModuleString(HMODULE module, UINT id, char* buffer, int size)
{
    return LoadFolderString(ModuleResourceFolder(module != nullptr ? module : GetModuleHandleA(nullptr)), id, buffer, size);
}
