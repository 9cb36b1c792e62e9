// The server file's four entry points, called as the program calls them:
// every class id of the server's table gives a class factory once its
// class is served and CLASS_E_CLASSNOTAVAILABLE before, as an unknown
// class id does; DllCanUnloadNow follows the lock count; nothing is
// registered.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/framework/olelock.h"
#include "storage/tavclassids.h"
#include "storage/tests/server/tavserverkit.h"

namespace {

// The classes the server serves so far.
const std::set<std::string> kServed = {
    "ClSchIAllBase",
    "ClSchSysBase",
    "ClSchTreeBase",
    "ClTavAttrib",
    "ClTavBackRefFolder",
    "ClTavBaseParam",
    "ClTavBmkFolder",
    "ClTavBmkName",
    "ClTavBmkPos",
    "ClTavBoolAttr",
    "ClTavCabFileStorage",
    "ClTavClonType",
    "ClTavDate",
    "ClTavDateFolder",
    "ClTavDirectRef",
    "ClTavDirFolder",
    "ClTavDocContents",
    "ClTavDocListFolder",
    "ClTavFavDbAttr",
    "ClTavFileFileStorage",
    "ClTavFmtAttr",
    "ClTavFName",
    "ClTavFPath",
    "ClTavFind",
    "ClTavFolder",
    "ClTavFoundFolder",
    "ClTavRefAnchor",
    "ClTavRefType",
    "ClTavStatus",
    "ClTavStorage",
    "ClTavText",
};

// The tests call through pointers bound by name, and a file that did not load leaves them all
// null. SetUp stops each test before such a call; the two registration pointers are checked by the
// test that uses them.
class TavModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(TavServerFile().m_module, nullptr);
        ASSERT_NE(TavServerFile().m_getClassObject, nullptr);
        ASSERT_NE(TavServerFile().m_canUnloadNow, nullptr);
    }
};

TEST_F(TavModuleTest, EveryClassIdOfTheTableAndAnUnknownOne)
{
    for (const TAV_CLASS_ID& id : g_tavClassIds) {
        // Starts as a value other than null, so the check below shows that a refusal clears the
        // pointer.
        void* object = reinterpret_cast<void*>(1);
        const HRESULT hr = TavServerFile().m_getClassObject(id.clsid, IID_IClassFactory, &object);
        // The class name decides whether an entry must be served, while the messages name the
        // entry by its progId.
        if (!kServed.count(id.className)) {
            EXPECT_EQ(hr, CLASS_E_CLASSNOTAVAILABLE) << id.progId;
            EXPECT_EQ(object, nullptr) << id.progId;
            continue;
        }
        ASSERT_EQ(hr, S_OK) << id.progId;
        auto* factory = static_cast<IClassFactory*>(object);
        IUnknown* made = nullptr;
        // The object is made without a configuration, so this covers bare creation and release,
        // not initialisation.
        EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&made)), S_OK)
            << id.progId;
        if (made)
            made->Release();
        factory->Release();
    }
    // Differs from the cabinet storage's id, used further down, by one in its first number
    // (0x24488D83 against 0x24488D82), so a near match must be refused too.
    const CLSID unknown = {0x24488D83, 0x347C, 0x11D3, {0x92, 0xF7, 0x00, 0x60, 0x52, 0x04, 0x9B, 0x36}};
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(TavServerFile().m_getClassObject(unknown, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    // With no place to put the result, the null pointer is reported and not the unknown class.
    EXPECT_EQ(TavServerFile().m_getClassObject(unknown, IID_IClassFactory, nullptr), E_POINTER);
}

TEST_F(TavModuleTest, TheTableHoldsThirtyOneDistinctClasses)
{
    // Asserted first, because the loop below runs up to this count and the set sizes are compared
    // with the same number.
    ASSERT_EQ(kTavClassCount, 31);
    std::set<std::string> progIds;
    std::set<std::string> names;
    for (int i = 0; i < kTavClassCount; ++i) {
        progIds.insert(g_tavClassIds[i].progId);
        names.insert(g_tavClassIds[i].className);
        // Each entry is compared with those before it, so each pair is met once: 31 * 30 / 2 = 465
        // comparisons. The names need no such loop, as a duplicate would leave a set with fewer
        // than 31 members.
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(IsEqualCLSID(g_tavClassIds[i].clsid, g_tavClassIds[j].clsid)) << i << " " << j;
    }
    EXPECT_EQ(progIds.size(), 31u);
    EXPECT_EQ(names.size(), 31u);
}

TEST_F(TavModuleTest, CanUnloadOnlyWithoutLocks)
{
    // The count belongs to the whole process. A lock left by an earlier test would falsify the
    // answers below, so the test stops here unless it starts from zero.
    ASSERT_EQ(AfxOleGetLockCount(), 0);
    EXPECT_EQ(TavServerFile().m_canUnloadNow(), S_OK);
    // A lock taken through a class factory.
    const CLSID cabinets = {0x24488D82, 0x347C, 0x11D3, {0x92, 0xF7, 0x00, 0x60, 0x52, 0x04, 0x9B, 0x36}};
    IClassFactory* factory = nullptr;
    ASSERT_EQ(TavServerFile().m_getClassObject(cabinets, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
              S_OK);
    // Each lock must be matched by an unlock, made while the factory is still held. After both,
    // the count is back at zero and the server may be unloaded again.
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(TavServerFile().m_canUnloadNow(), S_FALSE);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    factory->Release();
    EXPECT_EQ(TavServerFile().m_canUnloadNow(), S_OK);
    // A lock an object of the server takes while it lives (the marks
    // object does) counts the same.
    AfxOleLockApp();
    EXPECT_EQ(TavServerFile().m_canUnloadNow(), S_FALSE);
    AfxOleUnlockApp();
    EXPECT_EQ(TavServerFile().m_canUnloadNow(), S_OK);
}

TEST_F(TavModuleTest, NothingIsRegistered)
{
    ASSERT_NE(TavServerFile().m_register, nullptr);
    ASSERT_NE(TavServerFile().m_unregister, nullptr);
    // The two calls answer differently: registering is refused as not implemented, while
    // unregistering succeeds.
    EXPECT_EQ(TavServerFile().m_register(), E_NOTIMPL);
    EXPECT_EQ(TavServerFile().m_unregister(), S_OK);
}

}  // namespace
