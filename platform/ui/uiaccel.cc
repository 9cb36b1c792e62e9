/*
 * Turns the lines of an accelerator text into a table of ACCEL entries and looks keys up in it.
 * UiReadAccelerators splits a line into words and hands the first to ReadKey, which strips the
 * modifiers and leaves the rest to KeyOf. A line that fails at one of these steps adds nothing and
 * the reading goes on. Entries keep the order of the text and UiFindAccelerator returns the first
 * match, so of two lines for the same key the earlier wins.
 */
#include "platform/ui/uiaccel.h"

#include <strings.h>

#include <cstdlib>
#include <sstream>

#include "platform/framework/winmsg.h"

namespace {

struct NamedKey {
    const char* m_name;
    UINT m_key;
};

constexpr NamedKey kKeys[] = {
    {"Enter", VK_RETURN}, {"Backspace", VK_BACK}, {"Tab", VK_TAB},       {"Esc", VK_ESCAPE},
    {"Space", VK_SPACE},  {"Del", VK_DELETE},     {"Ins", VK_INSERT},    {"Home", VK_HOME},
    {"End", VK_END},      {"PgUp", VK_PRIOR},     {"PgDn", VK_NEXT},     {"Left", VK_LEFT},
    {"Right", VK_RIGHT},  {"Up", VK_UP},          {"Down", VK_DOWN},     {"Num*", VK_MULTIPLY},
    {"Num+", VK_ADD},     {"Num-", VK_SUBTRACT},  {"Num/", VK_DIVIDE},
};

// The virtual key of a key name, or 0.
UINT KeyOf(const std::string& name)
{
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'A' && c <= 'Z')
            return static_cast<UINT>(c);
        if (c >= 'a' && c <= 'z')
            return static_cast<UINT>(c - 'a' + 'A');
        if (c >= '0' && c <= '9')
            return static_cast<UINT>(c);
        return 0;
    }
    // A lone "F" was taken as a letter above, so a digit follows here: "F5" gives VK_F1 + 4, while
    // "F0" and "F25" give 0.
    if ((name[0] == 'F' || name[0] == 'f') && name.size() <= 3 && name.find_first_not_of("0123456789", 1) == std::string::npos) {
        const int n = std::atoi(name.c_str() + 1);
        return n >= 1 && n <= 24 ? VK_F1 + static_cast<UINT>(n - 1) : 0;
    }
    for (const NamedKey& key : kKeys) {
        if (::strcasecmp(key.m_name, name.c_str()) == 0)
            return key.m_key;
    }
    return 0;
}

// "Ctrl+Shift+F3" into modifiers and key; false when it is no key.
bool ReadKey(std::string spec, ACCEL* accel)
{
    static const struct {
        const char* m_prefix;
        BYTE m_flag;
    } modifiers[] = {{"Ctrl+", FCONTROL}, {"Shift+", FSHIFT}, {"Alt+", FALT}};
    accel->fVirt = 0;
    // Goes round until a pass strips nothing, so modifiers may come in any order: "Alt+Ctrl+X"
    // loses "Alt+" in the first pass and "Ctrl+" in the second.
    for (bool found = true; found;) {
        found = false;
        for (const auto& m : modifiers) {
            const size_t length = std::char_traits<char>::length(m.m_prefix);
            // A key name of its own ("Num+") is never taken for a modifier.
            if (spec.size() > length && ::strncasecmp(spec.c_str(), m.m_prefix, length) == 0) {
                accel->fVirt |= m.m_flag;
                spec.erase(0, length);
                found = true;
            }
        }
    }
    const UINT key = spec.empty() ? 0 : KeyOf(spec);
    accel->key = static_cast<WORD>(key);
    return key != 0;
}

}  // namespace

std::vector<ACCEL> UiReadAccelerators(const std::string& text)
{
    std::vector<ACCEL> table;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string key;
        std::string id;
        std::string rest;
        if (!(words >> key >> id) || key[0] == ';' || (words >> rest))
            continue;
        char* end = nullptr;
        const unsigned long command = std::strtoul(id.c_str(), &end, 10);
        ACCEL accel{};
        // strtoul would take "-1" and wrap it round, so the sign is refused separately; *end
        // catches "12x", and the upper limit lets the command fit a WORD.
        if (*end != 0 || id[0] == '-' || command == 0 || command > 65535 || !ReadKey(key, &accel))
            continue;
        accel.cmd = static_cast<WORD>(command);
        table.push_back(accel);
    }
    return table;
}

UINT UiFindAccelerator(const std::vector<ACCEL>& table, UINT virtualKey, BYTE modifiers)
{
    for (const ACCEL& accel : table) {
        if (accel.key == virtualKey && accel.fVirt == modifiers)
            return accel.cmd;
    }
    return 0;
}
