// Marks: a mark of a kind stays as first set and fires one event; removing
// fires none and takes one kind or all; a document's rows share its marks
// whatever their field ids; a folder is keyed by its whole store pointer,
// which its event carries whole; a folder object without a current folder
// cannot be marked; the marks object holds the server lock while it lives.
// Events are heard by a recording dispatch sink.
#include <gtest/gtest.h>

#include <vector>

#include "platform/framework/olelock.h"
#include "storage/objects/tavdoc.h"
#include "storage/objects/tavmarkobj.h"
#include "storage/tests/tavobjectkit.h"

using tavtest::InitWith;
using tavtest::NewObject;

namespace {

struct ClHeardEvent {
    DISPID m_id;
    // The arguments are plain copies that own nothing, which suits the integers checked here. A
    // string or interface pointer would not be kept alive beyond the call.
    std::vector<VARIANT> m_args;  // first argument first
};

// The sink is a member of the fixture, so Release only counts and never deletes. The count starts
// at 1 for the fixture, and TearDown expects it back there once the connection is cut.
class ClRecordingMarkSink final : public IDispatch {
public:
    STDMETHOD(QueryInterface)(REFIID iid, void** object) override
    {
        // A connection point asks the sink for its event interface during Advise, so the events'
        // id has to be answered; such events are called through plain IDispatch.
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, DIID_TavMarkEvents)) {
            AddRef();
            *object = static_cast<IDispatch*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override { return --m_refs; }
    STDMETHOD(GetTypeInfoCount)(UINT*) override { return E_NOTIMPL; }
    STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHOD(Invoke)(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override
    {
        ClHeardEvent event{id, {}};
        // Testing before the decrement lets the unsigned index stop at 0, also for an event
        // without arguments. With two arguments, rgvarg[1] is stored first and rgvarg[0] second.
        for (UINT i = params->cArgs; i-- > 0;)
            event.m_args.push_back(params->rgvarg[i]);  // they arrive last-first
        m_events.push_back(event);
        return S_OK;
    }

    ULONG m_refs = 1;
    std::vector<ClHeardEvent> m_events;
};

// A folder view's current object: a folder of store with handle (0: none).
class ClFakeFolderObj final : public TavCurObj {
public:
    // The fake lives on the stack, so its reference counts are constant. It never follows the
    // store pointer, which allows made-up addresses.
    ClFakeFolderObj(ACCESS_DOC_BASE* store, uintptr_t handle) : m_store(store), m_handle(handle) {}
    STDMETHOD(QueryInterface)(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return 1; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD_(BOOL, IsFolder)() override { return TRUE; }
    STDMETHOD_(ACCESS_DOC_BASE*, GetAttrSource)() override { return m_store; }
    // For a folder the handle itself travels in the pointer, so the result must not be
    // dereferenced when IsFolder is true. Handle 0 arrives as null.
    STDMETHOD_(const ClDocId*, GetDocId)() override { return reinterpret_cast<const ClDocId*>(m_handle); }
    STDMETHOD(Clone)(void**) override { return E_FAIL; }
    STDMETHOD(CopyDocId)(ClDocId*) override { return E_FAIL; }
    STDMETHOD_(const CString*, GetFileName)() override { return nullptr; }
    STDMETHOD_(BOOL, IsBaseDocument)() override { return FALSE; }
    STDMETHOD(AddToBase)(IUnknown*) override { return E_NOTIMPL; }
    STDMETHOD(DeleteFromBase)(IUnknown*) override { return E_NOTIMPL; }

private:
    ACCESS_DOC_BASE* m_store;
    uintptr_t m_handle;
};

class TavMarksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The count is taken before the marks object exists, because TearDown measures that
        // object's lock against it.
        m_locksBefore = AfxOleGetLockCount();
        // Made as the storage makes it, and kept at hand for its maps.
        m_object = new ClTavMarkObj;
        ASSERT_EQ(m_object->ExternalQueryInterface(&IID_TavMarks, reinterpret_cast<void**>(&m_marks)), S_OK);
        // This drops the reference from creation and leaves m_marks as the only one. m_object is a
        // bare pointer to the same object and is valid only until m_marks is released.
        m_object->ExternalRelease();
        IConnectionPointContainer* container = nullptr;
        ASSERT_EQ(m_marks->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)),
                  S_OK);
        ASSERT_EQ(container->FindConnectionPoint(DIID_TavMarkEvents, &m_point), S_OK);
        container->Release();
        // The cookie is what Unadvise needs later, and the point is kept for the same reason.
        ASSERT_EQ(m_point->Advise(&m_sink, &m_cookie), S_OK);
    }
    void TearDown() override
    {
        // The connection is cut and the point released first, so that m_marks holds the last
        // reference when the locks are compared.
        m_point->Unadvise(m_cookie);
        m_point->Release();
        // The documents are released only after both comparisons, so the one extra lock is the
        // marks object's and not theirs.
        EXPECT_EQ(AfxOleGetLockCount(), m_locksBefore + 1);
        m_marks->Release();
        EXPECT_EQ(AfxOleGetLockCount(), m_locksBefore);
        EXPECT_EQ(m_sink.m_refs, 1u);
        for (TavCurObj* doc : m_docs)
            doc->Release();
    }
    // The fixture releases the document in TearDown; tests only borrow the pointer.
    TavCurObj* Doc(DWORD number, DWORD field)
    {
        TavCurObj* doc = NewObject<TavCurObj>(RUNTIME_CLASS(ClTavDoc), IID_TavCurObj);
        TAV_DOC_INIT record{ClDocId(number, field), nullptr};
        EXPECT_EQ(InitWith(doc, &record, sizeof record), S_OK);
        m_docs.push_back(doc);
        return doc;
    }
    LONG m_locksBefore = 0;
    ClTavMarkObj* m_object = nullptr;
    TavMarks* m_marks = nullptr;
    IConnectionPoint* m_point = nullptr;
    DWORD m_cookie = 0;
    ClRecordingMarkSink m_sink;
    std::vector<TavCurObj*> m_docs;
};

TEST_F(TavMarksTest, AMarkStaysAsFirstSetAndFiresOnce)
{
    TavCurObj* doc = Doc(42, 0x10000);
    EXPECT_EQ(m_marks->SetMark(doc, 1, 7), S_OK);
    // Setting the mark again succeeds but changes nothing, so S_OK does not mean that the new
    // value was stored.
    EXPECT_EQ(m_marks->SetMark(doc, 1, 9), S_OK);
    int value = 0;
    EXPECT_TRUE(m_marks->GetMark(doc, 1, &value));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(m_marks->IsMarked(doc, 1), 1);
    EXPECT_EQ(m_marks->IsMarked(doc, 2), 0);
    ASSERT_EQ(m_sink.m_events.size(), 1u);
    // Document events have id 1 and carry only the document number; the field id 0x10000 does not
    // appear in them.
    EXPECT_EQ(m_sink.m_events[0].m_id, 1);
    ASSERT_EQ(m_sink.m_events[0].m_args.size(), 1u);
    EXPECT_EQ(m_sink.m_events[0].m_args[0].vt, VT_I4);
    EXPECT_EQ(m_sink.m_events[0].m_args[0].lVal, 42);
}

TEST_F(TavMarksTest, KindsAreRemovedApartAndTogetherWithoutEvents)
{
    TavCurObj* doc = Doc(5, 0);
    TavCurObj* other = Doc(6, 0);
    ASSERT_EQ(m_marks->SetMark(doc, 1, 10), S_OK);
    ASSERT_EQ(m_marks->SetMark(doc, 2, 20), S_OK);
    ASSERT_EQ(m_marks->SetMark(other, 1, 30), S_OK);
    // Comparing with the count before the removals keeps the check independent of how many events
    // the marks themselves fired.
    const size_t fired = m_sink.m_events.size();
    // The kind is passed by pointer so that null can stand for all kinds.
    int kind = 1;
    EXPECT_EQ(m_marks->RemoveMarks(doc, &kind), S_OK);
    EXPECT_EQ(m_marks->IsMarked(doc, 1), 0);
    EXPECT_EQ(m_marks->IsMarked(doc, 2), 1);
    EXPECT_EQ(m_marks->IsMarked(other, 1), 1);
    EXPECT_EQ(m_marks->RemoveMarks(doc, nullptr), S_OK);
    EXPECT_EQ(m_marks->IsMarked(doc, 2), 0);
    EXPECT_EQ(m_marks->IsMarked(other, 1), 1);
    EXPECT_EQ(m_sink.m_events.size(), fired);
    // The last entry gone, the buckets go too, and come back for the next.
    EXPECT_TRUE(m_object->GetDocMarks().HasBuckets());
    EXPECT_EQ(m_marks->RemoveMarks(other, nullptr), S_OK);
    EXPECT_FALSE(m_object->GetDocMarks().HasBuckets());
    EXPECT_EQ(m_marks->SetMark(other, 3, 1), S_OK);
    EXPECT_EQ(m_marks->IsMarked(other, 3), 1);
    // Removing from a null object gives E_POINTER, whereas setting a mark on one gives E_FAIL.
    EXPECT_EQ(m_marks->RemoveMarks(nullptr, nullptr), E_POINTER);
}

TEST_F(TavMarksTest, RowsOfOneDocumentShareItsMarks)
{
    TavCurObj* row1 = Doc(8, 0x10000);
    // Only the number 8 makes the key, so the second row finds the first row's 44, and its own
    // attempt to set 45 fires nothing.
    TavCurObj* row2 = Doc(8, 0x20003);
    ASSERT_EQ(m_marks->SetMark(row1, 4, 44), S_OK);
    int value = 0;
    EXPECT_TRUE(m_marks->GetMark(row2, 4, &value));
    EXPECT_EQ(value, 44);
    EXPECT_EQ(m_marks->SetMark(row2, 4, 45), S_OK);
    EXPECT_EQ(m_sink.m_events.size(), 1u);
}

TEST_F(TavMarksTest, AFolderIsKeyedAndAnnouncedByItsWholeStorePointer)
{
    // Two stores whose addresses differ only above 32 bits hash alike.
    auto* low = reinterpret_cast<ACCESS_DOC_BASE*>(static_cast<uintptr_t>(0x0000000100001230ULL));
    // Both addresses have 0x00001230 as the last eight hex digits' low part and the same low half,
    // so a key cut to 32 bits would take the stores for one. They are invented and serve as keys
    // only; following them would crash.
    auto* high = reinterpret_cast<ACCESS_DOC_BASE*>(static_cast<uintptr_t>(0x7FFF000100001230ULL));
    // Both folders have handle 0x77, which leaves the store as the only difference.
    ClFakeFolderObj folderLow(low, 0x77), folderHigh(high, 0x77);
    ASSERT_EQ(m_marks->SetMark(&folderHigh, 2, 5), S_OK);
    EXPECT_EQ(m_marks->IsMarked(&folderHigh, 2), 1);
    EXPECT_EQ(m_marks->IsMarked(&folderLow, 2), 0);
    ASSERT_EQ(m_sink.m_events.size(), 1u);
    const ClHeardEvent& event = m_sink.m_events[0];
    EXPECT_EQ(event.m_id, 2);
    ASSERT_EQ(event.m_args.size(), 2u);
    // The store needs 64 bits and comes first as VT_I8; the folder handle follows as VT_I4.
    EXPECT_EQ(event.m_args[0].vt, VT_I8);
    EXPECT_EQ(static_cast<uintptr_t>(event.m_args[0].llVal), reinterpret_cast<uintptr_t>(high));
    EXPECT_EQ(event.m_args[1].vt, VT_I4);
    EXPECT_EQ(event.m_args[1].lVal, 0x77);

    // Folder marks and document marks live apart.
    TavCurObj* doc = Doc(0x77, 0);
    EXPECT_EQ(m_marks->IsMarked(doc, 2), 0);
    // Removing from a folder without marks succeeds and must leave the other store's entry alone.
    EXPECT_EQ(m_marks->RemoveMarks(&folderLow, nullptr), S_OK);
    EXPECT_EQ(m_marks->IsMarked(&folderHigh, 2), 1);
    EXPECT_EQ(m_marks->RemoveMarks(&folderHigh, nullptr), S_OK);
    EXPECT_EQ(m_marks->IsMarked(&folderHigh, 2), 0);
}

TEST_F(TavMarksTest, ObjectsWithoutAKeyCannotBeMarked)
{
    auto* store = reinterpret_cast<ACCESS_DOC_BASE*>(static_cast<uintptr_t>(0x1000));
    // A folder needs both parts of its key: the first object lacks the handle, the second the
    // store.
    ClFakeFolderObj noFolder(store, 0), noStore(nullptr, 5);
    // The value 3 must survive, since a failed GetMark leaves its output untouched.
    int value = 3;
    for (TavCurObj* object : {static_cast<TavCurObj*>(&noFolder), static_cast<TavCurObj*>(&noStore)}) {
        EXPECT_EQ(m_marks->SetMark(object, 1, 1), E_FAIL);
        EXPECT_FALSE(m_marks->GetMark(object, 1, &value));
        // Having nothing to remove is not an error, even for an object that could never be marked.
        EXPECT_EQ(m_marks->RemoveMarks(object, nullptr), S_OK);
    }
    EXPECT_EQ(value, 3);
    EXPECT_EQ(m_marks->SetMark(nullptr, 1, 1), E_FAIL);
    EXPECT_FALSE(m_marks->GetMark(nullptr, 1, &value));
    EXPECT_FALSE(m_marks->GetMark(Doc(1, 0), 1, nullptr));
    // A refused mark must not be announced either.
    EXPECT_TRUE(m_sink.m_events.empty());
}

}  // namespace
