// The text input form without a window: its search object made through
// the attribute's text search source with {line, 0, distance}, the
// condition it writes into the inquiry item and reads back (also one with
// an exclusion, as an outside query writes it), clearing it with the
// change reported, the highlight data that asks for the words the search
// found, bounded reading of a condition, and the form object's
// interfaces, priority and filter answer.
#include <gtest/gtest.h>

#include "common/model/hilightdata.h"
#include "common/model/query.h"
#include "common/model/tsinquiryitem.h"
#include "platform/win/lebytes.h"
#include "shell/findforms/textform.h"
#include "shell/find/orvformnotify.h"
#include "shell/tests/findsearchfakes.h"

using searchtest::ClNamedLeaf;

namespace {

// A text search source that records the condition it was given.
class ClRecordingTextSource : public TavSchSource {
public:
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        *out = IsEqualGUID(iid, IID_TavSchSource) || IsEqualGUID(iid, IID_IUnknown) ? this : nullptr;
        if (*out == nullptr)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override { return --m_refs; }
    STDMETHOD_(LONG, GetTypeId)() override { return 20; }
    STDMETHOD(CreateSearchObject)(const void* condition, int size, IUnknown** out) override
    {
        const auto* text = static_cast<const TAV_TEXT_CONDITION*>(condition);
        m_text = text->m_pText;
        m_refine = text->m_nRefine;
        m_distance = text->m_nDistance;
        m_size = size;
        *out = new ClNamedLeaf(m_text);
        return m_result;
    }
    STDMETHOD_(int, GetPriority)() override { return 10; }

    ULONG m_refs = 1;
    std::string m_text;
    uint32_t m_refine = 99;
    uint32_t m_distance = 0;
    int m_size = 0;
    HRESULT m_result = S_OK;
};

class ClRecordingNotify : public OrvIFormNotify {
public:
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override
    {
        *out = IsEqualGUID(iid, IID_OrvIFormNotify) || IsEqualGUID(iid, IID_IUnknown) ? this : nullptr;
        if (*out == nullptr)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override { return --m_refs; }
    STDMETHOD_(int, OnFormChanged)(int code, int restart, TInquiryItem* item) override
    {
        m_reports.push_back({code, restart, item});
        return 1;
    }
    struct Report {
        int code;
        int restart;
        TInquiryItem* item;
    };
    ULONG m_refs = 1;
    std::vector<Report> m_reports;
};

// A form object bound to an item that holds it, as the search document
// binds them.
class TextFormTest : public ::testing::Test {
protected:
    TextFormTest() : m_item(nullptr, nullptr)
    {
        m_item.SetNewName("Текст");
        ClServerFactory<ClOrvTextForm> factory(m_counts);
        factory.CreateInstance(nullptr, IID_OrvIForm, reinterpret_cast<void**>(&m_item.m_pForm));
        m_pForm = static_cast<ClOrvTextForm*>(m_item.m_pForm);
        m_pForm->Model().Bind(&m_item, &m_source);
        m_pForm->Model().SetNotify(&m_notify);
    }

    ClServerCounts m_counts;
    ClRecordingTextSource m_source;
    ClRecordingNotify m_notify;
    TInquiryItem m_item;  // releases the form
    ClOrvTextForm* m_pForm = nullptr;
    ClOrvTextFormModel& Model() { return m_pForm->Model(); }
};

TEST_F(TextFormTest, TheSearchObjectComesFromTheSourceWithLineAndDistance)
{
    Model().SetQuery("  налог и штраф ", 3);
    void* object = nullptr;
    ASSERT_EQ(Model().GetSearchObject(&object), S_OK);
    std::unique_ptr<ClQuery> query(static_cast<ClQuery*>(object));
    EXPECT_EQ(m_source.m_text, "налог и штраф");
    EXPECT_EQ(m_source.m_refine, 0u);
    EXPECT_EQ(m_source.m_distance, 3u);
    EXPECT_EQ(searchtest::AndNames(query.get()), "налог и штраф");
    query.reset();
    EXPECT_EQ(ClNamedLeaf::s_live, 0);

    // A line the source refuses still hands out what it made, with the failure.
    m_source.m_result = E_FAIL;
    ASSERT_EQ(Model().GetSearchObject(&object), E_FAIL);
    delete static_cast<ClQuery*>(object);
    EXPECT_EQ(ClNamedLeaf::s_live, 0);
}

// A page opened from the found set marks the words the search found there:
// the highlight data carries the refinement the search object was made
// with (0, the whole text), not 1, which would mark only the headings.
TEST_F(TextFormTest, TheHighlightDataAsksForTheWordsTheSearchFound)
{
    Model().SetQuery("налог и штраф", 3);
    void* object = nullptr;
    ASSERT_EQ(Model().GetSearchObject(&object), S_OK);
    delete static_cast<ClQuery*>(object);
    const ClHilightData* data = m_item.GetDumMaster()->GetHilightData();
    ASSERT_EQ(data->GetId(), 20);
    const char text[] = "налог и штраф";
    ASSERT_EQ(data->GetDataLength(), 4 + sizeof text + 4);
    EXPECT_EQ(LeLoad32(data->GetData()), m_source.m_refine);
    EXPECT_STREQ(reinterpret_cast<const char*>(data->GetData()) + 4, text);
    EXPECT_EQ(LeLoad32(data->GetData() + 4 + sizeof text), 3u);
}

TEST_F(TextFormTest, AChangeFillsTheItemAndIsReported)
{
    Model().SetQuery("закон", 10);
    EXPECT_TRUE(m_item.IsFilled());
    ASSERT_EQ(m_notify.m_reports.size(), 1u);
    EXPECT_EQ(m_notify.m_reports[0].code, kOrvFormChanged);
    EXPECT_EQ(m_notify.m_reports[0].restart, 1);
    EXPECT_EQ(m_notify.m_reports[0].item, &m_item);
    ClInqDump* dump = m_item.GetDumMaster();
    ASSERT_EQ(dump->GetSubCount(), 1);
    EXPECT_STREQ(dump->GetSubItemName(0), "закон");
    EXPECT_EQ(dump->GetHilightData()->GetId(), 20);

    // Another form bound to the item shows the same condition.
    ClOrvTextFormModel other;
    other.Bind(&m_item, &m_source);
    EXPECT_EQ(other.Condition().m_strInclude, CString("закон"));
    EXPECT_EQ(other.Condition().m_nDistance, 10u);
}

TEST_F(TextFormTest, DeletingEveryConditionEmptiesTheFormAndReports)
{
    Model().SetQuery("закон", 6);
    m_notify.m_reports.clear();
    EXPECT_EQ(Model().DeleteCondition(-1), S_OK);
    EXPECT_TRUE(Model().Condition().m_strInclude.IsEmpty());
    EXPECT_FALSE(m_item.IsFilled());
    ASSERT_EQ(m_notify.m_reports.size(), 1u);
    EXPECT_EQ(m_notify.m_reports[0].code, kOrvFormChanged);
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(Model().GetSearchObject(&object), S_FALSE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(Model().DeleteCondition(2), E_INVALIDARG);
    EXPECT_EQ(m_notify.m_reports.size(), 1u);
}

TEST(TextCondition, ReadsWhatAnOutsideQueryWritesAndRefusesShortBytes)
{
    SOrvTextCondition written;
    written.m_strInclude = "договор";
    written.m_strExclude = "аренда";
    written.m_bTitle = 1;
    written.m_bContent = 0;
    written.m_nDistance = 20;
    const std::vector<BYTE> bytes = OrvWriteTextCondition(written, 5, 7);
    SOrvTextCondition read;
    ASSERT_TRUE(OrvReadTextCondition(bytes.data(), bytes.size(), &read));
    EXPECT_EQ(read.m_strInclude, CString("договор"));
    EXPECT_EQ(read.m_strExclude, CString("аренда"));
    EXPECT_EQ(read.m_bTitle, 1);
    EXPECT_EQ(read.m_bContent, 0);
    EXPECT_EQ(read.m_nDistance, 20u);
    EXPECT_EQ(bytes[8], 3);  // both texts are there

    for (size_t cut : {size_t{0}, size_t{10}, bytes.size() - 5, bytes.size() - 1}) {
        SOrvTextCondition untouched;
        untouched.m_strInclude = "как было";
        EXPECT_FALSE(OrvReadTextCondition(bytes.data(), cut, &untouched)) << cut;
        EXPECT_EQ(untouched.m_strInclude, CString("как было"));
    }
    std::vector<BYTE> unterminated(bytes.begin(), bytes.begin() + 14);
    EXPECT_FALSE(OrvReadTextCondition(unterminated.data(), unterminated.size(), &read));
}

TEST(TextFormObject, AnswersItsInterfacesWithTheTextPriority)
{
    ClServerCounts counts;
    OrvIForm* form = nullptr;
    {
        ClServerFactory<ClOrvTextForm> factory(counts);
        ASSERT_EQ(factory.CreateInstance(nullptr, IID_OrvIForm, reinterpret_cast<void**>(&form)), S_OK);
    }
    EXPECT_EQ(form->GetPriority(), 10u);
    EXPECT_EQ(form->IsFilter(), 0);
    ISrvGuiObj* gui = nullptr;
    ASSERT_EQ(form->QueryInterface(IID_ISrvGuiObj, reinterpret_cast<void**>(&gui)), S_OK);
    EXPECT_EQ(gui->CreateGui(nullptr), nullptr);
    gui->Release();
    const char* message = reinterpret_cast<const char*>(1);
    EXPECT_EQ(form->GetMessage(&message), S_FALSE);
    EXPECT_EQ(message, nullptr);
    EXPECT_EQ(form->SetItem(nullptr), S_OK);
    form->Release();
    EXPECT_EQ(counts.m_objects, 0);
}

}  // namespace
