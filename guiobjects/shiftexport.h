// The shift tree's list written as a file: plain text, MS-DOS text (code
// page 866), an HTML list or an HTML table. Lines end in CR LF.
//
// Text formats: row k of the path is indented 3 * k spaces and the rows
// after the path keep the deepest indentation (levels is the number of
// path rows + 1). A row's text is cut into lines at its line feeds and
// wherever a line would pass column 75 counting the indentation: at the
// last blank or tab of the line when that lies at most 20 characters
// back, else at the column. Lines are trimmed of blanks and tabs; an empty
// line follows each row. Under a deep path the lines keep at least 20
// columns.
//
// HTML formats: a Windows-1251 page; the path's rows open nested lists
// (the list) or are bold (the table, whose even rows are shaded). In a row
// text "&", "<" and ">" are written as character references; the parts
// before its line feeds are trimmed and end in "<br>" (empty ones are
// left out).
#pragma once

#include <string>
#include <vector>

#include "platform/win/types.h"

// SaveList formats, as the Save dialog's file types count them.
enum : int { kShiftListText = 1, kShiftListDosText = 2, kShiftListHtml = 3, kShiftListTable = 4 };

// The file's bytes; empty for any other format.
std::string ShiftListBytes(const std::vector<std::string>& rows, int levels, int format);

class CNBShiftTreeModel;
// The rows of tree (made as needed; the list ends at a row that cannot be
// made) written to path, a new file; false when it cannot be written.
bool ShiftSaveList(CNBShiftTreeModel& tree, LPCSTR path, int format);
