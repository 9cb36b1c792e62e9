// What the small views' tests share: a configuration with a base section
// ([Base]) that navigation parameters are bound to, documents of the GUI
// kit as the parameters' current objects, and the folder attribute of a
// document (ClDirKitAttr), which the tests serve through the GUI kit's
// server file.
//
// ClDirKitAttr: TavAttr over the document it is bound to, whose values of
// TypeId kFolderType are folder address ids written in decimal; it also
// answers TavFolderView with the folder tree kit's view it was given.
// GetValue hands out the value list of those ids (or m_hrValue when that
// is set to an error).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/gui/tests/helpers/treekit.h"
#include "common/gui/tests/kit/guikitattr.h"
#include "common/gui/tests/kit/guikitserved.h"
#include "common/model/nfdatabase.h"
#include "common/model/orvdocparam.h"
#include "common/model/tests/orvparamtestini.h"

class ClDirKitAttr : public ClGuiKitObject, public TavAttr {
public:
    static constexpr LONG kFolderType = 7;

    explicit ClDirKitAttr(TavFolderView* view) : m_pView(view) { m_pView->AddRef(); }
    ~ClDirKitAttr() override;

    STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
    GUIKIT_UNKNOWN()

    STDMETHOD_(int, GetAccess)() override { return 3; }
    STDMETHOD(Flush)() override { return S_OK; }
    STDMETHOD(Undo)() override { return S_OK; }
    STDMETHOD_(LONG, GetTypeId)() override { return kFolderType; }
    STDMETHOD(SetCurObj)(TavCurObj* object) override;
    STDMETHOD_(const char*, GetValueText)(char) override { return nullptr; }
    STDMETHOD_(const char*, GetDisplayText)(char) override { return nullptr; }
    STDMETHOD(GetValue)(const void** out) override;
    STDMETHOD(GetValueObject)(IUnknown** out) override { return E_NOTIMPL; }
    STDMETHOD(GetValueFolders)(DBA_ARRAY*, int) override { return E_NOTIMPL; }
    STDMETHOD(SetValueFolders)(DBA_ARRAY*) override { return E_NOTIMPL; }
    STDMETHOD(HasValueObject)() override { return E_NOTIMPL; }
    STDMETHOD(SetValueText)(const char*) override { return E_NOTIMPL; }
    STDMETHOD(SetValue)(const void*) override { return E_NOTIMPL; }
    STDMETHOD(GetImageList)(_IMAGELIST**) override { return E_NOTIMPL; }
    STDMETHOD_(int, GetImageIndex)() override { return -1; }
    STDMETHOD(GetDecoration)(DWORD*, DWORD*, DWORD*) override { return E_NOTIMPL; }
    STDMETHOD(IsComputed)() override { return S_OK; }

    HRESULT m_hrValue = S_OK;
    int m_nBinds = 0;

private:
    TavFolderView* m_pView;       // one reference
    TavCurObj* m_pBound = nullptr;  // one reference
    std::vector<uint8_t> m_record;
};

// A query history: the root, two inquiries and their parts.
// 1 "История"
// +- 2 "Налоги"       +- 5 "Слово: налог"  +- 7 "Форма: налогам"
// |                   +- 6 "Рубрика: право"
// +- 3 "Погода"       +- 8 "Слово: дождь"  +- 9 "Форма: дождя"
void ViewsKitInquiries(ClTreeKitView* view);

// A document of the kit with the name and the folder attribute's values.
inline GuiKitItem ViewsKitDocument(ULONG number, const std::string& name, const std::vector<std::string>& folders)
{
    GuiKitItem item = GuiKitItem::Document(number, name);
    item.m_values[ClDirKitAttr::kFolderType] = folders;
    return item;
}

class ClViewsFixture : public ::testing::Test {
protected:
    ~ClViewsFixture() override;

    // The configuration (with a [Base] section, and a home section that
    // names every section by its name); section is current afterwards.
    void Configure(const std::string& section, const std::string& text);
    ISrvIniData* Ini() const { return m_ini->Get(); }
    // A parameter bound to the base, with item as its current object
    // (none without one).
    std::unique_ptr<ClOrvDocParam> DocParam(const GuiKitItem* item);

    std::unique_ptr<OrvParamTestIni> m_ini;
    std::unique_ptr<ClNfDataBase> m_base;
};
