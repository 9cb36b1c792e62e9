// Reading a key's value: expansion, references to keys (links) and the
// section a key stands for.
#include "classlib/services/inifileset.h"
#include "classlib/services/iniline.h"
#include "classlib/services/inireport.h"
#include "classlib/services/initree.h"
#include "classlib/services/sfcpath.h"

namespace {

// Turns a key's text into its final value and, on request, into the section it stands for.
// IniGetValue guards each key with INI_VALUE_RESOLVING and lets Resolve expand the text; a
// reference to a key leads back into IniGetValue for the target, so chains are followed by
// recursion. Results are kept in the node's flags, text and link, so later reads skip the work.
// Failed expansions and cycles are collected in the substitution list, while a missing file,
// section or key is reported on the spot. IniGetSectionOfKey builds on the value and merges a copy
// of the section it names beside the key.
void ReportAt(ClIniKeyNode* key, LPCSTR format, LPCSTR a, LPCSTR b = "", LPCSTR c = "")
{
    CString message;
    message.Format(format, a, b, c);
    IniReportNode(key, message);
}

void RecordFailure(ClIniKeyNode* key, BOOL innermost)
{
    // The innermost failure starts the list afresh, then each outer key adds itself as the
    // recursion unwinds. With A = [S:B] and B = [S:A] in section S, reading A records A (the
    // cycle), then B, then A again.
    if (innermost)
        IniSubstClear();
    IniSubstAdd(IniScopeOf(key), key->m_strName, key->m_strValue);
}

// The file and section a reference of key names; each failure is reported.
// searchEnclosing: a section not found in the file is looked for from the
// key's own section outwards.
ClIniSectionNode* FindReferencedSection(ClIniKeyNode* key, const IniReference& reference, BOOL searchEnclosing,
                                        ClIniFileNode** fileOut)
{
    ClIniFileNode* file = key->m_pFile;
    ClIniSectionNode* section = nullptr;
    if (!reference.m_strFile.IsEmpty()) {
        CString combined;
        CString full;
        // The file part is combined with the path of the key's own file before it is made a full
        // path.
        SfcCombinePath(file->m_strName, reference.m_strFile, &combined);
        if (combined.IsEmpty() || !ClIniFileSet::MakeFullPath(combined, full)) {
            ReportAt(key, "Не определен путь в ссылке %s файла %s", reference.m_strFile, file->m_strName);
            return nullptr;
        }
        file = file->m_pSet ? file->m_pSet->GetOrLoad(full, FALSE) : nullptr;
        if (!file) {
            ReportAt(key, "Не найден файл ссылки \"%s\"", full);
            return nullptr;
        }
        section = IniFindSection(file, reference.m_strSection, FALSE);
    } else if (reference.m_strSection.IsEmpty()) {
        // No file and no section, as in "[:Key]", means the scope the key itself stands in.
        section = IniScopeOf(key);
    } else {
        section = IniFindSection(file, reference.m_strSection, FALSE);
    }
    for (ClIniSectionNode* s = key->m_pParent; !section && searchEnclosing && s; s = s->m_pParent) {
        // An enclosing section can itself be the one named, so its own name is compared before its
        // contents are searched. The name must be ready first, as it may still hold unexpanded
        // text. The loop ends at the first hit, so the nearest enclosing level wins.
        if (IniNameReady(s) && s->m_strName.CompareNoCase(reference.m_strSection) == 0)
            section = s;
        else
            section = IniFindSection(s, reference.m_strSection, FALSE);
    }
    if (!section)
        ReportAt(key, "В файле \"%s\" не найдена секция ссылки \"%s\"", file->m_strName, reference.m_strSection);
    *fileOut = file;
    return section;
}

// The target of a reference to a key; null (reported) when it is not found.
ClIniKeyNode* FindReferencedKey(ClIniKeyNode* key, const IniReference& reference)
{
    if (!reference.m_strExtra.IsEmpty()) {
        IniReportNode(key, "{,<Key>=<Value>} запрещено");
        return nullptr;
    }
    ClIniFileNode* file = nullptr;
    ClIniSectionNode* section = FindReferencedSection(key, reference, TRUE, &file);
    if (!section)
        return nullptr;
    ClIniKeyNode* target = IniFindKey(section, reference.m_strKey);
    if (!target)
        ReportAt(key, "В файле \"%s\", секции \"%s\" не найдена запись ссылки \"%s\"", file->m_strName,
                 reference.m_strSection, reference.m_strKey);
    return target;
}

// Expands key's value and follows a reference to a key; key is marked as
// being resolved by the caller. Null on failure (recorded or reported).
LPCSTR Resolve(ClIniKeyNode* key)
{
    CString expanded;
    // Expansion goes into a local text, so after a failure m_strValue is still as written and a
    // later read can start again from it.
    IniExpand result = IniExpandText(IniScopeOf(key), key->m_strValue, expanded);
    if (result != IniExpand::ok) {
        RecordFailure(key, result == IniExpand::failedHere);
        return nullptr;
    }
    // The test is made after expansion, so a macro may also produce the reference.
    if (!expanded.IsEmpty() && expanded[0] == '[') {
        IniReference reference;
        if (!IniParseReference(expanded, reference)) {
            IniReportNode(key, "Неправильный формат ссылки");
            return nullptr;
        }
        // A reference without a key names a section. It falls through and is stored as plain text,
        // which IniGetSectionOfKey parses later.
        if (!reference.m_strKey.IsEmpty()) {
            ClIniKeyNode* target = FindReferencedKey(key, reference);
            if (!target)
                return nullptr;
            // The target is resolved before the link is set: if it fails, this key stays unlinked
            // and unresolved, and the next read tries again.
            LPCSTR value = IniGetValue(target);
            if (!value) {
                RecordFailure(key, FALSE);
                return nullptr;
            }
            key->m_pLink = target;
            key->m_dwFlags |= INI_LINKED_KEY | INI_VALUE_RESOLVED;
            // A linked key keeps the reference text as its own value; the value returned belongs
            // to the target.
            key->m_strValue = expanded;
            return value;
        }
    }
    key->m_strValue = expanded;
    key->m_dwFlags |= INI_VALUE_RESOLVED;
    return key->m_strValue;
}

}  // namespace

LPCSTR IniGetValue(ClIniKeyNode* key)
{
    if (key->HasFlag(INI_VALUE_RESOLVING)) {
        RecordFailure(key, TRUE);  // a cycle
        return nullptr;
    }
    // Links are tested before INI_VALUE_RESOLVED because a linked key carries that flag too, and
    // its own text is just the reference. Going through the link also gives the target's present
    // value.
    const bool linked = key->HasFlag(INI_LINKED_KEY) && key->m_pLink;
    if (!linked && key->HasFlag(INI_VALUE_RESOLVED))
        return key->m_strValue;
    key->m_dwFlags |= INI_VALUE_RESOLVING;
    LPCSTR value = nullptr;
    if (linked) {
        value = IniGetValue(key->m_pLink);
        if (!value)
            RecordFailure(key, FALSE);
    } else {
        value = Resolve(key);
    }
    // Cleared on success and failure alike; a bit left behind would make the next read look like a
    // cycle.
    key->m_dwFlags &= ~INI_VALUE_RESOLVING;
    return value;
}

ClIniSectionNode* IniGetSectionOfKey(ClIniKeyNode* key)
{
    // Once built, the section is found again through the link, without a second copy.
    if (key->HasFlag(INI_LINKED_SECTION) && key->m_pLink)
        return static_cast<ClIniSectionNode*>(key->m_pLink);
    LPCSTR value = IniGetValue(key);
    if (!value) {
        IniReportSubstitution();
        return nullptr;
    }
    IniReference reference;
    // The parent is required because the new section is placed beside the key, under the same
    // parent.
    if (!IniParseReference(value, reference) || !reference.m_strKey.IsEmpty() || !key->m_pParent) {
        IniReportNode(key, "Ссылка не на секцию");
        return nullptr;
    }
    ClIniFileNode* file = nullptr;
    ClIniSectionNode* source = FindReferencedSection(key, reference, FALSE, &file);
    if (!source || !IniNameReady(key) || !IniNameReady(source))
        return nullptr;
    // Checked before anything is allocated, so a refused copy leaves the tree unchanged.
    if (!IniCopyFits(key->m_pParent, source)) {
        IniReportNode(key, INI_TOO_BIG_TEXT);
        return nullptr;
    }

    // A key "Win" that refers to section "Base" gives a section named "Win.Base".
    CString name = key->m_strName + "." + source->m_strName;
    auto* made = new ClIniSectionNode(name, source->m_strValue, key->m_pFile);
    // The default value is copied as it stands, so its resolved bit comes along: a text already
    // expanded must not be expanded twice.
    made->m_dwFlags |= INI_NAME_EXPANDED | INI_SECTION_FROM_KEY | (source->m_dwFlags & INI_VALUE_RESOLVED);
    made->m_pParent = key->m_pParent;  // extra keys expand where the key stands
    for (const IniKeyLine& item : IniParseExtraKeys(reference.m_strExtra))
        IniMergeKey(made, new ClIniKeyNode(item.m_strName, item.m_strValue, key->m_pFile), FALSE, FALSE);
    IniMergeSection(made, source, FALSE);

    // made has a parent pointer but is not yet in the parent's list, so a section found here is an
    // earlier one of the same name. Then made is merged into it and deleted, since no section has
    // taken ownership of it.
    ClIniSectionNode* section = IniFindSubSection(key->m_pParent, name);
    if (section) {
        IniMergeSection(section, made, FALSE);
        delete made;
        ClIniKeyNode::TreeChanged();
    } else {
        made->m_pParent = nullptr;
        section = key->m_pParent->AppendSection(made);
    }
    key->m_pLink = section;
    key->m_dwFlags |= INI_LINKED_SECTION;
    return section;
}
