// A small reader of rich text for read-only message lines: it turns the
// text into styled runs that a text control can show.
//
// Understood: groups ("{" "}") that keep and restore the character format,
// \par (a line break), \b, \i, \ul and \ulnone (a parameter of 0 turns a
// style off), \cfN with the colours of \colortbl (0 or an unknown index is
// the control's own colour), \'hh as a Windows-1251 byte, \uN as a
// character (Windows-1251 where it has one, else "?") with the one
// substitute that follows it skipped, and the literal symbols \\ \{ \}.
// Destinations are skipped whole: a group starting with \*, the font and
// style tables, and the information group. Any other control word is
// ignored.
//
// The text is outside input: the reader takes a begin and a limit and
// never reads past the limit; a group nested deeper than kUiRtfMaxDepth is
// skipped whole (scanned, not recursed into); a malformed or cut text
// gives the runs read up to where it ends. Window-free.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kUiRtfMaxDepth = 64;
// A colour index without a colour: the control's own text colour.
constexpr uint32_t kUiRtfNoColour = 0xFFFFFFFF;

struct UiRtfRun {
    std::string m_text;  // Windows-1251; "\n" for \par
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    uint32_t m_colour = kUiRtfNoColour;  // 0x00BBGGRR

    bool SameLook(const UiRtfRun& other) const
    {
        return m_bold == other.m_bold && m_italic == other.m_italic && m_underline == other.m_underline &&
               m_colour == other.m_colour;
    }
};

// The runs of the rich text in [begin, limit); neighbouring runs differ in
// their look. Null begin or an empty range gives none.
std::vector<UiRtfRun> UiReadRtf(const char* begin, const char* limit);

// Whether text is rich text: "{\rtf" as its very first characters.
bool UiIsRtf(const char* begin, const char* limit);
