/*
 * Writes the debug window's lines and markers to the log file, with one open, write and close per
 * call in Append. It takes no lock itself, so callers must serialise their calls.
 */
#include "base/debwinlog.h"

#include <cstdio>

#include "base/crtstream.h"
#include "base/debwinlines.h"

bool ClDebLog::Append(const char* text, const char* mode)
{
    if (m_path.empty())
        return false;
    FILE* file = SrvOpenCrtStream(m_path.c_str(), mode, kSrvPlainOpen, nullptr);
    if (file == nullptr)
        return false;
    const bool written = std::fputs(text, file) >= 0;
    // Closing flushes the buffered text, so a write error may show up only here.
    return std::fclose(file) == 0 && written;
}

bool ClDebLog::LogLine(const char* line)
{
    if (!m_on || line == nullptr)
        return false;
    std::string text(line);
    text += '\n';
    return Append(text.c_str(), "a");
}

bool ClDebLog::Empty()
{
    // Mode "w" does the emptying; the text adds nothing.
    return Append("", "w");
}

bool ClDebLog::Save(const ClDebLineList& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.Count(); ++i) {
        text += lines.Line(i);
        text += '\n';
    }
    return Append(text.c_str(), "w");
}

void ClDebLog::Toggle(ClDebLineList* lines)
{
    if (!m_on) {
        if (Append("\n\nLog Start\n\n", "a"))
            lines->Add("<==Log Start==>");
        // Logging goes on even when the marker could not be written, so each later line tries the
        // file again.
        m_on = true;
    } else {
        m_on = false;
        if (Append("\nLog Stop\n\n", "a"))
            lines->Add("<==Log Stop==>");
    }
}
