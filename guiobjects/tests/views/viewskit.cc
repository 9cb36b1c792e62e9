/*
 * Supplies what the small views' tests run on: an attribute that turns a document's decimal ids
 * into a binary value list, a sample folder tree and a configured base. Configure comes first,
 * because DocParam hands out parameters holding a bare pointer to the base it made. An attribute
 * needs SetCurObj before GetValue can read ids.
 */
#include "guiobjects/tests/views/viewskit.h"

#include <cstdlib>

#include "contracts/attrvaluelist.h"

ClDirKitAttr::~ClDirKitAttr()
{
    if (m_pBound)
        m_pBound->Release();
    m_pView->Release();
}

HRESULT ClDirKitAttr::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (IsEqualIID(iid, IID_TavFolderView))
        return m_pView->QueryInterface(iid, out);
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_TavAttr))
        return E_NOINTERFACE;
    *out = static_cast<TavAttr*>(this);
    AddRef();
    return S_OK;
}

HRESULT ClDirKitAttr::SetCurObj(TavCurObj* object)
{
    if (!object)
        return E_INVALIDARG;
    // The new object is referenced before the old one is released, so binding the same object
    // again cannot destroy it in between.
    object->AddRef();
    if (m_pBound)
        m_pBound->Release();
    m_pBound = object;
    ++m_nBinds;
    return S_OK;
}

HRESULT ClDirKitAttr::GetValue(const void** out)
{
    *out = nullptr;
    if (FAILED(m_hrValue))
        return m_hrValue;
    // An unbound attribute gives a null cursor here and ends in E_FAIL, like an object of another
    // class.
    auto* cursor = dynamic_cast<ClGuiKitCursor*>(m_pBound);
    GuiKitItem* item = cursor ? cursor->KitItem() : nullptr;
    if (!item)
        return E_FAIL;
    const std::vector<std::string>& ids = item->m_values[kFolderType];
    m_record.assign(kAttrValueHeader + 4 * ids.size(), 0);
    // The first number counts the bytes after itself: two ids give 4 + 4 * 2 = 12, then comes the
    // count 2. The caller's pointer leads into m_record, so the next successful call overwrites
    // the list.
    LeStore32(m_record.data(), static_cast<uint32_t>(4 + 4 * ids.size()));
    LeStore32(m_record.data() + 4, static_cast<uint32_t>(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i)
        LeStore32(m_record.data() + kAttrValueHeader + 4 * i, static_cast<uint32_t>(std::strtoul(ids[i].c_str(), nullptr, 10)));
    *out = m_record.data();
    return S_OK;
}

void ViewsKitInquiries(ClTreeKitView* view)
{
    view->AddFolder(0, 1, "История");
    view->AddFolder(1, 2, "Налоги");
    view->AddFolder(1, 3, "Погода");
    view->AddFolder(2, 5, "Слово: налог");
    view->AddFolder(2, 6, "Рубрика: право");
    view->AddFolder(5, 7, "Форма: налогам");
    view->AddFolder(3, 8, "Слово: дождь");
    view->AddFolder(8, 9, "Форма: дождя");
}

ClViewsFixture::~ClViewsFixture() = default;

void ClViewsFixture::Configure(const std::string& section, const std::string& text)
{
    // The base was initialised from the old configuration, so it goes before that is replaced.
    m_base.reset();
    m_ini = std::make_unique<OrvParamTestIni>("Home", OrvParamTestHome(text));
    m_base = std::make_unique<ClNfDataBase>();
    ClSrvIniSection base;
    ASSERT_EQ(Ini()->SetSection("Base"), S_OK);
    ASSERT_EQ(Ini()->GetCurrentSection(&base), S_OK);
    ASSERT_EQ(m_base->Init(&base, Ini()), 1);
    Ini()->CloseSection(&base);
    ASSERT_EQ(Ini()->ResetSection(), S_OK);
    ASSERT_EQ(Ini()->SetSection(section.c_str()), S_OK);
}

std::unique_ptr<ClOrvDocParam> ClViewsFixture::DocParam(const GuiKitItem* item)
{
    auto param = std::make_unique<ClOrvDocParam>();
    param->m_pDb = m_base.get();
    param->m_dwParamFlags = ClOrvParam::kBaseBound;
    if (item) {
        param->m_pCurObj = static_cast<TavCurObj*>(new ClGuiKitDoc(*item));
        param->m_dwParamFlags |= ClOrvDocParam::kCurObjBound;
    }
    return param;
}
