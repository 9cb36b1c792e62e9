/*
 * Reads a dialog's text description, one item per line, into a UiDlgTemplate and turns dialog
 * units into pixels. UiLoadDialog finds the file, reads it whole and hands the text to
 * UiReadDialog, which splits it into lines; ClLineReader takes a line apart and ReadControl fills
 * in a control. Reading is strict: an unknown word, a number out of range or anything left over on
 * a line refuses the whole text, and the caller's template is written at the end of a successful
 * read.
 */
#include "platform/ui/uidlgres.h"

#include <cstdio>
#include <cstdlib>

#include "platform/ui/uiresource.h"
#include "platform/win/codepage.h"

namespace {

constexpr int kMaxUnits = 32767;
constexpr long kMaxFileBytes = 64 * 1024;

const struct {
    const char* m_word;
    UiDlgKind m_kind;
} kKinds[] = {
    {"static", UiDlgKind::Static},   {"edit", UiDlgKind::Edit},         {"multiedit", UiDlgKind::MultiEdit},
    {"button", UiDlgKind::Button},   {"defbutton", UiDlgKind::DefButton}, {"check", UiDlgKind::Check},
    {"radio", UiDlgKind::Radio},     {"combo", UiDlgKind::Combo},       {"list", UiDlgKind::List},
    {"tree", UiDlgKind::Tree},       {"group", UiDlgKind::Group},       {"icon", UiDlgKind::Icon},
    {"placeholder", UiDlgKind::Placeholder},
};

const struct {
    const char* m_word;
    unsigned m_bit;
} kStyles[] = {
    {"hidden", kDlgHidden},         {"disabled", kDlgDisabled},   {"centre", kDlgCentre},
    {"right", kDlgRight},           {"readonly", kDlgReadOnly},   {"password", kDlgPassword},
    {"number", kDlgNumber},         {"dropdownlist", kDlgDropDownList}, {"sort", kDlgSort},
    {"report", kDlgReport},         {"singlesel", kDlgSingleSel}, {"noheader", kDlgNoHeader},
    {"showselalways", kDlgShowSelAlways}, {"haslines", kDlgHasLines}, {"hasbuttons", kDlgHasButtons},
    {"vscroll", kDlgVScroll},       {"wantreturn", kDlgWantReturn},
    {"group", kDlgGroup},
};

// Reads the words of one line from its start; every read fails once the
// line is used up or malformed.
class ClLineReader {
public:
    explicit ClLineReader(std::string_view line) : m_line(line) {}

    bool AtEnd()
    {
        SkipBlanks();
        return m_pos == m_line.size();
    }

    // Stops at a quote as well as a blank, so 5"OK" reads as the word 5 and then a text. Fails
    // when a quote or the end comes next. The view points into the line's own storage.
    bool Word(std::string_view* word)
    {
        SkipBlanks();
        const size_t begin = m_pos;
        while (m_pos < m_line.size() && m_line[m_pos] != ' ' && m_line[m_pos] != '\t' && m_line[m_pos] != '\r' &&
               m_line[m_pos] != '"')
            ++m_pos;
        *word = m_line.substr(begin, m_pos - begin);
        return !word->empty();
    }

    bool Number(int low, int high, int* value)
    {
        std::string_view word;
        // Six characters are enough for the ranges used here and cannot overflow strtol.
        if (!Word(&word) || word.size() > 6)
            return false;
        const std::string digits(word);
        char* end = nullptr;
        const long number = std::strtol(digits.c_str(), &end, 10);
        // strtol would also take +5 or stop early in 12a; the first is refused by its first
        // character, the second because the end is not reached.
        if (*end != 0 || number < low || number > high || (digits[0] != '-' && (digits[0] < '0' || digits[0] > '9')))
            return false;
        *value = static_cast<int>(number);
        return true;
    }

    // A quoted text, "" standing for one quote; as Windows-1251.
    bool Text(std::string* text)
    {
        SkipBlanks();
        if (m_pos == m_line.size() || m_line[m_pos] != '"')
            return false;
        std::string utf8;
        // The input "say ""hi""" reads as say "hi": a doubled quote adds one, a single one closes
        // the text.
        for (++m_pos; m_pos < m_line.size(); ++m_pos) {
            if (m_line[m_pos] != '"') {
                utf8 += m_line[m_pos];
                continue;
            }
            if (m_pos + 1 < m_line.size() && m_line[m_pos + 1] == '"') {
                utf8 += '"';
                ++m_pos;
                continue;
            }
            ++m_pos;
            // A closing quote needs a blank or the line's end after it, so "OK"5 is refused.
            if (m_pos < m_line.size() && m_line[m_pos] != ' ' && m_line[m_pos] != '\t' && m_line[m_pos] != '\r')
                return false;
            // A character without a Windows-1251 form refuses the text rather than being replaced.
            bool lossless = true;
            *text = Utf8ToAnsi(utf8, &lossless);
            return lossless;
        }
        return false;  // no closing quote
    }

private:
    void SkipBlanks()
    {
        while (m_pos < m_line.size() && (m_line[m_pos] == ' ' || m_line[m_pos] == '\t' || m_line[m_pos] == '\r'))
            ++m_pos;
    }

    std::string_view m_line;
    size_t m_pos = 0;
};

// The fields come in a fixed order, then any number of styles: button 1 "OK" 10 20 50 14 disabled
// gives id 1, place 10, 20, size 50 by 14 and one style bit. Repeating a style changes nothing.
bool ReadControl(std::string_view kindWord, ClLineReader& reader, UiDlgControl* control)
{
    bool known = false;
    for (const auto& kind : kKinds) {
        if (kindWord == kind.m_word) {
            control->m_kind = kind.m_kind;
            known = true;
        }
    }
    if (!known || !reader.Number(-1, 65535, &control->m_id) || !reader.Text(&control->m_text) ||
        !reader.Number(0, kMaxUnits, &control->m_x) || !reader.Number(0, kMaxUnits, &control->m_y) ||
        !reader.Number(0, kMaxUnits, &control->m_cx) || !reader.Number(0, kMaxUnits, &control->m_cy))
        return false;
    while (!reader.AtEnd()) {
        std::string_view word;
        if (!reader.Word(&word))
            return false;
        bool found = false;
        for (const auto& style : kStyles) {
            if (word == style.m_word) {
                control->m_style |= style.m_bit;
                found = true;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

int Scale(LONG units, LONG base, int divisor)
{
    // The nearest pixel, halves away from zero.
    const long long product = static_cast<long long>(units) * base;
    // Integer division cuts toward zero, so the half takes the product's sign: 7 units at base 6
    // with divisor 4 give 44 / 4 = 11, and -7 units give -11.
    const long long half = product >= 0 ? divisor / 2 : -(divisor / 2);
    return static_cast<int>((product + half) / divisor);
}

}  // namespace

bool UiReadDialog(std::string_view text, UiDlgTemplate* dialog)
{
    UiDlgTemplate read;
    bool haveCaption = false;
    bool haveSize = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // strtol works on null-ended text and would take a number cut short by a null character as
        // complete.
        if (line.find('\0') != std::string_view::npos)
            return false;
        ClLineReader reader(line);
        if (reader.AtEnd())
            continue;
        std::string_view first;
        if (!reader.Word(&first)) {
            return false;
        } else if (first[0] == ';') {
            // A semicolon starts a comment just at the head of a line; after an item it counts as
            // an unknown leftover.
            continue;
        } else if (first == "CAPTION") {
            if (haveCaption || !reader.Text(&read.m_caption))
                return false;
            haveCaption = true;
        } else if (first == "SIZE") {
            if (haveSize || !reader.Number(0, kMaxUnits, &read.m_cx) || !reader.Number(0, kMaxUnits, &read.m_cy))
                return false;
            haveSize = true;
        } else {
            UiDlgControl control;
            if (!ReadControl(first, reader, &control))
                return false;
            read.m_controls.push_back(std::move(control));
            continue;  // the style words used up the line
        }
        if (!reader.AtEnd())
            return false;
    }
    // The caption may be missing, the size may not; an empty text fails here.
    if (!haveSize)
        return false;
    *dialog = std::move(read);
    return true;
}

RECT UiDialogToPixels(const RECT& units, SIZE base)
{
    return RECT{Scale(units.left, base.cx, 4), Scale(units.top, base.cy, 8), Scale(units.right, base.cx, 4),
                Scale(units.bottom, base.cy, 8)};
}

bool UiLoadDialog(const ClUiResourceModule& module, const std::string& id, UiDlgTemplate* dialog)
{
    const std::string path = module.Find("dialog", id);
    if (path.empty())
        return false;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::string text;
    char buffer[4096];
    size_t got = 0;
    // Reading stops soon after the limit is passed, so the text grows to at most one buffer more
    // than 64 KB.
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 && text.size() <= kMaxFileBytes)
        text.append(buffer, got);
    // A read error also ends the loop; without this test a cut-off file could pass as a shorter
    // dialog.
    const bool whole = std::ferror(file) == 0 && text.size() <= kMaxFileBytes;
    std::fclose(file);
    return whole && UiReadDialog(text, dialog);
}
