/*
 * Splits a database path at its last separator and last dot, upper-casing name and extension but
 * leaving the folder as given.
 */
#include "recdb/dbopenpath.h"

#include "base/texthelp.h"

namespace {

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(cp1251CharUpper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

DbPathParts DbSplitDatabasePath(const std::string& path)
{
    DbPathParts parts;
    // The folder ends at the last separator, or after a bare drive ("C:NAME").
    size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos && path.size() >= 2 && path[1] == ':')
        cut = 1;
    const size_t nameStart = cut == std::string::npos ? 0 : cut + 1;
    parts.m_folder = path.substr(0, nameStart);
    const std::string file = path.substr(nameStart);
    // The dot is sought after the folder is cut off, so a dot in a folder name does not count.
    // "C:\DATA\a.b.dbs" gives "C:\DATA\", "A.B" and ".DBS"; "shop." gives the extension ".", not
    // the default.
    const size_t dot = file.find_last_of('.');
    if (dot == std::string::npos) {
        parts.m_name = Upper(file);
        parts.m_ext = ".DBS";
    } else {
        parts.m_name = Upper(file.substr(0, dot));
        parts.m_ext = Upper(file.substr(dot));
    }
    return parts;
}

bool DbIsPlainFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    return name.find_first_of("\\/:") == std::string::npos;
}
