// The interface parts of ClOrvFolderList: each slot switches to the
// library's module state and calls the provider's member of the same
// meaning.
#include "common/gui/folderlist.h"

#include "platform/framework/olelock.h"

// A part goes by one short name here and in METHOD_PROLOGUE below: ListSorts stands for the nested
// class XListSorts and its member m_xListSorts.
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvFolderList, InitInstance)
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvFolderList, GetInterface)
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvFolderList, ListData)
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvFolderList, ListColumns)
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvFolderList, ListSorts)
IMPLEMENT_INTERFACE_UNKNOWN(ClOrvFolderList, ListConfig)

HRESULT ClOrvFolderList::XInitInstance::Init(LPBYTE data, int length)
{
    // The switch lasts until the enclosing scope ends and is undone on every return path, so it
    // also covers the provider's call in the return statement. Without it, code of this library
    // that looks up resources or other module data would use the state of whichever module called
    // in.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Here this points at the part embedded in the provider, not at the provider itself. The macro
    // subtracts the part member's offset to get pThis: with the part 40 bytes into the object and
    // this at 1040, pThis is 1000. The name given must be that of the part the method belongs to,
    // or the wrong offset is subtracted and pThis points elsewhere.
    METHOD_PROLOGUE(ClOrvFolderList, InitInstance)
    return pThis->Init(data, length);
}

// Just iid and out reach the provider; the data bytes, their length and the runtime class are left
// unnamed because nothing here reads them, so a caller's values for them have no effect.
HRESULT ClOrvFolderList::XGetInterface::GetInterface(REFIID iid, void** out, LPBYTE, int, const CRuntimeClass*)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, GetInterface)
    return pThis->GetInterface(iid, out);
}

BOOL ClOrvFolderList::XListData::HasWriteAccess()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListData)
    return pThis->HasWriteAccess();
}

_IMAGELIST* ClOrvFolderList::XListData::GetStateImages()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListData)
    return pThis->GetStateImages();
}

_IMAGELIST* ClOrvFolderList::XListData::GetSmallImages()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListData)
    return pThis->GetSmallImages();
}

int ClOrvFolderList::XListData::GetItemLabel(int item)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListData)
    return pThis->GetItemLabel(item);
}

// The text is not copied on the way out, so the pointer is good only as long as the provider keeps
// the text behind it. The same holds for the other slots that return const char*.
const char* ClOrvFolderList::XListData::GetLabelText(int item)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListData)
    return pThis->GetLabelText(item);
}

int ClOrvFolderList::XListData::GetItemType(int item)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListData)
    return pThis->GetItemType(item);
}

const char* ClOrvFolderList::XListData::GetTypeText(int item)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListData)
    return pThis->GetTypeText(item);
}

int ClOrvFolderList::XListData::GetItemCount()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListData)
    return pThis->GetItemCount();
}

const char* ClOrvFolderList::XListData::GetItemText(int item, int column, char separator)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListData)
    return pThis->GetItemText(item, column, separator);
}

HRESULT ClOrvFolderList::XListData::GetItemComment(int item, ClOrvCStrimParam* param)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListData)
    return pThis->GetItemComment(item, param);
}

const char* ClOrvFolderList::XListData::GetFullItemText(int item, int column, char separator)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListData)
    return pThis->GetFullItemText(item, column, separator);
}

ULONG_PTR ClOrvFolderList::XListData::GetItemObject(int item)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListData)
    return pThis->GetItemObject(item);
}

HRESULT ClOrvFolderList::XListData::RenameItem(int item, int column, const char* text)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListData)
    return pThis->RenameItem(item, column, text);
}

BOOL ClOrvFolderList::XListData::ItemIsFolder(int item)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListData)
    return pThis->ItemIsFolder(item);
}

HRESULT ClOrvFolderList::XListData::SetCurrentItem(int item)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListData)
    return pThis->SetCurrentItem(item);
}

int ClOrvFolderList::XListData::GetCurrentItem()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListData)
    return pThis->GetCurrentItem();
}

HRESULT ClOrvFolderList::XListData::MarkItem(int item)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListData)
    return pThis->MarkItem(item);
}

int ClOrvFolderList::XListData::GetMarkedItem()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListData)
    return pThis->GetMarkedItem();
}

int ClOrvFolderList::XListData::GetItemPosition(int item)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListData)
    return pThis->GetItemPosition(item);
}

// Takes a position, where MarkItem takes an item; GetItemPosition leads from an item to its
// position. Both are plain ints, so the compiler does not catch one passed for the other.
HRESULT ClOrvFolderList::XListData::SetMarkedPosition(int position)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListData)
    return pThis->SetMarkedPosition(position);
}

int ClOrvFolderList::XListData::FindFolder(ULONG folder)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListData)
    return pThis->FindFolder(folder);
}

HRESULT ClOrvFolderList::XListData::SetItemState(int item, DWORD state, DWORD mask)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListData)
    return pThis->SetItemState(item, state, mask);
}

DWORD ClOrvFolderList::XListData::GetItemState(int item)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListData)
    return pThis->GetItemState(item);
}

int ClOrvFolderList::XListData::GetItemMark(int item)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListData)
    return pThis->GetItemMark(item);
}

HRESULT ClOrvFolderList::XListData::GetSortState(BOOL* foldersMovable, BOOL* byOrder, BOOL* mixed)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListData)
    return pThis->GetSortState(foldersMovable, byOrder, mixed);
}

HRESULT ClOrvFolderList::XListData::SwapItems(int first, int second)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListData)
    return pThis->SwapItems(first, second);
}

int ClOrvFolderList::XListData::SearchItem(int start, const char* text, DWORD flags)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListData)
    return pThis->SearchItem(start, text, flags);
}

// Columns and sorts both expose GetCount and GetName. In this part they mean columns, and the
// provider's members carry Column in their names to keep the two apart.
int ClOrvFolderList::XListColumns::GetCount()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListColumns)
    return pThis->GetColumnCount();
}

const char* ClOrvFolderList::XListColumns::GetName(int index)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListColumns)
    return pThis->GetColumnName(index);
}

double ClOrvFolderList::XListColumns::GetRelativeSize(int index)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListColumns)
    return pThis->GetColumnSize(index);
}

// The index counts columns here, while XListSorts::GetHandle counts sorts, so the same number may
// lead to different handles. An index below 0, or at the column count or beyond, gives -1: with 4
// columns, both -1 and 4 do.
LONG_PTR ClOrvFolderList::XListColumns::GetSortHandle(int index)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListColumns)
    return pThis->GetColumnSortHandle(index);
}

int ClOrvFolderList::XListColumns::FindBySortHandle(LONG_PTR handle)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListColumns)
    return pThis->FindColumnBySortHandle(handle);
}

int ClOrvFolderList::XListSorts::GetCount()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListSorts)
    return pThis->GetSortCount();
}

const char* ClOrvFolderList::XListSorts::GetName(int index)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListSorts)
    return pThis->GetSortName(index);
}

// A negative index gives FALSE here, whereas CanSwitchDir and IsMixed read it as the current sort;
// the current sort's direction is had from IsCurrentAscending.
BOOL ClOrvFolderList::XListSorts::IsAscending(int index)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListSorts)
    return pThis->IsAscending(index);
}

LONG_PTR ClOrvFolderList::XListSorts::GetHandle(int index)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListSorts)
    return pThis->GetSortHandle(index);
}

// Answers the row where item stands after sorting, or item unchanged when the handle is unknown,
// no list is set or item is negative. An answer equal to item therefore does not tell a refused
// sort from a done one: row 5 may well stay row 5.
int ClOrvFolderList::XListSorts::SetSort(LONG_PTR handle, BOOL ascending, int item)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListSorts)
    return pThis->SetSort(handle, ascending, item);
}

LONG_PTR ClOrvFolderList::XListSorts::GetCurrentSort()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListSorts)
    return pThis->GetCurrentSort();
}

// Looks for the current handle among the sorts and gives -1 when none has it. CanSwitchDir and
// IsMixed would read that -1 as the current sort again.
int ClOrvFolderList::XListSorts::GetCurrentIndex()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListSorts)
    return pThis->GetCurrentSortIndex();
}

BOOL ClOrvFolderList::XListSorts::IsCurrentAscending()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListSorts)
    return pThis->IsCurrentAscending();
}

// Any negative index asks about the current sort, and the answer is FALSE when no sort is found.
BOOL ClOrvFolderList::XListSorts::CanSwitchDir(int index)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListSorts)
    return pThis->CanSwitchDir(index);
}

// The answer is the sort's own mix value cast to BOOL, so test it against zero rather than
// comparing it with TRUE. A negative index means the current sort.
BOOL ClOrvFolderList::XListSorts::IsMixed(int index)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListSorts)
    return pThis->IsMixed(index);
}

HRESULT ClOrvFolderList::XListConfig::SetData(TavDList* list, TavFolderView* view, DWORD folder)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListConfig)
    return pThis->SetData(list, view, folder);
}

DWORD ClOrvFolderList::XListConfig::GetFolder()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListConfig)
    return pThis->GetFolder();
}

// The one slot that answers with a sibling part instead of the result of a provider member. No
// reference is added, so the caller must not release the pointer on account of this call, and it
// is good only while the provider lives.
OrvIListSorts* ClOrvFolderList::XListConfig::GetSorts()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListConfig)
    return &pThis->m_xListSorts;
}

HRESULT ClOrvFolderList::XListConfig::SetMarks(TavMarks* marks, _IMAGELIST* images, int kind)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListConfig)
    return pThis->SetMarks(marks, images, kind);
}

// The out pointer is neither tested nor cleared here, so after a failure it holds whatever the
// provider left in it. GetCurrentSortAttribute and GetList pass theirs on in the same way.
HRESULT ClOrvFolderList::XListConfig::GetFolderView(TavFolderView** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListConfig)
    return pThis->GetFolderView(out);
}

HRESULT ClOrvFolderList::XListConfig::GetCurrentSortAttribute(IUnknown** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListConfig)
    return pThis->GetCurrentSortAttribute(out);
}

HRESULT ClOrvFolderList::XListConfig::GetList(TavDList** out)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    METHOD_PROLOGUE(ClOrvFolderList, ListConfig)
    return pThis->GetList(out);
}
