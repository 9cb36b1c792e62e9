// Server files load only from the program's folder or a configured
// component folder: the test server built beside this program loads by bare
// name and by path, its copy in a foreign folder does not, and neither "..",
// a symbolic link nor a missing file gets past the check. A library loaded
// with automatic freeing is freed only once its DllCanUnloadNow agrees: not
// while an object, a class object or a server lock is alive. The test
// server's class object refuses unknown classes, aggregation and interfaces
// its object lacks, leaving nothing alive.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/com/serverfile.h"
#include "platform/com/tests/testserver/testserver.h"
#include "platform/win/codepage.h"
#include "platform/win/module.h"

namespace {

namespace fs = std::filesystem;

class ServerFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bin = ProgramHostFolder();
        m_server = m_bin + "/OrvTestServer.so";
        ASSERT_TRUE(fs::exists(m_server));
        std::string pattern = (fs::temp_directory_path() / "orvsrvXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_temp = fs::canonical(pattern).string();
        fs::create_directories(m_temp + "/allowed");
        fs::create_directories(m_temp + "/foreign");
        fs::copy_file(m_server, m_temp + "/foreign/OrvTestServer.so");
        CoSetComponentFolders({});
        unsetenv("ORV_COMPONENT_PATH");
    }
    void TearDown() override
    {
        CoSetComponentFolders({});
        unsetenv("ORV_COMPONENT_PATH");
        fs::remove_all(m_temp);
    }

    // Loads by a 1251 name as a configuration would give it; frees it again.
    bool Loads(const std::string& name)
    {
        std::u16string wide = AnsiToUtf16(name);
        HINSTANCE library = CoLoadLibrary(wide.data(), FALSE);
        if (library == nullptr)
            return false;
        EXPECT_NE(GetProcAddress(library, "DllGetClassObject"), nullptr);
        CoFreeLibrary(library);
        return true;
    }

    std::string m_bin;
    std::string m_server;
    std::string m_temp;
};

TEST_F(ServerFileTest, TheProgramsFolderIsAllowed)
{
    EXPECT_TRUE(Loads("OrvTestServer.dll"));  // bare name, ".dll" read as ".so"
    EXPECT_TRUE(Loads("ORVTESTSERVER.DLL"));  // names ignore case
    EXPECT_TRUE(Loads(Utf8ToAnsi(m_server)));
    EXPECT_TRUE(Loads(Utf8ToAnsi(m_bin + "/OrvTestServer.dll")));
    EXPECT_EQ(CoServerFilePath("OrvTestServer.dll"), m_server);
}

TEST_F(ServerFileTest, OtherFoldersAreRefused)
{
    const std::string foreign = m_temp + "/foreign/OrvTestServer.so";
    fs::create_symlink(foreign, m_temp + "/allowed/Linked.so");
    fs::create_symlink(m_server, m_temp + "/foreign/LinkToAllowed.so");
    CoSetComponentFolders({m_temp + "/allowed"});
    const std::string refused[] = {
        foreign,                                              // a folder nobody allowed
        m_temp + "/allowed/../foreign/OrvTestServer.so",      // ".." out of an allowed folder
        m_bin + "/" + fs::relative(foreign, m_bin).string(),  // ".." out of the program's folder
        m_temp + "/allowed/Linked.so",                        // a link out of an allowed folder
        m_temp + "/allowed/Missing.dll",                      // no such file
        "Missing.dll",
        "",
    };
    for (const std::string& name : refused)
        EXPECT_FALSE(Loads(name)) << name;
    // A link that resolves into an allowed folder is judged by where it leads.
    EXPECT_TRUE(Loads(m_temp + "/foreign/LinkToAllowed.so"));
}

TEST_F(ServerFileTest, ComponentFoldersComeFromTheSettingAndTheEnvironment)
{
    const std::string foreign = m_temp + "/foreign/OrvTestServer.so";
    EXPECT_FALSE(Loads(foreign));
    CoSetComponentFolders({m_temp + "/allowed", m_temp + "/foreign/"});
    EXPECT_TRUE(Loads(foreign));
    CoSetComponentFolders({});
    setenv("ORV_COMPONENT_PATH", ("/nonexistent::" + m_temp + "/foreign").c_str(), 1);
    EXPECT_TRUE(Loads(foreign));
    // A bare name is looked for in the program's folder first.
    EXPECT_EQ(CoServerFilePath("OrvTestServer.so"), m_server);
}

TEST_F(ServerFileTest, AutomaticFreeingWaitsForTheServer)
{
    HINSTANCE library = CoLoadLibrary(std::u16string(u"OrvTestServer.dll").data(), TRUE);
    ASSERT_NE(library, nullptr);
    auto getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(library, "DllGetClassObject"));
    ASSERT_NE(getClassObject, nullptr);
    IClassFactory* factory = nullptr;
    ASSERT_EQ(getClassObject(kClsidTestObject, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    ITestValue* object = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, kIidTestValue, reinterpret_cast<void**>(&object)), S_OK);
    factory->Release();

    CoFreeUnusedLibraries();  // an object is alive: the library stays
    EXPECT_NE(GetModuleHandleA("OrvTestServer.so"), nullptr);
    LONG value = 0;
    EXPECT_EQ(object->GetValue(&value), S_OK);
    EXPECT_EQ(value, kTestValue);
    object->Release();

    CoFreeUnusedLibraries();
    EXPECT_EQ(GetModuleHandleA("OrvTestServer.so"), nullptr);
}

TEST_F(ServerFileTest, ClassObjectsAndServerLocksKeepTheServerLoaded)
{
    HINSTANCE library = CoLoadLibrary(std::u16string(u"OrvTestServer.dll").data(), TRUE);
    ASSERT_NE(library, nullptr);
    auto getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(library, "DllGetClassObject"));
    auto canUnloadNow = reinterpret_cast<HRESULT (*)()>(GetProcAddress(library, "DllCanUnloadNow"));
    ASSERT_NE(getClassObject, nullptr);
    ASSERT_NE(canUnloadNow, nullptr);

    void* none = &library;
    EXPECT_EQ(getClassObject(kClsidTestUnknown, IID_IClassFactory, &none), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(canUnloadNow(), S_OK);

    IClassFactory* factory = nullptr;
    ASSERT_EQ(getClassObject(kClsidTestObject, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    EXPECT_EQ(canUnloadNow(), S_FALSE);  // the class object
    void* object = &library;
    EXPECT_EQ(factory->CreateInstance(factory, IID_IUnknown, &object), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    ASSERT_EQ(factory->LockServer(TRUE), S_OK);
    factory->Release();
    EXPECT_EQ(canUnloadNow(), S_FALSE);  // the lock; the refused object is gone
    CoFreeUnusedLibraries();
    EXPECT_NE(GetModuleHandleA("OrvTestServer.so"), nullptr);

    ASSERT_EQ(getClassObject(kClsidTestObject, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    factory->Release();
    EXPECT_EQ(canUnloadNow(), S_OK);
    CoFreeUnusedLibraries();
    EXPECT_EQ(GetModuleHandleA("OrvTestServer.so"), nullptr);
}

}  // namespace
