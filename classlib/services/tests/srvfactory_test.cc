// Class factories: a factory makes uninitialised objects of its run-time
// class (aggregated only through IUnknown, and only when the class allows
// it), is found by class id for a server file's DllGetClassObject while it
// exists, and ClOleObjectFactory registers it as a local server's class
// object in the process's own table, counting the registrations that work.
#include <gtest/gtest.h>

#include "classlib/services/srvfactory.h"
#include "classlib/services/srvname.h"
#include "platform/com/combase.h"
#include "platform/framework/olelock.h"

namespace {

// {5D7E40A1-0C3B-4F7E-9A61-2B4C8E0F1A01} and ...02
constexpr CLSID kClsidName = {0x5D7E40A1, 0x0C3B, 0x4F7E, {0x9A, 0x61, 0x2B, 0x4C, 0x8E, 0x0F, 0x1A, 0x01}};
// This id differs from kClsidName only in its last byte, so a lookup that compared less than the
// whole id would confuse the two classes.
constexpr CLSID kClsidPlain = {0x5D7E40A1, 0x0C3B, 0x4F7E, {0x9A, 0x61, 0x2B, 0x4C, 0x8E, 0x0F, 0x1A, 0x02}};

// Not aggregatable.
class ClPlainObject : public CCmdTarget {
    DECLARE_DYNCREATE(ClPlainObject)
};
IMPLEMENT_DYNCREATE(ClPlainObject, CCmdTarget)

class ClOuter final : public IUnknown {
public:
    // Every request is refused, so a successful query in the aggregation test can only have been
    // answered by the inner object.
    STDMETHOD(QueryInterface)(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The object lives on the stack, so the count is only recorded and reaching zero deletes
    // nothing.
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override { return --m_refs; }
    ULONG m_refs = 1;
};

IClassFactory* FactoryOf(COleObjectFactory& factory)
{
    // GetInterface adds no reference, so callers must not release the result and may use it only
    // while the factory exists.
    return reinterpret_cast<IClassFactory*>(factory.GetInterface(&IID_IClassFactory));
}

}  // namespace

TEST(COleObjectFactory, MakesUninitialisedObjectsOfItsClass)
{
    COleObjectFactory names(kClsidName, RUNTIME_CLASS(ClSfcName), FALSE, "Orv.Name.1");
    COleObjectFactory plain(kClsidPlain, RUNTIME_CLASS(ClPlainObject), FALSE, nullptr);
    EXPECT_EQ(names.GetProgID(), "Orv.Name.1");
    IClassFactory* factory = FactoryOf(names);

    ISrvName* name = nullptr;
    // CreateInstance only constructs the object. Nobody calls its Init, so the name read next is
    // still the empty default.
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_ISrvName, reinterpret_cast<void**>(&name)), S_OK);
    EXPECT_STREQ(name->GetName(), "") << "not initialised";
    name->Release();

    ClOuter outer;
    IUnknown* inner = nullptr;
    // An aggregate must be asked for IUnknown first: the outer object needs the inner unknown,
    // which keeps its own count and doesn't delegate.
    ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&inner)), S_OK);
    ASSERT_EQ(inner->QueryInterface(IID_ISrvName, reinterpret_cast<void**>(&name)), S_OK);
    // The count goes from 1 to 2 because the ISrvName reference is passed on to the outer object.
    // Releasing name takes it back to 1, while inner->Release drops the inner object's own count.
    EXPECT_EQ(outer.m_refs, 2u) << "interfaces of an aggregate count on the outer object";
    name->Release();
    inner->Release();

    // The pointer starts non-null, so finding it null afterwards proves that the failing call
    // cleared it.
    void* refused = &outer;
    EXPECT_EQ(factory->CreateInstance(&outer, IID_ISrvName, &refused), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(refused, nullptr);
    // Here the requested interface is the permitted IUnknown, so the refusal comes from the class,
    // which never enables aggregation.
    EXPECT_EQ(FactoryOf(plain)->CreateInstance(&outer, IID_IUnknown, &refused), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_ISrvName, nullptr), E_POINTER);

    // The checks compare with this starting count instead of zero, so they hold whatever else is
    // keeping the module locked at the time.
    const LONG locks = AfxOleGetLockCount();
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(AfxOleGetLockCount(), locks + 1);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    EXPECT_EQ(AfxOleGetLockCount(), locks);
}

TEST(COleObjectFactory, FoundByClassIdWhileItExists)
{
    // Declared outside the block because the same pointer is passed again after the factory has
    // been destroyed.
    IClassFactory* found = nullptr;
    {
        COleObjectFactory names(kClsidName, RUNTIME_CLASS(ClSfcName), FALSE, nullptr);
        ASSERT_EQ(AfxDllGetClassObject(kClsidName, IID_IClassFactory, reinterpret_cast<void**>(&found)), S_OK);
        EXPECT_EQ(found, FactoryOf(names));
        // Unlike the pointer from FactoryOf, this one came with a reference that has to be given
        // back before the factory goes out of scope.
        found->Release();
        void* other = &names;
        EXPECT_EQ(AfxDllGetClassObject(kClsidPlain, IID_IClassFactory, &other), CLASS_E_CLASSNOTAVAILABLE);
        EXPECT_EQ(other, nullptr);
    }
    EXPECT_EQ(AfxDllGetClassObject(kClsidName, IID_IClassFactory, reinterpret_cast<void**>(&found)),
              CLASS_E_CLASSNOTAVAILABLE);
}

TEST(ClOleObjectFactory, RegistersAsTheLocalServersClassObjectInThisProcess)
{
    // The count is shared by the whole process, so the test measures differences from this value.
    const LONG before = ClOleObjectFactory::GetRegistrationCount();
    {
        ClOleObjectFactory names(kClsidName, RUNTIME_CLASS(ClSfcName), FALSE, "Orv.Name.1");
        EXPECT_FALSE(names.IsRegistered());
        ASSERT_TRUE(names.RegisterClassObject());
        EXPECT_TRUE(names.IsRegistered());
        EXPECT_EQ(ClOleObjectFactory::GetRegistrationCount(), before + 1);

        ISrvName* name = nullptr;
        // The object is created through the class object registered above. The same call after the
        // block fails, which shows that the registration is what made it work.
        ASSERT_EQ(CoCreateInstance(kClsidName, nullptr, CLSCTX_LOCAL_SERVER, IID_ISrvName,
                                   reinterpret_cast<void**>(&name)),
                  S_OK);
        name->Release();
        EXPECT_EQ(CoCreateInstance(kClsidName, nullptr, CLSCTX_INPROC_SERVER, IID_ISrvName,
                                   reinterpret_cast<void**>(&name)),
                  REGDB_E_CLASSNOTREG)
            << "registered for the local-server context only";

        // The repeated call must neither register a second time nor raise the count, which stays
        // at before + 1.
        EXPECT_FALSE(names.RegisterClassObject()) << "registered already";
        EXPECT_EQ(ClOleObjectFactory::GetRegistrationCount(), before + 1);

        ClOleObjectFactory second(kClsidPlain, RUNTIME_CLASS(ClPlainObject), TRUE, nullptr);
        EXPECT_TRUE(second.RegisterClassObject());
        EXPECT_EQ(ClOleObjectFactory::GetRegistrationCount(), before + 2) << "one count for every instance";
        // This factory is withdrawn by an explicit call, whereas names is left registered so that
        // its destructor has to do the work.
        second.Revoke();
        EXPECT_FALSE(second.IsRegistered());
    }
    ISrvName* name = nullptr;
    EXPECT_EQ(CoCreateInstance(kClsidName, nullptr, CLSCTX_LOCAL_SERVER, IID_ISrvName,
                               reinterpret_cast<void**>(&name)),
              REGDB_E_CLASSNOTREG)
        << "a destroyed factory is withdrawn";
}
