// The rewriting of a duplicated base's text files (its ini, editable ini,
// setup file and list file): every occurrence of the old folder name
// becomes the new one, also inside longer words and directly after another
// occurrence; an occurrence has the old name's first character exactly and
// the rest in any case.
//
// What stays as it is, so that the new base keeps its keys, name and id:
// - the key part of every "key = value" line (everything up to the first
//   '='), since a short folder name such as "Db" would otherwise turn
//   "DBName", "DBID" or "DbRootPath" into other keys;
// - with m_bKeepWritten (the base's ini): the values that the duplication
//   wrote before the rewriting, "Name" in section "St\<old>" and "DBName"
//   and "DBID" in section "St\<old>\<old>" (sections named as they stand
//   in the text, compared without case);
// - with m_bKeepDbHeader (a list file): the header of its section "Db".
// Everything else is rewritten: values, section names, comments. A text
// not longer than the old name is kept whole.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/types.h"

struct SOrvDupTextRules {
    BOOL m_bKeepWritten = FALSE;
    BOOL m_bKeepDbHeader = FALSE;
};

// text rewritten into out (an empty old name changes nothing).
void OrvDupReplaceText(std::string_view text, const std::string& oldName, const std::string& newName,
                       const SOrvDupTextRules& rules, std::string* out);

// The file rewritten in place: the new text replaces the old by rename, so
// the file is whole at every moment. TRUE when done (an empty file has
// nothing to rewrite); on failure the file is as it was and the user was
// shown "Ошибка OvcMapFile\rFile: %s\rError %d" (the file cannot be read)
// or "Ошибка CreateFile\rFile: %s\rError %d" (the new text cannot be
// written).
BOOL OrvDupReplaceInFile(LPCSTR file, const std::string& oldName, const std::string& newName,
                         const SOrvDupTextRules& rules);
