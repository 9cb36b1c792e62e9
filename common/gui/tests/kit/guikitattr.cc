#include "common/gui/tests/kit/guikitattr.h"

#include <algorithm>
#include <cstdlib>

#include "base/streammem.h"
#include "classlib/services/sfcwin.h"
#include "classlib/services/srvname.h"
#include "common/gui/tests/kit/guikitfactory.h"
#include "common/gui/tests/kit/guikitimages.h"

namespace {

std::vector<ClGuiKitAttr*> g_aliveAttrs;
int g_created = 0;

// A memory stream that owns the bytes it reads.
class ClKitTextStream : public ClStreamMem {
public:
    explicit ClKitTextStream(std::string text) : m_text(std::move(text))
    {
        Create(reinterpret_cast<unsigned char*>(m_text.data()), static_cast<ULONG>(m_text.size()));
    }

private:
    std::string m_text;
};

ClGuiKitFactory<ClGuiKitAttr> g_attrFactory;

}  // namespace

std::string GuiKitAttrClsid()
{
    return "{5B1E7A40-2C9D-4E61-9F3A-7D0B4C8E2A11},OrvTestGuiAttr.dll";
}

IClassFactory* GuiKitAttrFactory()
{
    return &g_attrFactory;
}

ClGuiKitAttr::ClGuiKitAttr()
{
    g_aliveAttrs.push_back(this);
    ++g_created;
}

ClGuiKitAttr::~ClGuiKitAttr()
{
    if (m_pBound)
        m_pBound->Release();
    g_aliveAttrs.erase(std::find(g_aliveAttrs.begin(), g_aliveAttrs.end(), this));
}

const std::vector<ClGuiKitAttr*>& ClGuiKitAttr::Alive()
{
    return g_aliveAttrs;
}

int ClGuiKitAttr::Created()
{
    return g_created;
}

void ClGuiKitAttr::ResetCreated()
{
    g_created = 0;
}

HRESULT ClGuiKitAttr::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_TavAttr) || IsEqualIID(iid, IID_TavAttrImg))
        *out = static_cast<TavAttrImg*>(this);
    else if (IsEqualIID(iid, IID_ISrvInitInstance))
        *out = static_cast<ISrvInitInstance*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

HRESULT ClGuiKitAttr::Init(LPBYTE data, int)
{
    auto* ini = reinterpret_cast<ISrvIniData*>(data);
    if (!ini)
        return E_FAIL;
    m_nTypeId = std::atoi(SfcReadIniText(ini, "TypeId", "0"));
    m_nImages = std::atoi(SfcReadIniText(ini, "Images", "0"));
    m_strPictures = SfcReadIniText(ini, "Pictures", "");
    m_bRefuse = SfcReadIniText(ini, "Refuse", "0") == "1";
    m_bNullWhenNone = SfcReadIniText(ini, "NullWhenNone", "0") == "1";
    return S_OK;
}

HRESULT ClGuiKitAttr::Flush()
{
    ++m_nFlushes;
    return S_OK;
}

HRESULT ClGuiKitAttr::Undo()
{
    ++m_nUndos;
    return S_OK;
}

HRESULT ClGuiKitAttr::SetCurObj(TavCurObj* object)
{
    ++m_nBinds;
    if (m_pBound)
        m_pBound->Release();
    m_pBound = object;
    if (!object)
        return E_INVALIDARG;
    object->AddRef();
    return S_OK;
}

GuiKitItem* ClGuiKitAttr::Item()
{
    auto* cursor = dynamic_cast<ClGuiKitCursor*>(m_pBound);
    return cursor ? cursor->KitItem() : nullptr;
}

const char* ClGuiKitAttr::GetValueText(char separator)
{
    GuiKitItem* item = Item();
    if (!item)
        return nullptr;
    m_text.clear();
    auto found = item->m_values.find(m_nTypeId);
    if (found == item->m_values.end() && m_bNullWhenNone)
        return nullptr;
    if (found != item->m_values.end()) {
        for (const std::string& value : found->second) {
            if (!m_text.empty() && separator)
                m_text += separator;
            m_text += value;
        }
    }
    return m_text.c_str();
}

HRESULT ClGuiKitAttr::GetValueObject(IUnknown** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    GuiKitItem* item = Item();
    if (!item || !item->m_objects.count(m_nTypeId))
        return E_NOTIMPL;
    *out = static_cast<IStream*>(new ClKitTextStream(item->m_objects[m_nTypeId]));
    return S_OK;
}

HRESULT ClGuiKitAttr::SetValueText(const char* text)
{
    GuiKitItem* item = Item();
    if (!item || m_bRefuse) {
        Undo();
        return E_FAIL;
    }
    item->m_values[m_nTypeId] = {text ? text : ""};
    return S_OK;
}

HRESULT ClGuiKitAttr::GetImageList(_IMAGELIST** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!m_strPictures.IsEmpty()) {
        *out = SrvImageList_Create(m_strPictures);
        return *out ? S_OK : E_FAIL;
    }
    if (m_nImages <= 0)
        return E_FAIL;
    *out = ClGuiKitImages::MakeRange(m_nTypeId * 100, m_nImages);
    return S_OK;
}

int ClGuiKitAttr::GetImageIndex()
{
    GuiKitItem* item = Item();
    if (!item)
        return -1;
    auto found = item->m_images.find(m_nTypeId);
    return found == item->m_images.end() ? -1 : found->second;
}
