/*
 * Parses the text form of menus into trees of UiMenuEntry and splits an entry's text into label
 * and shortcut. ClMenuReader holds one line stream that nested ReadPopup calls share: each takes
 * the lines of its own popup, and its caller carries on with the next line. UiReadPopup parses the
 * whole text the same way and then picks one popup by name.
 */
#include "platform/ui/uimenu.h"

#include <cstdlib>
#include <sstream>

namespace {

std::string Trim(const std::string& text)
{
    // The carriage return counts as blank, so files with Windows line ends read the same.
    const size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return std::string();
    return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

// "\t" in a resource text is a tab; every other backslash stands as it is.
std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 't') {
            out += '\t';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A command line "ID text"; false for anything else.
bool ReadCommand(const std::string& line, UiMenuEntry* entry)
{
    char* end = nullptr;
    const unsigned long id = std::strtoul(line.c_str(), &end, 10);
    // For "100 Open", end stops at the blank after 100. An unmoved end means there were no digits,
    // and a line holding only a number fails because no blank follows. The entry is written only
    // on success, so the caller can try another form with it.
    if (end == line.c_str() || id == 0 || id > 65535 || (*end != ' ' && *end != '\t'))
        return false;
    entry->m_command = static_cast<unsigned>(id);
    entry->m_text = Unescape(Trim(end));
    return true;
}

bool IsPopupLine(const std::string& line)
{
    // The blank belongs to the prefix, so a bare "POPUP" is not a popup line. Searching from
    // position 0 matches only at the start.
    return line.rfind("POPUP ", 0) == 0;
}

class ClMenuReader {
public:
    explicit ClMenuReader(const std::string& text) : m_lines(text) {}

    // The next line that is not blank or a comment; false at the end.
    bool Next(std::string* line)
    {
        for (std::string raw; std::getline(m_lines, raw);) {
            *line = Trim(raw);
            if (!line->empty() && (*line)[0] != ';')
                return true;
        }
        return false;
    }

    // The entries of a popup whose POPUP line has been read, up to its END,
    // a line it cannot read, or the end of the text.
    void ReadPopup(int depth, std::vector<UiMenuEntry>* entries)
    {
        for (std::string line; Next(&line);) {
            UiMenuEntry entry;
            if (line == "END")
                return;
            if (line == "-") {
                // An entry left at its defaults, with command 0 and no popup flag, is a separator.
                entries->push_back(entry);
            } else if (IsPopupLine(line) && depth < kUiMenuMaxDepth) {
                entry.m_popup = true;
                entry.m_text = Unescape(Trim(line.substr(6)));
                ReadPopup(depth + 1, &entry.m_entries);
                entries->push_back(std::move(entry));
            } else if (line.rfind("CHECKED ", 0) == 0 && ReadCommand(Trim(line.substr(8)), &entry)) {
                entry.m_checked = true;
                entries->push_back(std::move(entry));
            } else if (ReadCommand(line, &entry)) {
                entries->push_back(std::move(entry));
            } else {
                // The unreadable line is already consumed, so the popup around this one goes on
                // with the line after it.
                return;
            }
        }
    }

private:
    std::istringstream m_lines;
};

}  // namespace

std::vector<UiMenuEntry> UiReadMenu(const std::string& text)
{
    ClMenuReader reader(text);
    std::vector<UiMenuEntry> bar;
    for (std::string line; reader.Next(&line);) {
        if (!IsPopupLine(line))
            continue;
        UiMenuEntry popup;
        popup.m_popup = true;
        popup.m_text = Unescape(Trim(line.substr(6)));
        // Bar popups are depth 1, which leaves seven further levels below them.
        reader.ReadPopup(1, &popup.m_entries);
        bar.push_back(std::move(popup));
    }
    return bar;
}

bool UiReadPopup(const std::string& text, const std::string& name, std::vector<UiMenuEntry>* entries)
{
    // The loop keeps the returned vector alive, so its entries can be moved out. Without a match,
    // the caller's vector is left untouched.
    for (UiMenuEntry& popup : UiReadMenu(text)) {
        if (popup.m_text == name) {
            *entries = std::move(popup.m_entries);
            return true;
        }
    }
    return false;
}

std::string UiMenuLabel(const std::string& text)
{
    // Without a tab, find gives npos and substr returns the whole text.
    return text.substr(0, text.find('\t'));
}

std::string UiMenuShortcut(const std::string& text)
{
    const size_t tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

std::string UiMenuShownText(const std::string& text)
{
    const std::string shortcut = UiMenuShortcut(text);
    // "Save", a tab and "Ctrl+S" become "Save    Ctrl+S"; a text that ends in its tab shows the
    // label alone.
    return shortcut.empty() ? UiMenuLabel(text) : UiMenuLabel(text) + "    " + shortcut;
}
