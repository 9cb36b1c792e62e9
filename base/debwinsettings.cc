/*
 * Reads and writes the debug window's settings in the "Debug" section of an ini file. Nothing is
 * cached: each read parses the whole file again, so outside edits take effect at the next call. A
 * write reads all lines, changes or adds one and writes everything back, which keeps comments and
 * foreign sections. Section and key names are compared without regard to case in Windows-1251. No
 * lock is held between reading and writing, so callers must not write at the same time.
 */
#include "base/debwinsettings.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <filesystem>
#include <vector>

#include "platform/win/codepage.h"

namespace {

constexpr char kSection[] = "Debug";
constexpr size_t kLogPathCapacity = 255;

// The first variable that is set and not empty wins; an empty one counts as unset.
std::string DefaultFolder()
{
    if (const char* dir = std::getenv("ORV_PELVRIN_DIR"); dir != nullptr && *dir != 0)
        return dir;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config != 0)
        return std::string(config) + "/orv";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.config/orv";
}

std::string Trim(const std::string& text)
{
    // '\r' is trimmed too, because the file is read in binary and lines with Windows endings keep
    // it.
    const size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return std::string();
    const size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

// The file's lines; false when it exists but cannot be read.
bool ReadLines(const std::string& file, std::vector<std::string>* lines)
{
    lines->clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::error_code ignored;
        // A file that does not exist counts as an empty one, so a first write can create it.
        return !std::filesystem::exists(file, ignored);
    }
    for (std::string line; std::getline(in, line);)
        lines->push_back(line);
    return true;
}

// The section name of a "[name]" line, or false.
bool SectionName(const std::string& line, std::string* name)
{
    const std::string text = Trim(line);
    if (text.size() < 2 || text.front() != '[' || text.back() != ']')
        return false;
    *name = Trim(text.substr(1, text.size() - 2));
    return true;
}

// The key and value of a "key=value" line, or false.
bool KeyValue(const std::string& line, std::string* key, std::string* value)
{
    // Split at the first '=', so a value may itself contain one: "a=b=c" gives key "a" and value
    // "b=c". A commented line such as ";key=1" gets the key ";key" and matches no setting.
    const size_t equal = line.find('=');
    if (equal == std::string::npos)
        return false;
    *key = Trim(line.substr(0, equal));
    *value = Trim(line.substr(equal + 1));
    return true;
}

}  // namespace

ClDebSettings::ClDebSettings(const std::string& folder)
    : m_file((folder.empty() ? DefaultFolder() : folder) + "/pelvrin.ini")
{
}

// The first matching key wins, also when the section appears more than once. An unreadable file
// gives the default like a missing key, while a key with an empty value gives the empty string.
// def must not be null.
std::string ClDebSettings::GetString(const char* key, const char* def) const
{
    bool inSection = false;
    std::string name, value;
    std::vector<std::string> lines;
    ReadLines(m_file, &lines);
    for (const std::string& line : lines) {
        if (SectionName(line, &name))
            inSection = Cp1251EqualNoCase(name, kSection);
        else if (inSection && KeyValue(line, &name, &value) && Cp1251EqualNoCase(name, key))
            return value;
    }
    return def;
}

int ClDebSettings::GetInt(const char* key, int def) const
{
    const std::string text = GetString(key, "");
    if (text.empty())
        return def;
    // The default stands in only for missing or empty text: "2x" gives 2, and text without a
    // leading number gives 0.
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

bool ClDebSettings::WriteString(const char* key, const char* value) const
{
    std::vector<std::string> lines;
    if (!ReadLines(m_file, &lines))
        return false;  // rewriting a file we cannot read would lose it
    const std::string entry = std::string(key) + "=" + (value != nullptr ? value : "");
    bool inSection = false, done = false;
    size_t sectionEnd = lines.size();  // where a missing key of the section goes
    bool haveSection = false;
    std::string name, old;
    for (size_t i = 0; i < lines.size() && !done; ++i) {
        if (SectionName(lines[i], &name)) {
            // A header ends the section before it, so this is the index just behind the section's
            // lines. A section that runs to the end of the file leaves the initial lines.size().
            if (inSection)
                sectionEnd = i;
            inSection = Cp1251EqualNoCase(name, kSection);
            haveSection = haveSection || inSection;
        } else if (inSection && KeyValue(lines[i], &name, &old) && Cp1251EqualNoCase(name, key)) {
            lines[i] = entry;
            done = true;
        }
    }
    if (!done && haveSection) {
        // Behind the section's last non-empty line.
        size_t at = sectionEnd;
        // With "[Debug]", "DebugWindow=2", an empty line and "[Other]", sectionEnd is 3 and at
        // drops to 2, so the new entry lands above the empty line. The section's own header is not
        // empty and stops the loop at the latest.
        while (at > 0 && Trim(lines[at - 1]).empty())
            --at;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
    } else if (!done) {
        lines.push_back(std::string("[") + kSection + "]");
        lines.push_back(entry);
    }
    // An error here needs no check of its own: without the folder the open below fails and the
    // result is false.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(m_file).parent_path(), ignored);
    std::ostringstream text;
    for (const std::string& line : lines)
        text << line << '\n';
    std::ofstream out(m_file, std::ios::binary | std::ios::trunc);
    out << text.str();
    // Closed before the test, so errors from the final flush count as well.
    out.close();
    return !out.fail();
}

std::string ClDebSettings::LogFile() const
{
    std::string path = GetString("DebLogFile", "");
    // A longer path is cut to its first 255 bytes, not refused.
    if (path.size() > kLogPathCapacity)
        path.resize(kLogPathCapacity);
    return path;
}

DebWndPos ClDebSettings::WindowPos() const
{
    DebWndPos pos;
    const std::string text = GetString("DebWndPos", "450 300 320 180 0");
    // Preset from the defaults of DebWndPos, because sscanf leaves the values it cannot read
    // alone: "10 20" sets left and top and keeps the default width and height. A fifth number, as
    // in the default text, is ignored.
    unsigned values[4] = {pos.m_left, pos.m_top, pos.m_width, pos.m_height};
    std::sscanf(text.c_str(), "%u %u %u %u", &values[0], &values[1], &values[2], &values[3]);
    pos.m_left = values[0];
    pos.m_top = values[1];
    pos.m_width = values[2];
    pos.m_height = values[3];
    return pos;
}

bool ClDebSettings::WriteWindowPos(const DebWndPos& pos) const
{
    char text[64];
    // Four numbers of up to ten digits, three spaces and the zero need 44 bytes, so the buffer is
    // large enough.
    std::snprintf(text, sizeof text, "%u %u %u %u", pos.m_left, pos.m_top, pos.m_width, pos.m_height);
    return WriteString("DebWndPos", text);
}
