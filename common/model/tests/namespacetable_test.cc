// The name-space table: registration with and without replacing, lookup
// by case-sensitive name, removal down to an empty table, and the one
// reference each entry holds, counted on fake objects that outlive every
// table holding them (taken on entry, given up on removal, replacement and
// destruction, also when a released object calls back into the table).
#include <gtest/gtest.h>

#include <functional>

#include "common/model/namespacetable.h"

namespace {

// An object that counts its references and runs a hook when the last goes.
class CountedObject : public IUnknown {
public:
    STDMETHODIMP QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        if (--m_refs == 0 && m_onLast)
            m_onLast();
        return m_refs;
    }

    ULONG m_refs = 1;  // the test's own
    std::function<void()> m_onLast;
};

TEST(ClNameSpaceTable, RegisterWithoutReplaceKeepsTheFirst)
{
    CountedObject first, second;
    ClNameSpaceTable table;
    EXPECT_EQ(table.Register("A", &first, 0), S_OK);
    EXPECT_EQ(table.Register("A", &second, 0), E_FAIL);
    EXPECT_EQ(first.m_refs, 2u);
    EXPECT_EQ(second.m_refs, 1u);
    IUnknown* got = nullptr;
    ASSERT_EQ(table.Get("A", &got), S_OK);
    EXPECT_EQ(got, &first);
    EXPECT_EQ(first.m_refs, 3u);
    got->Release();
    EXPECT_EQ(table.GetHashTableSize(), ClNameSpaceTable::kBuckets);
}

TEST(ClNameSpaceTable, ReplaceReleasesTheOldObjectOnce)
{
    CountedObject first, second;
    ClNameSpaceTable table;
    ASSERT_EQ(table.Register("A", &first, 0), S_OK);
    EXPECT_EQ(table.Register("A", &second, 1), S_OK);
    EXPECT_EQ(first.m_refs, 1u);
    EXPECT_EQ(second.m_refs, 2u);
    // Replacing an object by itself keeps its one table reference.
    EXPECT_EQ(table.Register("A", &second, 1), S_OK);
    EXPECT_EQ(second.m_refs, 2u);
    EXPECT_EQ(table.GetCount(), 1);
    // A new name with the replace flag is simply entered.
    EXPECT_EQ(table.Register("B", &first, 1), S_OK);
    EXPECT_EQ(first.m_refs, 2u);
}

TEST(ClNameSpaceTable, NamesAreCaseSensitive)
{
    CountedObject object;
    ClNameSpaceTable table;
    ASSERT_EQ(table.Register("A", &object, 0), S_OK);
    IUnknown* got = &object;
    EXPECT_EQ(table.Get("a", &got), E_FAIL);
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(table.UnRegister("a"), E_FAIL);
    EXPECT_EQ(table.Register("a", &object, 0), S_OK);
    EXPECT_EQ(table.GetCount(), 2);
    EXPECT_EQ(object.m_refs, 3u);
}

TEST(ClNameSpaceTable, UnRegisterTheLastNameEmptiesTheTable)
{
    CountedObject object;
    ClNameSpaceTable table;
    ASSERT_EQ(table.Register("store", &object, 0), S_OK);
    EXPECT_EQ(table.UnRegister("store"), S_OK);
    EXPECT_EQ(object.m_refs, 1u);
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_EQ(table.UnRegister("store"), E_FAIL);
    // The next registration works as on a new table.
    EXPECT_EQ(table.Register("store", &object, 0), S_OK);
    EXPECT_EQ(table.GetHashTableSize(), ClNameSpaceTable::kBuckets);
    IUnknown* got = nullptr;
    ASSERT_EQ(table.Get("store", &got), S_OK);
    got->Release();
}

TEST(ClNameSpaceTable, DestroyingReleasesEveryObjectOnce)
{
    CountedObject first, second;
    {
        ClNameSpaceTable table;
        ASSERT_EQ(table.Register("A", &first, 0), S_OK);
        ASSERT_EQ(table.Register("B", &second, 0), S_OK);
    }
    EXPECT_EQ(first.m_refs, 1u);
    EXPECT_EQ(second.m_refs, 1u);
}

// An object whose last release removes another name from the table, as a
// storage that unregisters its companions when it goes; by then its own
// entry is gone, so a dying object is never handed out.
TEST(ClNameSpaceTable, ReleasedObjectMayCallBackIntoTheTable)
{
    CountedObject storage, companion;
    ClNameSpaceTable table;
    ASSERT_EQ(table.Register("storage", &storage, 0), S_OK);
    ASSERT_EQ(table.Register("companion", &companion, 0), S_OK);
    HRESULT lookup = S_FALSE;
    HRESULT callback = S_FALSE;
    storage.m_onLast = [&] {
        IUnknown* got = nullptr;
        lookup = table.Get("storage", &got);
        callback = table.UnRegister("companion");
    };
    storage.Release();  // the test's own reference; the table's is the last
    ASSERT_EQ(table.UnRegister("storage"), S_OK);
    EXPECT_EQ(lookup, E_FAIL);
    EXPECT_EQ(callback, S_OK);
    EXPECT_EQ(companion.m_refs, 1u);
    EXPECT_TRUE(table.IsEmpty());
}

TEST(ClNameSpaceTable, NullArgumentsAreRefused)
{
    CountedObject object;
    ClNameSpaceTable table;
    EXPECT_EQ(table.Register(nullptr, &object, 0), E_INVALIDARG);
    EXPECT_EQ(table.Register("A", nullptr, 0), E_INVALIDARG);
    EXPECT_EQ(table.Get("A", nullptr), E_POINTER);
    IUnknown* got = &object;
    EXPECT_EQ(table.Get(nullptr, &got), E_FAIL);
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(table.UnRegister(nullptr), E_FAIL);
    EXPECT_EQ(object.m_refs, 1u);
}

TEST(ClNameSpaceTable, ProcessTableAndRunTimeClass)
{
    EXPECT_TRUE(OvcNameSpaceTable.IsKindOf(RUNTIME_CLASS(ClNameSpaceTable)));
    CountedObject object;
    ASSERT_EQ(OvcNameSpaceTable.Register("test.process", &object, 0), S_OK);
    EXPECT_EQ(OvcNameSpaceTable.UnRegister("test.process"), S_OK);
    EXPECT_EQ(object.m_refs, 1u);
}

}  // namespace
