// Keeping a multi-base search's hits in the common base, without a window:
// a new folder under the root of its query history holds the search's
// highlight data (id 5000: u32 0, the find text with its zero, u32
// proximity; the exclude text is not kept) and one reference per found
// document, named by its own base's name attribute; the tree then commits.
// The address that opens that folder in a new window is made from the
// folder ids of the root and the new folder.
#pragma once

#include "platform/framework/cstring.h"

class ClHilightData;
class ClNfStorageMaster;
class ClOrvMultiFindSearch;
struct TavFolderView;
struct TavStorage;

// The highlight data of a search for text with proximity; false when it
// cannot be kept.
bool MultiFindHilightData(const CString& text, int proximity, ClHilightData* out);

// The query-history tree ("FindAttributes") and the storage of the common
// base, opened, each with a reference; false (both null) when either is
// missing.
bool MultiFindCommonBase(ClNfStorageMaster* master, TavFolderView** view, TavStorage** storage);

// Stores the finished search into a new folder of view's root through
// storage; the folder, or 0 when any step failed.
unsigned long MultiFindStore(const ClOrvMultiFindSearch& search, TavFolderView* view, TavStorage* storage);

// "OrvP://<DBID_CommonDB>/<PilotID>/<OID_Find>::/0x%08X/0x%08X" for the ids
// of view's root and folder; empty when the root or either id is 0.
CString MultiFindFolderAddress(TavFolderView* view, unsigned long folder);
