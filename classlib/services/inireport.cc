// Report texts of the ini tree, cut to the report buffer.
#include "classlib/services/inireport.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "classlib/services/ininode.h"
#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcdisplaypath.h"

// Builds the texts of ini errors in one static buffer and shows them in a message box. Parsing
// stores its current line here and failed expansions add their entries to a list; the report
// functions later combine these with file, section and key. Each new report overwrites the last,
// which stays readable through IniReportText.
const char INI_TOO_BIG_TEXT[] = "Превышен допустимый размер дерева ini";

namespace {

char g_report[INI_REPORT_SIZE];
char g_line[INI_REPORT_LINE_SIZE + 1];
std::vector<CString> g_substitutions;  // oldest first

// Appends to the report, cutting at the buffer's end.
class ReportBuilder {
public:
    // Constructing a builder empties the shared buffer, so one report uses one builder from start
    // to end.
    ReportBuilder() { g_report[0] = 0; }
    void Add(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        if (m_used >= INI_REPORT_SIZE - 1)
            return;
        va_list args;
        va_start(args, format);
        int written = std::vsnprintf(g_report + m_used, INI_REPORT_SIZE - m_used, format, args);
        va_end(args);
        // vsnprintf returns the length the full text needs, not what it stored. With 10 bytes
        // left, a text of 25 stores 9 and a zero but returns 25; the minimum puts m_used on that
        // zero, and later calls to Add do nothing.
        if (written > 0)
            m_used = std::min(m_used + written, INI_REPORT_SIZE - 1);
    }

private:
    int m_used = 0;
};

void Show()
{
    SfcMessageBox(nullptr, g_report, "Ini report", MB_OK);
}

CString SectionPathOf(const ClIniSectionNode* section)
{
    CString path;
    // Built from the inside out: for B inside A the path is first "\B", then "\A\B". The file is
    // left out, and a null section gives an empty path.
    for (const ClIniSectionNode* s = section; s && !s->IsFile(); s = s->m_pParent)
        path = "\\" + s->m_strName + path;
    return path;
}

}  // namespace

void IniReportSetLine(const char* line, int length)
{
    if (length > INI_REPORT_LINE_SIZE)
        length = INI_REPORT_LINE_SIZE;
    // The line is a slice of a larger text without its own zero, so it is copied by length and
    // terminated here.
    std::memcpy(g_line, line, static_cast<size_t>(length));
    g_line[length] = 0;
}

void IniReportDuplicate(LPCSTR name)
{
    ReportBuilder().Add("Дублирование записи %s", name);
}

void IniReportNode(const ClIniKeyNode* node, LPCSTR message)
{
    ReportBuilder report;
    report.Add("Файл %s", node->m_pFile ? SfcDisplayPath(node->m_pFile->m_strName).GetString() : "");
    // A section is reported under its own name, a key under its parent's.
    const ClIniSectionNode* section = node->IsSection() ? static_cast<const ClIniSectionNode*>(node) : node->m_pParent;
    if (!node->IsFile() && section)
        report.Add("\n[%s]", static_cast<LPCSTR>(section->m_strName));
    if (!node->IsSection())
        report.Add("\n%s = %s", static_cast<LPCSTR>(node->m_strName), static_cast<LPCSTR>(node->m_strValue));
    report.Add("\n\n%s", message);
    Show();
}

void IniReportFormat(const ClIniFileNode* file, const ClIniSectionNode* section, int column, LPCSTR message)
{
    ReportBuilder report;
    report.Add("Файл %s", SfcDisplayPath(file->m_strName).GetString());
    if (section && !section->IsFile())
        report.Add("\n[%s]", static_cast<LPCSTR>(section->m_strName));
    report.Add("\n%s", g_line);
    // The width pads an empty string: column 4 puts 4 blanks before the caret. A negative column
    // counts as 0, and the upper bound matches the cut of the stored line.
    report.Add("%*s^\r\n\n%s", column < 0 ? 0 : std::min(column, INI_REPORT_LINE_SIZE), "", message);
    Show();
}

void IniReportSubstitution()
{
    ReportBuilder report;
    report.Add("Ошибка подстановки\n\n");
    // Entries were added from the innermost failure outwards, so reading backwards starts with the
    // key that was asked for.
    for (auto it = g_substitutions.rbegin(); it != g_substitutions.rend(); ++it)
        report.Add("%s", static_cast<LPCSTR>(*it));
    Show();
}

void IniSubstClear()
{
    g_substitutions.clear();
}

void IniSubstAdd(const ClIniSectionNode* section, LPCSTR name, LPCSTR value)
{
    CString line;
    LPCSTR file = section && section->m_pFile ? static_cast<LPCSTR>(section->m_pFile->m_strName) : "";
    // An entry reads like "C:\app.ini:\A\B: Key = Value", with the value as it stood when the
    // failure was recorded.
    line.Format("%s:%s: %s = %s\n", file, static_cast<LPCSTR>(SectionPathOf(section)), name, value);
    g_substitutions.push_back(line);
}

int IniSubstCount()
{
    return static_cast<int>(g_substitutions.size());
}

LPCSTR IniReportText()
{
    return g_report;
}
