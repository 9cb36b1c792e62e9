// What a result-set file reads of each found document, taken from the
// base's configuration and storage: the contents attribute
// ("_DocContentsAttr" of the base's section), the columns of the search's
// list style ("GuiNavigatObjects" → "Find" → "_NavigatorStyle_1") bound to
// the storage's current object, and the document attributes a query file
// selected ("GuiDocObjects" → "HDocAttrib" → the "_DocAttr_*" sections,
// chosen by "TypeId"). GUI thread only.
#pragma once

#include <utility>
#include <vector>

#include "common/gui/folderlistobjs.h"
#include "shell/find/findresultset.h"

struct ISrvIniData;
struct TavAttr;
struct TavStorage;

// The selected document attributes, each {configured name, attribute}
// with one reference, released with the holder.
class ClOrvSelection {
public:
    ClOrvSelection() = default;
    ~ClOrvSelection();
    ClOrvSelection(const ClOrvSelection&) = delete;
    ClOrvSelection& operator=(const ClOrvSelection&) = delete;

    // Takes over the reference on attribute.
    void Add(const CString& name, TavAttr* attribute);
    int GetCount() const { return static_cast<int>(m_items.size()); }
    const CString& GetName(int index) const { return m_items[index].first; }
    TavAttr* GetAttr(int index) const { return m_items[index].second; }

private:
    std::vector<std::pair<CString, TavAttr*>> m_items;
};

// The attributes of ids (TypeId texts, compared without case) into out,
// with ini on the base's section: for each id the first "_DocAttr_"
// section of "GuiDocObjects\HDocAttrib" with that "TypeId", its "CLSID"
// object created as TavAttr and named by its "Name". An id without such a
// section, or whose object cannot be made, is passed over. The current
// section is kept.
void OrvReadSelection(ISrvIniData* ini, const std::vector<CString>& ids, ClOrvSelection* out);

class ClOrvResultSetBinding : public OrvIResultSetSource {
public:
    // selection (may be null) is borrowed and outlives the binding.
    explicit ClOrvResultSetBinding(const ClOrvSelection* selection) : m_pSelection(selection) {}
    ~ClOrvResultSetBinding();
    ClOrvResultSetBinding(const ClOrvResultSetBinding&) = delete;
    ClOrvResultSetBinding& operator=(const ClOrvResultSetBinding&) = delete;

    // Binds to the base that ini stands on (its section kept) and its
    // storage: E_FAIL without the contents attribute, the storage, the
    // list style or any of its columns.
    HRESULT Create(ISrvIniData* ini, TavStorage* storage);

    int GetColumnCount() override { return m_columns.GetCount(); }
    CString GetColumnName(int column) override;
    int GetAttributeCount() override { return m_pSelection != nullptr ? m_pSelection->GetCount() : 0; }
    CString GetAttributeName(int attribute) override { return m_pSelection->GetName(attribute); }
    LONG GetAttributeTypeId(int attribute) override;
    void MoveTo(const ClDocId& id) override;
    CString GetContentsText() override;
    CString GetColumnText(int column) override;
    CString GetAttributeText(int attribute) override;

private:
    const ClOrvSelection* m_pSelection;
    TavStorage* m_pStorage = nullptr;
    TavAttr* m_pContents = nullptr;
    ClOrvFolderListObjAttributes m_attributes;
    ClOrvFolderListObjSorts m_sorts{&m_attributes};
    ClOrvFolderListObjColumns m_columns{&m_attributes, &m_sorts};
};
