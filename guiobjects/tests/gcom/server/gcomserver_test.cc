// The GUI objects server file as its creators load it: the class table
// answered by DllGetClassObject (a folder document's factory makes an
// object that answers ISrvGuiObj; the single-control shift trees answer
// the navigator's interfaces; an unknown class gets
// CLASS_E_CLASSNOTAVAILABLE),
// DllCanUnloadNow refusing while a folder document or a factory is held
// (a lone inquiry tree holds nothing),
// and the two registration entry points that touch no registry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "classlib/services/srvinidata.h"
#include "classlib/services/srvobjid.h"
#include "classlib/ui/srvguiobj.h"
#include "guiobjects/orvnavifaces.h"
#include "platform/com/serverfile.h"
#include "platform/framework/olelock.h"
#include "platform/win/module.h"

namespace fs = std::filesystem;

namespace {

// {9AF17B60-C834-11D3-92EF-00605203251D}
constexpr CLSID kFolderDoc = {0x9AF17B60, 0xC834, 0x11D3, {0x92, 0xEF, 0x00, 0x60, 0x52, 0x03, 0x25, 0x1D}};
// {ACB52AF0-F028-11D3-9325-00605203251D}
constexpr CLSID kPilot = {0xACB52AF0, 0xF028, 0x11D3, {0x93, 0x25, 0x00, 0x60, 0x52, 0x03, 0x25, 0x1D}};
// {E7BD81C0-F410-11D3-9328-00605203251D} and {47494AA0-34DD-11D5-B5EA-0050BA8550C5}
constexpr CLSID kPilotList = {0xE7BD81C0, 0xF410, 0x11D3, {0x93, 0x28, 0x00, 0x60, 0x52, 0x03, 0x25, 0x1D}};
constexpr CLSID kPilotListCD = {0x47494AA0, 0x34DD, 0x11D5, {0xB5, 0xEA, 0x00, 0x50, 0xBA, 0x85, 0x50, 0xC5}};
// {36C0C3A0-1C3B-11D4-935E-00605203251D}: the lists' own interface.
constexpr IID kComList = {0x36C0C3A0, 0x1C3B, 0x11D4, {0x93, 0x5E, 0x00, 0x60, 0x52, 0x03, 0x25, 0x1D}};
// {5B1B9FC0-DFD9-11D2-866F-04B002C10000}
constexpr CLSID kFind = {0x5B1B9FC0, 0xDFD9, 0x11D2, {0x86, 0x6F, 0x04, 0xB0, 0x02, 0xC1, 0x00, 0x00}};
// {FE59C3E0-0EB4-11D3-9233-00605203251D}: the document viewer.
constexpr CLSID kHtmlBrowse = {0xFE59C3E0, 0x0EB4, 0x11D3, {0x92, 0x33, 0x00, 0x60, 0x52, 0x03, 0x25, 0x1D}};
// {83B31562-3F58-11D3-923A-008048DA0463}: the inquiry tree.
constexpr CLSID kInqTree = {0x83B31562, 0x3F58, 0x11D3, {0x92, 0x3A, 0x00, 0x80, 0x48, 0xDA, 0x04, 0x63}};
// {C6E54440-69FE-11D3-923A-008048DA0463}: the shift tree view, not served yet.
constexpr CLSID kShiftTree = {0xC6E54440, 0x69FE, 0x11D3, {0x92, 0x3A, 0x00, 0x80, 0x48, 0xDA, 0x04, 0x63}};
// {DB2160AA-50FE-11D4-923C-008048DA0463}, {A51B1120-34E4-11D5-B5EA-0050BA8550C5}:
// the single-control shift trees.
constexpr CLSID kUnoShiftTree = {0xDB2160AA, 0x50FE, 0x11D4, {0x92, 0x3C, 0x00, 0x80, 0x48, 0xDA, 0x04, 0x63}};
constexpr CLSID kUnoShiftTreeCD = {0xA51B1120, 0x34E4, 0x11D5, {0xB5, 0xEA, 0x00, 0x50, 0xBA, 0x85, 0x50, 0xC5}};
// A made-up id that must stay outside the server's class table, since a test relies on the lookup
// failing for it.
constexpr CLSID kUnknown = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};

using RegisterFn = HRESULT(STDAPICALLTYPE*)();

// Every file under the registry stand-in's folder with its size and time.
std::map<std::string, std::string> RegistrySnapshot()
{
    // Maps each file's path to its size and write time joined by "@", so a 120-byte file gives
    // "120@" followed by its tick count. A rewrite that keeps the size still shows through the
    // time part.
    std::map<std::string, std::string> files;
    const char* dir = std::getenv("ORV_REGISTRY_DIR");
    // With the variable unset or the folder missing the map is empty, so files that appear between
    // two calls still make the snapshots differ.
    if (!dir || !fs::exists(dir))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        // Folders are skipped, so a new empty folder alone does not change the snapshot.
        if (entry.is_regular_file())
            files[entry.path().string()] = std::to_string(entry.file_size()) + "@" +
                                           std::to_string(entry.last_write_time().time_since_epoch().count());
    }
    return files;
}

// Loads the server file for each test and calls it only through its exported entry points, as a
// COM client would. The answer to "can unload" depends on everything still held in the process, so
// a test has to release each factory and object it takes, or a later check for S_OK may fail.
class ClGComServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // CoLoadLibrary takes a non-const string, hence the temporary whose buffer lives until the
        // call returns. FALSE leaves freeing the library to the caller, which TearDown does.
        m_library = CoLoadLibrary(std::u16string(u"OrvGCom.dll").data(), FALSE);
        ASSERT_NE(m_library, nullptr);
        m_getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(m_library, "DllGetClassObject"));
        m_canUnloadNow = reinterpret_cast<LPFNCANUNLOADNOW>(GetProcAddress(m_library, "DllCanUnloadNow"));
        ASSERT_NE(m_getClassObject, nullptr);
        ASSERT_NE(m_canUnloadNow, nullptr);
    }
    void TearDown() override
    {
        // TearDown runs even when an assertion in SetUp has failed, so the handle can still be
        // null here.
        if (m_library)
            CoFreeLibrary(m_library);
    }
    // Returns a factory reference that the caller must release. ASSERT macros cannot be used in a
    // function that returns a value, so a failure is only recorded here and callers check the
    // result for null themselves.
    IClassFactory* Factory(REFCLSID clsid)
    {
        IClassFactory* factory = nullptr;
        EXPECT_EQ(m_getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
        return factory;
    }

    HINSTANCE m_library = nullptr;
    // Both pointers lead into the loaded library and must not be called once TearDown has freed
    // it.
    LPFNGETCLASSOBJECT m_getClassObject = nullptr;
    LPFNCANUNLOADNOW m_canUnloadNow = nullptr;
};

TEST_F(ClGComServerTest, FolderDocumentFactoryMakesAGuiObject)
{
    for (const CLSID& clsid : {kFolderDoc, kFind, kPilot, kHtmlBrowse}) {
        IClassFactory* factory = Factory(clsid);
        ASSERT_NE(factory, nullptr);
        ISrvGuiObj* object = nullptr;
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_ISrvGuiObj, reinterpret_cast<void**>(&object)), S_OK);
        ASSERT_NE(object, nullptr);
        // Made without initialisation data, it has nothing to show.
        CREATESTRUCT cs{};
        // The zeroed structure names no parent window and carries no creation parameter, so a null
        // result is the expected answer, not an error.
        EXPECT_EQ(object->CreateGui(&cs), nullptr);
        object->Release();
        factory->Release();
    }
}

TEST_F(ClGComServerTest, PilotListFactoriesMakeFolderContentsLists)
{
    for (const CLSID& clsid : {kPilotList, kPilotListCD}) {
        IClassFactory* factory = Factory(clsid);
        ASSERT_NE(factory, nullptr);
        IUnknown* list = nullptr;
        // The object is asked for the lists' own interface and held as IUnknown, which every COM
        // interface starts with; that is enough for QueryInterface and Release.
        ASSERT_EQ(factory->CreateInstance(nullptr, kComList, reinterpret_cast<void**>(&list)), S_OK);
        ISrvGuiObj* object = nullptr;
        // QueryInterface adds a reference. It is given back at once so that the list pointer is
        // the only one left for the unload check.
        EXPECT_EQ(list->QueryInterface(IID_ISrvGuiObj, reinterpret_cast<void**>(&object)), S_OK);
        if (object)
            object->Release();
        // The server stays while a list lives.
        factory->Release();
        // The factory holds the server too, so it has to be released before this check; otherwise
        // S_FALSE would say nothing about the list.
        EXPECT_EQ(m_canUnloadNow(), S_FALSE);
        list->Release();
    }
}

// The shift tree's class is expected to be served like the pilot lists: one object answers both
// the lists' interface and ISrvGuiObj. Here the check comes after the last release, so it shows
// that nothing stays held.
TEST_F(ClGComServerTest, TheShiftTreeFactoryMakesAListPane)
{
    IClassFactory* factory = Factory(kShiftTree);
    ASSERT_NE(factory, nullptr);
    IUnknown* list = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, kComList, reinterpret_cast<void**>(&list)), S_OK);
    ISrvGuiObj* object = nullptr;
    EXPECT_EQ(list->QueryInterface(IID_ISrvGuiObj, reinterpret_cast<void**>(&object)), S_OK);
    if (object)
        object->Release();
    factory->Release();
    list->Release();
    EXPECT_EQ(m_canUnloadNow(), S_OK);
}

TEST_F(ClGComServerTest, TheSingleControlShiftTreesAreNavigators)
{
    for (const CLSID& clsid : {kUnoShiftTree, kUnoShiftTreeCD}) {
        IClassFactory* factory = Factory(clsid);
        ASSERT_NE(factory, nullptr);
        ISrvGuiObj* object = nullptr;
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_ISrvGuiObj, reinterpret_cast<void**>(&object)), S_OK);
        // Each interface is queried from the same object and released within the loop, so no
        // reference outlives the object's own release below.
        for (const IID& iid : {IID_OrvINavigatorMode, IID_OrvIViewState, IID_ISrvGetInterface, IID_ISrvObjID}) {
            IUnknown* part = nullptr;
            EXPECT_EQ(object->QueryInterface(iid, reinterpret_cast<void**>(&part)), S_OK);
            if (part)
                part->Release();
        }
        // Without a navigation parameter it has nothing to show.
        CREATESTRUCT cs{};
        EXPECT_EQ(object->CreateGui(&cs), nullptr);
        object->Release();
        factory->Release();
    }
    // Checked once after both classes, so a hold left behind by either one fails it.
    EXPECT_EQ(m_canUnloadNow(), S_OK);
}

TEST_F(ClGComServerTest, ClassesOutsideTheServerAreNotAvailable)
{
    // Starts as a non-null dummy, never dereferenced, so the null check below proves that the
    // failed call cleared the output.
    void* factory = reinterpret_cast<void*>(1);
    EXPECT_EQ(m_getClassObject(kUnknown, IID_IClassFactory, &factory), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(factory, nullptr);
    // Uses a class the server does have, so the error can come only from the null output pointer
    // and not from the class lookup.
    EXPECT_EQ(m_getClassObject(kFolderDoc, IID_IClassFactory, nullptr), E_POINTER);
}

TEST_F(ClGComServerTest, UnloadWaitsForDocumentsAndFactories)
{
    // Nothing may be held at the start; otherwise the S_FALSE answers below could not be put down
    // to this test's own factory and object.
    ASSERT_EQ(m_canUnloadNow(), S_OK);
    IClassFactory* factory = Factory(kFolderDoc);
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(m_canUnloadNow(), S_FALSE) << "a caller holds a factory";

    ISrvGuiObj* object = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_ISrvGuiObj, reinterpret_cast<void**>(&object)), S_OK);
    // Releasing the factory first leaves the document as the only holder, and also shows that an
    // object outlives its factory.
    factory->Release();
    EXPECT_EQ(m_canUnloadNow(), S_FALSE) << "a folder document lives";
    object->Release();
    EXPECT_EQ(m_canUnloadNow(), S_OK);

    ASSERT_NE(factory = Factory(kFolderDoc), nullptr);
    // The lock is counted apart from the factory's references: after the release below no object
    // or factory is left, yet the server must still refuse to unload.
    factory->LockServer(TRUE);
    factory->Release();
    EXPECT_EQ(m_canUnloadNow(), S_FALSE) << "the server is locked";
    // The lock is the process's: any factory gives it back.
    ASSERT_NE(factory = Factory(kFind), nullptr);
    // Balances the earlier LockServer(TRUE), taking that lock from one back to zero, through a
    // factory of another class. Without it the process would stay locked for the tests that
    // follow.
    factory->LockServer(FALSE);
    factory->Release();
    EXPECT_EQ(m_canUnloadNow(), S_OK);
}

TEST_F(ClGComServerTest, ALoneInquiryTreeDoesNotHoldTheServer)
{
    IClassFactory* factory = Factory(kInqTree);
    ASSERT_NE(factory, nullptr);
    ISrvGuiObj* tree = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_ISrvGuiObj, reinterpret_cast<void**>(&tree)), S_OK);
    ASSERT_NE(tree, nullptr);
    // The factory must go first because it holds the server itself and would hide that the tree
    // does not.
    factory->Release();
    // The tree takes no application lock, unlike the documents.
    EXPECT_EQ(m_canUnloadNow(), S_OK);
    tree->Release();
    // Asked again after the release, to show that destroying the tree leaves the answer unchanged.
    EXPECT_EQ(m_canUnloadNow(), S_OK);
}

TEST_F(ClGComServerTest, RegistrationTouchesNoRegistry)
{
    auto registerServer = reinterpret_cast<RegisterFn>(GetProcAddress(m_library, "DllRegisterServer"));
    auto unregisterServer = reinterpret_cast<RegisterFn>(GetProcAddress(m_library, "DllUnregisterServer"));
    ASSERT_NE(registerServer, nullptr);
    ASSERT_NE(unregisterServer, nullptr);
    // Taken after the library is loaded, so only changes made by the two calls below count.
    const auto before = RegistrySnapshot();
    // Registration is expected to fail while unregistration succeeds. The cast is needed because
    // the literal is unsigned and HRESULT is signed; the set top bit marks a failure.
    EXPECT_EQ(registerServer(), static_cast<HRESULT>(0x80004001));
    EXPECT_EQ(unregisterServer(), S_OK);
    // Compares the whole maps, so an added, removed or rewritten file makes the test fail.
    EXPECT_EQ(RegistrySnapshot(), before);
}

}  // namespace
