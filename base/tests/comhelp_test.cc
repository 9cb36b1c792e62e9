// KitCom's COM, registry and environment helpers: creation by class id with
// no path, an empty path and server files under the folder policy (the test
// server built beside this program, its copy elsewhere, "..", a missing file
// or entry point, classes the server does not make); class ids as text;
// self-registration, including a failing write being reported; the browser
// version check compared numerically and answered by the engine stand-in;
// module and program paths; local servers from ProgIDs; the heap sum; and
// the shell hooks.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/comhelp.h"
#include "platform/com/combase.h"
#include "platform/com/serverfile.h"
#include "platform/com/tests/testserver/testserver.h"
#include "platform/win/module.h"
#include "platform/win/testenv.h"

namespace {

namespace fs = std::filesystem;

// A private registry folder and a scratch folder for each test.
class ComHelpTest : public ::testing::Test {
protected:
    // Order matters here: the folder must exist before the registry and the engine search are
    // pointed into it, and both must be set before a test body touches either.
    void SetUp() override
    {
        // mkdtemp replaces the six X in the string's own buffer, so pattern holds the name of the
        // new folder afterwards.
        std::string pattern = (fs::temp_directory_path() / "orvcomhelpXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // Resolves symbolic links in the temporary path, so the paths built on m_temp name the
        // real folder.
        m_temp = fs::canonical(pattern).string();
        RegSetStorageFolder(m_temp + "/registry");
        // This folder is not created, so the HTML engine counts as absent until a test points the
        // search elsewhere.
        TestRegSetHtmlEngineFolders({m_temp + "/nolib"});
    }
    void TearDown() override
    {
        // The registry leaves the test's storage folder before that folder is deleted.
        RegSetStorageFolder(m_temp + "/unused");
        TestRegSetHtmlEngineFolders({});
        fs::remove_all(m_temp);
    }

    std::string Default(const char* path)
    {
        char text[1024] = "<none>";
        LONG size = sizeof(text);
        if (RegQueryValueA(HKEY_CLASSES_ROOT, path, text, &size) != ERROR_SUCCESS)
            return "<missing>";
        return text;
    }

    std::string m_temp;
};

TEST_F(ComHelpTest, ClassIdsAsText)
{
    // The text form takes 32 hex digits, 4 dashes and 2 braces, 38 characters, so 39 bytes is the
    // exact size with the NUL.
    char text[39];
    ASSERT_EQ(SrvCLSIDtoChar(kClsidTestObject, text, sizeof(text)), S_OK);
    EXPECT_STREQ(text, "{6A1C1E10-3B7F-4C55-9E6B-0F3D2A8B7C01}");
    GUID back = GUID_NULL;
    ASSERT_EQ(SrvChartoCLSID(text, &back), S_OK);
    EXPECT_TRUE(IsEqualGUID(back, kClsidTestObject));

    // One byte short of the NUL. The "x" shows that a refusal empties the buffer instead of
    // leaving the old text in it.
    char small[38] = "x";
    EXPECT_EQ(SrvCLSIDtoChar(kClsidTestObject, small, sizeof(small)), HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_STREQ(small, "");

    // Two kinds of refusal: a null pointer or a length other than 38 gives E_FAIL, while 38
    // characters with a bad digit or dash give CO_E_CLASSSTRING. The row with the trailing x has
    // 39 characters.
    const std::pair<const char*, HRESULT> refusals[] = {
        {"6A1C1E10-3B7F-4C55-9E6B-0F3D2A8B7C01", E_FAIL},  // 36 characters, no braces
        {nullptr, E_FAIL},
        {"", E_FAIL},
        {"{6A1C1E10-3B7F-4C55-9E6B-0F3D2A8B7C01}x", E_FAIL},
        {"{6A1C1E10-3B7F-4C55-9E6B-0F3D2A8B7CZ1}", CO_E_CLASSSTRING},  // bad hex
        {"{6A1C1E10-3B7F4-C55-9E6B-0F3D2A8B7C01}", CO_E_CLASSSTRING},  // wrong dashes
        {"{6A1C1E10_3B7F_4C55_9E6B_0F3D2A8B7C01}", CO_E_CLASSSTRING},
    };
    for (const auto& [input, expected] : refusals)
        EXPECT_EQ(SrvChartoCLSID(input, &back), expected) << (input != nullptr ? input : "null");

    // SrvIsGUID judges the shape alone, 38 characters between braces. The sentence in braces has
    // 36 characters inside and passes, though SrvChartoCLSID would want hex digits; round brackets
    // or a lost closing brace fail.
    const std::pair<const char*, int> guids[] = {
        {"{6A1C1E10-3B7F-4C55-9E6B-0F3D2A8B7C01}", 1}, {"{not hex, but the right shape, 38long}", 1},
        {"6A1C1E10-3B7F-4C55-9E6B-0F3D2A8B7C01", 0},   {"(6A1C1E10-3B7F-4C55-9E6B-0F3D2A8B7C01)", 0},
        {"{6A1C1E10-3B7F-4C55-9E6B-0F3D2A8B7C01", 0},  {nullptr, 0}};
    for (const auto& [input, expected] : guids)
        EXPECT_EQ(SrvIsGUID(input), expected) << (input != nullptr ? input : "null");
}

TEST_F(ComHelpTest, CreationFromServerFiles)
{
    // The program's own folder is the one place the rows below load a server from.
    const std::string bin = ProgramHostFolder();
    fs::create_directories(m_temp + "/foreign");
    // A byte-for-byte copy of the working server, so a refusal of this file can only come from
    // where it lies.
    fs::copy_file(bin + "/OrvTestServer.so", m_temp + "/foreign/OrvTestServer.so");
    struct Case {
        const char* m_what;
        std::string m_path;
        CLSID m_clsid;
        HRESULT m_expected;
    };
    // A refused folder, an absent file and a missing entry point share one error code, while the
    // last two rows pass on what the server or its factory answered. The ".." row begins with the
    // program's folder as text, so comparing prefixes without resolving the path would let it
    // through. The names end in .dll although the file copied above ends in .so, so the first row
    // covers that mapping too.
    const Case cases[] = {
        {"bare name beside the program", "OrvTestServer.dll", kClsidTestObject, S_OK},
        {"full path beside the program", bin + "/OrvTestServer.so", kClsidTestObject, S_OK},
        {"copy in a folder nobody allowed", m_temp + "/foreign/OrvTestServer.so", kClsidTestObject,
         CO_E_SERVER_FILE_MISSING},
        {"'..' out of the program's folder", bin + "/" + fs::relative(m_temp + "/foreign/OrvTestServer.so", bin).string(),
         kClsidTestObject, CO_E_SERVER_FILE_MISSING},
        {"missing file", "NoSuchServer.dll", kClsidTestObject, CO_E_SERVER_FILE_MISSING},
        {"no DllGetClassObject", "OrvTestNoEntry.dll", kClsidTestObject, CO_E_SERVER_FILE_MISSING},
        {"empty path", "", kClsidTestObject, CO_E_SERVER_FILE_MISSING},
        {"class not served", "OrvTestServer.dll", kClsidTestUnknown, CLASS_E_CLASSNOTAVAILABLE},
        {"factory refuses", "OrvTestServer.dll", kClsidTestFailing, E_OUTOFMEMORY},
    };
    for (const Case& c : cases) {
        // A non-null pointer that is no object: the null check in the failing rows then proves
        // that SrvCreateInstance clears the output itself. It must not be called through, so it is
        // used only after success.
        ITestValue* object = reinterpret_cast<ITestValue*>(&m_temp);
        HRESULT hr = SrvCreateInstance(c.m_clsid, nullptr, CLSCTX_INPROC_SERVER, kIidTestValue,
                                       reinterpret_cast<void**>(&object), c.m_path.c_str());
        EXPECT_EQ(hr, c.m_expected) << c.m_what;
        if (SUCCEEDED(hr)) {
            LONG value = 0;
            // ASSERT leaves the test before the pointer is used, while the EXPECT on the result
            // lets the other rows still run.
            ASSERT_NE(object, nullptr);
            EXPECT_EQ(object->GetValue(&value), S_OK);
            EXPECT_EQ(value, kTestValue);
            object->Release();
        } else {
            EXPECT_EQ(object, nullptr) << c.m_what;
        }
    }
    // A failure before the class factory leaves nothing loaded.
    EXPECT_EQ(GetModuleHandleA("OrvTestNoEntry.so"), nullptr);
    // Aggregation is the server's to refuse.
    IUnknown* outer = reinterpret_cast<IUnknown*>(&m_temp);
    void* object = nullptr;
    // The outer pointer is not a real object and only has to be non-null. The interface asked for
    // is IID_IUnknown because COM allows no other one when aggregating, so the refusal is about
    // aggregation itself.
    EXPECT_EQ(SrvCreateInstance(kClsidTestObject, outer, 0, IID_IUnknown, &object, "OrvTestServer.dll"),
              CLASS_E_NOAGGREGATION);
    // The objects made above are released by now, so COM may unload servers that are no longer in
    // use.
    CoFreeUnusedLibraries();
}

TEST_F(ComHelpTest, NullPathUsesTheProcesssClassesAndEmptyDoesNot)
{
    // CoLoadLibrary takes a writable string, hence data() on a temporary, which lives until the
    // call has returned.
    HINSTANCE library = CoLoadLibrary(std::u16string(u"OrvTestServer.dll").data(), FALSE);
    ASSERT_NE(library, nullptr);
    // The factory is fetched straight from the library, so the class is still unknown to both the
    // registry and the process when the first creation is tried.
    auto getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(GetProcAddress(library, "DllGetClassObject"));
    IClassFactory* factory = nullptr;
    ASSERT_EQ(getClassObject(kClsidTestObject, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    void* object = nullptr;
    // A null path means a lookup by class id, and nothing is registered yet.
    EXPECT_EQ(SrvCreateInstance(kClsidTestObject, nullptr, CLSCTX_INPROC_SERVER, kIidTestValue, &object, nullptr),
              REGDB_E_CLASSNOTREG);

    DWORD cookie = 0;
    // From here the process itself offers the class, which is enough for the null path, with no
    // registry key written.
    ASSERT_EQ(CoRegisterClassObject(kClsidTestObject, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
              S_OK);
    ASSERT_EQ(SrvCreateInstance(kClsidTestObject, nullptr, CLSCTX_INPROC_SERVER, kIidTestValue, &object, nullptr),
              S_OK);
    static_cast<ITestValue*>(object)->Release();
    // The class is still registered at this point, so the failure shows that an empty path goes
    // the server file way and does not fall back to the lookup.
    EXPECT_EQ(SrvCreateInstance(kClsidTestObject, nullptr, CLSCTX_INPROC_SERVER, kIidTestValue, &object, ""),
              CO_E_SERVER_FILE_MISSING);
    // The order is fixed: COM gives up its hold on the factory, then the test does, and only then
    // may the library go, because the factory's Release is code inside it.
    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
    factory->Release();
    CoFreeLibrary(library);
}

TEST_F(ComHelpTest, RegistersAndUnregistersAServer)
{
    // A function's address leads to the module that contains it, so the library that implements
    // SrvRegisterServer serves as the server to register.
    HINSTANCE kitCom = ModuleFromAddress(reinterpret_cast<const void*>(&SrvRegisterServer));
    ASSERT_EQ(SrvRegisterServer(kitCom, kClsidTestObject, "Test object", "Orv.Test", "Orv.Test.1"), S_OK);
    const std::string clsid = "CLSID\\{6A1C1E10-3B7F-4C55-9E6B-0F3D2A8B7C01}";
    char modulePath[1024];
    ASSERT_GT(GetModuleFileNameA(kitCom, modulePath, sizeof(modulePath)), 0u);
    EXPECT_EQ(Default(clsid.c_str()), "Test object");
    // The server path comes from the module handle, so it must equal what GetModuleFileNameA says
    // for the same handle.
    EXPECT_EQ(Default((clsid + "\\InprocServer32").c_str()), modulePath);
    // The class points at the versioned name under ProgID and at the plain one under
    // VersionIndependentProgID. The plain name leads back through CLSID and, by CurVer, to the
    // versioned name.
    EXPECT_EQ(Default((clsid + "\\ProgID").c_str()), "Orv.Test.1");
    EXPECT_EQ(Default((clsid + "\\VersionIndependentProgID").c_str()), "Orv.Test");
    EXPECT_EQ(Default("Orv.Test"), "Test object");
    EXPECT_EQ(Default("Orv.Test\\CLSID"), "{6A1C1E10-3B7F-4C55-9E6B-0F3D2A8B7C01}");
    EXPECT_EQ(Default("Orv.Test\\CurVer"), "Orv.Test.1");
    EXPECT_EQ(Default("Orv.Test.1"), "Test object");
    EXPECT_EQ(Default("Orv.Test.1\\CLSID"), "{6A1C1E10-3B7F-4C55-9E6B-0F3D2A8B7C01}");

    EXPECT_EQ(SrvUnregisterServer(kClsidTestObject, "Orv.Test", "Orv.Test.1"), S_OK);
    // Checks the three root keys that registration made, each of which had subkeys to be deleted
    // with it.
    for (const std::string& key : {clsid, std::string("Orv.Test"), std::string("Orv.Test.1")})
        EXPECT_EQ(Default(key.c_str()), "<missing>") << key;
    // Both program names are required; a null one is refused as an argument error.
    EXPECT_EQ(SrvRegisterServer(kitCom, kClsidTestObject, "x", nullptr, "Orv.Test.1"), E_INVALIDARG);
}

TEST_F(ComHelpTest, RegisterServerReportsTheFirstFailedWrite)
{
    // The registry's saves now go to the in-memory environment, where a chosen call can be made to
    // fail. A save ends in a rename, so failing the third rename fails the third save.
    ClTestEnv env;
    ClTestEnvScope scope(&env);
    RegSetStorageFolder("/registry");
    // The third save (the ProgID key) fails; the writes after it still happen.
    env.FailCall(kTestOpRename, 3, EIO);
    HRESULT hr = SrvRegisterServer(nullptr, kClsidTestObject, "Test object", "Orv.Test", "Orv.Test.1");
    // The error is carried through two conversions, errno to Win32 code to HRESULT.
    EXPECT_EQ(hr, HRESULT_FROM_WIN32(Win32ErrorFromErrno(EIO)));
    // This key is written after the failed one, so it exists only if registration went on while
    // keeping the first error.
    EXPECT_EQ(Default("Orv.Test.1\\CLSID"), "{6A1C1E10-3B7F-4C55-9E6B-0F3D2A8B7C01}");

    // With the last argument true the fault stays in force, so both writes below fail until
    // ClearFault.
    env.FailCall(kTestOpRename, 1, EIO, true);
    EXPECT_EQ(SrvSetRegKeyAndValue("Orv.Other", nullptr, "value"), 0);
    EXPECT_EQ(SrvSetRegKeyAndValue("Orv.Test", nullptr, "changed value"), 0);  // the key exists, the value fails
    env.ClearFault();
    // A null value creates just the key, and this counts as success.
    EXPECT_EQ(SrvSetRegKeyAndValue("Orv.Other", "Sub", nullptr), 1);
    // The failed change of this value must not show up in a later read.
    EXPECT_EQ(Default("Orv.Test"), "Test object");
    // Done before the scope ends, because afterwards "/registry" would name a folder on the real
    // disk.
    RegSetStorageFolder(m_temp + "/unused");
}

TEST_F(ComHelpTest, RecursiveDeleteAndTheAppRoot)
{
    // Keys at several depths and a key without a value, so deletion has to go down to the leaves
    // and also through siblings.
    ASSERT_EQ(SrvSetRegKeyAndValue("Tree\\A\\B\\C", nullptr, "leaf"), 1);
    ASSERT_EQ(SrvSetRegKeyAndValue("Tree\\A\\B2", nullptr, nullptr), 1);
    ASSERT_EQ(SrvSetRegKeyAndValue("Tree\\Z", nullptr, "z"), 1);
    // The lower-case name finds "Tree", as registry key names ignore case.
    EXPECT_EQ(SrvRecursiveDeleteKey(HKEY_CLASSES_ROOT, "tree"), ERROR_SUCCESS);
    EXPECT_EQ(Default("Tree"), "<missing>");
    EXPECT_EQ(SrvRecursiveDeleteKey(HKEY_CLASSES_ROOT, "Tree"), ERROR_FILE_NOT_FOUND);

    // Holds only while nothing else in the process has set the root.
    EXPECT_STREQ(SrvGetAppRootRegKey(), "");
    // 512 characters is the longest root accepted; 513 and null are refused, and the stored root
    // then stays as it was.
    std::string longest(512, 'k');
    EXPECT_EQ(SrvSetAppRootRegKey(longest.c_str()), 1);
    EXPECT_EQ(SrvGetAppRootRegKey(), longest);
    EXPECT_EQ(SrvSetAppRootRegKey((longest + "k").c_str()), 0);
    EXPECT_EQ(SrvSetAppRootRegKey(nullptr), 0);
    EXPECT_EQ(SrvGetAppRootRegKey(), longest);
    EXPECT_EQ(SrvSetAppRootRegKey("Software\\Orv"), 1);
    EXPECT_STREQ(SrvGetAppRootRegKey(), "Software\\Orv");
}

TEST_F(ComHelpTest, ExplorerVersionComparesNumerically)
{
    // The engine is absent: a stored value does not count.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Internet Explorer", &key), ERROR_SUCCESS);
    // The size counts the NUL: four characters of "11.0" and one more.
    ASSERT_EQ(RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>("11.0"), 5), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(SrvIsExplorer40(), 0);

    // Installed, the stand-in answers "11.0".
    fs::create_directories(m_temp + "/lib");
    // An empty file will do, since the engine is recognised by the presence of this name in a
    // searched folder.
    std::ofstream(m_temp + "/lib/libwebkit2gtk-4.1.so.0") << "";
    TestRegSetHtmlEngineFolders({m_temp + "/lib"});
    EXPECT_EQ(SrvIsExplorer40(), 1);

    // The limit is 4.71, compared part by part as numbers. "10.0" passes although it sorts before
    // "4.71" as text, "4.710" passes because 710 is above 71, and "4.7" fails because 7 is below
    // it. A missing minor part is allowed, malformed text is not, and a number too long for an
    // integer counts as large instead of wrapping round.
    const std::pair<const char*, int> versions[] = {
        {"5.00.2614.3500", 1}, {"4.70.1300", 0}, {"10.0", 1}, {"4.71", 1}, {"4.71.0.1", 1},
        {"4.7", 0},            {"4.710", 1},     {"11", 1},   {"abc", 0},  {"4..71", 0},
        {"4.71 ", 0},          {"3.99", 0},      {"99999999999999999999.0", 1}};
    for (const auto& [version, expected] : versions) {
        TestRegSetHtmlEngineVersion(version);
        EXPECT_EQ(SrvIsExplorer40(), expected) << version;
    }
    TestRegSetHtmlEngineVersion("");
}

TEST_F(ComHelpTest, ModuleNamesAndAppPaths)
{
    char name[64];
    // A null module means the running program, so this test depends on the test binary being
    // called base_tests. The result is the length without the NUL, which is why 10 bytes are too
    // few below.
    EXPECT_EQ(SrvGetModuleName(name, sizeof(name), nullptr), 10);
    EXPECT_STREQ(name, "base_tests");
    EXPECT_EQ(SrvGetModuleName(name, 10, nullptr), 0);  // no room for the NUL
    EXPECT_EQ(SrvGetModuleName(nullptr, 64, nullptr), 0);
    HINSTANCE kitCom = ModuleFromAddress(reinterpret_cast<const void*>(&SrvGetModuleName));
    // For a library the name comes without its extension but keeps the "lib" prefix.
    EXPECT_EQ(SrvGetModuleName(name, sizeof(name), kitCom), 9);
    EXPECT_STREQ(name, "libKitCom");

    struct Case {
        const char* m_path;
        DWORD m_size;
        const char* m_folder;
        DWORD m_result;
    };
    // The result counts the NUL: "C:\a/b" is 6 characters, giving 7. The cut is at the last
    // separator of either kind, and a path without one is kept whole. A small buffer gets a
    // shortened folder that is still terminated, so size 4 holds "C:\" and size 1 just the NUL.
    const Case cases[] = {
        {"C:\\a/b\\c.txt", 260, "C:\\a/b", 7}, {"C:\\a\\b/c.txt", 260, "C:\\a\\b", 7},
        {"file.txt", 260, "file.txt", 9},      {"C:\\dir\\", 260, "C:\\dir", 7},
        {"C:\\a/b\\c.txt", 4, "C:\\", 4},      {"\\x", 260, "", 1},
        {"C:\\a/b\\c.txt", 1, "", 1}};
    for (const Case& c : cases) {
        // The preset text shows that even the empty results are really written.
        char folder[260] = "untouched";
        EXPECT_EQ(SrvGetAppPath(folder, c.m_size, c.m_path), c.m_result) << c.m_path << " " << c.m_size;
        EXPECT_STREQ(folder, c.m_folder) << c.m_path << " " << c.m_size;
    }
    char folder[260];
    EXPECT_EQ(SrvGetAppPath(folder, 0, "C:\\a\\b"), 0u);
    char program[260];
    DWORD length = GetModuleFileNameA(nullptr, program, sizeof(program));
    ASSERT_GT(length, 0u);
    // Removing the 11 characters of the separator and "base_tests" and counting the NUL gives
    // length - 11 + 1.
    EXPECT_EQ(SrvGetAppPath(folder, sizeof(folder), nullptr), length - 10);  // without "\base_tests"
    EXPECT_EQ(std::string(program).substr(0, length - 11), folder);
}

TEST_F(ComHelpTest, ExeFromProgId)
{
    struct Case {
        const char* m_stored;
        const char* m_program;
    };
    // An unquoted command ends at its first blank. A quoted one ends at the closing quote, so the
    // blank in "Program Files" does not cut it, and the quotes stay in the result.
    const Case cases[] = {
        {"C:\\Prog\\app.exe /Automation", "C:\\Prog\\app.exe"},
        {"\"C:\\Program Files\\app.exe\" /Automation -x", "\"C:\\Program Files\\app.exe\""},
        {"C:\\Prog\\app.exe", "C:\\Prog\\app.exe"},
    };
    // The lookup runs from the ProgID to its CLSID and from there to LocalServer32; this sets up
    // the first step alone.
    ASSERT_EQ(SrvSetRegKeyAndValue("Orv.App", "CLSID", "{6A1C1E10-3B7F-4C55-9E6B-0F3D2A8B7C01}"), 1);
    const char* serverKey = "CLSID\\{6A1C1E10-3B7F-4C55-9E6B-0F3D2A8B7C01}\\LocalServer32";
    char command[64];
    EXPECT_EQ(GetExeFromProgID("Orv.App", command, sizeof(command)), nullptr);  // no LocalServer32 yet
    EXPECT_STREQ(command, "");
    for (const Case& c : cases) {
        ASSERT_EQ(SrvSetRegKeyAndValue(serverKey, nullptr, c.m_stored), 1);
        // Old contents in the buffer, so a match can only come from this call.
        std::strcpy(command, "junk");
        // The ProgID is given in lower case to show that the lookup ignores case. Success returns
        // the caller's own buffer.
        EXPECT_EQ(GetExeFromProgID("orv.app", command, sizeof(command)), command) << c.m_stored;
        EXPECT_STREQ(command, c.m_program);
    }
    // Longer than the buffer: nothing half-read is handed out.
    EXPECT_EQ(GetExeFromProgID("Orv.App", command, 10), nullptr);
    // The value stored last is the 15-character path of the third row, which does not fit 10
    // bytes.
    EXPECT_STREQ(command, "");
    std::strcpy(command, "junk");
    EXPECT_EQ(GetExeFromProgID("Orv.Unknown", command, sizeof(command)), nullptr);
}

TEST_F(ComHelpTest, HeapUsageReportsTheChange)
{
    // A value that a call leaving the output alone would not match by chance.
    int change = 12345;
    int first = CalcHeapUsage(nullptr);
    // The sum of the previous call is remembered between calls, even when that call passed null,
    // and the change is measured against it.
    int second = CalcHeapUsage(&change);
    EXPECT_GE(first, 0);
    EXPECT_EQ(change, second - first);
}

// Fakes of the window layer's hooks.
std::string g_clipboard;
std::string g_tip;
BOOL FakeClipboard(const char* text)
{
    // Copies the text, so the check after the call does not depend on the caller's buffer.
    g_clipboard = text;
    return TRUE;
}
// Building a std::string from a null pointer is undefined, so a null tip has to be turned into an
// empty one before it gets here.
BOOL FakeAddIcon(HWND, UINT, const char*, const char* tip, UINT)
{
    g_tip = tip;
    return TRUE;
}
BOOL FakeDeleteIcon(HWND, UINT) { return TRUE; }

TEST_F(ComHelpTest, ShellHooks)
{
    // With no hooks set, each function reports failure instead of calling anything.
    SrvSetShellHooks(nullptr);
    EXPECT_EQ(SrvTextToClipboard("text"), 0);
    EXPECT_EQ(TaskBarAddIcon(nullptr, 10, nullptr, "tip", 1045), FALSE);
    EXPECT_EQ(TaskBarDeleteIcon(nullptr, 10), FALSE);

    SrvShellHooks hooks = {FakeClipboard, FakeAddIcon, FakeDeleteIcon};
    SrvSetShellHooks(&hooks);
    // Text outside ASCII must reach the hook byte for byte.
    EXPECT_EQ(SrvTextToClipboard("Отладочное окно"), 1);
    EXPECT_EQ(g_clipboard, "Отладочное окно");
    // A null text is refused before the hook, which could not take it.
    EXPECT_EQ(SrvTextToClipboard(nullptr), 0);
    // Of 70 characters 63 arrive, which with the NUL fill 64 bytes.
    EXPECT_EQ(TaskBarAddIcon(nullptr, 10, nullptr, std::string(70, 't').c_str(), 1045), TRUE);
    EXPECT_EQ(g_tip, std::string(63, 't'));
    EXPECT_EQ(TaskBarAddIcon(nullptr, 10, nullptr, nullptr, 1045), TRUE);
    EXPECT_EQ(g_tip, "");
    EXPECT_EQ(TaskBarDeleteIcon(nullptr, 10), TRUE);
    // Takes the fakes out again, so tests that run later do not reach them.
    SrvSetShellHooks(nullptr);
}

}  // namespace
