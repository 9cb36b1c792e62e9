/*
 * Three doubles for the code around document lists. The folder view answers from settings the test
 * makes and records image-index calls; its current folder doubles as a cursor item. The marks live
 * in one map, whose keys KeyOf builds from an object, so folders and documents with equal numbers
 * stay apart. The list sink joins a source through its connection point and counts events until
 * Unadvise.
 */
#include "common/gui/tests/kit/guikitviews.h"

#include "common/gui/tests/kit/guikitdoclist.h"
#include "common/gui/tests/kit/guikitimages.h"

// --- ClGuiKitFolderView -----------------------------------------------------

ClGuiKitFolderView::~ClGuiKitFolderView()
{
    if (m_pList)
        m_pList->Release();
}

HRESULT ClGuiKitFolderView::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_TavFolderView))
        *out = static_cast<TavFolderView*>(this);
    else if (IsEqualIID(iid, IID_TavCurObj))
        *out = static_cast<TavCurObj*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

HRESULT ClGuiKitFolderView::GetDocList(ULONG, TavDList** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!m_pList)
        return E_FAIL;
    *out = static_cast<TavDList*>(m_pList);
    // The caller gets its own reference; m_pList keeps the one the view holds.
    m_pList->AddRef();
    return S_OK;
}

HRESULT ClGuiKitFolderView::GetImageList(_IMAGELIST** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (m_bFailImages)
        return E_FAIL;
    // With no images set, the call succeeds and leaves a null list, unlike the m_bFailImages case.
    // Otherwise each call makes a new list.
    if (m_nImages > 0)
        *out = ClGuiKitImages::MakeRange(1000, m_nImages);
    return S_OK;
}

int ClGuiKitFolderView::GetFolderImageIndex(ULONG folder, int expanded, int selected)
{
    ++m_nImageCalls;
    m_nLastImageFolder = folder;
    m_nLastExpanded = expanded;
    m_nLastSelected = selected;
    // The lookup doesn't insert, so asking about an unknown folder leaves m_imageOf as the test
    // set it.
    auto found = m_imageOf.find(folder);
    return found == m_imageOf.end() ? 0 : found->second;
}

HRESULT ClGuiKitFolderView::SetCurrentFolder(ULONG folder)
{
    m_nCurrent = folder;
    // The item is overwritten in place, so a pointer from KitItem shows the new folder after this
    // call.
    m_currentItem = GuiKitItem::Folder(folder, "");
    return S_OK;
}

GuiKitItem* ClGuiKitFolderView::KitItem()
{
    return m_nCurrent ? &m_currentItem : nullptr;
}

HRESULT ClGuiKitFolderView::Clone(void** out)
{
    if (out)
        *out = nullptr;
    return E_FAIL;
}

// --- ClGuiKitMarks ------------------------------------------------------------

HRESULT ClGuiKitMarks::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_TavMarks))
        return E_NOINTERFACE;
    *out = static_cast<TavMarks*>(this);
    AddRef();
    return S_OK;
}

bool ClGuiKitMarks::KeyOf(TavCurObj* object, int kind, Key* key)
{
    if (!object)
        return false;
    if (object->IsFolder()) {
        // For a folder, the pointer from GetDocId carries the folder handle itself and is not
        // followed. A handle of 0 gives no key.
        const auto handle = static_cast<ULONG>(reinterpret_cast<uintptr_t>(object->GetDocId()));
        *key = {kind, 1, handle};
        return handle != 0;
    }
    // A document is known by its article number alone; the field id plays no part in the key.
    ClDocId id;
    if (FAILED(object->CopyDocId(&id)))
        return false;
    *key = {kind, 0, id.GetArtId()};
    return true;
}

HRESULT ClGuiKitMarks::SetMark(TavCurObj* object, int kind, int value)
{
    // Counted before the checks, so refused calls are included.
    ++m_nSetCalls;
    Key key;
    if (!KeyOf(object, kind, &key))
        return E_FAIL;
    // emplace leaves an existing entry alone: setting 5 and then 7 keeps 5, and both calls return
    // S_OK.
    m_marks.emplace(key, value);
    return S_OK;
}

BOOL ClGuiKitMarks::GetMark(TavCurObj* object, int kind, int* out)
{
    Key key;
    if (!out || !KeyOf(object, kind, &key))
        return FALSE;
    auto found = m_marks.find(key);
    if (found == m_marks.end())
        return FALSE;
    *out = found->second;
    return TRUE;
}

BOOL ClGuiKitMarks::IsMarked(TavCurObj* object, int kind)
{
    int value = 0;
    // Presence decides, not the value: a mark stored as 0 still counts as marked.
    return GetMark(object, kind, &value);
}

HRESULT ClGuiKitMarks::RemoveMarks(TavCurObj* object, int* kind)
{
    Key key;
    // The kind 0 is just a filler when kind is null, as the loop compares the key's other two
    // parts separately. An object without a key has nothing to remove, which is a success.
    if (!KeyOf(object, kind ? *kind : 0, &key))
        return S_OK;
    for (auto it = m_marks.begin(); it != m_marks.end();) {
        const bool same = std::get<1>(it->first) == std::get<1>(key) && std::get<2>(it->first) == std::get<2>(key);
        // A null kind removes the object's marks of every kind. erase returns the next entry, so
        // the iterator moves on only in the other branch.
        if (same && (!kind || std::get<0>(it->first) == *kind))
            it = m_marks.erase(it);
        else
            ++it;
    }
    return S_OK;
}

int ClGuiKitMarks::FolderMark(ULONG folder, int kind) const
{
    auto found = m_marks.find({kind, 1, folder});
    // A missing mark and one stored as 0 look the same here; GetMark tells them apart.
    return found == m_marks.end() ? 0 : found->second;
}

int ClGuiKitMarks::DocumentMark(ULONG number, int kind) const
{
    auto found = m_marks.find({kind, 0, number});
    return found == m_marks.end() ? 0 : found->second;
}

// --- ClGuiKitListSink -------------------------------------------------------

ClGuiKitListSink::~ClGuiKitListSink()
{
    if (m_pPoint)
        m_pPoint->Release();
}

HRESULT ClGuiKitListSink::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_TavListEvents))
        return E_NOINTERFACE;
    *out = static_cast<TavListEvents*>(this);
    AddRef();
    return S_OK;
}

HRESULT ClGuiKitListSink::ListChanged()
{
    ++m_nChanged;
    return S_OK;
}

HRESULT ClGuiKitListSink::DataObjectReleased(IDataObject*)
{
    ++m_nReleased;
    return S_OK;
}

bool ClGuiKitListSink::Advise(IUnknown* source)
{
    IConnectionPointContainer* container = nullptr;
    if (!source ||
        FAILED(source->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))))
        return false;
    HRESULT hr = container->FindConnectionPoint(IID_TavListEvents, &m_pPoint);
    // The container was needed just to find the point, which holds its own reference in m_pPoint.
    container->Release();
    if (FAILED(hr) || !m_pPoint)
        return false;
    // The cookie received here is what Unadvise hands back to end this connection.
    return SUCCEEDED(m_pPoint->Advise(static_cast<TavListEvents*>(this), &m_dwCookie));
}

void ClGuiKitListSink::Unadvise()
{
    if (!m_pPoint)
        return;
    m_pPoint->Unadvise(m_dwCookie);
    m_pPoint->Release();
    // Cleared so that a second Unadvise, or the destructor, doesn't release the point again.
    m_pPoint = nullptr;
}
