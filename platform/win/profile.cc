/*
 * Answers lookups, key listings and edits on ini text by scanning it line by line, with no parsed
 * model kept between calls. The three scans share the same helpers: one cuts the next line, the
 * others tell a header from a key line by its trimmed form, so reading and editing agree on which
 * section and key are meant. The file reader loads the whole file through the ClOsEnv seam after a
 * size check. The Windows entry point resolves the path, runs a scan and copies the outcome into
 * the caller's buffer. An edit only builds new text; storing it is left to the caller.
 */
#include "platform/win/profile.h"

#include <cerrno>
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

// The result is a view into the argument's bytes, so it must not outlive them. Text made only of
// blanks gives an empty view.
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
    // A lone quote is too short to be a pair and stays. Only the outer pair goes: ""a"" becomes
    // "a", while "a' is left as it is because the ends differ.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// The file's bytes; false when it cannot be read or is too large.
bool ReadProfileFile(LPCSTR fileName, std::string* text)
{
    std::string hostPath;
    // The error codes are dropped here, so a bad path, a missing file and one that is too large
    // all look the same to the caller.
    return WinResolvePath(fileName, &hostPath) == 0 && WinReadProfileFile(hostPath, text) == 0;
}

DWORD CopyOut(std::string_view text, LPSTR buffer, DWORD size)
{
    // size must be at least 1, or size - 1 would wrap around. "hello" with size 4 is cut to "hel"
    // and 3 is returned.
    const size_t length = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<DWORD>(length);
}

// Names each ended by a NUL and the list by one more; a list cut to the
// buffer still ends with two NULs and counts size - 2.
DWORD CopyKeyList(const std::vector<std::string>& keys, LPSTR buffer, DWORD size)
{
    std::string list;
    for (const std::string& key : keys) {
        list += key;
        list += '\0';
    }
    // The extra 1 is the NUL that ends the list. Keys "a" and "bc" make 5 bytes, so they need size
    // 6 and return 5. An empty list writes a single NUL and returns 0.
    if (list.size() + 1 <= size) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        return static_cast<DWORD>(list.size());
    }
    // Here size - 2 would wrap around, and there is room for one NUL only.
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    // With "a" and "bc" and size 5, three bytes are kept (a, NUL, b), two NULs follow and 3 is
    // returned.
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

// One line of an ini text: its bytes without the line end, and the same
// without surrounding blanks.
struct ProfileLine {
    // Edits write this form back, so the indentation of untouched lines survives; the trimmed form
    // serves only to classify the line. Both are views into the scanned text.
    std::string_view m_raw;
    std::string_view m_text;
};

// The line at *at, moving *at past its end (CR, LF or CR LF).
ProfileLine NextLine(const char** at, const char* end)
{
    const char* line = *at;
    const char* stop = line;
    while (stop < end && *stop != '\r' && *stop != '\n')
        ++stop;
    const std::string_view raw(line, static_cast<size_t>(stop - line));
    // CR and then LF are taken as one line end, so CR LF does not produce an extra blank line. The
    // order matters: LF followed by CR counts as two ends.
    if (stop < end && *stop == '\r')
        ++stop;
    if (stop < end && *stop == '\n')
        ++stop;
    *at = stop;
    return {raw, Trim(raw)};
}

bool IsHeader(std::string_view text)
{
    // The opening bracket alone decides, so "[Main" without a closing one also starts a section
    // and ends the one before.
    return !text.empty() && text.front() == '[';
}

// The section name of a header line.
std::string_view HeaderName(std::string_view text)
{
    // The caller has checked that the text starts with '[', so close is at least 1 and close - 1
    // cannot wrap. "[ Main ] x" and "[Main" both give "Main".
    const size_t close = text.find(']');
    return Trim(text.substr(1, close == std::string_view::npos ? text.npos : close - 1));
}

// Whether a line inside a section is a key's, and its name.
bool KeyName(std::string_view text, std::string_view* name)
{
    if (text.empty() || text.front() == ';')
        return false;
    // The first '=' splits the line, so "a=b=c" is key "a" with value "b=c". A ';' further along
    // the line is ordinary text.
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return false;
    *name = Trim(text.substr(0, equals));
    return true;
}

bool HasLineBreak(std::string_view text)
{
    // The length is passed because the set itself holds a NUL, which would otherwise end it after
    // two characters.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Whether the names and value can be written as lines that read back as
// they were given.
bool CanWrite(LPCSTR section, LPCSTR key, LPCSTR value)
{
    // A ']' would end the name early when read: "a]b" would come back as "a". The null test must
    // stay first, since a string_view cannot be built from null.
    if (section == nullptr || HasLineBreak(section) || std::string_view(section).find(']') != std::string_view::npos)
        return false;
    if (key != nullptr) {
        // The trimmed name is tested because that is the form written. A leading '[' would read as
        // a header, a leading ';' as a comment, and an inner '=' would cut the name short.
        const std::string_view name = Trim(key);
        if (name.empty() || name.front() == '[' || name.front() == ';' || name.find('=') != name.npos ||
            HasLineBreak(key))
            return false;
    }
    return value == nullptr || !HasLineBreak(value);
}

void AppendLine(std::string* out, std::string_view line)
{
    out->append(line);
    out->append("\r\n");
}

}  // namespace

int WinReadProfileFile(const std::string& hostPath, std::string* text)
{
    ClOsFileInfo info;
    if (int err = ClOsEnv::Current().Stat(hostPath, &info); err != 0)
        return err;
    // Checked before the buffer is sized, so an oversized file costs no memory.
    if (info.m_size > kMaxProfileFileSize)
        return EFBIG;
    std::unique_ptr<ClOsFile> file;
    if (int err = ClOsEnv::Current().OpenFile(hostPath, kOsOpenRead, &file); err != 0)
        return err;
    text->resize(static_cast<size_t>(info.m_size));
    size_t done = 0;
    // An empty file skips the read and leaves done at 0. If the read fails, text has already been
    // resized, so its content counts only when 0 is returned.
    if (!text->empty()) {
        if (int err = file->ReadAt(0, text->data(), text->size(), &done); err != 0)
            return err;
    }
    // A file that shrank since Stat is read as far as it goes.
    text->resize(done);
    return 0;
}

bool WinProfileFind(const char* begin, const char* end, const std::string& sectionName, const std::string& keyName,
                    std::string* value)
{
    const std::string_view section = Trim(sectionName);
    const std::string_view key = Trim(keyName);
    bool inSection = false;
    bool sectionSeen = false;
    for (const char* at = begin; at < end;) {
        const std::string_view text = NextLine(&at, end).m_text;
        if (IsHeader(text)) {
            // Only the first section of the name is read.
            if (inSection)
                return false;
            inSection = !sectionSeen && Cp1251EqualNoCase(HeaderName(text), section);
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        std::string_view name;
        // Lines before the first header belong to no section and are passed over here.
        if (!inSection || !KeyName(text, &name) || !Cp1251EqualNoCase(name, key))
            continue;
        // Trimming comes before unquoting, so blanks inside the quotes are kept: k = " a " gives
        // the value with one blank on each side.
        const std::string_view found = Unquote(Trim(text.substr(text.find('=') + 1)));
        value->assign(found.data(), found.size());
        return true;
    }
    return false;
}

bool WinProfileKeys(const char* begin, const char* end, const std::string& sectionName, std::vector<std::string>* keys)
{
    const std::string_view section = Trim(sectionName);
    keys->clear();
    bool inSection = false;
    bool sectionSeen = false;
    for (const char* at = begin; at < end;) {
        const std::string_view text = NextLine(&at, end).m_text;
        if (IsHeader(text)) {
            // Leaves the loop instead of returning false, because the section was found even if it
            // holds no keys.
            if (inSection)
                break;
            inSection = !sectionSeen && Cp1251EqualNoCase(HeaderName(text), section);
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        std::string_view name;
        if (!inSection || !KeyName(text, &name))
            continue;
        bool known = false;
        // Repeated keys are compared without case against those already kept, so the first
        // spelling stays and file order is preserved.
        for (const std::string& kept : *keys)
            known = known || Cp1251EqualNoCase(kept, name);
        if (!known)
            keys->emplace_back(name);
    }
    return sectionSeen;
}

bool WinProfileEdit(std::string_view text, LPCSTR section, LPCSTR key, LPCSTR value, std::string* out)
{
    if (!CanWrite(section, key, value))
        return false;
    // Built apart from *out, which is assigned only after the whole text has been read.
    std::string result;
    result.reserve(text.size() + 64);
    const std::string_view keyName = key != nullptr ? Trim(key) : std::string_view();
    const std::string_view sectionName = Trim(section);
    bool inSection = false;    // inside the first section of the name
    bool sectionSeen = false;
    bool dropping = false;     // inside a section of the name being deleted
    bool keyDone = false;
    size_t insertAt = 0;       // after the first section's last line that is not blank
    // Uses value as a C string, so it may be called only where value is known not to be null; both
    // uses below are guarded.
    const auto setLine = [&](std::string_view name) { return std::string(name) + "=" + value; };
    const char* const end = text.data() + text.size();
    for (const char* at = text.data(); at < end;) {
        const ProfileLine line = NextLine(&at, end);
        if (IsHeader(line.m_text)) {
            const bool named = Cp1251EqualNoCase(HeaderName(line.m_text), sectionName);
            // Decided anew at each header, so dropping ends at the next section of another name
            // and starts again at a later one of the same name.
            dropping = key == nullptr && named;
            inSection = key != nullptr && named && !sectionSeen;
            sectionSeen = sectionSeen || named;
            if (dropping)
                continue;
            AppendLine(&result, line.m_raw);
            if (inSection)
                insertAt = result.size();
            continue;
        }
        if (dropping)
            continue;
        std::string_view name;
        if (inSection && KeyName(line.m_text, &name) && Cp1251EqualNoCase(name, keyName)) {
            // Skipping without marking the key done removes each repeated line of the key in this
            // section.
            if (value == nullptr)
                continue;
            // Only the first match is rewritten, with the file's spelling of the name. Later
            // repeats are copied unchanged, since a lookup never reaches them.
            AppendLine(&result, keyDone ? line.m_raw : setLine(name));
            keyDone = true;
            insertAt = result.size();
            continue;
        }
        AppendLine(&result, line.m_raw);
        // Blank lines do not move the insertion point, so a new key lands above the gap before the
        // next section. Adding y=2 to "[A]", "x=1", blank, "[B]" puts it right after "x=1".
        if (inSection && !line.m_text.empty())
            insertAt = result.size();
    }
    if (key != nullptr && value != nullptr && !keyDone) {
        std::string added = setLine(keyName) + "\r\n";
        // Without the section, the header and key go at the end. Empty text thus becomes "[S]" and
        // "k=v", each with its line end.
        if (!sectionSeen)
            added = "[" + std::string(sectionName) + "]\r\n" + added;
        result.insert(sectionSeen ? insertAt : result.size(), added);
    }
    *out = std::move(result);
    return true;
}

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName)
{
    if (buffer == nullptr || size == 0)
        return 0;
    // Set first, so the returns of 0 below leave an empty, terminated string.
    buffer[0] = '\0';
    if (section == nullptr)
        return 0;
    std::string text;
    const bool read = fileName != nullptr && ReadProfileFile(fileName, &text);
    // A key listing never falls back to defaultValue; an unreadable file or missing section gives
    // 0.
    if (key == nullptr) {
        std::vector<std::string> keys;
        if (!read || !WinProfileKeys(text.data(), text.data() + text.size(), section, &keys))
            return 0;
        return CopyKeyList(keys, buffer, size);
    }
    std::string value;
    if (read && WinProfileFind(text.data(), text.data() + text.size(), section, key, &value))
        return CopyOut(value, buffer, size);
    std::string_view fallback = defaultValue != nullptr ? defaultValue : "";
    // Only the trailing blanks go; leading blanks and quotes in the default are kept, unlike in a
    // value read from the file.
    while (!fallback.empty() && IsBlank(fallback.back()))
        fallback.remove_suffix(1);
    return CopyOut(fallback, buffer, size);
}
