// Lookups, macro expansion and changes of the ini tree. References are in
// inireference.cc.
#include "classlib/services/initree.h"

#include <algorithm>
#include <cstring>

#include "classlib/services/inifileset.h"
#include "classlib/services/iniline.h"
#include "classlib/services/inireport.h"

namespace {

// A node whose name cannot be expanded matches nothing, not even its own raw text.
BOOL NameEquals(ClIniKeyNode* node, LPCSTR name)
{
    return IniNameReady(node) && node->m_strName.CompareNoCase(name) == 0;
}

BOOL StartsWithNoCase(const CString& text, LPCSTR prefix)
{
    // Left gives the whole text when it is shorter than prefix, so "ab" is not taken to begin with
    // "abc".
    CString start = text.Left(static_cast<int>(strlen(prefix)));
    return start.CompareNoCase(prefix) == 0 && start.GetLength() == static_cast<int>(strlen(prefix));
}

// Positions of the first unescaped ">" and the nearest unescaped "<" before
// it; FALSE when there is no such pair.
BOOL FindMacro(const CString& text, int& open, int& close)
{
    open = -1;
    for (int i = 0; i < text.GetLength(); ++i) {
        char c = text[i];
        if (c == '@') {
            // Skips the escaped character: in "@<a>" the "<" opens nothing, so the ">" finds no
            // partner and the result is FALSE.
            ++i;
        } else if (c == '<') {
            // A later "<" replaces an earlier one, so nested macros go innermost first. In
            // "<a<b>>" the first pair is "<b>"; if b holds 1, the next round finds "<a1>".
            open = i;
        } else if (c == '>') {
            close = i;
            return open >= 0;
        }
    }
    return FALSE;
}

// Drops an escaping "@" and keeps the character after it whatever it is: "a@@b" gives "a@b". An
// "@" at the very end vanishes.
CString RemoveEscapes(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] == '@' && i + 1 < text.GetLength())
            ++i;
        else if (text[i] == '@')
            continue;
        out += text[i];
    }
    return out;
}

// Goes outwards from scope, so a key in an inner section hides one of the same name further out.
// After the loop top is the file of the outermost section; a null scope leaves it null and nothing
// is found.
ClIniKeyNode* FindMacroKey(ClIniSectionNode* scope, LPCSTR name)
{
    ClIniFileNode* top = nullptr;
    for (ClIniSectionNode* s = scope; s; s = s->m_pParent) {
        if (ClIniKeyNode* key = IniFindKey(s, name))
            return key;
        top = s->m_pFile;
    }
    // Keys of the init list sit at the top of the set's first file.
    if (top && top->m_pSet && top->m_pSet->GetFileCount() > 0) {
        ClIniFileNode* first = top->m_pSet->GetFile(0);
        if (first != top)
            return IniFindKey(first, name);
    }
    return nullptr;
}

}  // namespace

// The flag caches the result. Once it is set, m_strName holds the plain text and must not be
// expanded again, since a literal "<" or "@" in it would then be read as part of a macro.
BOOL IniNameReady(ClIniKeyNode* node)
{
    if (node->HasFlag(INI_NAME_EXPANDED))
        return TRUE;
    // The macro lookup compares the names of all keys in scope, which can include the very node
    // being expanded. The flag hides the node from that lookup and so ends the recursion.
    if (node->HasFlag(INI_NAME_EXPANDING) || node->IsFile())
        return node->IsFile();
    if (node->m_strName.FindOneOf("<>@") < 0) {
        node->m_dwFlags |= INI_NAME_EXPANDED;
        return TRUE;
    }
    // The stamp is the generation plus one, so a failure at generation 0 is stored as 1. The name
    // is tried again only after the generation has moved on, which spares repeated lookups the
    // same failing expansion.
    if (node->m_dwNameFailedAt == ClIniKeyNode::Generation() + 1)
        return FALSE;  // nothing changed since it last failed
    node->m_dwFlags |= INI_NAME_EXPANDING;
    CString expanded;
    IniExpand result = IniExpandText(IniScopeOf(node), node->m_strName, expanded);
    node->m_dwFlags &= ~INI_NAME_EXPANDING;
    if (result != IniExpand::ok) {
        node->m_dwNameFailedAt = ClIniKeyNode::Generation() + 1;
        return FALSE;
    }
    node->m_strName = expanded;
    node->m_dwFlags |= INI_NAME_EXPANDED;
    return TRUE;
}

// Both out and the substitution list are touched only at the end of a successful run; after a
// failure the caller's text is as it was.
IniExpand IniExpandText(ClIniSectionNode* scope, LPCSTR text, CString& out)
{
    CString work(text);
    int open = 0;
    int close = 0;
    while (FindMacro(work, open, close)) {
        CString name = RemoveEscapes(work.Mid(open + 1, close - open - 1));
        ClIniKeyNode* key = FindMacroKey(scope, name);
        if (!key)
            return IniExpand::failedHere;
        LPCSTR value = IniGetValue(key);
        if (!value)
            return IniExpand::failedInside;
        // With x holding "a<b", the text "1<x>2" becomes "1a@<b2". The escaped "<" is passed over
        // by the next search, and the final unescaping gives "1a<b2".
        work = work.Left(open) + IniEscapeMacroText(value) + work.Mid(close + 1);
    }
    out = RemoveEscapes(work);
    IniSubstClear();
    return IniExpand::ok;
}

CString IniEscapeMacroText(LPCSTR text)
{
    CString out;
    for (LPCSTR p = text; *p; ++p) {
        if (*p == '@' || *p == '<' || *p == '>')
            out += '@';
        out += *p;
    }
    return out;
}

ClIniSectionNode* IniScopeOf(ClIniKeyNode* node)
{
    if (node->m_pParent)
        return node->m_pParent;
    return node->IsSection() ? static_cast<ClIniSectionNode*>(node) : nullptr;
}

// The first match in order wins. Comparing may expand names on the way, and that can lead back
// here through FindMacroKey.
ClIniKeyNode* IniFindKey(ClIniSectionNode* section, LPCSTR name)
{
    for (int i = 0; i < section->GetKeyCount(); ++i)
        if (NameEquals(section->GetKey(i), name))
            return section->GetKey(i);
    return nullptr;
}

ClIniSectionNode* IniFindSubSection(ClIniSectionNode* section, LPCSTR name)
{
    for (int i = 0; i < section->GetSectionCount(); ++i)
        if (NameEquals(section->GetSubSection(i), name))
            return section->GetSubSection(i);
    return nullptr;
}

namespace {

// Sections between section and its file (0 for the file).
int DepthOf(ClIniSectionNode* section)
{
    int depth = 0;
    for (ClIniSectionNode* s = section; s && !s->IsFile(); s = s->m_pParent)
        ++depth;
    return depth;
}

// Counts the nodes of section's subtree (stopping past limit) and its height.
void Measure(ClIniSectionNode* section, int limit, int& nodes, int& height)
{
    // The limit is tested between sub-sections, so nodes can end above it. That is enough for a
    // caller that only needs to know whether the limit was passed.
    nodes += 1 + section->GetKeyCount();
    int below = 0;
    for (int i = 0; i < section->GetSectionCount() && nodes <= limit; ++i) {
        int subHeight = 0;
        Measure(section->GetSubSection(i), limit, nodes, subHeight);
        below = std::max(below, subHeight);
    }
    height = below + 1;
}

}  // namespace

// Source is taken as a new section below target: a target at depth 2 and a source with one level
// of sub-sections (height 2) need depth 4. If measuring source stopped early its height may be too
// small, but its node count is then over the limit and the last test refuses it.
BOOL IniCopyFits(ClIniSectionNode* target, ClIniSectionNode* source)
{
    int sourceNodes = 0;
    int sourceHeight = 0;
    Measure(source, INI_MAX_TREE_NODES, sourceNodes, sourceHeight);
    if (DepthOf(target) + sourceHeight > INI_MAX_DEPTH)
        return FALSE;
    ClIniSectionNode* top = target;
    while (top->m_pParent)
        top = top->m_pParent;
    int treeNodes = 0;
    int treeHeight = 0;
    Measure(top, INI_MAX_TREE_NODES, treeNodes, treeHeight);
    return sourceNodes + treeNodes <= INI_MAX_TREE_NODES;
}

ClIniSectionNode* IniFindSection(ClIniSectionNode* section, LPCSTR path, BOOL create)
{
    CString rest(path);
    // The depth serves only the limit on new sections, so plain lookups do not work it out.
    int depth = create ? DepthOf(section) : 0;
    while (section) {
        // An empty part stays where it is, so "\a" starts at section and not at the file, and "a\"
        // ends in a.
        int slash = rest.FindOneOf("\\/");
        CString part = slash < 0 ? rest : rest.Left(slash);
        part.Trim();
        if (part == "..") {
            section = section->IsFile() ? nullptr : section->m_pParent;
            --depth;
        } else if (!part.IsEmpty() && part != ".") {
            ClIniSectionNode* sub = IniFindSubSection(section, part);
            // The depth rises here for a missing section and in the next branch for one that
            // exists, so it is counted once for each step down. Past the limit sub stays null and
            // the walk ends with null; sections made for earlier parts remain in the tree.
            if (!sub && create && ++depth <= INI_MAX_DEPTH) {
                sub = section->AppendSection(new ClIniSectionNode(part, "", section->m_pFile));
                IniNameReady(sub);
            } else if (sub && create) {
                ++depth;
            }
            section = sub;
        }
        if (slash < 0)
            break;
        rest = rest.Mid(slash + 1);
    }
    return section;
}

CString IniSectionPath(ClIniSectionNode* section)
{
    CString path;
    for (ClIniSectionNode* s = section; s && !s->IsFile(); s = s->m_pParent) {
        IniNameReady(s);
        // Built from the inside out: for b within a, path is first "b" and then "a\b".
        path = path.IsEmpty() ? s->m_strName : s->m_strName + "\\" + path;
    }
    return path;
}

ClIniKeyNode* IniFinalKey(ClIniKeyNode* key)
{
    // Called for its effect: reading the value resolves the key, and only then does it have a link
    // for LinkTarget to follow.
    IniGetValue(key);
    return key->LinkTarget();
}

BOOL IniValueReadsAsReference(LPCSTR value)
{
    if (value[0] != '[')
        return FALSE;
    // A well-formed reference to a section alone has no key part and gives FALSE, so it may be
    // stored as a value.
    IniReference reference;
    return !IniParseReference(value, reference) || !reference.m_strKey.IsEmpty();
}

BOOL IniHasLineBreak(LPCSTR text)
{
    return strpbrk(text, "\r\n") != nullptr;
}

BOOL IniSetKeyValue(ClIniKeyNode* key, LPCSTR value, BOOL mark)
{
    if (IniValueReadsAsReference(value) || IniHasLineBreak(value))
        return FALSE;
    LPCSTR resolved = IniGetValue(key);
    // A linked key passes the change on, and its own text and mark stay untouched here. The call
    // repeats for each link until it reaches a key that holds its value itself.
    if (key->HasFlag(INI_LINKED_KEY) && key->m_pLink)
        return IniSetKeyValue(key->m_pLink, value, mark);
    // The base is taken only while the key is unmodified, so a series of marked changes is
    // measured against the value from before the first. With base "a", setting "b" marks the key
    // and setting "a" again unmarks it.
    if (!key->IsModified())
        key->m_strBaseValue = resolved ? resolved : static_cast<LPCSTR>(key->m_strValue);
    ClIniKeyNode::TreeChanged();
    if (key->m_strBaseValue.Compare(value) != 0) {
        key->m_strValue = value;
        key->m_dwFlags |= INI_VALUE_RESOLVED;
        if (mark)
            key->Mark();
    } else {
        key->m_strValue = key->m_strBaseValue;
        key->m_dwFlags &= ~INI_VALUE_RESOLVED;
        if (mark)
            key->Unmark();
    }
    return TRUE;
}

ClIniKeyNode* IniAddKey(ClIniSectionNode* section, LPCSTR name, LPCSTR value, ClIniKeyNode** existing)
{
    *existing = IniFindKey(section, name);
    // A null result with existing also null tells the caller that a text was refused, not that the
    // name is taken.
    if (*existing || IniValueReadsAsReference(value) || IniHasLineBreak(value) || IniHasLineBreak(name))
        return nullptr;
    auto* key = new ClIniKeyNode(name, value, section->m_pFile);
    // Both texts count as final, so a "<" in them is a plain character. The writer relies on these
    // flags to escape such characters.
    key->m_dwFlags |= INI_NAME_EXPANDED | INI_VALUE_RESOLVED;
    section->AppendKey(key);
    ClIniKeyNode::TreeChanged();
    key->Mark();
    return key;
}

ClIniSectionNode* IniAddSection(ClIniSectionNode* parent, LPCSTR name, LPCSTR defaultValue)
{
    // A section that exists keeps its own default value; defaultValue counts only for a new one.
    ClIniSectionNode* section = IniFindSubSection(parent, name);
    if (!section) {
        section = parent->AppendSection(new ClIniSectionNode(name, defaultValue, parent->m_pFile));
        section->m_dwFlags |= INI_NAME_EXPANDED | INI_VALUE_RESOLVED;
    }
    section->Mark();
    return section;
}

// Takes ownership of key: unless it is appended, it is deleted on return, so the caller must not
// use it afterwards.
void IniMergeKey(ClIniSectionNode* section, ClIniKeyNode* key, BOOL mark, BOOL reportDuplicates)
{
    std::unique_ptr<ClIniKeyNode> owned(key);
    // The name is expanded in the parent's scope, so a parent is needed before the lookup. One
    // that is already set is kept, which lets MergeMembers have names expanded in the source
    // section.
    if (!key->m_pParent)
        key->m_pParent = section;
    // A key whose name cannot be expanded counts as new and is appended, so it is not lost.
    ClIniKeyNode* existing = IniNameReady(key) ? IniFindKey(section, key->m_strName) : nullptr;
    if (!existing) {
        section->AppendKey(owned.release());
        if (mark)
            key->Mark();
    } else if (existing->IsModified()) {
        // The changed value survives the merge, and later calls of IniSetKeyValue compare with the
        // merged one.
        existing->m_strBaseValue = key->m_strValue;
    } else if (reportDuplicates) {
        IniReportDuplicate(key->m_strName);
    }
}

namespace {

void MergeMembers(ClIniSectionNode* target, ClIniSectionNode* source, BOOL reportDuplicates)
{
    // Counts are taken first: a section merged into itself or its parent
    // must not see the members it gains.
    const int keyCount = source->GetKeyCount();
    for (int i = 0; i < keyCount; ++i) {
        ClIniKeyNode* copy = source->GetKey(i)->CopyKey();
        copy->m_pParent = source;  // the name expands where it was written
        IniMergeKey(target, copy, FALSE, reportDuplicates);
    }
    const int sectionCount = source->GetSectionCount();
    for (int i = 0; i < sectionCount; ++i) {
        ClIniSectionNode* sub = source->GetSubSection(i);
        ClIniSectionNode* existing = IniNameReady(sub) ? IniFindSubSection(target, sub->m_strName) : nullptr;
        if (existing == sub)
            continue;
        if (existing)
            MergeMembers(existing, sub, reportDuplicates);
        else
            target->AppendSection(IniCopySection(sub));
    }
}

BOOL IsWithin(const ClIniSectionNode* node, const ClIniSectionNode* section)
{
    for (const ClIniSectionNode* s = node; s; s = s->m_pParent)
        if (s == section)
            return TRUE;
    return FALSE;
}

}  // namespace

void IniMergeSection(ClIniSectionNode* target, ClIniSectionNode* source, BOOL reportDuplicates)
{
    if (!IsWithin(target, source)) {
        MergeMembers(target, source, reportDuplicates);
        return;
    }
    // A section merged into itself or a section below it is merged as it
    // stood before: the copies it gains on the way are not copied again.
    std::unique_ptr<ClIniSectionNode> before(IniCopySection(source));
    before->m_pParent = source->m_pParent;  // macros in names see what source sees
    MergeMembers(target, before.get(), reportDuplicates);
}

ClIniSectionNode* IniCopySection(ClIniSectionNode* source)
{
    // The copy keeps source's m_pFile, by which TextBuilder::AddWhole tells a file's own sections
    // from merged ones.
    auto* copy = new ClIniSectionNode(source->m_strName, source->m_strValue, source->m_pFile);
    copy->m_strBaseValue = source->m_strBaseValue;
    // The link target is shared with source, not copied.
    copy->m_pLink = source->m_pLink;
    // The copy starts unmodified and with no expansion or resolving under way. A copied file
    // becomes an ordinary section, since its file flag is dropped and the section flag set.
    copy->m_dwFlags = (source->m_dwFlags & ~(INI_MODIFIED | INI_NAME_EXPANDING | INI_VALUE_RESOLVING |
                                             INI_FILE_NODE | INI_DIRECTIVES_ONLY)) |
                      INI_SECTION_NODE;
    copy->m_bWritten = source->m_bWritten;
    copy->m_strWrittenValue = source->m_strWrittenValue;
    const int keyCount = source->GetKeyCount();
    for (int i = 0; i < keyCount; ++i)
        copy->AppendKey(source->GetKey(i)->CopyKey());
    const int sectionCount = source->GetSectionCount();
    for (int i = 0; i < sectionCount; ++i)
        copy->AppendSection(IniCopySection(source->GetSubSection(i)));
    return copy;
}

// The nodes still belong to section, so the pointers last only as long as it keeps them.
std::vector<ClIniKeyNode*> IniListNodes(ClIniSectionNode* section, LPCSTR prefix, BOOL sections)
{
    std::vector<ClIniKeyNode*> nodes;
    int count = sections ? section->GetSectionCount() : section->GetKeyCount();
    for (int i = 0; i < count; ++i) {
        ClIniKeyNode* node = sections ? section->GetSubSection(i) : section->GetKey(i);
        if (IniNameReady(node) && (!prefix || StartsWithNoCase(node->m_strName, prefix)))
            nodes.push_back(node);
    }
    return nodes;
}
