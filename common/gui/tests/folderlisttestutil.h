// The folder list tests' fixture: a configuration written from a text (the
// kit's attribute sections filled in), the kit's image lists, and a
// provider made on the section "List" and bound to a kit document list.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/gui/folderlist.h"
#include "common/gui/tests/kit/guikitattr.h"
#include "common/gui/tests/kit/guikitdoclist.h"
#include "common/gui/tests/kit/guikitimages.h"
#include "common/gui/tests/kit/guikitviews.h"
#include "common/model/tests/orvparamtestini.h"

namespace flisttest {

// An attribute section of the kit: its TypeId and further lines.
inline std::string Attr(const std::string& name, int typeId, const std::string& more = "")
{
    return "[" + name + "]\nTypeId = " + std::to_string(typeId) + "\nCLSID = " + GuiKitAttrClsid() + "\n" + more;
}

// Two sorts (by name, ascending and switchable; by date, descending and
// fixed), two columns, the default sort by name, type, label and comment
// attributes.
inline std::string StandardText()
{
    return "[List]\n"
           "_Sort1 = [SortName]\n"
           "_Sort2 = [SortDate]\n"
           "_Column1 = [ColName]\n"
           "_Column2 = [ColDate]\n"
           "_Default_Sort = [DefaultSort]\n"
           "_ListTypeImage = [TypeImages]\n"
           "_ListLabelImage = [LabelImages]\n"
           "Comment = [CommentAttr]\n"
           "[SortName]\nName = По имени\n_Attrib = [AttrName]\n"
           "[SortDate]\nName = По дате\n_Attrib = [AttrDate]\nDefaultDir = 0\nSwitchDir = 0\nMix = 1\n"
           "[DefaultSort]\nName = Другое имя\n_Attrib = [AttrName]\n"
           "[ColName]\nName = Имя\nSize = 0.5\n_Attrib = [AttrName]\n"
           "[ColDate]\nName = Дата\n_Attrib = [AttrDate]\n" +
           Attr("AttrName", 1) + Attr("AttrDate", 2) + Attr("TypeImages", 3, "Images = 4\n") +
           Attr("LabelImages", 4, "Images = 2\n") + Attr("CommentAttr", 5);
}

// Folders 11 and 12, then documents 21..23, named so that a sort by name
// reorders them; dates are the second attribute.
inline std::vector<GuiKitItem> StandardItems()
{
    std::vector<GuiKitItem> items = {GuiKitItem::Folder(11, "Папка Б"), GuiKitItem::Folder(12, "Папка А"),
                                     GuiKitItem::Document(21, "Вега"), GuiKitItem::Document(22, "Альфа"),
                                     GuiKitItem::Document(23, "Бета")};
    for (size_t i = 0; i < items.size(); ++i)
        items[i].m_values[2] = {"2020-0" + std::to_string(5 - i)};
    return items;
}

class FolderListTest : public ::testing::Test {
protected:
    ~FolderListTest() override
    {
        if (m_pProvider)
            m_pProvider->InternalRelease();
        if (m_pList)
            m_pList->Release();
    }

    // A provider made by run-time class and initialised on "List" of text.
    HRESULT Make(const std::string& text = StandardText())
    {
        m_ini = std::make_unique<OrvParamTestIni>("List", text);
        m_pProvider = static_cast<ClOrvFolderList*>(RUNTIME_CLASS(ClOrvFolderList)->CreateObject());
        return m_pProvider->Init(reinterpret_cast<LPBYTE>(m_ini->Get()), 0);
    }
    // Make, then SetData with a kit list of items (and view, when given).
    HRESULT MakeBound(std::vector<GuiKitItem> items = StandardItems(), ClGuiKitFolderView* view = nullptr,
                      const std::string& text = StandardText())
    {
        HRESULT hr = Make(text);
        if (FAILED(hr))
            return hr;
        m_pList = new ClGuiKitDocList(std::move(items));
        return m_pProvider->SetData(m_pList, view, 7);
    }
    template <class I>
    I* Query(REFIID iid)
    {
        void* out = nullptr;
        m_pProvider->ExternalQueryInterface(&iid, &out);
        auto* itf = static_cast<I*>(out);
        if (itf)
            itf->Release();  // the provider keeps it alive
        return itf;
    }
    ClGuiKitAttr* Attribute(LONG typeId) const
    {
        for (ClGuiKitAttr* attr : ClGuiKitAttr::Alive())
            if (attr->m_nTypeId == typeId)
                return attr;
        return nullptr;
    }

    ClGuiKitImages m_images;
    std::unique_ptr<OrvParamTestIni> m_ini;
    ClOrvFolderList* m_pProvider = nullptr;
    ClGuiKitDocList* m_pList = nullptr;
};

}  // namespace flisttest
