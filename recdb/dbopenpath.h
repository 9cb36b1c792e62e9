// The names a database open derives from its path.
#pragma once

#include <string>

struct DbPathParts {
    std::string m_folder;  // drive and folder, ending in a separator ("" for none)
    std::string m_name;    // base name, upper case
    std::string m_ext;     // extension with its dot, upper case; ".DBS" when the path has none
};

// Splits path (Windows form, "\" or "/" separators) into its parts.
DbPathParts DbSplitDatabasePath(const std::string& path);

// True for a data-file name that stays inside the database folder: not
// empty, no separator, no drive or stream colon, not "." or "..".
bool DbIsPlainFileName(const std::string& name);
