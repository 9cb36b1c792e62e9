// The storage object over the engine's fixture base (engine/tests/basekit.h)
// with file storages from the fake storage server file: Open and Close,
// the configuration clone, the first idle steps, a cached reference book
// over a usable and an unusable drive, open flag bit 0, "ExtFileStorageId"
// forms, two attributes sharing a storage id, document objects, the base's
// section, the lock at Open (held, stale, a link) with its exact message,
// the watcher's lock report closing the base in the idle step (with and
// without a top window), a re-Open after Close, and a prompt destruction.
#include "storage/objects/tavstorage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "classlib/services/inidata.h"
#include "classlib/services/sfcwin.h"
#include "classlib/services/srvobjid.h"
#include "classlib/services/tests/boxdouble.h"
#include "classlib/services/tests/sfcdevicedoubles.h"
#include "common/model/docid.h"
#include "common/model/namespacetable.h"
#include "common/model/orvhelpers.h"
#include "common/model/storageopen.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/tests/basekit.h"
#include "platform/com/serverfile.h"
#include "platform/framework/olelock.h"
#include "platform/win/adminlock.h"
#include "storage/tests/watch/watchkit.h"

namespace {

namespace fs = std::filesystem;

// Clsid() joins this class id to the path of the library that serves it.
const char kFakeFileStorage[] = "{3C5D2A42-7E0B-4F19-A6C2-5B8E1D04F7A3}";
// The same id as the DBID text that the BaseSection test expects; the two must be changed
// together.
const GUID kFixtureDbid = {0x5E1D0C3A, 0x2B47, 0x4F6E, {0x9A, 0x10, 0x3C, 0x2B, 0x1D, 0x0E, 0x4F, 0x01}};

// Found from the running program's own path, so the result does not depend on the working
// directory. It needs /proc, and read_symlink throws if the link cannot be read.
fs::path FakeServerDir()
{
    return fs::read_symlink("/proc/self/exe").parent_path() / "fakestorage";
}

// A file that cannot be opened gives an empty text, not an error.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The window hooks' main window, the top window of the lock's close path.
HWND g_topWindow = nullptr;
// The hook is a plain function pointer with no context argument, so the window it answers with has
// to be a global.
HWND MainWindow()
{
    return g_topWindow;
}

// The arguments of one intercepted post, kept for comparison.
struct Posted {
    HWND m_window;
    UINT m_message;
    WPARAM m_wParam;
    LPARAM m_lParam;
};
std::vector<Posted> g_posted;
// What the intercepted post reports to its caller; SetUp puts it back to TRUE for each test.
BOOL g_postResult = TRUE;
// Stands in for the delivery of posted messages. The call is recorded before the result is
// returned, so a post that is made to fail still appears in g_posted.
BOOL RecordPost(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_posted.push_back({window, message, wParam, lParam});
    return g_postResult;
}

// Holds at most one storage at a time. Tests first adjust the configuration through m_kit,
// AddSection and Definition, then call Open, which makes the storage if there is none. Release
// ends it, and a test that wants another storage with other settings calls Release between the
// two.
class TavStorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoSetComponentFolders({FakeServerDir().string()});
        m_kit.Set("SrcRootDir", m_kit.WinDir());
        m_kit.Set("DbRootPath", m_kit.WinDir());
        m_kit.Set("FileStorage", "[FilesStg]");
        // The name written here with two @ signs is looked up in the name table with one, as
        // "@FILE:files".
        AddSection("FilesStg", "CLSID = " + Clsid() + "\nFakeName = @@FILE:files\n");
        // The name set here comes back through ISrvObjID and in the text of the message shown when
        // the base is locked.
        m_kit.Edit("[Bases]\n", "[Bases]\nName = Тестовое хранилище\n");
        hooks.pfnMainWindow = &MainWindow;
        SfcSetWindowHooks(&hooks);
        // The former hook is kept so that TearDown can put it back.
        m_previousPost = NfSetPostMessageHook(&RecordPost);
        g_topWindow = nullptr;
        g_posted.clear();
        g_postResult = TRUE;
        // Taken before a storage exists, as the level to which the count must return.
        m_locks = AfxOleGetLockCount();
    }
    void TearDown() override
    {
        // A test may leave its storage open; it is released here while the window and post hooks
        // are still in place.
        if (m_storage)
            Release();
        NfSetPostMessageHook(m_previousPost);
        SfcSetWindowHooks(nullptr);
        CoSetComponentFolders({});
        // The count is polled for, so a lock given back a little late passes while one never given
        // back fails.
        EXPECT_TRUE(watchtest::WaitFor([this] { return AfxOleGetLockCount() == m_locks; }));
    }
    // Gives the class id, a comma and the library path. The brackets make the right-hand side a
    // std::string first; without them two character pointers would be added, which does not
    // compile.
    static std::string Clsid() { return kFakeFileStorage + ("," + FakeServerDir().string() + "/OrvStore.dll"); }
    // The new section is put in front of the [Bases] header, so the keys below that header stay in
    // their own section.
    void AddSection(const std::string& name, const std::string& body)
    {
        m_kit.Edit("[Bases]\n", "[" + name + "]\n" + body + "\n[Bases]\n");
    }
    // A definition file beside the stores: the fixture's with more text.
    void Definition(const std::string& from, const std::string& to, const std::string& more)
    {
        // Without ORV_TEST_SRCDIR the path is relative to the working directory.
        std::string def = ReadText(fs::path(std::getenv("ORV_TEST_SRCDIR") ? std::getenv("ORV_TEST_SRCDIR") : "") /
                                   "testdata" / "enginebase" / "Base.def");
        // With an empty from nothing is replaced and more is only appended. Otherwise the text
        // must occur in the file, so a change in the fixture's definitions fails here and does not
        // silently test the unchanged text.
        if (!from.empty()) {
            const size_t at = def.find(from);
            ASSERT_NE(at, std::string::npos);
            def.replace(at, from.size(), to);
        }
        // The temporary stream closes at the end of the statement, so the file is complete before
        // DEFPATH points to it.
        std::ofstream(m_kit.Dir() + "Test.def", std::ios::binary) << def << more;
        m_kit.Set("DEFPATH", "<BaseDir>\\Test.def");
    }
    // A storage initialised on the storage's section ("Bases").
    void Make()
    {
        m_kit.Ini();  // writes the configuration as it is now
        auto* data = new ClIniData;
        // The section, the file, a field left empty, then name=value pairs separated by a bar.
        const std::string init = "Bases," + m_kit.Dir() + "Bases.ini,,BaseDir=" + m_kit.WinDir() +
                                 "|TmpDir=" + m_kit.WinTmpDir();
        ASSERT_EQ(data->Init(init.c_str()), S_OK);
        m_storageIni = data->GetIniData();
        // Made with new and not through a class factory, so the step that creates the aggregated
        // parts is called by hand, before an interface is asked for.
        m_storage = new ClTavStorage;
        ASSERT_TRUE(m_storage->OnCreateAggregates());
        m_pStorage = static_cast<TavStorage*>(m_storage->GetInterface(&IID_TavStorage));
        auto* init2 = static_cast<ISrvInitInstance*>(m_storage->GetInterface(&IID_ISrvInitInstance));
        // The pointer passed is the configuration object itself, not a block of bytes, hence the
        // length 0.
        ASSERT_EQ(init2->Init(reinterpret_cast<LPBYTE>(m_storageIni), 0), S_OK);
    }
    // Flag 2 leaves the word index closed: the fixture base has none.
    HRESULT Open(unsigned long flags = ACC_MULTY_NO_MORPH)
    {
        // The storage is made once and used again by later calls, as after Close or a refused
        // open.
        if (!m_storage)
            Make();
        return m_pStorage->Open(m_kit.Ini(), flags);
    }
    void Release()
    {
        // Gives up the reference the object was born with. The storage goes before the
        // configuration it was initialised on, and the cleared pointers let Open make a new one
        // and TearDown skip this step.
        m_storage->InternalRelease();
        m_storage = nullptr;
        m_pStorage = nullptr;
        m_storageIni->Release();
        m_storageIni = nullptr;
    }
    bool Registered(const char* name)
    {
        IUnknown* object = nullptr;
        // A successful lookup hands out a reference, which is released below so that asking leaves
        // the object's count as it was.
        if (FAILED(OvcNameSpaceTable.Get(name, &object)))
            return false;
        object->Release();
        return true;
    }

    basetest::ClTestBase m_kit;
    ClScriptedBoxes m_boxes;
    // A member because its address is handed over in SetUp and has to stay good until TearDown
    // sets the hooks to null.
    SFC_WINDOW_HOOKS hooks{};
    NF_POSTMESSAGE_HOOK m_previousPost = nullptr;
    // The object itself, for its Test accessors. The interface pointer next to it is borrowed from
    // it and ends with it.
    ClTavStorage* m_storage = nullptr;
    TavStorage* m_pStorage = nullptr;
    ISrvIniData* m_storageIni = nullptr;
    LONG m_locks = 0;
};

TEST_F(TavStorageTest, OpenAndClose)
{
    Make();
    // The clone answers for the configuration, and leads back to the storage.
    ISrvIniData* clone = nullptr;
    // The configuration is reached through the storage's own QueryInterface, and asking the clone
    // for the storage must give back the very same pointer.
    ASSERT_EQ(m_pStorage->QueryInterface(IID_ISrvIniData, reinterpret_cast<void**>(&clone)), S_OK);
    TavStorage* back = nullptr;
    ASSERT_EQ(clone->QueryInterface(IID_TavStorage, reinterpret_cast<void**>(&back)), S_OK);
    EXPECT_EQ(back, m_pStorage);
    back->Release();
    clone->Release();
    ISrvObjID* names = nullptr;
    ASSERT_EQ(m_pStorage->QueryInterface(IID_ISrvObjID, reinterpret_cast<void**>(&names)), S_OK);
    EXPECT_STREQ(names->GetName(), "Тестовое хранилище");
    names->Release();

    ASSERT_EQ(Open(), S_OK);
    EXPECT_TRUE(m_storage->TestIsOpened());
    // Open starts the watcher and registers the file storage under its name; Close is expected to
    // take the name out again.
    EXPECT_TRUE(m_storage->TestWatcher().IsRunning());
    EXPECT_TRUE(Registered("@FILE:files"));
    TavFileStorage* files = nullptr;
    EXPECT_EQ(m_pStorage->GetFileStorage(1, &files), S_OK);
    ASSERT_NE(files, nullptr);
    files->Release();
    GUID dbid{};
    EXPECT_EQ(m_pStorage->GetDbId(&dbid), S_OK);
    EXPECT_TRUE(IsEqualGUID(dbid, kFixtureDbid));
    SBaseParam param{};
    EXPECT_EQ(m_pStorage->GetBaseParam(&param), S_OK);
    // Starts as a non-null pointer to show that the unimplemented call still clears its result.
    void* reserved = this;
    EXPECT_EQ(m_pStorage->Reserved11(&reserved), E_NOTIMPL);
    EXPECT_EQ(reserved, nullptr);

    ASSERT_EQ(m_pStorage->Close(m_kit.Ini()), S_OK);
    EXPECT_FALSE(m_storage->TestIsOpened());
    EXPECT_FALSE(Registered("@FILE:files"));
    // Here files still holds the address released above, so the null check proves that the failing
    // call wrote to it.
    EXPECT_EQ(m_pStorage->GetFileStorage(1, &files), E_FAIL);
    EXPECT_EQ(files, nullptr);
    // Neither the open nor the close may put up a message box.
    EXPECT_TRUE(m_boxes.m_calls.empty());
}

TEST_F(TavStorageTest, FirstIdleStepArmsThenNothingToCache)
{
    ClRecordingThreadPost posts;
    ASSERT_EQ(Open(), S_OK);
    // A result of 1 asks for another idle step and 0 says there is nothing left to do. The first
    // step only arms the caching; the second finds no book marked for it.
    EXPECT_EQ(m_pStorage->OnIdle(0), 1);
    EXPECT_EQ(m_pStorage->OnIdle(0), 0);
    EXPECT_TRUE(posts.m_messages.empty());
    // After Close the table is gone with the attribute definitions.
    ASSERT_EQ(m_pStorage->Close(m_kit.Ini()), S_OK);
    // With the base closed, the very first step already answers 0.
    EXPECT_EQ(m_pStorage->OnIdle(0), 0);
}

TEST_F(TavStorageTest, CachedBookOverUsableAndUnusableDrive)
{
    // Only the book Rub gets the flag that has it cached in idle time.
    Definition("RefBook = Rub\n", "RefBook = Rub\nIdleCacheFlag = 1\n", "");
    for (bool usable : {true, false}) {
        SCOPED_TRACE(usable ? "usable" : "unusable");
        // The device monitor is shared by the whole process, so it is reset before each round and
        // once more after the loop.
        SfcGetDeviceMonitor()->TestReset();
        ClTableVolumes volumes;
        // A drive counts as usable here once the volume table has a label for it; in the second
        // round the table stays empty.
        if (usable)
            volumes.m_labels = {{"C:\\", "SYSTEM"}};
        ClRecordingThreadPost posts;
        ASSERT_EQ(Open(), S_OK);
        EXPECT_EQ(m_pStorage->OnIdle(0), 1);  // armed only
        EXPECT_TRUE(posts.m_messages.empty());
        if (usable) {
            // Each step that does some work returns 1 and posts one WM_USER, and the final 0 posts
            // nothing, so messages and steps must be equal in number. The limit of 100 turns a
            // cache that never finishes into a failed check, not an endless loop.
            int steps = 0;
            while (m_pStorage->OnIdle(0) == 1 && steps < 100)
                ++steps;
            EXPECT_GE(steps, 1);
            EXPECT_LT(steps, 100);
            EXPECT_EQ(posts.m_messages.size(), static_cast<size_t>(steps));
            for (UINT message : posts.m_messages)
                EXPECT_EQ(message, WM_USER);
        } else {
            // With the drive unusable the step keeps asking to be called again but posts nothing,
            // so the caching waits and is not given up.
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(m_pStorage->OnIdle(0), 1);
            EXPECT_TRUE(posts.m_messages.empty());
        }
        ASSERT_EQ(m_pStorage->Close(m_kit.Ini()), S_OK);
        // The next round needs a new storage, since Open would use this one again.
        Release();
    }
    SfcGetDeviceMonitor()->TestReset();
}

TEST_F(TavStorageTest, FlagsBitZeroOpensTheBaseOnly)
{
    // With bit 0 set Open succeeds but the storage does not count as opened: no file storage is
    // registered and no watcher runs. The base itself is open, so its id can be read and the idle
    // steps run as usual.
    ASSERT_EQ(Open(ACC_MULTY_NO_MORPH | 1), S_OK);
    EXPECT_FALSE(m_storage->TestIsOpened());
    EXPECT_FALSE(m_storage->TestWatcher().IsRunning());
    EXPECT_FALSE(Registered("@FILE:files"));
    GUID dbid{};
    EXPECT_EQ(m_pStorage->GetDbId(&dbid), S_OK);
    EXPECT_TRUE(IsEqualGUID(dbid, kFixtureDbid));
    EXPECT_EQ(m_pStorage->OnIdle(0), 1);
    EXPECT_EQ(m_pStorage->OnIdle(0), 0);
}

TEST_F(TavStorageTest, ExternalFileStorageId)
{
    // Each row is one setting of the key with the id that must then answer.
    struct Case {
        const char* m_value;  // null: no key
        bool m_failing;       // the external section cannot make its object
        WORD m_id;            // 0: no external storage
    };
    // The value is read in C notation and cut to 16 bits: 0x10005 gives 5, 010 is octal 8, and
    // 0x10000 leaves 0, which means no external storage, just like a key that is absent. The row
    // with 9 has a valid id but a section that cannot make the object.
    const Case cases[] = {
        {"0x10005", false, 5}, {"010", false, 8}, {"7", false, 7}, {"0", false, 0},
        {"0x10000", false, 0}, {nullptr, false, 0}, {"9", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_value ? c.m_value : "<none>");
        basetest::ClTestBase kit;
        if (c.m_value)
            m_kit.Set("ExtFileStorageId", c.m_value);
        else
            m_kit.Drop("ExtFileStorageId");
        m_kit.Set("ExtFileStorage", c.m_failing ? "[NoSuchSection]" : "[ExtStg]");
        AddSection("ExtStg", "CLSID = " + Clsid() + "\nFakeName = @@FILE:ext\n");
        // A failing external storage does not fail the open; it is simply not there. The main file
        // storage is stricter, as FileStorageFailures shows.
        ASSERT_EQ(Open(), S_OK);
        TavFileStorage* ext = nullptr;
        // Trying the other ids too shows that the storage answers to its own id and to no other
        // one in the list.
        for (WORD id : {5, 7, 8, 9}) {
            EXPECT_EQ(m_pStorage->GetFileStorage(id, &ext), id == c.m_id ? S_OK : E_FAIL) << id;
            if (ext)
                ext->Release();
            ext = nullptr;
        }
        EXPECT_EQ(Registered("@FILE:ext"), c.m_id != 0);
        // Released without a Close: this alone must take the external storage's name out of the
        // table. It also lets the next round begin with a new storage.
        Release();
        EXPECT_FALSE(Registered("@FILE:ext"));
    }
}

TEST_F(TavStorageTest, AttributesSharingAStorageIdMakeItOnce)
{
    // The second attribute's section could not make an object: it is never asked.
    Definition("", "",
               "\n[Global\\Attributes\\Picture]\nTypeId = 30\nType = 5\nValueStg = 1\nStorage = PicStg\nStorageId = 7\n"
               "\n[Global\\Attributes\\Scan]\nTypeId = 31\nType = 5\nValueStg = 1\nStorage = NoStg\nStorageId = 7\n");
    // The way to the object has three steps: the attribute's Storage names a key, the key's value
    // names a section in brackets, and the section gives the class. Picture and Scan both use
    // storage id 7, and the object made for Picture serves both.
    m_kit.Set("PicStg", "[PicSection]");
    m_kit.Set("NoStg", "[NoSuchSection]");
    AddSection("PicSection", "CLSID = " + Clsid() + "\nFakeName = @@FILE:pictures\n");
    ASSERT_EQ(Open(), S_OK);
    EXPECT_TRUE(Registered("@FILE:pictures"));
    TavFileStorage* pictures = nullptr;
    ASSERT_EQ(m_pStorage->GetFileStorage(7, &pictures), S_OK);
    pictures->Release();
}

TEST_F(TavStorageTest, FileStorageFailures)
{
    struct Case {
        const char* m_name;
        std::string m_section;
    };
    // The first section has a class but no FakeName, the second a class id without a library.
    // Either must fail the open as a whole.
    const Case cases[] = {
        {"no name", "CLSID = " + Clsid() + "\n"},
        {"no object", "CLSID = {00000000-0000-0000-0000-000000000001}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        // Replaces the key written in SetUp, so the working section stays in the file but is no
        // longer used.
        m_kit.Set("FileStorage", std::string("[") + c.m_name + "]");
        AddSection(c.m_name, c.m_section);
        EXPECT_EQ(Open(), E_FAIL);
        EXPECT_FALSE(m_storage->TestIsOpened());
        Release();
    }
}

TEST_F(TavStorageTest, DocumentObjects)
{
    // The length says how much of the id is given: 4 bytes are the document number alone, so the
    // field id 77 is dropped and comes back as 0; 8 bytes include the field id; 3 are too few and
    // are refused before a document is looked up.
    ASSERT_EQ(Open(), S_OK);
    struct Case {
        const char* m_name;
        ClDocId m_id;
        unsigned m_len;
        HRESULT m_result;
        DWORD m_field;  // of the object's id
    };
    const Case cases[] = {
        {"length 3", ClDocId(1, 0), 3, E_INVALIDARG, 0},
        {"length 4 drops the field id", ClDocId(1, 77), 4, S_OK, 0},
        {"length 8", ClDocId(2, 0), 8, S_OK, 0},
        {"unknown document", ClDocId(999, 0), 8, E_FAIL, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        // Starts non-null so that the refused rows prove the result is cleared.
        IUnknown* object = this->m_pStorage;
        EXPECT_EQ(m_pStorage->GetDocObject(&c.m_id, c.m_len, &IID_TavCurObj, &object), c.m_result);
        if (c.m_result != S_OK) {
            EXPECT_EQ(object, nullptr);
            continue;
        }
        // The pointer already is the interface asked for by iid and only its declared type is
        // IUnknown, so going through void keeps the address unchanged.
        auto* doc = static_cast<TavCurObj*>(static_cast<void*>(object));
        ClDocId id;
        EXPECT_EQ(doc->CopyDocId(&id), S_OK);
        EXPECT_EQ(id.GetArtId(), c.m_id.GetArtId());
        EXPECT_EQ(id.GetFieldId(), c.m_field);
        // A count of 0 shows that the caller held the only reference and the storage keeps none.
        EXPECT_EQ(object->Release(), 0u);
    }
    const ClDocId one(1, 0);
    EXPECT_EQ(m_pStorage->GetDocObject(&one, 8, &IID_TavCurObj, nullptr), E_POINTER);

    // The storage's own object: one pointer, no reference, the last id given.
    const ClDocId two(2, 0);
    // Unlike GetDocObject this lends out one shared object, which must not be released. A second
    // call sets the same object to another document, so a pointer kept from before now speaks of
    // document 2.
    TavCurObj* current = m_pStorage->GetCurObj(&one);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(m_pStorage->GetCurObj(&two), current);
    EXPECT_EQ(current->GetDocId()->GetArtId(), 2u);
    // Anchor texts come from attribute 10 (the author).
    EXPECT_STREQ(m_pStorage->GetAnchorText(current), basetest::kTestDocs[1].m_author.c_str());
    EXPECT_EQ(m_pStorage->GetAnchorText(nullptr), nullptr);
}

TEST_F(TavStorageTest, DocumentsOfAReadOnlyBase)
{
    ASSERT_EQ(Open(), S_OK);
    // Non-null at first, to show that a refused call clears it.
    TavCurObj* made = reinterpret_cast<TavCurObj*>(this);
    // The arguments are checked before the base is tried: a null result pointer and a null file
    // name have their own codes, while the read-only base gives E_FAIL.
    EXPECT_EQ(m_pStorage->CreateDocument("a.htm", 1, "A", nullptr), E_POINTER);
    EXPECT_EQ(m_pStorage->CreateDocument(nullptr, 1, "A", &made), E_INVALIDARG);
    EXPECT_EQ(made, nullptr);
    // The fixture base is read-only: nothing can be made or deleted.
    EXPECT_EQ(m_pStorage->CreateDocument("a.htm", 1, "A", &made), E_FAIL);
    const ClDocId one(1, 0);
    // The object is only borrowed from the storage, so there is nothing to release after the
    // refused deletion.
    EXPECT_EQ(m_pStorage->DeleteDocument(m_pStorage->GetCurObj(&one)), E_FAIL);
    EXPECT_EQ(m_pStorage->DeleteDocument(nullptr), E_INVALIDARG);
}

TEST_F(TavStorageTest, BaseSection)
{
    ASSERT_EQ(Open(), S_OK);
    ClSrvIniSection section;
    const GUID unknown = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    // An id that matches no base is not an error: S_FALSE comes with an empty section. Without an
    // id the call finds the section of the storage's own base.
    EXPECT_EQ(m_pStorage->GetBaseSection(&section, &unknown), S_FALSE);
    EXPECT_EQ(section.m_pNode, nullptr);
    EXPECT_EQ(m_pStorage->GetBaseSection(nullptr, nullptr), E_INVALIDARG);
    ASSERT_EQ(m_pStorage->GetBaseSection(&section, nullptr), S_OK);
    // The section was found through the storage but is read through the fixture's configuration
    // object, so it must be usable on both, and it is closed on the object that read it.
    ASSERT_EQ(m_storageIni->SetSection(&section), S_OK);
    LPCSTR name = nullptr;
    ASSERT_EQ(m_storageIni->GetKeyValue("DBID", &name, ""), S_OK);
    EXPECT_STREQ(name, "{5E1D0C3A-2B47-4F6E-9A10-3C2B1D0E4F01}");
    m_storageIni->CloseSection(&section);
}

// The lock at Open: held by a child process or by another descriptor of
// this process refuses the open with the exact message; a stale file is
// removed and a link at the lock's name is never followed.
TEST_F(TavStorageTest, LockAtOpen)
{
    // The watcher test takes its lock under this same name, beside the stores.
    const std::string lock = m_kit.Dir() + "~DbLock.flg";
    {
        // The holder lives only in this block, so the lock is free again before the next one is
        // taken.
        watchtest::ChildHolder child(lock);
        EXPECT_EQ(Open(), E_FAIL);
    }
    {
        // The storage refused above is used again; a refused open must leave it fit for another
        // attempt.
        ClAdminLock holder;
        ASSERT_EQ(holder.Acquire(lock), 0);
        EXPECT_EQ(Open(), E_FAIL);
        EXPECT_EQ(holder.Release(), 0);
    }
    // One box for each refused open, and none from the successful opens that follow.
    ASSERT_EQ(m_boxes.m_calls.size(), 2u);
    for (const ClBoxCall& call : m_boxes.m_calls) {
        EXPECT_EQ(call.m_text, ClTavStorage::kLockedAtOpen);
        EXPECT_EQ(call.m_caption, "<null>");
        EXPECT_EQ(call.m_type, 0u);
    }
    EXPECT_FALSE(m_storage->TestIsOpened());

    // The file exists but nobody holds a lock on it, so the open must succeed and remove it.
    std::ofstream(lock) << "stale";
    EXPECT_EQ(Open(), S_OK);
    EXPECT_NE(access(lock.c_str(), F_OK), 0);
    ASSERT_EQ(m_pStorage->Close(m_kit.Ini()), S_OK);

    // The link's target is held by another process, so following the link would find a lock and
    // refuse the open. Success, the target still being there and the count of boxes staying at 2
    // together show that the link was not followed.
    watchtest::ChildHolder target(m_kit.Dir() + "held");
    ASSERT_EQ(symlink((m_kit.Dir() + "held").c_str(), lock.c_str()), 0);
    EXPECT_EQ(Open(), S_OK);
    EXPECT_EQ(access((m_kit.Dir() + "held").c_str(), F_OK), 0);
    EXPECT_EQ(m_boxes.m_calls.size(), 2u);
}

// The watcher's report closes the base in the next idle step, says so with
// the storage's name and asks the top window to close the base's windows,
// handing it the configuration; without a top window, or when the post
// fails, the configuration's reference is given back.
TEST_F(TavStorageTest, LockedWhileOpenClosesTheBase)
{
    // m_top says whether there is a main window, m_post what the post reports.
    struct Case {
        const char* m_name;
        bool m_top;
        BOOL m_post;
    };
    const Case cases[] = {{"top window", true, TRUE}, {"no top window", false, TRUE}, {"post fails", true, FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        // The handle is made up; this works because RecordPost takes the message and no real
        // window is addressed.
        g_topWindow = c.m_top ? reinterpret_cast<HWND>(0x1234) : nullptr;
        g_postResult = c.m_post;
        g_posted.clear();
        m_boxes.m_calls.clear();
        ASSERT_EQ(Open(), S_OK);
        ClAdminLock holder;
        ASSERT_EQ(holder.Acquire(m_kit.Dir() + "~DbLock.flg"), 0);
        // The watcher notices the lock on its own time, so the test waits for its report before it
        // takes the idle step that acts on it.
        ASSERT_TRUE(watchtest::WaitFor([this] { return m_storage->TestWatcher().IsLockSeen(); }));
        ISrvIniData* clone = nullptr;
        ASSERT_EQ(m_pStorage->QueryInterface(IID_ISrvIniData, reinterpret_cast<void**>(&clone)), S_OK);
        // AddRef returns the raised count, so one less is the count as it stood. The figure
        // includes the test's own reference; as after is taken in the same way, only the
        // difference matters.
        const ULONG before = clone->AddRef() - 1;
        clone->Release();

        EXPECT_EQ(m_pStorage->OnIdle(0), 0);
        EXPECT_FALSE(m_storage->TestIsOpened());
        // The report is used up by the closing step, so later steps do not announce it again.
        EXPECT_FALSE(m_storage->TestWatcher().IsLockSeen());
        ASSERT_EQ(m_boxes.m_calls.size(), 1u);
        EXPECT_EQ(m_boxes.m_calls[0].m_text,
                  "База данных \"Тестовое хранилище\" заблокирована администратором,\n"
                  "Попробуйте продолжить через несколько минут.");
        const ULONG after = clone->AddRef() - 1;
        clone->Release();
        if (c.m_top) {
            // A failed post is recorded too, so this holds both for the row that delivers and for
            // the one that fails.
            ASSERT_EQ(g_posted.size(), 1u);
            EXPECT_EQ(g_posted[0].m_window, g_topWindow);
            EXPECT_EQ(g_posted[0].m_message, 0x9002u);
            EXPECT_EQ(g_posted[0].m_wParam, 8u);
            // The message carries the bare pointer, which is why a delivered one needs a reference
            // of its own: the receiver may run after the sender has let go.
            EXPECT_EQ(g_posted[0].m_lParam, reinterpret_cast<LPARAM>(clone));
        } else {
            EXPECT_TRUE(g_posted.empty());
        }
        // A delivered message carries one reference for its receiver.
        EXPECT_EQ(after, before + (c.m_top && c.m_post ? 1 : 0));
        // The test plays the receiver and gives back the message's reference; the release after it
        // is for the one QueryInterface gave.
        if (c.m_top && c.m_post)
            clone->Release();
        clone->Release();
        EXPECT_EQ(holder.Release(), 0);
        // Later idle steps find the base closed and nothing more to say.
        EXPECT_EQ(m_pStorage->OnIdle(0), 1);  // the caches' first step
        EXPECT_EQ(m_pStorage->OnIdle(0), 0);
        EXPECT_EQ(m_boxes.m_calls.size(), 1u);
        Release();
    }
}

TEST_F(TavStorageTest, ReopenAfterCloseRestartsTheWatcher)
{
    ASSERT_EQ(Open(), S_OK);
    // Compared again after the second open, where a second watcher would show as a higher count.
    const LONG locks = AfxOleGetLockCount();  // the watcher's among them
    ASSERT_EQ(m_pStorage->Close(m_kit.Ini()), S_OK);
    EXPECT_TRUE(m_storage->TestWatcher().IsRunning());  // Close leaves it running
    ASSERT_EQ(Open(), S_OK);
    EXPECT_EQ(AfxOleGetLockCount(), locks);  // one watcher, not two
    ClAdminLock holder;
    ASSERT_EQ(holder.Acquire(m_kit.Dir() + "~DbLock.flg"), 0);
    // The watcher must not just be running but working for the reopened base. No idle step
    // follows, so the report is never acted on and the base stays open until TearDown.
    EXPECT_TRUE(watchtest::WaitFor([this] { return m_storage->TestWatcher().IsLockSeen(); }));
    EXPECT_EQ(holder.Release(), 0);
}

TEST_F(TavStorageTest, ServerModeStartsNoWatcher)
{
    // The mode belongs to the whole process, so the former one is put back right after the open.
    // The check on Open is an EXPECT because an ASSERT would leave the test before the mode is
    // restored.
    const int32_t was = OvcSetIsapiMode(1);
    EXPECT_EQ(Open(), S_OK) << "DBPATH";
    OvcSetIsapiMode(was);
    // The storage is fully open in this mode; only the watcher is left out, and that was settled
    // during Open, as the mode is already back by now.
    EXPECT_TRUE(m_storage->TestIsOpened());
    EXPECT_FALSE(m_storage->TestWatcher().IsRunning());
}

TEST_F(TavStorageTest, DestructionWhileTheWatcherWaitsIsPrompt)
{
    ASSERT_EQ(Open(), S_OK);
    // The steady clock is not moved by changes of the system time.
    const auto start = std::chrono::steady_clock::now();
    // No Close comes first, so the storage is destroyed while open and has to end the waiting
    // watcher itself. The lock count is compared at once and not waited for, so the watcher's lock
    // must be gone by the time this returns.
    Release();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
    EXPECT_EQ(AfxOleGetLockCount(), m_locks);
}

}  // namespace
