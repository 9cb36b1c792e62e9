// A search document for the panes' tests: it records every call the panes
// make as a line ("ShowItemForm(A)", "DeleteCondition(A,2)", ...), names
// items by their names, and holds a small inquiry over one base whose
// items and sub-conditions a test lists.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/model/nfdatabase.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/tsinquiry.h"
#include "shell/find/findpanedoc.h"

namespace findtest {

// Builds a small inquiry from a table of definitions and stands in for the document the panes talk
// to. A test lists its items, makes a ClTestInquiry from them and points
// ClRecordingFindDoc::m_pInquiry at the result of Get(). The panes then reach the items through
// GetInquiry, and their requests end up as text in m_calls, in call order. The document holds a
// raw pointer only, so the inquiry must outlive its use there.
struct ItemDef {
    const char* name;
    bool isDefault;
    std::vector<std::string> conditions;
};

// One base "База" with the items listed, in order.
class ClTestInquiry {
public:
    explicit ClTestInquiry(const std::vector<ItemDef>& items)
    {
        auto* base = new ClNfDataBase;
        base->SetNewName("База");
        m_storage.m_arrDataBases.Add(base);
        // The base is added first, so the inquiry is built over a storage that already has it.
        m_inquiry = std::make_unique<TSInquiry>(&m_storage);
        for (const ItemDef& def : items) {
            auto* item = new TInquiryItem(m_inquiry.get(), nullptr);
            item->SetNewName(def.name);
            item->m_bDefault = def.isDefault ? 1 : 0;
            SetConditions(item, def.conditions);
            m_inquiry->m_items.Add(item);
        }
    }
    // The inquiry was built with the address of m_storage, so it goes while the storage still
    // exists.
    ~ClTestInquiry() { m_inquiry.reset(); }

    static void SetConditions(TInquiryItem* item, const std::vector<std::string>& names)
    {
        ClInqDump* dump = item->GetDumMaster();
        // Old sub-conditions go first, so a second call replaces the list; an empty list leaves
        // none.
        dump->m_subItems.RemoveAll();
        for (const std::string& name : names) {
            auto* node = new ClInqDump;
            node->SetName(name.c_str());
            dump->AddSubItem(node);
        }
    }

    TSInquiry* Get() const { return m_inquiry.get(); }
    TInquiryItem* Item(int index) const { return m_inquiry->GetItem(index); }

private:
    ClNfStorageInfo m_storage;
    std::unique_ptr<TSInquiry> m_inquiry;
};

class ClRecordingFindDoc : public ClFindPaneDoc {
public:
    TSInquiry* GetInquiry() override { return m_pInquiry; }
    void EnsureItemForm(TInquiryItem* item) override { Log("EnsureItemForm(" + Name(item) + ")"); }
    int ShowItemForm(TInquiryItem* item) override
    {
        Log("ShowItemForm(" + Name(item) + ")");
        return 1;
    }
    void SelectCondition(int n) override { Log("SelectCondition(" + std::to_string(n) + ")"); }
    void DeleteCondition(TInquiryItem* item, int n) override
    {
        Log("DeleteCondition(" + Name(item) + "," + std::to_string(n) + ")");
    }
    void ClearAll() override { Log("ClearAll"); }
    int FinishSearch() override
    {
        Log("FinishSearch");
        return 0;
    }
    // Adds no line to m_calls, and neither does GetInquiry, so a comparison of the whole list sees
    // requests only.
    LRESULT PreTranslateFindMessage(MSG*) override { return 0; }
    void OnListManagerGone() override { Log("OnListManagerGone"); }

    static std::string Name(const TInquiryItem* item)
    {
        // Both null cases are caught here because a std::string can't be built from a null
        // pointer.
        return item == nullptr ? "null" : item->GetName() == nullptr ? "" : item->GetName();
    }
    void Log(const std::string& call) { m_calls.push_back(call); }

    TSInquiry* m_pInquiry = nullptr;
    std::vector<std::string> m_calls;
};

}  // namespace findtest
