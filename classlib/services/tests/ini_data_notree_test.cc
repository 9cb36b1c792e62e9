// ClIniData without a loaded tree: never initialised, after an Init that
// failed (a missing file, a missing home section) and after a restore that
// failed with nothing loaded before. Every slot of ISrvIniData answers with
// an error code (or, for the slots that need no tree, its usual answer) and
// leaves its out arguments empty; none of them may crash (run it in the
// sanitizer build too).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "classlib/services/tests/boxdouble.h"
#include "classlib/services/tests/ini_testutil.h"
#include "classlib/services/iniarchive.h"
#include "platform/com/combase.h"
#include "platform/framework/memfile.h"

using initest::IniObject;
using initest::TempDir;

namespace {

// One way of ending up without a tree.
struct BrokenState {
    // Becomes part of the test name through the generator at the end, so it may hold only letters,
    // digits and underscores and must be unique.
    const char* name;
    // Gets the test's own directory to put files in and returns a new object for IniObject to
    // hold.
    std::function<ClIniData*(const TempDir&)> make;
};

// Expects Init to fail and returns the object all the same, since the failed object is what the
// tests need.
ClIniData* Initialised(const std::string& initText)
{
    auto* data = new ClIniData;
    EXPECT_EQ(data->Init(initText.c_str()), E_FAIL);
    return data;
}

const BrokenState kStates[] = {
    {"NeverInitialised", [](const TempDir&) { return new ClIniData; }},
    {"InitOfMissingFile", [](const TempDir& dir) { return Initialised("Main," + dir.File("absent.ini")); }},
    {"MissingHomeSection",
     [](const TempDir& dir) {
         // The file itself loads here; what fails is the search for Main, as the file has only
         // [Other].
         dir.Write("main.ini", "[Other]\nk = v\n");
         return Initialised("Main," + dir.File("main.ini"));
     }},
    {"FailedRestore",
     [](const TempDir&) {
         auto* data = new ClIniData;
         std::string bytes = "\x87\xd6\x12\x00S\n\x01\x00";  // cut off inside the first record
         CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
         CArchive ar(&file, CArchive::load);
         data->Serialize(ar);
         EXPECT_FALSE(data->m_bValid);
         return data;
     }},
};

class IniDataWithoutTree : public ::testing::TestWithParam<BrokenState> {
protected:
    // make runs inside the member initialiser and already uses m_dir, so m_dir has to stay
    // declared before m_ini.
    IniDataWithoutTree() : m_ini(GetParam().make(m_dir)) {}
    // The tests call through the interface, as a client would, rather than through the class.
    ISrvIniData* Ini() const { return m_ini->GetIniData(); }

    TempDir m_dir;
    ClScriptedBoxes m_boxes;
    IniObject m_ini;
};

class NullSink : public ISrvIniSink {
public:
    STDMETHOD(QueryInterface)(REFIID, void**) override { return E_NOINTERFACE; }
    // The counts are fixed because the sink lives on the stack and must not delete itself.
    STDMETHOD_(ULONG, AddRef)() override { return 2; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD(OnValueChanged)(ULONG_PTR, LPCSTR) override { return S_OK; }
};

TEST_P(IniDataWithoutTree, EverySlotAnswersWithAnError)
{
    ISrvIniData* ini = Ini();
    NullSink sink;
    struct Slot {
        const char* name;
        std::function<HRESULT()> call;
        // The exact code matters: Clone, CreateInstance, NewInstance and ResetSection answer
        // E_FAIL without a tree, and the other slots in the table E_UNEXPECTED.
        HRESULT expected;
    };
    // The out arguments start with values that no failed call should leave behind, so a slot that
    // forgets to empty them shows up.
    LPCSTR text = "untouched";
    LPCSTR second = "untouched";
    LPCSTR* names = &text;
    int count = -1;
    ULONG_PTR cookie = 0;
    CString substituted;
    ClSrvIniSection section;
    ClSrvIniSection* sections = &section;
    // Any value other than GUID_NULL would do; the check after the loop proves that GetGUID
    // cleared it.
    GUID guid = IID_IUnknown;
    IUnknown* unknown = nullptr;
    void* object = nullptr;
    // The lambdas capture by reference, so each call sees the variables as the loop has just reset
    // them.
    const Slot slots[] = {
        {"Clone", [&] { return ini->Clone(nullptr, &unknown); }, E_FAIL},
        {"Save", [&] { return ini->Save(m_dir.File("out.ini").c_str()); }, E_UNEXPECTED},
        {"GetKeyValue", [&] { return ini->GetKeyValue("k", &text, "default"); }, E_UNEXPECTED},
        {"SetKeyValue", [&] { return ini->SetKeyValue("k", "v", TRUE, TRUE); }, E_UNEXPECTED},
        {"Advise", [&] { return ini->Advise("k", &sink, &cookie); }, E_UNEXPECTED},
        {"Substitute", [&] { return ini->Substitute("%k%", &substituted); }, E_UNEXPECTED},
        {"GetSectionKeys", [&] { return ini->GetSectionKeys(&names, &count, nullptr); }, E_UNEXPECTED},
        {"GetSection", [&] { return ini->GetSection("k", &section); }, E_UNEXPECTED},
        {"GetCurrentSection", [&] { return ini->GetCurrentSection(&section); }, E_UNEXPECTED},
        {"GetSubSections", [&] { return ini->GetSubSections(&sections, &count); }, E_UNEXPECTED},
        {"SetSectionByKey", [&] { return ini->SetSection("k"); }, E_UNEXPECTED},
        {"SetSubSection", [&] { return ini->SetSubSection("Child"); }, E_UNEXPECTED},
        {"GetGUID", [&] { return ini->GetGUID("k", &guid); }, E_UNEXPECTED},
        {"CreateInstance",
         [&] { return ini->CreateInstance("k", nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object, nullptr, nullptr, 0); },
         E_FAIL},
        {"NewInstance",
         [&] { return ini->NewInstance(nullptr, nullptr, IID_IUnknown, &object, "k", nullptr, 0); }, E_FAIL},
        {"GetSectionInfo", [&] { return ini->GetSectionInfo(&text, &second); }, E_UNEXPECTED},
        {"GetSectionPath", [&] { return ini->GetSectionPath(&text); }, E_UNEXPECTED},
        {"OpenSubSection", [&] { return ini->OpenSubSection("Child", "", &section); }, E_UNEXPECTED},
        {"AddKey", [&] { return ini->AddKey("k", "v"); }, E_UNEXPECTED},
        {"ResetSection", [&] { return ini->ResetSection(); }, E_FAIL},
    };
    for (const Slot& slot : slots) {
        // Slots share these variables, so they are set again before each call; otherwise one
        // slot's result would be taken for the next one's.
        text = second = "untouched";
        names = &text;
        count = -1;
        sections = &section;
        EXPECT_EQ(slot.call(), slot.expected) << slot.name;
        // Checked after every slot, not just those that take a handle: no failed call may leave
        // the section tied to an owner.
        EXPECT_EQ(section.m_pOwner, nullptr) << slot.name;
        EXPECT_EQ(unknown, nullptr) << slot.name;
        EXPECT_EQ(object, nullptr) << slot.name;
    }
    // The out arguments of the last calls of each kind were emptied.
    EXPECT_EQ(ini->GetKeyValue("k", &text, "default"), E_UNEXPECTED);
    // The loop overwrote what GetKeyValue had left, hence the repeated call. The out pointer is
    // null and not the default that was passed: a default stands in for a missing key, not for a
    // missing tree.
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(ini->GetSectionKeys(&names, &count, nullptr), E_UNEXPECTED);
    EXPECT_EQ(names, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(ini->GetSubSections(&sections, &count), E_UNEXPECTED);
    EXPECT_EQ(sections, nullptr);
    EXPECT_TRUE(IsEqualGUID(guid, GUID_NULL));
    EXPECT_EQ(cookie, 0u);
    EXPECT_TRUE(substituted.IsEmpty());
}

TEST_P(IniDataWithoutTree, SlotsThatNeedNoTreeKeepTheirAnswers)
{
    ISrvIniData* ini = Ini();
    // Holding and releasing events works on the object alone, so the pair succeeds with no keys to
    // watch.
    EXPECT_EQ(ini->HoldSinkEvents(), S_OK);
    EXPECT_EQ(ini->ReleaseSinkEvents(), S_OK);
    // A cookie of 0, which is what a failed Advise leaves here, can be handed back without an
    // error.
    EXPECT_EQ(ini->Unadvise(0), S_OK);
    ClSrvIniSection a;
    ClSrvIniSection b;
    EXPECT_EQ(ini->DuplicateSection(&a, &b), S_OK);
    // Two empty handles do not count as the same section, even though one was copied from the
    // other.
    EXPECT_EQ(ini->IsSameSection(&a, &b), 0);
    EXPECT_EQ(ini->CloseSection(&b), S_OK);
    // An empty handle is refused as a bad argument, while SetSection with a key name answers
    // E_UNEXPECTED in the same state.
    EXPECT_EQ(ini->SetSection(&a), E_INVALIDARG);
}

TEST_P(IniDataWithoutTree, ALaterInitLoadsTheTree)
{
    m_dir.Write("good.ini", "[Main]\nk = v\n");
    // Init is called on the very object that failed before, so a failure must leave nothing behind
    // that blocks a second attempt.
    ASSERT_EQ(m_ini->Init(("Main," + m_dir.File("good.ini")).c_str()), S_OK);
    EXPECT_EQ(m_ini.Value("k"), "v");
}

INSTANTIATE_TEST_SUITE_P(States, IniDataWithoutTree, ::testing::ValuesIn(kStates),
                         [](const ::testing::TestParamInfo<BrokenState>& info) { return info.param.name; });

}  // namespace
