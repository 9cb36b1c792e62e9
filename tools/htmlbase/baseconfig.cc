/*
 * Builds, as strings, the configuration texts that ClBaseBuild writes into the fresh folder, and
 * makes the id a new base gets; nothing here touches the disk. The definition is fixed, while the
 * other texts are put together from one ClBaseConfigValues. The caller builds the ini text once
 * per root it has to name, first the fresh folder and at last the target.
 */
#include "tools/htmlbase/baseconfig.h"

#include <cstdio>
#include <random>

#include "tools/htmlbase/basetexts.h"

namespace {

// The reference books (each the store of one attribute) and the
// attributes beside the built-in title and path. "ValueStg" and
// "StorageId" are always written. No "OpenMode" in "Global": it would
// become the open mode of every user of the base.
const char kDefinition[] =
    "; The definition of a compiled document base.\r\n"
    "\r\n"
    "[Global\\RefBooks\\Rub]\r\n"
    "RefBook = RubPath\r\n"
    "TypeRefBook = 1\r\n"
    "RefBookTitle = Классификатор\r\n"
    "\r\n"
    "[Global\\RefBooks\\Morph]\r\n"
    "RefBook = MorphPath\r\n"
    "TypeRefBook = 5\r\n"
    "MorphVersion = Hun\r\n"
    "\r\n"
    "[Global\\RefBooks\\Portf]\r\n"
    "RefBook = PortfPath\r\n"
    "TypeRefBook = 4\r\n"
    "\r\n"
    "[Global\\RefBooks\\Marks]\r\n"
    "RefBook = MarksPath\r\n"
    "TypeRefBook = 6\r\n"
    "\r\n"
    "[Global\\RefBooks\\Hist]\r\n"
    "RefBook = HistPath\r\n"
    "TypeRefBook = 3\r\n"
    "\r\n"
    "[Global\\Dicts]\r\n"
    "MainDict = MainDictKey\r\n"
    "SynDict = SynDictKey\r\n"
    "\r\n"
    "[Global\\Attributes\\Date]\r\n"
    "TypeId = 17\r\n"
    "TypeName = Дата\r\n"
    "Type = 3\r\n"
    "ValueStg = 1\r\n"
    "StorageId = 0\r\n"
    "\r\n"
    "[Global\\Attributes\\Rubric]\r\n"
    "TypeId = 13\r\n"
    "TypeName = Раздел\r\n"
    "Type = 1\r\n"
    "ValueStg = 2\r\n"
    "StorageId = 0\r\n"
    "RefBook = Rub\r\n"
    "\r\n"
    "[Global\\Attributes\\Word]\r\n"
    "TypeId = 20\r\n"
    "Type = 1\r\n"
    "ValueStg = 3\r\n"
    "StorageId = 0\r\n"
    "RefBook = Morph\r\n"
    "\r\n"
    "[Global\\Attributes\\Binder]\r\n"
    "TypeId = 14\r\n"
    "Type = 1\r\n"
    "ValueStg = 3\r\n"
    "StorageId = 0\r\n"
    "RefBook = Portf\r\n"
    "\r\n"
    "[Global\\Attributes\\Mark]\r\n"
    "TypeId = 15\r\n"
    "Type = 1\r\n"
    "ValueStg = 3\r\n"
    "StorageId = 0\r\n"
    "RefBook = Marks\r\n"
    "\r\n"
    "[Global\\Attributes\\History]\r\n"
    "TypeId = 16\r\n"
    "Type = 1\r\n"
    "ValueStg = 3\r\n"
    "StorageId = 0\r\n"
    "RefBook = Hist\r\n";

// The search resumes behind the inserted value, so a value that holds its own marker cannot loop.
// The braces are part of the match: "{{Name}}" is not found inside "{{DBName}}".
void ReplaceAll(std::string* text, const std::string& field, const std::string& value)
{
    const std::string marker = "{{" + field + "}}";
    for (size_t at = text->find(marker); at != std::string::npos; at = text->find(marker, at + value.size()))
        text->replace(at, marker.size(), value);
}

}  // namespace

std::string ClBaseDefinitionText()
{
    return kDefinition;
}

std::string ClBaseIniText(const ClBaseConfigValues& values)
{
    std::string text(ClBaseTemplateText());
    // The template's own lines end in LF; the base's ini file in CRLF.
    std::string crlf;
    crlf.reserve(text.size() + text.size() / 16);
    // Line ends are converted before any field is filled: the compile keys already end in CR LF
    // and would otherwise get a second CR.
    for (char c : text) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    ReplaceAll(&crlf, "Name", values.m_name);
    ReplaceAll(&crlf, "DBName", values.m_name);
    ReplaceAll(&crlf, "DBID", values.m_dbid);
    ReplaceAll(&crlf, "SrcRootDir", ClBaseSourceRoot(values));
    ReplaceAll(&crlf, "Root", values.m_root);
    // Filled last, so that braces in a root's title or path are not taken for one of the fields
    // above.
    ReplaceAll(&crlf, "CompileKeys", values.m_compileKeys);
    return crlf;
}

// Used when the old base has no readable NAMEE.ini. WriteConfiguration searches this text for the
// edit mode key and then adds none of its own.
std::string ClBaseEditableIniText(const ClBaseConfigValues& values)
{
    std::string text = "; The administrator's settings of the base, kept when it is compiled again.\r\n";
    if (!values.m_installation.empty())
        text += "OrvDbEditMode = 1\r\n";
    return text;
}

std::string ClBaseSetupText(const ClBaseConfigValues& values)
{
    return "[Setup]\r\nSrcRootDir = " + ClBaseSourceRoot(values) + "\r\nDbRootPath = " + values.m_root +
           "\r\nSrcPath = " + values.m_root + "\\Files\r\nLspFilePath = " + values.m_root + "\\Sources.lsp\r\n";
}

// Both the ini and the setup text take the value from here, so they agree: root "C:\B\Law" gives
// "C:\B\Law\Files", or the installation's folder when there is one.
std::string ClBaseSourceRoot(const ClBaseConfigValues& values)
{
    return values.m_installation.empty() ? values.m_root + "\\Files" : values.m_installation;
}

// WriteConfiguration finds the section header in the ini text by this exact string; for "Law" it
// is "St\Law\Law".
std::string ClBaseIniSection(const std::string& name)
{
    return "St\\" + name + "\\" + name;
}

std::string ClNewBaseId()
{
    std::random_device random;
    uint32_t part[4];
    for (uint32_t& p : part)
        p = random();
    char text[40];
    // The masks set the version 4 and variant bits of a random UUID: part[1] = 0x12345678 prints
    // as "1234-4678". The 38 characters fit the buffer, and KeepFromOldBase accepts an old id only
    // at this length.
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%04X-%04X%08X}", part[0], part[1] >> 16,
                  (part[1] & 0x0FFF) | 0x4000, (part[2] >> 16 & 0x3FFF) | 0x8000, part[2] & 0xFFFF, part[3]);
    return text;
}
