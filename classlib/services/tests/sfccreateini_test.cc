// Creation from configuration sections through a real ClIniData: a
// section's "CLSID" value "{class id},path" (macros in the path expanded)
// names the server file, which loads only from the program's folder or a
// configured component folder; the new object is initialised with the
// configuration standing on its section unless the caller gives data (17:
// none). Bad class id texts, empty paths, refused folders and missing files
// fail with the loading rule's error and leave nothing alive; the section
// current before a call is current after it. Also ISrvGetInterface (a key
// named after the interface id) and the choice among sections by id.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "classlib/services/inidata.h"
#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfccreate.h"
#include "classlib/services/tests/initserver/initserver.h"
#include "classlib/services/tests/testvaluetarget.h"
#include "platform/win/module.h"

namespace fs = std::filesystem;

namespace {

// A command target of this program that takes "Value" from its section.
class ClSectionReader : public ClTestValueTarget {
    DECLARE_DYNCREATE(ClSectionReader)

protected:
    // Expects data to be the configuration interface, which is what creation passes when the
    // caller gives none. It reads the section the configuration stands on at that moment: for
    // "Alternative" the text "9" becomes 9.
    HRESULT OnInit(LPBYTE data, int length) override
    {
        LPCSTR text = nullptr;
        auto* ini = reinterpret_cast<ISrvIniData*>(data);
        // A length other than 0 would mean a plain record, so it is tested first and the pointer
        // is not used as an interface. A missing key gives the default "0".
        if (length != 0 || FAILED(ini->GetKeyValue("Value", &text, "0")))
            return E_FAIL;
        m_value = std::atol(text);
        return S_OK;
    }
};
IMPLEMENT_DYNCREATE(ClSectionReader, ClTestValueTarget)

constexpr char kObject[] = "{6A1C1E10-3B7F-4C55-9E6B-0F3D2A8B7C20}";

class SfcCreateIniTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Keeps the earlier mode so that TearDown can put it back and later tests are not
        // affected.
        m_wasSilent = SfcSetSilentMode(TRUE);
        m_dir = fs::temp_directory_path() / ("sfccreateini_" + std::to_string(::getpid()));
        // Creates m_dir as well, being the parent; the configuration file is written there.
        fs::create_directories(m_dir / "foreign");
        fs::copy_file(ProgramHostFolder() + "/OrvTestInitServer.so", m_dir / "foreign" / "OrvTestInitServer.so",
                      fs::copy_options::overwrite_existing);
        // A std::string, because the text below is joined with +, which does not work between two
        // character arrays.
        const std::string object = kObject;
        const std::string foreign = (m_dir / "foreign" / "OrvTestInitServer.so").string();
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before ClIniData reads it. Keys in [Root] refer to sections by name in brackets. Two
        // class ids are broken on purpose: one lacks its last digit, one its braces.
        std::ofstream(m_dir / "objects.ini", std::ios::binary)
            << "[Root]\n"
               "Server = [Obj]\n"
               "Refused = [RefusedObj]\n"
               "Missing = [MissingObj]\n"
               "NoEntry = [NoEntryObj]\n"
               "ShortId = [ShortIdObj]\n"
               "BareId = [BareIdObj]\n"
               "EmptyPath = [EmptyPathObj]\n"
               "NoComma = [NoCommaObj]\n"
               "ExtraField = [ExtraFieldObj]\n"
               "Failing = [FailingObj]\n"
               "Alternative = [AltObj]\n"
               "{6A1C1E10-3B7F-4C55-9E6B-0F3D2A8B7C10} = [Obj]\n"
               "Styles = [StyleList]\n"
               "_PilotListStyle_A = [StyleA]\n"
               "_PilotListStyle_B = [StyleB]\n"
               "_Only_A = [StyleA]\n"
               "_Broken_1 = [Nowhere]\n"
               "[Obj]\nCLSID = " + object + ",<ServerName>\nValue = 42\n"
               "[RefusedObj]\nCLSID = " + object + "," + foreign + "\n"
               "[MissingObj]\nCLSID = " + object + ",NoSuchServer.dll\n"
               "[NoEntryObj]\nCLSID = " + object + ",OrvTestNoEntry.dll\n"
               "[ShortIdObj]\nCLSID = {6A1C1E10-3B7F-4C55-9E6B-0F3D2A8B7C2},<ServerName>\n"
               "[BareIdObj]\nCLSID = 6A1C1E10-3B7F-4C55-9E6B-0F3D2A8B7C20,<ServerName>\n"
               "[EmptyPathObj]\nCLSID = " + object + ",\n"
               "[NoCommaObj]\nCLSID = " + object + "\n"
               "[ExtraFieldObj]\nCLSID = " + object + " , <ServerName> , more\nValue = 7\n"
               "[FailingObj]\nCLSID = " + object + ",<ServerName>\nFail = 1\n"
               "[AltObj]\nMade = " + object + ",<ServerName>\nValue = 9\n"
               "[StyleList]\n_PilotListStyle_X = [StyleA]\n"
               "[StyleA]\nObjID = A\nCLSID = " + object + ",<ServerName>\nValue = 1\n"
               "[StyleB]\nCLSID = " + object + ",<ServerName>\nValue = 2\n";
        // Names the starting section, then the file, and in the last field defines the macro
        // ServerName. A path written "<ServerName>" in the file thus becomes
        // OrvTestInitServer.dll.
        const std::string init = "Root," + (m_dir / "objects.ini").string() + ",,ServerName=OrvTestInitServer.dll";
        ASSERT_EQ(SfcNewInstance(RUNTIME_CLASS(ClIniData), nullptr, IID_ISrvIniData, reinterpret_cast<void**>(&m_ini),
                                 reinterpret_cast<LPBYTE>(const_cast<char*>(init.c_str())), 0),
                  S_OK);
    }
    void TearDown() override
    {
        // TearDown also runs when the ASSERT in SetUp has failed, and then m_ini may still be
        // null.
        if (m_ini)
            m_ini->Release();
        // Counted after the configuration is released, so an object that it still held would not
        // be reported wrongly, while a real leak is.
        EXPECT_EQ(LiveServerObjects(), 0);
        fs::remove_all(m_dir);
        SfcSetSilentMode(m_wasSilent);
    }

    static LONG LiveServerObjects()
    {
        HMODULE server = LoadLibraryA("OrvTestInitServer.dll");
        auto live = reinterpret_cast<InitServerLiveObjectsFn>(GetProcAddress(server, "InitServerLiveObjects"));
        // Without the export the result is -1, which fails the comparisons with 0.
        return live ? live() : -1;
    }
    // The current section's path, to see that a call left it in place.
    std::string CurrentPath()
    {
        LPCSTR path = nullptr;
        m_ini->GetSectionPath(&path);
        // A null path becomes an empty text, since a std::string must not be built from a null
        // pointer.
        return path ? path : "";
    }

    fs::path m_dir;
    ISrvIniData* m_ini = nullptr;
    BOOL m_wasSilent = FALSE;
};

TEST_F(SfcCreateIniTest, CreatesFromClsidSections)
{
    LONG record = 5;
    // sectionKey is looked up in [Root]; a null creationKey means "CLSID". So "Server" leads to
    // [Obj], its class id and expanded path create the object, and Value gives 42. A bad class id
    // text ends in E_FAIL, a good id with an unusable path in CO_E_SERVER_FILE_MISSING.
    struct Case {
        const char* sectionKey;
        const char* creationKey;
        LPBYTE data;
        int length;
        HRESULT expected;
        LONG value;
    } cases[] = {
        {"Server", nullptr, nullptr, 0, S_OK, 42},  // initialised with the configuration on its section
        {"Server", nullptr, SfcNoInitData(), 0, S_OK, kInitValueNone},
        {"Server", nullptr, reinterpret_cast<LPBYTE>(&record), sizeof record, S_OK, 5},
        {"ExtraField", nullptr, nullptr, 0, S_OK, 7},
        {"Alternative", "Made", nullptr, 0, S_OK, 9},
        {"Alternative", nullptr, nullptr, 0, E_FAIL, 0},  // no "CLSID" key: an empty class id text
        {"Refused", nullptr, nullptr, 0, CO_E_SERVER_FILE_MISSING, 0},
        {"Missing", nullptr, nullptr, 0, CO_E_SERVER_FILE_MISSING, 0},
        {"NoEntry", nullptr, nullptr, 0, CO_E_SERVER_FILE_MISSING, 0},
        {"EmptyPath", nullptr, nullptr, 0, CO_E_SERVER_FILE_MISSING, 0},
        {"NoComma", nullptr, nullptr, 0, CO_E_SERVER_FILE_MISSING, 0},
        {"ShortId", nullptr, nullptr, 0, E_FAIL, 0},
        {"BareId", nullptr, nullptr, 0, E_FAIL, 0},
        {"Failing", nullptr, nullptr, 0, E_FAIL, 0},
        {"NoSuchKey", nullptr, nullptr, 0, E_FAIL, 0},
    };
    for (const Case& c : cases) {
        // Non-null at the start, so that the null expected after a failure must come from the
        // call.
        IUnknown* object = reinterpret_cast<IUnknown*>(1);
        EXPECT_EQ(m_ini->CreateInstance(c.creationKey, nullptr, 0, kIidTestValue, reinterpret_cast<void**>(&object),
                                        c.sectionKey, c.data, c.length),
                  c.expected)
            << c.sectionKey;
        // Creation has to move to the object's section to initialise it; this is checked for
        // failures too, where the way back is easiest to lose.
        EXPECT_EQ(CurrentPath(), "Root") << c.sectionKey;
        if (c.expected != S_OK) {
            EXPECT_EQ(object, nullptr) << c.sectionKey;
            // Matters most for "Failing", where the server's class is found and the failure comes
            // from the new object's initialisation.
            EXPECT_EQ(LiveServerObjects(), 0) << c.sectionKey;
            continue;
        }
        ASSERT_NE(object, nullptr) << c.sectionKey;
        EXPECT_EQ(TestValueOf(object), c.value) << c.sectionKey;
        object->Release();
    }
}

TEST_F(SfcCreateIniTest, NewInstanceByRuntimeClassReadsItsSection)
{
    IUnknown* object = nullptr;
    // The class is given directly, so the section's class id under "Made" plays no part; the
    // section only supplies Value = 9 to OnInit.
    ASSERT_EQ(m_ini->NewInstance(RUNTIME_CLASS(ClSectionReader), nullptr, IID_IUnknown,
                                 reinterpret_cast<void**>(&object), "Alternative", nullptr, 0),
              S_OK);
    EXPECT_EQ(TestValueOf(object), 9);
    object->Release();
    EXPECT_EQ(m_ini->NewInstance(RUNTIME_CLASS(ClSectionReader), nullptr, IID_IUnknown,
                                 reinterpret_cast<void**>(&object), "NoSuchKey", nullptr, 0),
              E_FAIL);
    // object still held the address of the released reader before the failing call, so null here
    // shows that the call cleared it.
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(CurrentPath(), "Root");
}

TEST_F(SfcCreateIniTest, GetInterfaceCreatesFromTheKeyNamedAfterTheInterface)
{
    ISrvGetInterface* getter = nullptr;
    ASSERT_EQ(m_ini->QueryInterface(IID_ISrvGetInterface, reinterpret_cast<void**>(&getter)), S_OK);

    ITestValue* value = nullptr;
    // [Root] has a key whose name is this interface id in text form. It refers to [Obj], so the
    // server object is made there and reads 42.
    ASSERT_EQ(getter->GetInterface(kIidTestValue, reinterpret_cast<void**>(&value), nullptr, 0, nullptr), S_OK);
    LONG got = 0;
    value->GetValue(&got);
    EXPECT_EQ(got, 42);
    value->Release();

    // The same key is followed, but the given run-time class replaces the server: a
    // ClSectionReader is made in this program and reads the same 42 from [Obj].
    ASSERT_EQ(getter->GetInterface(kIidTestValue, reinterpret_cast<void**>(&value), nullptr, 0,
                                   RUNTIME_CLASS(ClSectionReader)),
              S_OK);
    value->GetValue(&got);
    EXPECT_EQ(got, 42);
    value->Release();

    void* none = reinterpret_cast<void*>(1);
    // No key in [Root] is named after IClassFactory, so there is no section to create from.
    EXPECT_EQ(getter->GetInterface(IID_IClassFactory, &none, nullptr, 0, nullptr), E_FAIL);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(CurrentPath(), "Root");
    getter->Release();
}

// Keys "_PilotListStyle_A" (its section's ObjID reads A) and
// "_PilotListStyle_B" (no ObjID: matches every id): the key order decides.
TEST_F(SfcCreateIniTest, ChoosesTheSectionById)
{
    // For id "B", the first key's section has ObjID A and is passed over; the second has no ObjID
    // and matches, giving 2. For "A" the first key already matches, giving 1. For "a" the
    // comparison with A fails, so the second key is taken again.
    struct Case {
        const char* prefix;
        const char* id;
        HRESULT expected;
        LONG value;
    } cases[] = {
        {"_PilotListStyle_", "B", S_OK, 2},
        {"_PilotListStyle_", "A", S_OK, 1},
        {"_pilotliststyle_", "a", S_OK, 2},  // the prefix ignores case, the id does not
        {"_Only_", "Z", E_FAIL, 0},          // no section matches
        {"_Absent_", "A", E_FAIL, 0},        // no key has the prefix
        {"_Broken_", "A", E_FAIL, 0},        // a key refers to no section
    };
    for (const Case& c : cases) {
        IUnknown* object = reinterpret_cast<IUnknown*>(1);
        // The null after the prefix stands for the section argument, so the keys are searched in
        // the current section, [Root].
        EXPECT_EQ(SfcCreateIniInstanceByID("ObjID", c.id, c.prefix, nullptr, m_ini, nullptr, nullptr, 0,
                                           kIidTestValue, reinterpret_cast<void**>(&object), nullptr, 0),
                  c.expected)
            << c.prefix << " " << c.id;
        // The search visits other sections to read their ObjID, so the position must be restored
        // whether or not one matched.
        EXPECT_EQ(CurrentPath(), "Root") << c.prefix << " " << c.id;
        if (c.expected != S_OK) {
            EXPECT_EQ(object, nullptr);
            continue;
        }
        EXPECT_EQ(TestValueOf(object), c.value) << c.prefix << " " << c.id;
        object->Release();
    }
}

TEST_F(SfcCreateIniTest, ChoosesByIdInAGivenSection)
{
    // Holds the section that "Styles" refers to, so the search runs over the keys of [StyleList]
    // instead of [Root].
    ClSrvIniSection styles;
    ASSERT_EQ(m_ini->GetSection("Styles", &styles), S_OK);
    IUnknown* object = nullptr;
    ASSERT_EQ(SfcCreateIniInstanceByID("ObjID", "A", "_PilotListStyle_", &styles, m_ini, nullptr, nullptr, 0,
                                       IID_IUnknown, reinterpret_cast<void**>(&object), nullptr, 0),
              S_OK);
    EXPECT_EQ(TestValueOf(object), 1);
    object->Release();
    // [StyleList] has one matching key, and its section reads ObjID A, so "B" finds nothing. In
    // [Root] the same id succeeds through the section without an ObjID, which shows that the
    // search does not fall back to the current section.
    EXPECT_EQ(SfcCreateIniInstanceByID("ObjID", "B", "_PilotListStyle_", &styles, m_ini, nullptr, nullptr, 0,
                                       IID_IUnknown, reinterpret_cast<void**>(&object), nullptr, 0),
              E_FAIL);
    // Neither searching a given section nor failing there may move the configuration away from
    // [Root].
    EXPECT_EQ(CurrentPath(), "Root");
}

}  // namespace
