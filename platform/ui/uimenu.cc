#include "platform/ui/uimenu.h"

#include <cstdlib>
#include <sstream>

namespace {

std::string Trim(const std::string& text)
{
    const size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return std::string();
    return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

// A command line "ID text"; false for anything else.
bool ReadCommand(const std::string& line, UiMenuEntry* entry)
{
    char* end = nullptr;
    const unsigned long id = std::strtoul(line.c_str(), &end, 10);
    if (end == line.c_str() || id == 0 || id > 65535 || (*end != ' ' && *end != '\t'))
        return false;
    entry->m_command = static_cast<unsigned>(id);
    entry->m_text = Trim(end);
    return true;
}

}  // namespace

bool UiReadPopup(const std::string& text, const std::string& name, std::vector<UiMenuEntry>* entries)
{
    std::istringstream lines(text);
    bool inWanted = false;
    for (std::string raw; std::getline(lines, raw);) {
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == ';')
            continue;
        if (!inWanted) {
            if (line.rfind("POPUP ", 0) == 0 && Trim(line.substr(6)) == name) {
                inWanted = true;
                entries->clear();
            }
            continue;
        }
        UiMenuEntry entry;
        if (line == "END")
            return true;
        if (line == "-")
            entries->push_back(entry);
        else if (ReadCommand(line, &entry))
            entries->push_back(entry);
        else
            return true;
    }
    return inWanted;
}
