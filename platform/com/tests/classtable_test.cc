// The COM run time without servers: class objects registered at run time
// create objects, anything else is REGDB_E_CLASSNOTREG, revoking releases
// the class object; initialisation counts per thread; ProgIDs and class ids
// map through HKEY_CLASSES_ROOT of the registry stand-in.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <thread>

#include "platform/com/combase.h"
#include "platform/com/tests/testserver/testserver.h"
#include "platform/win/registry.h"

namespace {

// A class object made in the test itself, counting its references.
class ClCountingFactory final : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Counts from 0, unlike a heap object made with one reference, so m_refs shows just the
    // references others hold. Release deletes nothing, since the test keeps the factory on its
    // stack.
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override { return --m_refs; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        // Counted before the interface is asked for, so a create that ends in E_NOINTERFACE counts
        // too.
        ++m_made;
        return QueryInterface(iid, object);  // the factory stands in for its own product
    }
    STDMETHODIMP LockServer(BOOL lock) override { return S_OK; }

    ULONG m_refs = 0;
    int m_made = 0;
};

TEST(ClassTable, RegisteredClassesCreateObjects)
{
    ClCountingFactory factory;
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(kClsidTestObject, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
              S_OK);
    EXPECT_NE(cookie, 0u);
    // The registration itself holds exactly one reference.
    EXPECT_EQ(factory.m_refs, 1u);

    IUnknown* object = nullptr;
    ASSERT_EQ(CoCreateInstance(kClsidTestObject, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&object)),
              S_OK);
    EXPECT_EQ(object, &factory);
    EXPECT_EQ(factory.m_made, 1);
    // Gives back the reference the creation handed out. As the product is the factory itself, a
    // reference left over here would show in the zero expected after the revoke.
    object->Release();

    // Another class, or only a context the class was not registered for.
    object = reinterpret_cast<IUnknown*>(&factory);
    EXPECT_EQ(CoCreateInstance(kClsidTestUnknown, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&object)),
              REGDB_E_CLASSNOTREG);
    // The pointer was set to a non-null value before the call, so this proves that a failed
    // creation writes null.
    EXPECT_EQ(object, nullptr);
    // The class was registered for CLSCTX_INPROC_SERVER only, so asking for a local server alone
    // finds no match although the class id is known.
    EXPECT_EQ(CoCreateInstance(kClsidTestObject, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              REGDB_E_CLASSNOTREG);
    // The class object's own answer to an interface it lacks.
    EXPECT_EQ(CoGetClassObject(kClsidTestObject, CLSCTX_INPROC_SERVER, nullptr, kIidTestValue,
                               reinterpret_cast<void**>(&object)),
              E_NOINTERFACE);

    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
    // Revoking drops the registration's reference, 1 to 0, and uses up the cookie: the second
    // revoke finds nothing.
    EXPECT_EQ(factory.m_refs, 0u);
    EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_OBJNOTREG);
    EXPECT_EQ(CoCreateInstance(kClsidTestObject, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&object)),
              REGDB_E_CLASSNOTREG);
}

TEST(ClassTable, InitialisationCountsPerThread)
{
    // The first initialisation on a thread answers S_OK and nested ones S_FALSE, whichever of the
    // three functions is called; this thread's count reaches 3.
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_EQ(OleInitialize(nullptr), S_FALSE);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
    // A new thread starts from its own count of 0, so it gets S_OK, and may choose another
    // threading model, while this thread is still initialised.
    std::thread([] { EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); }).join();
    CoUninitialize();
    OleUninitialize();
    CoUninitialize();
    CoUninitialize();  // one too many changes nothing
    // Three calls bring the count from 3 to 0 and the fourth leaves it there, so S_OK comes back
    // as on a first initialisation.
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    CoUninitialize();
}

TEST(ClassTable, ProgIdsComeFromClassesRoot)
{
    std::string folder = (std::filesystem::temp_directory_path() / "orvprogidXXXXXX").string();
    // mkdtemp replaces the six X characters in place, so folder holds the real name from here on.
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    RegSetStorageFolder(folder);
    ASSERT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, "Orv.Test\\CLSID", REG_SZ, "{6A1C1E10-3B7F-4C55-9E6B-0F3D2A8B7C01}", 0),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, "CLSID\\{6A1C1E10-3B7F-4C55-9E6B-0F3D2A8B7C01}\\ProgID", REG_SZ,
                           "Orv.Test.1", 0),
              ERROR_SUCCESS);
    // The class id lacks its braces, so the key is found but the text does not parse.
    ASSERT_EQ(RegSetValueA(HKEY_CLASSES_ROOT, "Orv.Broken\\CLSID", REG_SZ, "6A1C1E10-3B7F-4C55-9E6B-0F3D2A8B7C01", 0),
              ERROR_SUCCESS);

    CLSID clsid = GUID_NULL;
    // Registered as "Orv.Test" and found as "orv.test": the lookup ignores case.
    EXPECT_EQ(CLSIDFromProgID(u"orv.test", &clsid), S_OK);
    EXPECT_TRUE(IsEqualCLSID(clsid, kClsidTestObject));
    EXPECT_EQ(CLSIDFromProgID(u"Orv.Missing", &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(CLSIDFromProgID(u"Orv.Broken", &clsid), CO_E_CLASSSTRING);
    // clsid held a valid id after the first lookup, so this shows that a failure resets it and
    // leaves no earlier result behind.
    EXPECT_TRUE(IsEqualCLSID(clsid, GUID_NULL));

    LPOLESTR progId = nullptr;
    ASSERT_EQ(ProgIDFromCLSID(kClsidTestObject, &progId), S_OK);
    EXPECT_EQ(std::u16string(progId), u"Orv.Test.1");
    CoTaskMemFree(progId);
    EXPECT_EQ(ProgIDFromCLSID(kClsidTestUnknown, &progId), REGDB_E_CLASSNOTREG);
    // progId still held the freed pointer before the failed call, so the null must come from the
    // call itself.
    EXPECT_EQ(progId, nullptr);

    RegSetStorageFolder(folder + "/unused");
    std::filesystem::remove_all(folder);
}

}  // namespace
