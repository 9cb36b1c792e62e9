// ClIniData through its members and interfaces: key values and the shared
// result buffer, setting and adding keys, held and released sink events,
// sections of keys, handles and the guard, sub-sections, clones (also
// aggregated) and their save path, class ids, and the interface map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/services/tests/boxdouble.h"
#include "classlib/services/tests/ini_testutil.h"

using initest::IniObject;
using initest::TempDir;

namespace {

// Runs ClIniData against one small ini text that the fixture writes to a new directory for every
// test, with Main as the home section. Tests change values, sections and handles through the
// object and then look at the nodes directly to see marks, links and reference counts. The current
// section is shared state: SetSection and SetSubSection move it, and later calls by name start
// from there until ResetSection or a guard brings it back. The second file, main.prm, is named in
// the init text but not written, so all keys start out unmodified.
const char kText[] =
    "[Main]\n"
    "a = 1\n"
    "b = two\n"
    "alias = [Main:b]\n"
    "other = [Other]\n"
    "plain = text\n"
    "guid = {12345678-1234-1234-1234-123456789ABC}\n"
    "guid36 = 12345678-1234-1234-1234-123456789ABC\n"
    "bad = <nothing>\n"
    "prefA1 = x\n"
    "prefA2 = y\n"
    "[Main\\Child]\n"
    "#default = child-default\n"
    "c = 3\n"
    "[Main\\Second]\n"
    "[Other]\n"
    "o = 10\n";

class IniData : public ::testing::Test {
protected:
    // The file has to be on disk before Init reads it, so m_ini is a pointer filled in the body
    // and not in the initialiser list.
    IniData()
    {
        m_dir.Write("main.ini", kText);
        m_ini = std::make_unique<IniObject>("Main," + m_dir.File("main.ini") + "," + m_dir.File("main.prm"));
    }
    ClIniData* Ini() const { return m_ini->Get(); }

    TempDir m_dir;
    ClScriptedBoxes m_boxes;
    std::unique_ptr<IniObject> m_ini;
};

class RecordingSink : public ISrvIniSink {
public:
    STDMETHOD(QueryInterface)(REFIID, void**) override { return E_NOINTERFACE; }
    // Fixed counts, because the sinks are local variables. They must be unadvised before they go
    // out of scope if the tree lives on.
    STDMETHOD_(ULONG, AddRef)() override { return 2; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD(OnValueChanged)(ULONG_PTR cookie, LPCSTR value) override
    {
        // The value is copied into a string, so the checks do not depend on how long the caller's
        // pointer stays valid. It must not be null.
        m_calls.push_back({cookie, value});
        return S_OK;
    }
    std::vector<std::pair<ULONG_PTR, std::string>> m_calls;
};

TEST_F(IniData, MissingKeyGivesTheDefaultInOneSharedBuffer)
{
    ASSERT_EQ(m_ini->InitResult(), S_OK);
    LPCSTR first = nullptr;
    LPCSTR second = nullptr;
    // With no default given, a missing key reads as an empty string and the call still succeeds.
    EXPECT_EQ(Ini()->GetKeyValue("missing", &first, nullptr), S_OK);
    EXPECT_STREQ(first, "");
    EXPECT_EQ(Ini()->GetKeyValue("b", &second, nullptr), S_OK);
    // Both calls return the same pointer, so the second one replaces the text that first pointed
    // to. A caller who needs a value longer has to copy it before the next read.
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "two");
    EXPECT_EQ(Ini()->GetKeyValue("b", nullptr, nullptr), E_POINTER);
}

TEST_F(IniData, UnavailableValueFailsWithNullOut)
{
    LPCSTR value = "untouched";
    // The key exists but its macro names nothing. That is an error, and the default is not used in
    // its place; no message box appears either.
    EXPECT_EQ(Ini()->GetKeyValue("bad", &value, "d"), E_FAIL);
    EXPECT_EQ(value, nullptr);
    EXPECT_TRUE(m_boxes.m_calls.empty());
}

TEST_F(IniData, SetKeyValueCreatesOnlyWhenAsked)
{
    // The last argument decides whether a missing key may be created. With FALSE the call fails
    // and the section stays as it was.
    EXPECT_EQ(Ini()->SetKeyValue("fresh", "v", TRUE, FALSE), E_FAIL);
    EXPECT_EQ(IniFindKey(Ini()->GetCurrentNode(), "fresh"), nullptr);
    EXPECT_EQ(Ini()->SetKeyValue("fresh", "v", TRUE, TRUE), S_OK);
    ClIniKeyNode* fresh = IniFindKey(Ini()->GetCurrentNode(), "fresh");
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsModified());
    EXPECT_TRUE(Ini()->GetCurrentNode()->IsModified());
    EXPECT_EQ(m_ini->Value("fresh"), "v");
}

TEST_F(IniData, SettingALinkChangesItsTarget)
{
    // alias stands for [Main:b], so the write goes to b. Only b is marked; the link keeps its own
    // text and stays unmodified.
    EXPECT_EQ(Ini()->SetKeyValue("alias", "new", TRUE, FALSE), S_OK);
    EXPECT_EQ(m_ini->Value("b"), "new");
    EXPECT_TRUE(IniFindKey(Ini()->GetCurrentNode(), "b")->IsModified());
    EXPECT_FALSE(IniFindKey(Ini()->GetCurrentNode(), "alias")->IsModified());
}

TEST_F(IniData, ModifiedMarksFollowTheBaseValue)
{
    ClIniSectionNode* main = Ini()->GetCurrentNode();
    ASSERT_EQ(Ini()->SetKeyValue("a", "changed", TRUE, FALSE), S_OK);
    EXPECT_EQ(main->GetModifiedCount(), 1);
    // The mark goes up from the key to its section and on to the file that contains it.
    EXPECT_TRUE(main->m_pParent->IsModified());
    // 1 is the value read from the file. Setting it again removes the mark from the key, lowers
    // the section's count from 1 to 0 and clears the section and the file in turn.
    ASSERT_EQ(Ini()->SetKeyValue("a", "1", TRUE, FALSE), S_OK);
    EXPECT_FALSE(IniFindKey(main, "a")->IsModified());
    EXPECT_EQ(main->GetModifiedCount(), 0);
    EXPECT_FALSE(main->IsModified());
    EXPECT_FALSE(main->m_pParent->IsModified());
}

TEST_F(IniData, HeldEventsAreDeliveredByTheLastRelease)
{
    RecordingSink sink;
    ULONG_PTR cookie = 0;
    ASSERT_EQ(Ini()->Advise("a", &sink, &cookie), S_OK);
    Ini()->HoldSinkEvents();
    // Holds are counted, so two of them need two releases; the first release delivers nothing.
    Ini()->HoldSinkEvents();
    Ini()->SetKeyValue("a", "x", TRUE, FALSE);
    Ini()->SetKeyValue("a", "y", TRUE, FALSE);
    Ini()->SetKeyValue("a", "z", TRUE, FALSE);
    Ini()->ReleaseSinkEvents();
    EXPECT_TRUE(sink.m_calls.empty());
    Ini()->ReleaseSinkEvents();
    ASSERT_EQ(sink.m_calls.size(), 3u);
    // There is one call for each of the three changes, but all carry z: the value is taken at
    // delivery, not when the change was made.
    for (const auto& call : sink.m_calls) {
        EXPECT_EQ(call.first, cookie);
        EXPECT_EQ(call.second, "z");
    }
    Ini()->ReleaseSinkEvents();  // unmatched: nothing happens
    EXPECT_EQ(sink.m_calls.size(), 3u);
    // The sink is on the stack, so its connection is taken off before the test ends.
    EXPECT_EQ(Ini()->Unadvise(cookie), S_OK);
}

TEST_F(IniData, SinksHearTheirKeyThroughLinksNewestFirst)
{
    RecordingSink older;
    RecordingSink newer;
    ULONG_PTR olderCookie = 0;
    ULONG_PTR newerCookie = 0;
    ASSERT_EQ(Ini()->Advise("b", &older, &olderCookie), S_OK);
    ASSERT_EQ(Ini()->Advise("alias", &newer, &newerCookie), S_OK);  // connects to b
    EXPECT_EQ(Ini()->Advise("missing", &older, &olderCookie), E_FAIL);
    EXPECT_EQ(Ini()->Advise("b", nullptr, &olderCookie), E_POINTER);

    Ini()->SetKeyValue("b", "changed", TRUE, FALSE);
    ASSERT_EQ(older.m_calls.size(), 1u);
    ASSERT_EQ(newer.m_calls.size(), 1u);
    EXPECT_EQ(newer.m_calls[0], std::make_pair(newerCookie, std::string("changed")));
    IniSinkConnection* head = IniFindKey(Ini()->GetCurrentNode(), "b")->GetConnections();
    // The cookie is the address of the connection, and the newest connection is at the head of the
    // key's list.
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(head), newerCookie);

    Ini()->Unadvise(newerCookie);
    Ini()->SetKeyValue("b", "again", TRUE, FALSE);
    // newer stays at one call after Unadvise while older goes on to two, so removing the head
    // leaves the rest of the list connected.
    EXPECT_EQ(newer.m_calls.size(), 1u);
    EXPECT_EQ(older.m_calls.size(), 2u);
    Ini()->Unadvise(olderCookie);
}

TEST_F(IniData, SectionOfAKeyIsMadeOnceAndNamedAfterTheKey)
{
    ClSrvIniSection first;
    ClSrvIniSection second;
    ASSERT_EQ(Ini()->GetSection("other", &first), S_OK);
    ASSERT_EQ(Ini()->GetSection("other", &second), S_OK);
    // The second call finds the section that the first one made, instead of making another.
    EXPECT_EQ(Ini()->IsSameSection(&first, &second), 1);
    // The name is the key's name, a dot and the name of the section referred to: other and Other
    // give other.Other.
    EXPECT_STREQ(first.m_pNode->m_strName, "other.Other");
    EXPECT_STREQ(IniGetValue(IniFindKey(first.m_pNode, "o")), "10");
    EXPECT_EQ(Ini()->GetSection("plain", &first), E_FAIL);
    EXPECT_EQ(Ini()->GetSection("missing", &first), E_FAIL);
    EXPECT_EQ(Ini()->GetSection("other", nullptr), E_POINTER);
    // Both failing lookups answer E_FAIL, but a missing key does so silently; only a key that
    // refers to no section brings up a box.
    ASSERT_EQ(m_boxes.m_calls.size(), 1u);  // "plain" is not a section reference
    EXPECT_NE(m_boxes.m_calls[0].m_text.find("Ссылка не на секцию"), std::string::npos);
}

TEST_F(IniData, HandlesHoldTheObjectAndTheGuardRestoresTheSection)
{
    // Taken before any handle is opened. Each open handle adds one reference to the object, so the
    // count shows whether all were closed.
    DWORD before = Ini()->m_dwRef;
    {
        ClSrvIniSection handle;
        ASSERT_EQ(Ini()->GetCurrentSection(&handle), S_OK);
        EXPECT_EQ(Ini()->m_dwRef, before + 1);
        ClSrvIniSection copy;
        Ini()->DuplicateSection(&handle, &copy);
        EXPECT_EQ(Ini()->m_dwRef, before + 2);
        EXPECT_EQ(Ini()->IsSameSection(&handle, &copy), 1);
        {
            // The guard remembers the current section and sets it back when the block ends, even
            // if the ASSERT inside leaves the test early.
            IniSectionGuard guard(Ini()->GetIniData());
            ASSERT_EQ(Ini()->SetSubSection("Child"), S_OK);
            EXPECT_EQ(m_ini->Value("c"), "3");
        }
        EXPECT_EQ(Ini()->GetCurrentNode(), handle.m_pNode);
        Ini()->CloseSection(&copy);
        // Closing clears the owner but leaves the node pointer, so m_pOwner tells whether a handle
        // is open and m_pNode does not.
        EXPECT_EQ(copy.m_pOwner, nullptr);
        EXPECT_NE(copy.m_pNode, nullptr);
    }
    // The remaining handle gives up its reference in its destructor. The closed copy has no owner
    // and does not release a second time.
    EXPECT_EQ(Ini()->m_dwRef, before);
}

TEST_F(IniData, SubSectionsKeysAndPaths)
{
    ClSrvIniSection* sections = nullptr;
    int count = 0;
    ASSERT_EQ(Ini()->GetSubSections(&sections, &count), S_OK);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(sections[1].m_pNode->m_strName, "Second");
    // The caller owns the array. delete[] runs the destructor of each handle, which is what brings
    // the count back to 1 below.
    delete[] sections;
    EXPECT_EQ(Ini()->m_dwRef, 1u);

    LPCSTR* names = nullptr;
    // The prefix is compared without regard to case, and the names come back in the order of the
    // file.
    ASSERT_EQ(Ini()->GetSectionKeys(&names, &count, "PREFa"), S_OK);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(names[0], "prefA1");
    EXPECT_STREQ(names[1], "prefA2");

    ASSERT_EQ(Ini()->SetSubSection("Child"), S_OK);
    LPCSTR path = nullptr;
    Ini()->GetSectionPath(&path);
    EXPECT_STREQ(path, "Main\\Child");
    // A section without sub-sections is reported as a failure with a null array, not as success
    // with a count of 0.
    EXPECT_EQ(Ini()->GetSubSections(&sections, &count), E_FAIL);
    EXPECT_EQ(sections, nullptr);
    EXPECT_EQ(Ini()->SetSubSection("Nowhere"), E_FAIL);
    EXPECT_EQ(Ini()->ResetSection(), S_OK);
    Ini()->GetSectionPath(&path);
    EXPECT_STREQ(path, "Main");
}

TEST_F(IniData, OpenSubSectionFindsOrCreates)
{
    ClSrvIniSection handle;
    // 1 means the section was there and 0 that it was created. Neither is a failure code, so
    // SUCCEEDED cannot tell them apart. The default text is ignored for a section that exists.
    EXPECT_EQ(Ini()->OpenSubSection("Child", "ignored", &handle), 1);
    ASSERT_EQ(Ini()->SetSection(&handle), S_OK);
    LPCSTR name = nullptr;
    LPCSTR defaultValue = nullptr;
    Ini()->GetSectionInfo(&name, &defaultValue);
    EXPECT_STREQ(defaultValue, "child-default");

    // SetSection moved into Child; without going back home, the next path would be created below
    // Child.
    Ini()->ResetSection();
    // Both levels of the path are missing and are created in one call. The handle stands on the
    // last one, which receives the default value.
    EXPECT_EQ(Ini()->OpenSubSection("Made\\Deeper", "made-default", &handle), 0);
    EXPECT_TRUE(handle.m_pNode->IsModified());
    EXPECT_STREQ(handle.m_pNode->m_strValue, "made-default");
    EXPECT_EQ(IniFindSection(Ini()->GetCurrentNode(), "Made\\Deeper", FALSE), handle.m_pNode);
    // The parent of Main is the file itself, which exists, so the answer is 1.
    EXPECT_EQ(Ini()->OpenSubSection("..", "x", &handle), 1);
}

TEST_F(IniData, AddKeyAndSubstitute)
{
    EXPECT_EQ(Ini()->AddKey("added", "v"), 0);
    // As with OpenSubSection, 0 means made and 1 already there. An existing key keeps its value.
    EXPECT_EQ(Ini()->AddKey("added", "other"), 1);
    EXPECT_EQ(m_ini->Value("added"), "v");
    CString out;
    // b gives two and a gives 1, while @< stands for a plain <, so the result is two-1<.
    EXPECT_EQ(Ini()->Substitute("<b>-<a>@<", &out), S_OK);
    EXPECT_STREQ(out, "two-1<");
    EXPECT_EQ(Ini()->Substitute("<nothing>", &out), E_FAIL);
}

TEST_F(IniData, GetGuidWantsTheBracedForm)
{
    GUID guid;
    EXPECT_EQ(Ini()->GetGUID("guid", &guid), S_OK);
    EXPECT_EQ(guid.Data1, 0x12345678u);
    // Filled with a pattern so that the check for GUID_NULL proves the failed call cleared the
    // whole structure.
    std::memset(&guid, 0xAB, sizeof(guid));
    EXPECT_EQ(Ini()->GetGUID("guid36", &guid), E_FAIL);
    EXPECT_EQ(guid, GUID_NULL);
    EXPECT_EQ(Ini()->GetGUID("missing", &guid), E_FAIL);
}

TEST_F(IniData, ClonesShareTheTreeButNotTheSavePath)
{
    // A clone starts from the current section, so it can read c of Child straight away.
    Ini()->SetSubSection("Child");
    IUnknown* unknown = nullptr;
    ASSERT_EQ(Ini()->Clone(nullptr, &unknown), S_OK);
    ISrvIniData* clone = nullptr;
    ASSERT_EQ(unknown->QueryInterface(IID_ISrvIniData, reinterpret_cast<void**>(&clone)), S_OK);
    unknown->Release();
    LPCSTR value = nullptr;
    EXPECT_EQ(clone->GetKeyValue("c", &value, nullptr), S_OK);
    EXPECT_STREQ(value, "3");
    clone->SetKeyValue("c", "from clone", TRUE, FALSE);
    EXPECT_EQ(m_ini->Value("c"), "from clone");
    // The clone does not take over the path main.prm, so saving without a path fails until one is
    // passed.
    EXPECT_EQ(clone->Save(nullptr), E_UNEXPECTED);
    EXPECT_EQ(clone->Save(m_dir.File("clone.prm").c_str()), S_OK);
    // Only the clone's section is written, under its full path and with its default line, followed
    // by the modified key.
    EXPECT_EQ(m_dir.Read("clone.prm"), "\n[Main\\Child]\n#default = child-default\nc = from clone\n");
    clone->Release();
    EXPECT_EQ(Ini()->Clone(nullptr, nullptr), E_POINTER);
}

class Outer : public IUnknown {
public:
    STDMETHOD(QueryInterface)(REFIID, void**) override { return E_NOINTERFACE; }
    // Counts without ever deleting, as the object lives on the stack. It starts at 1 for the
    // test's own reference.
    STDMETHOD_(ULONG, AddRef)() override { return ++m_ref; }
    STDMETHOD_(ULONG, Release)() override { return --m_ref; }
    ULONG m_ref = 1;
};

TEST_F(IniData, AggregatedCloneCountsOnTheOuterObject)
{
    Outer outer;
    IUnknown* inner = nullptr;
    ASSERT_EQ(Ini()->Clone(&outer, &inner), S_OK);
    ISrvIniData* clone = nullptr;
    ASSERT_EQ(inner->QueryInterface(IID_ISrvIniData, reinterpret_cast<void**>(&clone)), S_OK);
    // The interface obtained from the inner object counts on the outer one, taking it from 1 to 2.
    // The inner IUnknown keeps a count of its own, so its final Release leaves outer alone.
    EXPECT_EQ(outer.m_ref, 2u);
    clone->Release();
    EXPECT_EQ(outer.m_ref, 1u);
    inner->Release();
}

TEST_F(IniData, InterfaceMapAndInitThroughTheInterface)
{
    auto* data = new ClIniData;
    ISrvInitInstance* init = nullptr;
    ASSERT_EQ(data->ExternalQueryInterface(&IID_ISrvInitInstance, reinterpret_cast<void**>(&init)), S_OK);
    std::string text = "Other," + m_dir.File("main.ini");
    // No length is passed; the text ends at the terminating zero that data() provides.
    EXPECT_EQ(init->Init(reinterpret_cast<LPBYTE>(text.data()), 0), S_OK);
    ISrvGetInterface* get = nullptr;
    EXPECT_EQ(init->QueryInterface(IID_ISrvGetInterface, reinterpret_cast<void**>(&get)), S_OK);
    ISrvIniData* ini = nullptr;
    // Each interface is asked for the next, so the map has to answer from any of them and not only
    // from the first.
    ASSERT_EQ(get->QueryInterface(IID_ISrvIniData, reinterpret_cast<void**>(&ini)), S_OK);
    LPCSTR value = nullptr;
    EXPECT_EQ(ini->GetKeyValue("o", &value, nullptr), S_OK);
    EXPECT_STREQ(value, "10");
    ini->Release();
    get->Release();
    init->Release();
    // Gives up the reference the object was created with. The three interfaces held references of
    // their own and were released above.
    data->InternalRelease();
}

}  // namespace
