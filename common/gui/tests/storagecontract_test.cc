// The storage objects' interfaces as the window code calls them: every
// slot the lists, trees, documents and viewers call is checked by position,
// because the storage server is a separate server file bound only through
// these vtables. The storage objects' own
// tests drive the behaviour behind each slot on real bases.
#include <gtest/gtest.h>


#include "classlib/ui/tests/vtableslot.h"
#include "contracts/tavinterfaces.h"

namespace {

// SlotOf gives a method's zero-based position in its interface's vtable. The three IUnknown
// methods take 0 to 2, so an interface's own methods start at 3. If a check fails, the declaration
// has to go back to its place; changing the number here would only hide that calls reach a
// different method in the server.
TEST(StorageContract, EverySlotTheWindowsCallIsInItsPlace)
{
    // Positions missing from the checks, such as 9 or 11 to 13, still count. A method inserted
    // before GetCurObj would move it from 10 to 11 and shift every later one, so several checks
    // would fail together. Two unlisted neighbours changing places would not be noticed.
    EXPECT_EQ(SlotOf(&TavStorage::GetFileStorage), 8u);
    EXPECT_EQ(SlotOf(&TavStorage::GetCurObj), 10u);
    EXPECT_EQ(SlotOf(&TavStorage::GetMarks), 14u);
    EXPECT_EQ(SlotOf(&TavStorage::CreateDocument), 15u);
    EXPECT_EQ(SlotOf(&TavStorage::DeleteDocument), 16u);
    EXPECT_EQ(SlotOf(&TavStorage::GetDbId), 18u);

    // Each interface is counted on its own, which is why OpenStream and GetRootPath can both be at
    // 3.
    EXPECT_EQ(SlotOf(&TavFileStorage::OpenStream), 3u);
    EXPECT_EQ(SlotOf(&TavFileStorage::GetStorageName), 4u);
    EXPECT_EQ(SlotOf(&TavFileRoot::GetRootPath), 3u);

    // Each row pairs the slot found with the slot expected. The gaps at 5, 10, 11, 15 to 17 and 20
    // belong to methods not checked here.
    const struct {
        size_t m_slot;
        size_t m_expected;
    } folders[] = {
        {SlotOf(&TavFolderView::GetAccess), 3},         {SlotOf(&TavFolderView::Flush), 4},
        {SlotOf(&TavFolderView::GetRootFolder), 6},     {SlotOf(&TavFolderView::FindFolderById), 7},
        {SlotOf(&TavFolderView::GetFolderId), 8},       {SlotOf(&TavFolderView::GetSubFolders), 9},
        {SlotOf(&TavFolderView::NewFolder), 12},        {SlotOf(&TavFolderView::DeleteFolder), 13},
        {SlotOf(&TavFolderView::AddObject), 14},        {SlotOf(&TavFolderView::GetDocList), 18},
        {SlotOf(&TavFolderView::SetUserData), 19},      {SlotOf(&TavFolderView::IsSubFolder), 21},
        {SlotOf(&TavFolderView::HasSubFolders), 22},    {SlotOf(&TavFolderView::IsFolderEmpty), 23},
        {SlotOf(&TavFolderView::GetImageList), 24},     {SlotOf(&TavFolderView::GetFolderImageIndex), 25},
        {SlotOf(&TavFolderView::SetCurrentFolder), 26}, {SlotOf(&TavFolderView::GetCurrentFolder), 27},
        {SlotOf(&TavFolderView::GetOverlayIndex), 28},  {SlotOf(&TavFolderView::FindFoldersBySubstr), 29},
    };
    // EXPECT lets the loop run on, so one run shows every row that moved. The message carries only
    // the two numbers; as no expected slot occurs twice in a table, that number leads back to the
    // method.
    for (const auto& row : folders)
        EXPECT_EQ(row.m_slot, row.m_expected);
    EXPECT_EQ(SlotOf(&TavFolderImage::SetMarkSource), 3u);

    // This table covers 3 to 15 without a gap, so any two of these methods changing places is
    // noticed.
    const struct {
        size_t m_slot;
        size_t m_expected;
    } lists[] = {
        {SlotOf(&TavDList::GetCount), 3},      {SlotOf(&TavDList::Sort), 4},
        {SlotOf(&TavDList::SetCurrent), 5},    {SlotOf(&TavDList::GetCurrent), 6},
        {SlotOf(&TavDList::SetMark), 7},       {SlotOf(&TavDList::GetMark), 8},
        {SlotOf(&TavDList::GetItemKey), 9},    {SlotOf(&TavDList::SetMarkKey), 10},
        {SlotOf(&TavDList::CanEdit), 11},      {SlotOf(&TavDList::IsCurrentSelected), 12},
        {SlotOf(&TavDList::GetSortState), 13}, {SlotOf(&TavDList::GetOrderState), 14},
        {SlotOf(&TavDList::SwapOrder), 15},
    };
    for (const auto& row : lists)
        EXPECT_EQ(row.m_slot, row.m_expected);

    // Slot 8 is left out between CopyDocId and IsBaseDocument, but it must stay occupied: removing
    // its method would pull the last three checks down by one.
    EXPECT_EQ(SlotOf(&TavCurObj::IsFolder), 3u);
    EXPECT_EQ(SlotOf(&TavCurObj::GetAttrSource), 4u);
    EXPECT_EQ(SlotOf(&TavCurObj::GetDocId), 5u);
    EXPECT_EQ(SlotOf(&TavCurObj::Clone), 6u);
    EXPECT_EQ(SlotOf(&TavCurObj::CopyDocId), 7u);
    EXPECT_EQ(SlotOf(&TavCurObj::IsBaseDocument), 9u);
    EXPECT_EQ(SlotOf(&TavCurObj::AddToBase), 10u);
    EXPECT_EQ(SlotOf(&TavCurObj::DeleteFromBase), 11u);
    EXPECT_EQ(SlotOf(&TavItemState::FillItemState), 3u);
    EXPECT_EQ(SlotOf(&TavListEvents::ListChanged), 3u);
    EXPECT_EQ(SlotOf(&TavListEvents::DataObjectReleased), 4u);

    // Slots 3, 9, 13 and 16 are not listed. They still hold the others in place: without a method
    // at 9, GetValue would drop from 10 to 9.
    const struct {
        size_t m_slot;
        size_t m_expected;
    } attributes[] = {
        {SlotOf(&TavAttr::Flush), 4},          {SlotOf(&TavAttr::Undo), 5},
        {SlotOf(&TavAttr::GetTypeId), 6},      {SlotOf(&TavAttr::SetCurObj), 7},
        {SlotOf(&TavAttr::GetValueText), 8},   {SlotOf(&TavAttr::GetValue), 10},
        {SlotOf(&TavAttr::GetValueObject), 11}, {SlotOf(&TavAttr::GetValueFolders), 12},
        {SlotOf(&TavAttr::HasValueObject), 14}, {SlotOf(&TavAttr::SetValueText), 15},
        {SlotOf(&TavAttr::GetImageList), 17},  {SlotOf(&TavAttr::GetImageIndex), 18},
        {SlotOf(&TavAttr::GetDecoration), 19},
    };
    for (const auto& row : attributes)
        EXPECT_EQ(row.m_slot, row.m_expected);

    // TavDList has methods of the same names at 7 and 8. The slot belongs to the interface named
    // in the expression, so the two pairs are checked apart.
    EXPECT_EQ(SlotOf(&TavMarks::SetMark), 3u);
    EXPECT_EQ(SlotOf(&TavMarks::GetMark), 4u);
    EXPECT_EQ(SlotOf(&TavMarks::IsMarked), 5u);

    // Like the list table, this one is unbroken, from 3 to 10.
    const struct {
        size_t m_slot;
        size_t m_expected;
    } copyPaste[] = {
        {SlotOf(&OrvCopyPaste::GetAllowedEffects), 3}, {SlotOf(&OrvCopyPaste::AddToCopy), 4},
        {SlotOf(&OrvCopyPaste::ClearCopy), 5},         {SlotOf(&OrvCopyPaste::GetDataSource), 6},
        {SlotOf(&OrvCopyPaste::CanPaste), 7},          {SlotOf(&OrvCopyPaste::GetPreferredEffect), 8},
        {SlotOf(&OrvCopyPaste::Paste), 9},             {SlotOf(&OrvCopyPaste::DeleteSelection), 10},
    };
    for (const auto& row : copyPaste)
        EXPECT_EQ(row.m_slot, row.m_expected);

    EXPECT_EQ(SlotOf(&IPrepLight::CreateLightStream), 3u);
    EXPECT_EQ(SlotOf(&IPrepLight::Prepare), 4u);
    // Search and CreateSearchObject are at 4, not 3: each interface has one more method before
    // them, which has to stay although it is not checked.
    EXPECT_EQ(SlotOf(&TavFind::Search), 4u);
    EXPECT_EQ(SlotOf(&TavFind::Next), 5u);
    EXPECT_EQ(SlotOf(&TavSchSource::CreateSearchObject), 4u);
}

}  // namespace
