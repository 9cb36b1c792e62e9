// Reading and writing the text form of a registry hive.
#include "platform/win/registrytext.h"

#include "platform/win/hexdigit.h"
#include "platform/win/lebytes.h"

#include <string_view>
#include <vector>

namespace {

// The types with a short form of their own in the text; any other type is written as hex(T) with
// its number in decimal.
constexpr DWORD kRegSz = 1;
constexpr DWORD kRegBinary = 3;
constexpr DWORD kRegDword = 4;

const char kHexDigits[] = "0123456789abcdef";

// A raw newline would split the line in RegParseHiveText and a raw quote would end a name early.
// '%' is included because Unescape would otherwise read a literal one as the start of an escape.
// Bytes from 0x80 up pass unchanged.
bool NeedsEscape(uint8_t c) { return c < 0x20 || c == 0x7F || c == '%' || c == '"' || c == '[' || c == ']'; }

void AppendEscaped(std::string_view text, std::string* out)
{
    for (char ch : text) {
        // Made unsigned first: a negative char would count as below 0x20 and would give a bad
        // index into kHexDigits. A newline, 0x0A, comes out as "%0a".
        uint8_t c = static_cast<uint8_t>(ch);
        if (NeedsEscape(c)) {
            out->push_back('%');
            out->push_back(kHexDigits[c >> 4]);
            out->push_back(kHexDigits[c & 0xF]);
        } else {
            out->push_back(ch);
        }
    }
}

// Reverses AppendEscaped. On false, out holds only the part decoded so far, and callers must
// discard it.
bool Unescape(std::string_view text, std::string* out)
{
    out->clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out->push_back(text[i]);
            continue;
        }
        // Both digits must lie inside text: "%41" passes with 2 < 3 and gives 'A', while "%4"
        // fails with 2 >= 2.
        if (i + 2 >= text.size())
            return false;
        int hi = HexDigitValue(text[i + 1]);
        int lo = HexDigitValue(text[i + 2]);
        if (hi < 0 || lo < 0)
            return false;
        out->push_back(static_cast<char>(hi * 16 + lo));
        // Leaves i on the last digit; the loop's own step moves past it.
        i += 2;
    }
    return true;
}

// A name the API could have made: no NUL (names travel as C strings) and,
// for a key, no separator and at most 255 bytes.
bool IsKeyName(const std::string& name)
{
    return !name.empty() && name.size() <= kRegMaxKeyNameLength && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool IsValueName(const std::string& name)
{
    return name.size() <= kRegMaxValueNameLength && name.find('\0') == std::string::npos;
}

// The key a section names, created on the way; null when the path is malformed.
ClRegKey* OpenSection(std::string_view path, ClRegKey* root)
{
    // The whole path is checked before any key is added, so a malformed component near the end
    // leaves no half-made branch in the tree.
    std::vector<std::string> components;
    if (!path.empty()) {
        size_t start = 0;
        while (true) {
            size_t end = path.find('\\', start);
            std::string name;
            // Splitting comes before unescaping, so an escaped separator ("%5c") ends up inside a
            // name, where IsKeyName refuses it, and never divides the path.
            if (!Unescape(path.substr(start, end == std::string_view::npos ? end : end - start), &name) ||
                !IsKeyName(name))
                return nullptr;
            components.push_back(std::move(name));
            if (end == std::string_view::npos)
                break;
            start = end + 1;
        }
    }
    ClRegKey* key = root;
    for (const std::string& name : components)
        key = key->AddSubKey(name);
    return key;
}

// "HH,HH,..." (possibly empty) into bytes.
bool ParseHexList(std::string_view text, std::vector<uint8_t>* bytes)
{
    bytes->clear();
    if (text.empty())
        return true;
    size_t i = 0;
    while (true) {
        // Also refuses a trailing comma: after "01," i is 3 and no two digits are left.
        if (i + 2 > text.size())
            return false;
        int hi = HexDigitValue(text[i]);
        int lo = HexDigitValue(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        bytes->push_back(static_cast<uint8_t>(hi * 16 + lo));
        i += 2;
        if (i == text.size())
            return true;
        if (text[i] != ',')
            return false;
        ++i;
    }
}

bool ParseDecimalType(std::string_view text, DWORD* type)
{
    // Ten digits are enough for the largest DWORD, 4294967295, and keep the 64-bit sum below from
    // overflowing.
    if (text.empty() || text.size() > 10)
        return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > 0xFFFFFFFFu)
        return false;
    *type = static_cast<DWORD>(v);
    return true;
}

// The data part of a value line (after "=").
bool ParseData(std::string_view text, DWORD* type, std::vector<uint8_t>* data)
{
    // The length check keeps a lone quote from serving as both the opening and the closing one.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        std::string_view inner = text.substr(1, text.size() - 2);
        // AppendEscaped writes a quote inside the text as "%22", so a raw one here means a
        // malformed line.
        if (inner.find('"') != std::string_view::npos)
            return false;
        std::string value;
        if (!Unescape(inner, &value))
            return false;
        *type = kRegSz;
        data->assign(value.begin(), value.end());
        // The quoted form leaves out the terminating NUL, so it is put back here; "" becomes a
        // single zero byte.
        data->push_back(0);
        return true;
    }
    if (text.starts_with("dword:")) {
        std::string_view digits = text.substr(6);
        if (digits.size() != 8)
            return false;
        uint32_t v = 0;
        for (char c : digits) {
            int d = HexDigitValue(c);
            if (d < 0)
                return false;
            v = (v << 4) | static_cast<uint32_t>(d);
        }
        *type = kRegDword;
        // Lowest byte first, matching LeLoad32 in AppendValue: dword:0000002a becomes 2a 00 00 00.
        data->assign({static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                      static_cast<uint8_t>(v >> 24)});
        return true;
    }
    if (text.starts_with("hex:")) {
        *type = kRegBinary;
        return ParseHexList(text.substr(4), data);
    }
    if (text.starts_with("hex(")) {
        // The match cannot start before index 4, so the subtraction below does not wrap. In
        // "hex(2):43,3a,00" close is 5, the type is "2" and the data starts at 7.
        size_t close = text.find("):");
        if (close == std::string_view::npos || !ParseDecimalType(text.substr(4, close - 4), type))
            return false;
        return ParseHexList(text.substr(close + 2), data);
    }
    return false;
}

// line must not be empty. The name stays empty for "@", which is how the default value is stored.
void ParseValueLine(std::string_view line, ClRegKey* key)
{
    std::string name;
    std::string_view rest;
    if (line.starts_with("@=")) {
        rest = line.substr(2);
    } else if (line.front() == '"') {
        // The next quote always closes the name, because quotes within it are escaped.
        size_t close = line.find('"', 1);
        if (close == std::string_view::npos || close + 1 >= line.size() || line[close + 1] != '=')
            return;
        if (!Unescape(line.substr(1, close - 1), &name) || !IsValueName(name))
            return;
        rest = line.substr(close + 2);
    } else {
        return;
    }
    DWORD type = 0;
    std::vector<uint8_t> data;
    // The key is touched only after the data has parsed in full, so a bad line leaves an earlier
    // value of the same name in place.
    if (ParseData(rest, &type, &data))
        key->SetValue(name, type, data.data(), data.size());
}

void AppendHexList(const std::vector<uint8_t>& data, std::string* out)
{
    for (size_t i = 0; i < data.size(); ++i) {
        if (i > 0)
            out->push_back(',');
        out->push_back(kHexDigits[data[i] >> 4]);
        out->push_back(kHexDigits[data[i] & 0xF]);
    }
}

// True when a REG_SZ value is exactly text + one NUL, which the quoted form holds.
bool IsPlainText(const ClRegValue& value)
{
    const std::vector<uint8_t>& d = value.m_data;
    if (value.m_type != kRegSz || d.empty() || d.back() != 0)
        return false;
    // Stops before the last byte, the terminator. A NUL further in, as in 61 00 62 00, sends the
    // value to the hex(1) form.
    for (size_t i = 0; i + 1 < d.size(); ++i)
        if (d[i] == 0)
            return false;
    return true;
}

void AppendValue(const ClRegValue& value, std::string* out)
{
    if (value.m_name.empty()) {
        out->push_back('@');
    } else {
        out->push_back('"');
        AppendEscaped(value.m_name, out);
        out->push_back('"');
    }
    out->push_back('=');
    const std::vector<uint8_t>& d = value.m_data;
    if (IsPlainText(value)) {
        out->push_back('"');
        // Drops the final NUL, which ParseData adds again.
        AppendEscaped(std::string_view(reinterpret_cast<const char*>(d.data()), d.size() - 1), out);
        out->push_back('"');
    } else if (value.m_type == kRegDword && d.size() == 4) {
        uint32_t v = LeLoad32(d.data());
        out->append("dword:");
        // Always eight digits with leading zeros, since ParseData accepts no other length; 42
        // gives 0000002a.
        for (int shift = 28; shift >= 0; shift -= 4)
            out->push_back(kHexDigits[(v >> shift) & 0xF]);
    } else {
        // A REG_DWORD that is not 4 bytes long lands here as hex(4), and a REG_SZ with no data as
        // "hex(1):", so type and bytes both survive.
        out->append(value.m_type == kRegBinary ? "hex:" : "hex(" + std::to_string(value.m_type) + "):");
        AppendHexList(d, out);
    }
    out->push_back('\n');
}

// Writes key and then its sub-keys, depth first. path is already escaped and must not be escaped
// again.
void AppendKey(const ClRegKey& key, const std::string& path, std::string* out)
{
    // A key with sub-keys but no values needs no section, because OpenSection creates it on the
    // way to them; an empty leaf would be lost without one.
    if (!key.Values().empty() || key.SubKeys().empty()) {
        out->push_back('[');
        out->append(path);
        out->append("]\n");
        for (const ClRegValue& value : key.Values())
            AppendValue(value, out);
    }
    for (const auto& sub : key.SubKeys()) {
        std::string subPath = path;
        // Below the root no separator is written: a leading one would make an empty first
        // component, which OpenSection refuses.
        if (!subPath.empty())
            subPath.push_back('\\');
        AppendEscaped(sub->Name(), &subPath);
        AppendKey(*sub, subPath, out);
    }
}

}  // namespace

void RegParseHiveText(const uint8_t* begin, const uint8_t* limit, ClRegKey* root)
{
    // The buffer of an empty file may be a null pointer; root is then left as it is.
    if (begin == nullptr || limit <= begin)
        return;
    std::string_view text(reinterpret_cast<const char*>(begin), static_cast<size_t>(limit - begin));
    ClRegKey* current = nullptr;  // values before the first sound section belong nowhere
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline still counts; start then passes the end and the loop
        // stops.
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            // A malformed header clears current, so the values after it are skipped and do not
            // fall into the previous section's key.
            current = line.back() == ']' && line.size() >= 2 ? OpenSection(line.substr(1, line.size() - 2), root)
                                                             : nullptr;
        } else if (current != nullptr && (line.front() == '@' || line.front() == '"')) {
            ParseValueLine(line, current);
        }
    }
}

std::string RegFormatHiveText(const ClRegKey& root, const std::string& hiveName)
{
    std::string out = "; " + hiveName + "\n";
    // The root is a section only when it has values: an empty hive is just the comment.
    if (root.Values().empty() && root.SubKeys().empty())
        return out;
    // The empty path makes the root's own section "[]".
    AppendKey(root, "", &out);
    return out;
}
