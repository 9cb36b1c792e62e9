#include "platform/ui/uirtf.h"

#include <cstring>
#include <string_view>

#include "platform/win/codepage.h"
#include "platform/win/hexdigit.h"

namespace {

// Control words longer than this are cut (the rest of the letters is
// read and dropped), parameters longer than this many digits stop there.
constexpr size_t kMaxWord = 32;
constexpr int kMaxDigits = 10;

struct RtfState {
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    int m_colourIndex = 0;
    // Text of this group is not shown (a destination).
    bool m_skip = false;
    // This group is the colour table.
    bool m_colourTable = false;
};

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

class RtfReader {
public:
    RtfReader(const char* begin, const char* limit) : m_p(begin), m_limit(limit) {}

    std::vector<UiRtfRun> Read()
    {
        while (m_p < m_limit) {
            const char c = *m_p;
            if (c == '{') {
                ++m_p;
                OpenGroup();
            } else if (c == '}') {
                ++m_p;
                // A closing brace without its group closes nothing.
                if (!m_stack.empty()) {
                    m_state = m_stack.back();
                    m_stack.pop_back();
                }
            } else if (c == '\\') {
                ++m_p;
                Control();
            } else {
                ++m_p;
                // Line ends of the file are not text; \par makes the breaks.
                if (c != '\r' && c != '\n')
                    Text(c);
            }
        }
        return std::move(m_runs);
    }

private:
    void OpenGroup()
    {
        if (m_stack.size() >= static_cast<size_t>(kUiRtfMaxDepth)) {
            SkipGroup();
            return;
        }
        m_stack.push_back(m_state);
        // A colour table's nested groups are not colours.
        m_state.m_colourTable = false;
    }

    // The rest of a group whose "{" was just read, scanned to its "}" (or
    // the limit) without looking inside.
    void SkipGroup()
    {
        size_t level = 1;
        while (m_p < m_limit && level > 0) {
            const char c = *m_p++;
            if (c == '\\') {
                if (m_p < m_limit)
                    ++m_p;
            } else if (c == '{') {
                ++level;
            } else if (c == '}') {
                --level;
            }
        }
    }

    void Control()
    {
        if (m_p >= m_limit)
            return;
        const char c = *m_p;
        if (!IsLetter(c)) {
            ++m_p;
            Symbol(c);
            return;
        }
        std::string word;
        while (m_p < m_limit && IsLetter(*m_p)) {
            if (word.size() < kMaxWord)
                word += *m_p;
            ++m_p;
        }
        bool hasParam = false;
        bool negative = false;
        long param = 0;
        if (m_p < m_limit && *m_p == '-') {
            negative = true;
            ++m_p;
        }
        int digits = 0;
        while (m_p < m_limit && *m_p >= '0' && *m_p <= '9' && digits < kMaxDigits) {
            param = param * 10 + (*m_p - '0');
            hasParam = true;
            ++digits;
            ++m_p;
        }
        if (negative)
            param = -param;
        // One blank ends a control word and belongs to it.
        if (m_p < m_limit && *m_p == ' ')
            ++m_p;
        Word(word, hasParam, param);
    }

    void Symbol(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            Text(c);
            break;
        case '\'':
            Text(HexByte());
            break;
        case '*':
            m_state.m_skip = true;
            break;
        case '~':
            Text(' ');
            break;
        case '_':
            Text('-');
            break;
        default:
            // \<newline> is a paragraph in older writers; other symbols mean nothing here.
            if (c == '\n' || c == '\r')
                Text('\n');
            break;
        }
    }

    // The byte of \'hh after "\'"; a missing or bad digit gives "?" and
    // leaves what follows to be read as text.
    char HexByte()
    {
        if (m_limit - m_p < 2)
            return '?';
        const int high = HexDigitValue(m_p[0]);
        const int low = HexDigitValue(m_p[1]);
        if (high < 0 || low < 0)
            return '?';
        m_p += 2;
        return static_cast<char>(high * 16 + low);
    }

    void Word(const std::string& word, bool hasParam, long param)
    {
        const bool on = !hasParam || param != 0;
        if (word == "par") {
            Text('\n');
        } else if (word == "b") {
            m_state.m_bold = on;
        } else if (word == "i") {
            m_state.m_italic = on;
        } else if (word == "ul") {
            m_state.m_underline = on;
        } else if (word == "ulnone") {
            m_state.m_underline = false;
        } else if (word == "cf") {
            m_state.m_colourIndex = hasParam && param > 0 ? static_cast<int>(param) : 0;
        } else if (word == "u") {
            Unicode(param);
        } else if (word == "fonttbl" || word == "stylesheet" || word == "info") {
            m_state.m_skip = true;
        } else if (word == "colortbl") {
            m_state.m_skip = true;
            m_state.m_colourTable = true;
            m_colours.clear();
            m_entry = 0;
            m_entrySet = false;
        } else if (m_state.m_colourTable && (word == "red" || word == "green" || word == "blue")) {
            const uint32_t value = static_cast<uint32_t>(param < 0 ? 0 : param > 255 ? 255 : param);
            const int shift = word == "red" ? 0 : word == "green" ? 8 : 16;
            m_entry = (m_entry & ~(0xFFu << shift)) | (value << shift);
            m_entrySet = true;
        }
    }

    void Unicode(long param)
    {
        // Negative values are the upper half written as signed 16-bit numbers.
        const WCHAR ch = static_cast<WCHAR>(param < 0 ? param + 65536 : param);
        uint8_t byte = '?';
        if (!UnicodeToCp1251(ch, &byte))
            byte = '?';
        Text(static_cast<char>(byte));
        SkipSubstitute();
    }

    // The one character that stands for \uN in readers that do not know it.
    void SkipSubstitute()
    {
        if (m_p >= m_limit)
            return;
        if (*m_p == '\\') {
            if (m_limit - m_p >= 2 && m_p[1] == '\'') {
                m_p += 2;
                if (m_limit - m_p >= 2 && HexDigitValue(m_p[0]) >= 0 && HexDigitValue(m_p[1]) >= 0)
                    m_p += 2;
            }
            return;
        }
        if (*m_p != '{' && *m_p != '}')
            ++m_p;
    }

    void Text(char c)
    {
        if (m_state.m_colourTable) {
            // Each ";" ends an entry; an entry without values (the first,
            // usually) is the control's own colour.
            if (c == ';') {
                m_colours.push_back(m_entrySet ? m_entry : kUiRtfNoColour);
                m_entry = 0;
                m_entrySet = false;
            }
            return;
        }
        if (m_state.m_skip)
            return;
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n')
            return;
        UiRtfRun look;
        look.m_bold = m_state.m_bold;
        look.m_italic = m_state.m_italic;
        look.m_underline = m_state.m_underline;
        look.m_colour = ColourOf(m_state.m_colourIndex);
        if (m_runs.empty() || !m_runs.back().SameLook(look))
            m_runs.push_back(look);
        m_runs.back().m_text += c;
    }

    uint32_t ColourOf(int index) const
    {
        if (index <= 0 || static_cast<size_t>(index) >= m_colours.size())
            return kUiRtfNoColour;
        return m_colours[static_cast<size_t>(index)];
    }

    const char* m_p;
    const char* m_limit;
    RtfState m_state;
    std::vector<RtfState> m_stack;
    std::vector<UiRtfRun> m_runs;
    std::vector<uint32_t> m_colours;
    uint32_t m_entry = 0;
    bool m_entrySet = false;
};

}  // namespace

std::vector<UiRtfRun> UiReadRtf(const char* begin, const char* limit)
{
    if (begin == nullptr || limit == nullptr || limit <= begin)
        return {};
    return RtfReader(begin, limit).Read();
}

bool UiIsRtf(const char* begin, const char* limit)
{
    static constexpr char kStart[] = "{\\rtf";
    constexpr size_t kLength = sizeof(kStart) - 1;
    return begin != nullptr && limit != nullptr && limit - begin >= static_cast<std::ptrdiff_t>(kLength) &&
           std::memcmp(begin, kStart, kLength) == 0;
}
