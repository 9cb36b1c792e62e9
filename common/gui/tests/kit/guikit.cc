#include "common/gui/tests/kit/guikit.h"

namespace {
int g_live = 0;
}

int GuiKitLiveObjects()
{
    return g_live;
}

ClGuiKitObject::ClGuiKitObject()
{
    ++g_live;
}

ClGuiKitObject::~ClGuiKitObject()
{
    --g_live;
}

ULONG ClGuiKitObject::KitRelease()
{
    const ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

GuiKitItem GuiKitItem::Folder(ULONG handle, const std::string& name, LONG nameType)
{
    GuiKitItem item;
    item.m_bFolder = true;
    item.m_nHandle = handle;
    item.m_values[nameType] = {name};
    return item;
}

GuiKitItem GuiKitItem::Document(ULONG number, const std::string& name, LONG nameType)
{
    GuiKitItem item;
    item.m_nHandle = number;
    item.m_values[nameType] = {name};
    return item;
}

BOOL ClGuiKitCursor::IsFolder()
{
    GuiKitItem* item = KitItem();
    return item && item->m_bFolder;
}

const ClDocId* ClGuiKitCursor::GetDocId()
{
    GuiKitItem* item = KitItem();
    if (!item)
        return nullptr;
    if (item->m_bFolder)
        return reinterpret_cast<const ClDocId*>(static_cast<uintptr_t>(item->m_nHandle));
    m_id = ClDocId(item->m_nHandle, 0);
    return &m_id;
}

HRESULT ClGuiKitCursor::CopyDocId(ClDocId* out)
{
    if (!out)
        return E_POINTER;
    *out = ClDocId();
    GuiKitItem* item = KitItem();
    if (!item)
        return E_FAIL;
    if (item->m_bFolder)
        return E_UNEXPECTED;
    *out = ClDocId(item->m_nHandle, 0);
    return S_OK;
}

HRESULT ClGuiKitDoc::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_TavCurObj))
        return E_NOINTERFACE;
    *out = static_cast<TavCurObj*>(this);
    AddRef();
    return S_OK;
}

HRESULT ClGuiKitDoc::Clone(void** out)
{
    if (!out)
        return E_POINTER;
    *out = static_cast<TavCurObj*>(new ClGuiKitDoc(m_item));
    return S_OK;
}
