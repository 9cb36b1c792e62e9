// The ini writer with escapes the reader understands.
#include "classlib/services/iniwriter.h"

#include "classlib/services/iniline.h"
#include "classlib/services/initree.h"
#include "platform/framework/cfile.h"

namespace {

// Escapes a literal text; FALSE for a line break.
BOOL EscapeLiteral(const CString& text, BOOL name, CString& out)
{
    out.Empty();
    const int length = text.GetLength();
    for (int i = 0; i < length; ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n')
            return FALSE;
        bool escape = c == '@' || c == '<' || c == '>' || c == ';' || c == '"';
        // A space inside the text stays plain, while one at either end is escaped: " a b" becomes
        // "@ a b".
        escape = escape || (IniIsSpace(c) && (c != ' ' || i == 0 || i == length - 1));
        // "=" has a role only in names, and "[" and "#" only as a name's first character. The name
        // "#a=b" becomes "@#a@=b"; the same text as a value stays as it is.
        escape = escape || (name && (c == '=' || (i == 0 && (c == '[' || c == '#'))));
        if (escape)
            out += '@';
        out += c;
    }
    return TRUE;
}

// TRUE when the line "name = value" reads back as exactly these texts.
BOOL ReadsBack(const CString& nameText, const CString& valueText, const CString& name, const CString& value)
{
    // Asks the reader's own parser about the finished line, so the choice between plain and quoted
    // form follows the reader's rules without repeating them here.
    CString line = nameText + " = " + valueText;
    IniKeyLine parsed;
    return nameText[0] != '[' &&
           IniParseKeyLine(line.GetString(), line.GetString() + line.GetLength(), parsed) &&
           parsed.m_strName == name && parsed.m_strValue == value;
}

// A name as the parser gave it; quoted when the plain form would read
// differently (the line had it quoted).
CString RawName(const CString& name)
{
    if (!name.IsEmpty() && ReadsBack(name, "v", name, "v"))
        return name;
    CString quoted("\"");
    for (int i = 0; i < name.GetLength(); ++i) {
        if (name[i] == '"')
            quoted += '@';
        quoted += name[i];
    }
    return quoted + "\"";
}

// A value as the parser gave it; quoted when the plain form would read
// differently (the line had it quoted, which kept its ";" and blanks).
CString RawValue(const CString& value)
{
    return ReadsBack("k", value, "k", value) ? value : "\"" + value + "\"";
}

// Collects the complete text in memory before a file is opened, so that a refusal anywhere in the
// tree can still stop the writing.
class TextBuilder {
public:
    explicit TextBuilder(ClIniFileNode* file) : m_pFile(file) {}

    // Appends "name = value" of node; a refusal sticks.
    void AddLine(const ClIniKeyNode* node, LPCSTR writtenName)
    {
        // After a refusal the line may be incomplete, but collecting goes on; m_bRefused makes
        // WriteTo discard the whole text.
        CString name;
        CString value;
        if (writtenName)
            name = writtenName;
        else if (!IniWrittenName(node, name))
            m_bRefused = TRUE;
        if (!IniWrittenValue(node, value))
            m_bRefused = TRUE;
        m_strText.AppendFormat("%s %c %s\n", static_cast<LPCSTR>(name), '=', static_cast<LPCSTR>(value));
    }
    void AddHeader(ClIniSectionNode* section)
    {
        m_strText.AppendFormat("\n%c%s%c\n", '[', static_cast<LPCSTR>(IniSectionPath(section)), ']');
    }

    void AddModified(ClIniSectionNode* section);
    void AddWhole(ClIniSectionNode* section);
    HRESULT WriteTo(LPCSTR path) const;

private:
    ClIniFileNode* m_pFile;
    CString m_strText;
    BOOL m_bRefused = FALSE;
};

void TextBuilder::AddModified(ClIniSectionNode* section)
{
    // An unmarked section cuts off its whole subtree: a marked key below it is written only if
    // every section from the starting one down to it is marked too.
    if (!section->IsModified())
        return;
    bool headerWritten = false;
    if (!section->m_strValue.IsEmpty()) {
        AddHeader(section);
        headerWritten = true;
        // The name is passed ready-made because EscapeLiteral would turn it into "@#default".
        AddLine(section, "#default");
    }
    for (int i = 0; i < section->GetKeyCount(); ++i) {
        ClIniKeyNode* key = section->GetKey(i);
        if (!key->IsModified())
            continue;
        // The header waits for the first line that needs it, so a section marked only because of
        // something deeper leaves no empty header.
        if (!headerWritten)
            AddHeader(section);
        headerWritten = true;
        AddLine(key, nullptr);
    }
    for (int i = 0; i < section->GetSectionCount(); ++i)
        AddModified(section->GetSubSection(i));
}

void TextBuilder::AddWhole(ClIniSectionNode* section)
{
    // The file's own lines stand under no header, so they must come before the first section. For
    // the same reason each section writes its keys before its sub-sections, whose headers would
    // otherwise claim them.
    if (!section->IsFile())
        AddHeader(section);
    if (!section->m_strValue.IsEmpty())
        AddLine(section, "#default");
    for (const auto& directive : section->m_directives)
        m_strText.AppendFormat("%s %c %s\n", static_cast<LPCSTR>(directive.m_strName), '=',
                               static_cast<LPCSTR>(directive.m_strValue));
    for (int i = 0; i < section->GetKeyCount(); ++i)
        if (section->GetKey(i)->m_pFile == m_pFile)
            AddLine(section->GetKey(i), nullptr);
    for (int i = 0; i < section->GetSectionCount(); ++i)
        if (section->GetSubSection(i)->m_pFile == m_pFile)
            AddWhole(section->GetSubSection(i));
}

HRESULT TextBuilder::WriteTo(LPCSTR path) const
{
    // Tested before the file is opened, because modeCreate empties an existing file.
    if (m_bRefused)
        return HRESULT_FROM_WIN32(ERROR_INVALID_DATA);
    CFile file;
    // An empty text also gets this far, so a tree with nothing modified still creates or truncates
    // the file.
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite))
        return E_FAIL;
    if (!file.Write(m_strText.GetString(), static_cast<UINT>(m_strText.GetLength())))
        return E_FAIL;
    file.Close();
    return S_OK;
}

}  // namespace

BOOL IniWrittenName(const ClIniKeyNode* node, CString& out)
{
    // An expanded name that came from a line is written from m_strWrittenName, which brings its
    // macros back; m_strName no longer has them.
    if (node->m_bWritten || !node->HasFlag(INI_NAME_EXPANDED)) {
        out = RawName(node->m_bWritten ? node->m_strWrittenName : node->m_strName);
        return TRUE;
    }
    return EscapeLiteral(node->m_strName, TRUE, out);
}

BOOL IniWrittenValue(const ClIniKeyNode* node, CString& out)
{
    // What did not change keeps the file's own text.
    if (node->m_bWritten && (node->IsSection() || !node->IsModified())) {
        out = RawValue(node->m_strWrittenValue);
        return TRUE;
    }
    // Here m_strValue is still raw text, such as an unexpanded macro or the reference of a linked
    // key. Escaping it would turn its macros into plain characters.
    if (!node->HasFlag(INI_VALUE_RESOLVED) || node->HasFlag(INI_LINKED_KEY)) {
        out = RawValue(node->m_strValue);
        return TRUE;
    }
    // A leading "[" is not escaped in values, so a literal that would read as a key reference has
    // to be refused.
    if (IniValueReadsAsReference(node->m_strValue))
        return FALSE;
    return EscapeLiteral(node->m_strValue, FALSE, out);
}

HRESULT IniWriteModified(ClIniSectionNode* section, LPCSTR path)
{
    TextBuilder text(section->m_pFile);
    text.AddModified(section);
    return text.WriteTo(path);
}

HRESULT IniWriteFile(ClIniFileNode* file, LPCSTR path)
{
    TextBuilder text(file);
    text.AddWhole(file);
    return text.WriteTo(path);
}
