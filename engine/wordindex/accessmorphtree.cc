// The word dictionary store shows no folder tree in either form: every
// tree operation answers 0 or none.
#include "engine/wordindex/accessmorph.h"

// No body here reads a member or its arguments, so the answers are the same before opening, after
// closing and in either form.
int ACCESS_MORPH::CheckId(const REF_BOOK_ID&) { return 0; }
// The one answer that is not 0 or null: it agrees with the document and subfolder calls below,
// which find nothing in any folder.
int ACCESS_MORPH::IsFolderEmpty(uint32_t) { return 1; }
uint32_t ACCESS_MORPH::FindSubFolder(uint32_t, const char*) { return 0; }
uint32_t ACCESS_MORPH::FindSubFolder(const char*) { return 0; }
// The step is ignored, so a loop that walks until 0 ends at once.
uint32_t ACCESS_MORPH::GetSubFolder(uint32_t, ACC_MODE_FLAG) { return 0; }
uint32_t ACCESS_MORPH::GetSubFolder(ACC_MODE_FLAG) { return 0; }
// The caller's array is neither filled nor emptied, so what it held before is still there; only
// the null result says that nothing was found.
DBA_ARRAY* ACCESS_MORPH::GetAllSubFolder(uint32_t, DBA_ARRAY*) { return nullptr; }
int ACCESS_MORPH::SetCurrentSubFolder(uint32_t, uint32_t) { return 0; }
int ACCESS_MORPH::FindSubFolderRecursive(uint32_t, uint32_t) { return 0; }
// The attach and detach calls change nothing, even over a record form open for writing;
// CreateFolder and DeleteDoc do reach that form.
int ACCESS_MORPH::AttachSubFolder(uint32_t) { return 0; }
int ACCESS_MORPH::AttachSubFolder(uint32_t, uint32_t) { return 0; }
int ACCESS_MORPH::DettachSubFolder(uint32_t) { return 0; }
int ACCESS_MORPH::DettachSubFolder(uint32_t, uint32_t) { return 0; }
int ACCESS_MORPH::DeleteFolder(uint32_t, uint32_t) { return 0; }
int ACCESS_MORPH::UnConditionalDeleteFolder(uint32_t) { return 0; }
uint32_t ACCESS_MORPH::GetFolderOrder(uint32_t) { return 0; }
uint32_t ACCESS_MORPH::SetFolderOrder(uint32_t, uint32_t) { return 0; }
// 0 comes back for every pair, so it is no sign that two folders are equal.
int ACCESS_MORPH::CompareFolders(uint32_t, uint32_t) { return 0; }
int ACCESS_MORPH::SortFolders(DBA_ARRAY*, int) { return 0; }
int32_t ACCESS_MORPH::GetNumberSubDocument(uint32_t) { return 0; }
int ACCESS_MORPH::RenameFolder(uint32_t, const char*) { return 0; }
uint32_t ACCESS_MORPH::GetSubDoc(uint32_t, ACC_MODE_FLAG) { return 0; }
uint32_t ACCESS_MORPH::GetSubDoc(ACC_MODE_FLAG) { return 0; }
DBA_ARRAY* ACCESS_MORPH::GetAllSubDoc(uint32_t, DBA_ARRAY*, ClDocIdArr*) { return nullptr; }
int ACCESS_MORPH::AttachDoc(uint32_t, uint32_t) { return 0; }
int ACCESS_MORPH::DettachDoc(uint32_t, uint32_t) { return 0; }
int ACCESS_MORPH::DeleteRBDoc(uint32_t, uint32_t) { return 0; }
DBA_ARRAY* ACCESS_MORPH::GetAllParents(uint32_t, DBA_ARRAY*, int) { return nullptr; }
const char* ACCESS_MORPH::GetRefItemName(const REF_BOOK_ID&) { return nullptr; }
int ACCESS_MORPH::IsFolderIssue(uint32_t) { return 0; }
int ACCESS_MORPH::IsFolderPresent(uint32_t) { return 0; }
int ACCESS_MORPH::IsDocumentPresent(uint32_t) { return 0; }
uint32_t ACCESS_MORPH::FindDocInFolder(uint32_t, uint32_t, uint32_t) { return 0; }
// Neither callback is called and the path stays as it was.
uint32_t ACCESS_MORPH::EnumerateFolderTree(DBA_ARRAY*, FLDR_ENUM_CALLBACK, void*, uint32_t, FLDR_ENUM_CALLBACK, void*)
{
    return 0;
}
uint32_t ACCESS_MORPH::GetFolderBySubstr(DBA_ARRAY*, const char*, uint32_t) { return 0; }
const char* ACCESS_MORPH::GetAllParentNamesByDocId(ClDocId) { return nullptr; }
REF_BOOK_ID_ARRAY* ACCESS_MORPH::GetAllParentIdByDocId(ClDocId, DBA_ARRAY*, REF_BOOK_ID_ARRAY*, int)
{
    return nullptr;
}
