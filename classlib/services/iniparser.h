// The line reader of ini texts: section lines, key lines and directives,
// over a begin and a limit.
//
// Lines end at CR or LF; runs of both are skipped. A line whose first
// character is "[" is a section line (an indented "[" is not); other lines
// are key lines (iniline.h). Directives are key lines whose name, as
// written and case-sensitively, is "#default" (the section's default
// value), "#include" or "#reginc" (an include, recorded here and carried
// out by the file set after the whole text) or "#import" (nothing).
#pragma once

#include <vector>

#include "classlib/services/ininode.h"

// One include to carry out: the section and file texts (not yet expanded)
// and the section that holds the directive.
struct IniInclude {
    ClIniSectionNode* m_pHolder = nullptr;
    CString m_strSection;
    CString m_strFile;
};

// Parses text into file. directivesOnly: sections and includes only, no
// keys and no "#default". mark: new keys are marked modified. FALSE when an
// include names a key (the load of the file fails).
BOOL IniParseText(ClIniFileNode* file, const char* begin, const char* limit, BOOL directivesOnly, BOOL mark,
                  std::vector<IniInclude>& includes);

// The file name held in a registry value "Root\Key\Value" (REG_SZ only);
// FALSE when there is none.
BOOL IniReadRegistryPath(LPCSTR text, CString& out);
