// Operations on an ini tree: lookups, macro expansion, resolving values and
// references, the section a key stands for, merging, and changes.
//
// Names compare case-insensitively after macro expansion; a node whose name
// cannot be expanded is invisible to lookups. Values are expanded and
// resolved on first read; a key whose value is a reference to a key
// becomes a link and reads its target from then on. Cycles (a key read
// while it is being resolved) fail the read, recorded as a substitution
// error.
//
// Macro expansion of a text in the scope of a section: the first unescaped
// ">" and the nearest unescaped "<" before it enclose a name, looked up as
// a key in the section, its enclosing sections and, last, the top level of
// the set's first file (the init list lives there). The key's value replaces
// the macro with its own "@", "<" and ">" escaped, so that a value is
// never expanded twice and every step removes one macro: the loop ends.
// Then every escaping "@" is removed.
#pragma once

#include <vector>

#include "classlib/services/ininode.h"

enum class IniExpand {
    ok,
    failedHere,    // a macro name was not found
    failedInside,  // a macro's key has no value (its failure is recorded)
};

// TRUE when the node's name is expanded (expands it on first use).
BOOL IniNameReady(ClIniKeyNode* node);

IniExpand IniExpandText(ClIniSectionNode* scope, LPCSTR text, CString& out);
// The text with "@", "<" and ">" escaped, so that expansion gives it back.
CString IniEscapeMacroText(LPCSTR text);

// The section whose keys a node's texts see: its parent; a section
// without one sees itself; a loose key nothing (null).
ClIniSectionNode* IniScopeOf(ClIniKeyNode* node);

ClIniKeyNode* IniFindKey(ClIniSectionNode* section, LPCSTR name);
ClIniSectionNode* IniFindSubSection(ClIniSectionNode* section, LPCSTR name);
// Walks path (parts split at "\" or "/"; "" and "." the section itself,
// ".." its parent); with create, missing parts become new empty sections.
// Null when a part is missing, ".." climbs above the file, or a section
// would be made deeper than INI_MAX_DEPTH.
ClIniSectionNode* IniFindSection(ClIniSectionNode* section, LPCSTR path, BOOL create);
// The section's path from its file's top level, expanded names joined with "\".
CString IniSectionPath(ClIniSectionNode* section);

// The expanded value following key links; null when unavailable.
LPCSTR IniGetValue(ClIniKeyNode* key);
// The section the key's value refers to (made on first use); null on failure.
ClIniSectionNode* IniGetSectionOfKey(ClIniKeyNode* key);
// The key a key finally links to (after resolving it), or the key itself.
ClIniKeyNode* IniFinalKey(ClIniKeyNode* key);

// TRUE when value, stored as a literal text, would read back as something
// else: it begins with "[" and is a malformed reference or names a key.
BOOL IniValueReadsAsReference(LPCSTR value);
// TRUE when text holds a line break, which no ini line or archive line can carry.
BOOL IniHasLineBreak(LPCSTR text);

// Sets key's value (passed on to a linked target); with mark the modified
// mark follows whether the value differs from the base value. FALSE (and
// nothing changed) for a value that IniValueReadsAsReference or has a line break.
BOOL IniSetKeyValue(ClIniKeyNode* key, LPCSTR value, BOOL mark);
// A new literal key appended and marked modified; null when the name exists
// (existing gets it), the value IniValueReadsAsReference or a text has a line break.
ClIniKeyNode* IniAddKey(ClIniSectionNode* section, LPCSTR name, LPCSTR value, ClIniKeyNode** existing);
// The sub-section of that name, made (with the default value) when
// missing; marked modified either way.
ClIniSectionNode* IniAddSection(ClIniSectionNode* parent, LPCSTR name, LPCSTR defaultValue);

// Adds a key line's key to section: a new name is appended (marked with
// mark); an existing modified key takes value as its base value; otherwise
// the first one stays and, with reportDuplicates, a duplicate is reported.
void IniMergeKey(ClIniSectionNode* section, ClIniKeyNode* key, BOOL mark, BOOL reportDuplicates);
// Merges source's keys and sub-sections into target (see IniMergeKey).
void IniMergeSection(ClIniSectionNode* target, ClIniSectionNode* source, BOOL reportDuplicates);
ClIniSectionNode* IniCopySection(ClIniSectionNode* source);
// TRUE when a copy of source fits below target within INI_MAX_DEPTH and
// INI_MAX_TREE_NODES (counted over target's file).
BOOL IniCopyFits(ClIniSectionNode* target, ClIniSectionNode* source);

// Names of section's keys (or sub-sections) that begin with prefix (null:
// all), case-insensitively, in order; invisible nodes are skipped.
std::vector<ClIniKeyNode*> IniListNodes(ClIniSectionNode* section, LPCSTR prefix, BOOL sections);
