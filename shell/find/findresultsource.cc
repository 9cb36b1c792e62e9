// The result set's documents read through the base's configuration and storage.
#include "shell/find/findresultsource.h"

#include "classlib/services/srvinidata.h"
#include "classlib/services/srvname.h"
#include "common/model/docid.h"
#include "platform/com/combase.h"
#include "contracts/tavinterfaces.h"

namespace {

// Supplies the result-set writer with texts from a base's configuration and storage.
// OrvReadSelection turns TypeId texts into attribute objects that ClOrvSelection owns.
// ClOrvResultSetBinding borrows that selection, and its Create adds the contents attribute and the
// columns; after that, MoveTo chooses the document that the text getters read. Create must have
// succeeded before MoveTo is called.
constexpr char kSelectionSection[] = "GuiDocObjects\\HDocAttrib";
constexpr char kSelectionPrefix[] = "_DocAttr_";
constexpr char kStyleSection[] = "GuiNavigatObjects\\Find\\_NavigatorStyle_1";
constexpr char kContentsKey[] = "_DocContentsAttr";

CString Text(const char* text)
{
    return CString(text != nullptr ? text : "");
}

// The attribute of the section that key of ini's current section refers
// to, with a reference; null when it cannot be made.
TavAttr* CreateAttr(ISrvIniData* ini, LPCSTR key)
{
    TavAttr* attribute = nullptr;
    if (FAILED(ini->CreateInstance("CLSID", nullptr, CLSCTX_INPROC_SERVER, IID_TavAttr,
                                   reinterpret_cast<void**>(&attribute), key, nullptr, 0)))
        return nullptr;
    return attribute;
}

}  // namespace

ClOrvSelection::~ClOrvSelection()
{
    for (auto& item : m_items)
        item.second->Release();
}

void ClOrvSelection::Add(const CString& name, TavAttr* attribute)
{
    m_items.emplace_back(name, attribute);
}

void OrvReadSelection(ISrvIniData* ini, const std::vector<CString>& ids, ClOrvSelection* out)
{
    if (ini == nullptr || ids.empty())
        return;
    IniSectionGuard guard(ini);
    if (FAILED(ini->SetSubSection(kSelectionSection)))
        return;
    // The key names live in a buffer that the next listing reuses.
    LPCSTR* names = nullptr;
    int count = 0;
    if (FAILED(ini->GetSectionKeys(&names, &count, kSelectionPrefix)))
        return;
    std::vector<CString> keys(names, names + count);
    ClSrvIniSection selection;
    // Remembers the parent of the attribute sections, because each try below enters one of them
    // and has to come back.
    ini->GetCurrentSection(&selection);
    for (const CString& id : ids) {
        // The result follows the order of ids, not of the configuration: ids "7", "9" with
        // sections holding 9 and then 7 give 7 first. An id listed twice is added twice.
        for (const CString& key : keys) {
            ini->SetSection(&selection);
            if (FAILED(ini->SetSection(key)) || SfcReadIniText(ini, "TypeId", "").CompareNoCase(id) != 0)
                continue;
            const CString name = SfcReadIniText(ini, "Name", "");
            // The key is resolved from the current section, so ini must stand on the parent again
            // before the object is created.
            ini->SetSection(&selection);
            if (TavAttr* attribute = CreateAttr(ini, key))
                out->Add(name, attribute);
            // The first section with a matching TypeId settles the id, even if its object could
            // not be made; later matches are not tried.
            break;
        }
    }
    ini->CloseSection(&selection);
}

ClOrvResultSetBinding::~ClOrvResultSetBinding()
{
    // Either pointer is still null if Create was not called or gave up early.
    if (m_pContents != nullptr)
        m_pContents->Release();
    if (m_pStorage != nullptr)
        m_pStorage->Release();
}

HRESULT ClOrvResultSetBinding::Create(ISrvIniData* ini, TavStorage* storage)
{
    if (ini == nullptr || storage == nullptr)
        return E_FAIL;
    IniSectionGuard guard(ini);
    // Must come before the move to the style section below, as the key belongs to the base's own
    // section.
    m_pContents = CreateAttr(ini, kContentsKey);
    if (m_pContents == nullptr)
        return E_FAIL;
    storage->AddRef();
    m_pStorage = storage;
    TavCurObj* current = storage->GetCurObj(nullptr);
    if (current == nullptr || FAILED(ini->SetSubSection(kStyleSection)) || FAILED(m_columns.Create(ini, current)))
        return E_FAIL;
    return S_OK;
}

CString ClOrvResultSetBinding::GetColumnName(int column)
{
    return Text(m_columns.GetName(column));
}

LONG ClOrvResultSetBinding::GetAttributeTypeId(int attribute)
{
    return m_pSelection->GetAttr(attribute)->GetTypeId();
}

void ClOrvResultSetBinding::MoveTo(const ClDocId& id)
{
    // The contents and selected attributes are handed the object anew for each document; the
    // columns keep the one they were bound to in Create.
    TavCurObj* current = m_pStorage->GetCurObj(&id);
    m_pContents->SetCurObj(current);
    for (int i = 0; i < GetAttributeCount(); ++i)
        m_pSelection->GetAttr(i)->SetCurObj(current);
}

CString ClOrvResultSetBinding::GetContentsText()
{
    return Text(m_pContents->GetValueText(';'));
}

CString ClOrvResultSetBinding::GetColumnText(int column)
{
    return Text(m_columns.GetText(column, 0));
}

CString ClOrvResultSetBinding::GetAttributeText(int attribute)
{
    return Text(m_pSelection->GetAttr(attribute)->GetValueText(';'));
}
