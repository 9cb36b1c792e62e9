// The document's place in its base's contents tree, as the address of a
// pilot navigator opened on it.
//
// The contents attribute (bound to a document or to a folder of the tree)
// gives the folders that hold what it is bound to; bound to its own
// current object, which stands on the folder view's current folder, it
// gives that folder's parents. Walking from the document's folder towards
// the root collects the folders' ids. A base's tree is outside input: a
// folder met twice, or a chain deeper than kMaxContentsDepth, gives no
// place at all rather than a walk that never ends.
#pragma once

#include <vector>

#include "platform/com/guid.h"
#include "platform/framework/cstring.h"
#include "contracts/tavinterfaces.h"

inline constexpr size_t kMaxContentsDepth = 1000;

// The ids of the folders from first (the document's folder) to the root:
// after each folder, the attribute is asked again with that folder current
// in view and its first value is taken next. false, with ids emptied, for
// a cycle or a chain deeper than kMaxContentsDepth.
bool OrvCollectContentsIds(TavAttr* attr, TavFolderView* view, ULONG first, std::vector<ULONG>* ids);

// "//{base}/<PilotId>::" and "/0x%x" per id from the root side (the last
// collected) to the document's folder (the first).
CString OrvContentsAddress(const GUID& base, const std::vector<ULONG>& ids);

// The query that selects the document's row of key in the pilot's list.
CString OrvContentsListQuery(int key);
