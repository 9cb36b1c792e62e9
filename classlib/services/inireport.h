// Reports of problems in ini texts.
//
// One process-wide text buffer of INI_REPORT_SIZE bytes holds the latest
// report; every text is cut to fit, never written past it. Reports of
// references and includes (IniReportNode), section lines (IniReportFormat)
// and substitutions (IniReportSubstitution) are shown in a box captioned
// "Ini report" unless silent mode is on; duplicates are only built.
//
// The substitution list collects the chain of a failed macro expansion:
// the innermost failure empties it and records itself, each enclosing
// expansion that fails because of it adds its own line, and a successful
// expansion empties it. It is shown, newest line first, by the next
// substitution report. GUI thread only.
#pragma once

#include "platform/framework/cstring.h"

class ClIniKeyNode;
class ClIniSectionNode;
class ClIniFileNode;

constexpr int INI_REPORT_SIZE = 512;

// The report of an include or section reference refused by the tree's limits.
extern const char INI_TOO_BIG_TEXT[];
constexpr int INI_REPORT_LINE_SIZE = 509;

// Remembers the line being parsed (at most INI_REPORT_LINE_SIZE bytes).
void IniReportSetLine(const char* line, int length);
// "Дублирование записи %s", built and not shown.
void IniReportDuplicate(LPCSTR name);
// A reference or include error at node (a key, a section or a file).
void IniReportNode(const ClIniKeyNode* node, LPCSTR message);
// A malformed section line of file, current section section, error at column.
void IniReportFormat(const ClIniFileNode* file, const ClIniSectionNode* section, int column, LPCSTR message);
// Shows the substitution list.
void IniReportSubstitution();

void IniSubstClear();
// Records a failed expansion of key name with value in section.
void IniSubstAdd(const ClIniSectionNode* section, LPCSTR name, LPCSTR value);
int IniSubstCount();

// The latest report text (for the caller's log and for tests).
LPCSTR IniReportText();
