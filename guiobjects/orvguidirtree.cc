/*
 * Finds the folder a document's attribute names and shows it selected in its hierarchy. Init makes
 * the two attribute objects that InitialUpdate needs: m_pAttr gives the record with the folder id
 * and also the folder view, and the name attribute gives ShowRoot its texts. InitialUpdate
 * compares the view's root with m_dwRoot and calls ShowRoot only if they differ. SaveState and
 * RestoreState work through the same folder view, so InitialUpdate has to come first.
 */
#include "guiobjects/orvguidirtree.h"

#include <cstdint>

#include "classlib/services/strlists.h"
#include "contracts/attrvaluelist.h"
#include "platform/com/combase.h"
#include "platform/framework/cmdui.h"
#include "guiobjects/orvviewstate.h"
#include "platform/com/unknwn.h"

IMPLEMENT_DYNCREATE(ClOrvGuiDirTree, ClOrvComTree)

BEGIN_MESSAGE_MAP(ClOrvGuiDirTree, ClOrvComTree)
ON_NOTIFY_REFLECT(TVN_SELCHANGED, OnSelChanged)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateCopy)
END_MESSAGE_MAP()

BEGIN_INTERFACE_MAP(ClOrvGuiDirTree, ClOrvComTree)
    INTERFACE_PART(ClOrvGuiDirTree, IID_OrvIViewState, ViewState)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_UNKNOWN(ClOrvGuiDirTree, ViewState)

namespace {

// The bits "HTMLENCODED" adds to the tree's style: multi-line, HTML-encoded.
constexpr DWORD kHtmlStyle = ClSfcComTree::kMultiLine | ClSfcComTree::kHtmlEncoded;

// The caller must release the pointer it gets. Null covers a null object as well as a missing
// interface.
template <typename I>
I* QueryAs(IUnknown* object, REFIID iid)
{
    I* out = nullptr;
    if (!object || FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&out))))
        return nullptr;
    return out;
}

}  // namespace

ClOrvGuiDirTree::ClOrvGuiDirTree() = default;

ClOrvGuiDirTree::~ClOrvGuiDirTree()
{
    ComRelease(m_pAttr);
}

long ClOrvGuiDirTree::Init(BYTE* const data, int)
{
    const auto* param = reinterpret_cast<const ClOrvParam*>(data);
    ISrvIniData* ini = param ? param->GetIni() : nullptr;
    if (!ini)
        return E_FAIL;
    LPCSTR encoded = nullptr;
    // The bits are only ever added: a value of 0 leaves the tree's style as it is.
    if (SUCCEEDED(ini->GetKeyValue("HTMLENCODED", &encoded, "0")) && encoded && SfcReadNumber(encoded))
        SetTreeStyle(GetTreeStyle() | kHtmlStyle);
    ComRelease(m_pAttr);
    if (FAILED(ini->CreateInstance("CLSID", nullptr, CLSCTX_INPROC_SERVER, IID_TavAttr,
                                   reinterpret_cast<void**>(&m_pAttr), "_Attrib", nullptr, 0)) ||
        !m_pAttr) {
        // A failed call must leave no pointer behind, since the destructor releases m_pAttr.
        m_pAttr = nullptr;
        return E_FAIL;
    }
    TavAttr* names = nullptr;
    if (FAILED(ini->CreateInstance("CLSID", nullptr, CLSCTX_INPROC_SERVER, IID_TavAttr,
                                   reinterpret_cast<void**>(&names), "_AttribName", nullptr, 0)) ||
        !names)
        return E_FAIL;
    SetIAttrName(names);
    names->Release();
    return S_OK;
}

long ClOrvGuiDirTree::InitialUpdate(BYTE* const data, int len)
{
    // Names ClSfcComTree directly, so an InitialUpdate in the nearer base ClOrvComTree would not
    // run.
    if (FAILED(ClSfcComTree::InitialUpdate(data, len)))
        return E_FAIL;
    const auto* given = reinterpret_cast<const ClOrvParam*>(data);
    if (!given || !GetIAttrName() || !m_pAttr)
        return E_FAIL;
    // The class is checked before the cast: a plain ClOrvParam has no document fields to copy and
    // is wrapped in a new ClOrvDocParam instead.
    if (given->IsKindOf(RUNTIME_CLASS(ClOrvDocParam)))
        m_docParam = *static_cast<const ClOrvDocParam*>(given);
    else
        m_docParam = ClOrvDocParam(*given);
    if (!m_docParam.m_pCurObj)
        m_docParam.UpdateParam(nullptr, ClOrvParam::kAllParts);
    TavCurObj* document = QueryAs<TavCurObj>(m_docParam.m_pCurObj, IID_TavCurObj);
    if (!document)
        return E_FAIL;
    HRESULT hr = m_pAttr->SetCurObj(document);
    document->Release();
    if (FAILED(hr))
        return E_FAIL;

    const void* record = nullptr;
    hr = m_pAttr->GetValue(&record);
    if (FAILED(hr))
        return hr;
    if (!record)
        return E_FAIL;
    TavFolderView* view = QueryAs<TavFolderView>(m_pAttr, IID_TavFolderView);
    if (!view)
        return E_FAIL;
    SetIFolderView(view);
    // The uses of view below rely on others keeping the object alive, such as m_pAttr, from which
    // it was queried.
    view->Release();

    const auto* values = static_cast<const uint8_t*>(record);
    if (AttrListCount(values) == 0) {
        // The items stay in the tree, but with m_dwRoot at 0 the next document with a folder fills
        // it anew, even under the same root.
        m_dwTarget = 0;
        m_dwRoot = 0;
        if (GetSelectedItem())
            CTreeCtrl::SelectItem(nullptr);
        return S_FALSE;
    }
    // The first value is a folder's id; a record too short to hold it
    // counts as none.
    if (AttrListLength(values) < 4 + sizeof(uint32_t))
        return E_FAIL;
    // The id is stored low byte first: the bytes 2A 01 00 00 give 0x12A. The length test above
    // lets through 8 or more, so all four bytes are there.
    m_dwTarget = view->FindFolderById(LeLoad32(values + kAttrValueHeader));
    view->SetCurrentFolder(m_dwTarget);
    const DWORD root = view->GetRootFolder();
    if (!root)
        return E_FAIL;
    if (root != m_dwRoot) {
        hr = ShowRoot(root);
        if (FAILED(hr))
            return hr;
    }
    return SelectItem(m_dwTarget, TVI_ROOT, TRUE) ? S_OK : E_FAIL;
}

// m_dwRoot is 0 from the clearing of the tree until the last step. If a step between fails, the
// next InitialUpdate sees a different root and fills the tree again.
HRESULT ClOrvGuiDirTree::ShowRoot(DWORD root)
{
    TavFolderView* view = GetIFolderView();
    HIMAGELIST images = nullptr;
    if (FAILED(view->GetImageList(&images)))
        images = nullptr;
    TakeImageList(images);
    if (view->GetAccess() & 0x2)
        AllowLabelEditing();
    DeleteAllItems();
    m_dwRoot = 0;

    TavCurObj* current = QueryAs<TavCurObj>(view, IID_TavCurObj);
    if (!current)
        return E_FAIL;
    // The name attribute must be set to the view's current object before ReadFolderName can read
    // the root's name.
    const HRESULT bound = GetIAttrName()->SetCurObj(current);
    current->Release();
    if (FAILED(bound))
        return E_FAIL;
    const char* name = ReadFolderName(root);
    if (!name)
        return E_FAIL;
    const CString rootName(name);
    const HTREEITEM node = InsertItemToTree(TVI_ROOT, rootName, root, 0, 0);
    if (!node)
        return E_FAIL;
    SetItemImage(node, kRootImage, kRootImage);
    // Called directly and not posted, so that it is done before InitialUpdate looks for the target
    // folder.
    OnFillNodeTree(reinterpret_cast<WPARAM>(CTreeCtrl::GetChildItem(node)), 0);
    m_dwRoot = root;
    return S_OK;
}

// For an item that is not a child of the root nothing happens: no drag starts and result is left
// alone.
void ClOrvGuiDirTree::BeginDrag(NMHDR* header, LRESULT* result)
{
    if (IsRootChild(reinterpret_cast<NMTREEVIEW*>(header)->itemNew.hItem))
        ClOrvComTree::BeginDrag(header, result);
}

void ClOrvGuiDirTree::OnSelChanged(NMHDR* header, LRESULT* result)
{
    // The container may let the tree go while it hears of the change.
    InternalAddRef();
    ClOrvComTree::OnSelChanged(header, result);
    // This may drop the last reference and delete the tree, so no member may be touched after it.
    InternalRelease();
}

void ClOrvGuiDirTree::OnUpdateCopy(CCmdUI* ui)
{
    // Tests the highlighted item, which can differ from the selected one.
    ui->Enable(m_pCopyPaste && IsRootChild(GetHilightedItem()));
}

// --- The state --------------------------------------------------------------------

HRESULT ClOrvGuiDirTree::SaveState(CString* text)
{
    const HTREEITEM selected = GetSelectedItem();
    const DWORD folder = selected ? GetFolder(selected) : 0;
    if (!text || !GetIFolderView() || !folder)
        return E_FAIL;
    // Folder 0x1A is written as "0x0000001A". Folder 0 never gets here, as RestoreState takes 0
    // for no state.
    text->Format("0x%08X", folder);
    return S_OK;
}

HRESULT ClOrvGuiDirTree::RestoreState(LPCSTR text)
{
    const DWORD folder = OrvReadViewState(text);
    if (!folder)
        return S_FALSE;
    TavFolderView* view = GetIFolderView();
    if (!view)
        return E_FAIL;
    const HRESULT hr = view->SetCurrentFolder(folder);
    if (FAILED(hr))
        return hr;
    const HTREEITEM node = FindItem(folder, TVI_ROOT, TRUE);
    if (!node)
        return E_FAIL;
    // Restoring is no choice of the user's: the container is not told.
    const BOOL redraw = GetRedrawState();
    SetRedrawState(FALSE);
    CTreeCtrl::SelectItem(node);
    // Puts back the state found before, not simply TRUE, so that a caller who had switched
    // redrawing off keeps it off.
    SetRedrawState(redraw);
    // Selecting can be refused, so the selection is read back to decide the answer.
    return GetSelectedItem() == node ? S_OK : E_FAIL;
}

HRESULT ClOrvGuiDirTree::XViewState::SaveState(CString* text, HWND)
{
    METHOD_PROLOGUE(ClOrvGuiDirTree, ViewState)
    return pThis->SaveState(text);
}

HRESULT ClOrvGuiDirTree::XViewState::RestoreState(LPCSTR text, HWND)
{
    METHOD_PROLOGUE(ClOrvGuiDirTree, ViewState)
    return pThis->RestoreState(text);
}

HRESULT ClOrvGuiDirTree::XViewState::IsShowing(ULONG_PTR, HWND)
{
    // The same answer for any value or window: this tree does not report what it shows.
    return S_FALSE;
}
