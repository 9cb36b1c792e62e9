// Storages opened on first use against the fake storage server: one
// storage object per entry, opened on its first base's section with the
// I/O-error callback handed over, the entry and its bases then reading
// through the storage's configuration; the index-only variant; the GUI
// enumerators (one cached, one asked each time); a storage that offers no
// configuration or cannot open leaves the entry as it was and makes
// OpenDb post 0x9003 to the top window; outside viewers by whole
// extension items; the bookmark dialog; the I/O-error box with scripted
// answers, Abort stopping every later box, a base's medium found again
// answering without a box.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <vector>

#include "classlib/services/sfcdevices.h"
#include "classlib/services/sfcwin.h"
#include "classlib/services/srvenum.h"
#include "classlib/services/tests/boxdouble.h"
#include "common/model/nfiomedium.h"
#include "common/model/orvguibookmark.h"
#include "common/model/storageopen.h"
#include "platform/win/codepage.h"
#include "common/model/tests/storagemastertestkit.h"
#include "platform/win/drives.h"
#include "platform/win/hresult.h"
#include "contracts/tavinterfaces.h"

using mastertest::MasterTest;
using mastertest::ServerLog;

namespace {

struct PostedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<PostedMessage> g_posted;

BOOL RecordPost(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_posted.push_back({window, message, wParam, lParam});
    return TRUE;
}

HWND const kTopWindow = reinterpret_cast<HWND>(0x1234);
HWND MainWindow()
{
    return kTopWindow;
}

class StorageOpenTest : public MasterTest {
protected:
    void SetUp() override
    {
        MasterTest::SetUp();
        ASSERT_TRUE(Build().IsValid());
        g_posted.clear();
        m_previousPost = NfSetPostMessageHook(&RecordPost);
        SFC_WINDOW_HOOKS hooks{};
        hooks.pfnMainWindow = &MainWindow;
        SfcSetWindowHooks(&hooks);
    }
    void TearDown() override
    {
        SfcSetWindowHooks(nullptr);
        NfSetPostMessageHook(m_previousPost);
        MasterTest::TearDown();
    }
    void ResetServerLogAndPosts()
    {
        mastertest::ResetServerLog();
        g_posted.clear();
    }
    NF_POSTMESSAGE_HOOK m_previousPost = nullptr;
};

TEST_F(StorageOpenTest, TheStorageIsCreatedAndOpenedOnFirstUseOnly)
{
    ClNfStorageInfo* law = Storage("Law storage");
    ISrvIniData* configured = law->GetIni();
    EXPECT_EQ(ServerLog().created, 0);

    void* first = nullptr;
    ASSERT_EQ(law->GetStorageInterface(&first), S_OK);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, law->m_pStorage);
    FakeStorageLog log = ServerLog();
    EXPECT_EQ(log.created, 1);
    EXPECT_EQ(log.opens, 1);
    EXPECT_EQ(log.lastOpenFlags, 0);
    EXPECT_STREQ(log.lastOpenDbName, "Laws");  // opened on its first base's section
    EXPECT_EQ(log.callbackSet, 1);
    // The entry and its bases now read through the storage's configuration.
    EXPECT_NE(law->GetIni(), configured);
    EXPECT_EQ(Base("Laws")->GetIni(), law->GetIni());
    EXPECT_EQ(Base("Law system")->GetIni(), law->GetIni());
    EXPECT_EQ(Base("Laws")->m_arrAttribs.GetCount(), 2);
    LPCSTR value = nullptr;
    ASSERT_EQ(Base("Laws")->GetKeyValue("DBName", &value, ""), S_OK);
    EXPECT_STREQ(value, "Laws");
    EXPECT_EQ(m_master->GetDbFromIni(law->GetIni()), Base("Laws"));

    void* second = nullptr;
    ASSERT_EQ(m_master->GetStorageInterface(0, &second), S_OK);
    EXPECT_EQ(second, first);
    EXPECT_EQ(ServerLog().created, 1);
    EXPECT_TRUE(Base("Laws")->IsOpenDb());
    EXPECT_FALSE(Base("News")->IsOpenDb());
    static_cast<TavStorage*>(first)->Release();
    static_cast<TavStorage*>(second)->Release();

    Base("Laws")->ReleaseDb();
    EXPECT_FALSE(Base("Laws")->IsOpenDb());
    EXPECT_EQ(ServerLog().liveStorages, 0);
}

TEST_F(StorageOpenTest, IndexOnlyOpeningGivesWayToTheFullStorage)
{
    ClNfStorageInfo* news = Storage("News storage");
    void* indexOnly = nullptr;
    ASSERT_EQ(news->GetStorageInterfaceMIndexOnly(&indexOnly), S_OK);
    EXPECT_EQ(indexOnly, news->m_pStorageIndexOnly);
    EXPECT_EQ(news->m_pStorage, nullptr);
    EXPECT_EQ(ServerLog().lastOpenFlags, 1);
    void* again = nullptr;
    ASSERT_EQ(news->GetStorageInterfaceMIndexOnly(&again), S_OK);
    EXPECT_EQ(again, indexOnly);
    static_cast<TavStorage*>(again)->Release();

    void* full = nullptr;
    ASSERT_EQ(news->GetStorageInterface(&full), S_OK);
    EXPECT_NE(full, indexOnly);
    EXPECT_EQ(news->m_pStorageIndexOnly, nullptr);  // released by the full opening
    static_cast<TavStorage*>(indexOnly)->Release();
    void* afterFull = nullptr;
    ASSERT_EQ(news->GetStorageInterfaceMIndexOnly(&afterFull), S_OK);
    EXPECT_EQ(afterFull, full);
    static_cast<TavStorage*>(afterFull)->Release();
    static_cast<TavStorage*>(full)->Release();
    EXPECT_EQ(ServerLog().created, 2);
}

// A base in edit mode opens its stores for one storage at a time: the
// index-only storage the entry holds goes before the full one opens, or
// the full one could not open while it lives.
TEST_F(StorageOpenTest, TheIndexOnlyStorageOfABaseInEditModeGoesBeforeTheFullOneOpens)
{
    ClNfStorageInfo* common = Storage("Common storage");
    void* indexOnly = nullptr;
    ASSERT_EQ(common->GetStorageInterfaceMIndexOnly(&indexOnly), S_OK);
    static_cast<TavStorage*>(indexOnly)->Release();
    ASSERT_EQ(ServerLog().liveStorages, 1);

    void* full = nullptr;
    ASSERT_EQ(common->GetStorageInterface(&full), S_OK);
    EXPECT_EQ(common->m_pStorage, full);
    EXPECT_EQ(common->m_pStorageIndexOnly, nullptr);
    EXPECT_EQ(ServerLog().lastOpenFlags, 0);
    EXPECT_EQ(ServerLog().liveStorages, 1);
    EXPECT_TRUE(Base("Common")->IsOpenDb());
    static_cast<TavStorage*>(full)->Release();
}

TEST_F(StorageOpenTest, NavigationEnumeratorIsCachedDocumentEnumeratorIsNot)
{
    ClNfStorageInfo* law = Storage("Law storage");
    ISrvEnum* first = nullptr;
    ISrvEnum* second = nullptr;
    ASSERT_EQ(law->GetGuiObjEnum(nullptr, &first), S_OK);
    ASSERT_EQ(law->GetGuiObjEnum(nullptr, &second), S_OK);
    EXPECT_EQ(first, second);
    EXPECT_EQ(ServerLog().enumCalls, 1);
    first->Release();
    second->Release();

    ISrvEnum* doc1 = nullptr;
    ISrvEnum* doc2 = nullptr;
    ASSERT_EQ(law->GetGuiDocEnum(nullptr, &doc1), S_OK);
    ASSERT_EQ(law->GetGuiDocEnum(nullptr, &doc2), S_OK);
    EXPECT_NE(doc1, doc2);
    EXPECT_EQ(ServerLog().enumCalls, 3);
    doc1->Release();
    doc2->Release();

    ISrvEnum* none = reinterpret_cast<ISrvEnum*>(1);
    EXPECT_EQ(Storage("Storage that cannot open")->GetGuiObjEnum(nullptr, &none), E_FAIL);
    EXPECT_EQ(none, nullptr);
}

TEST_F(StorageOpenTest, AStorageThatFailsLeavesTheEntryAsItWas)
{
    struct Case {
        const char* storage;
        const char* base;
        LONG opens;
    } cases[] = {
        {"Storage without configuration", "NoIni", 0},  // offers no ISrvIniData
        {"Storage that cannot open", "Fail", 1},
    };
    for (const Case& c : cases) {
        ResetServerLogAndPosts();
        ClNfStorageInfo* storage = Storage(c.storage);
        ISrvIniData* configured = storage->GetIni();
        void* out = reinterpret_cast<void*>(1);
        EXPECT_EQ(storage->GetStorageInterface(&out), E_FAIL) << c.storage;
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(storage->m_pStorage, nullptr);
        EXPECT_EQ(storage->GetIni(), configured) << c.storage;
        EXPECT_EQ(Base(c.base)->GetIni(), configured) << c.storage;
        EXPECT_EQ(ServerLog().opens, c.opens) << c.storage;
        EXPECT_EQ(ServerLog().liveStorages, 0) << c.storage;
        LPCSTR value = nullptr;
        ASSERT_EQ(Base(c.base)->GetKeyValue("DBName", &value, ""), S_OK);
        EXPECT_STREQ(value, c.base);

        // OpenDb posts one 0x9003 to the top window and fails.
        EXPECT_EQ(Base(c.base)->OpenDb(), 0);
        ASSERT_EQ(g_posted.size(), 1u) << c.storage;
        EXPECT_EQ(g_posted[0].window, kTopWindow);
        EXPECT_EQ(g_posted[0].message, 0x9003u);
        EXPECT_EQ(g_posted[0].wParam, 0u);
        EXPECT_EQ(g_posted[0].lParam, 0);
    }
    g_posted.clear();
    EXPECT_EQ(Base("News")->OpenDb(), 1);
    EXPECT_TRUE(g_posted.empty());
    ClNfDataBase loose;
    EXPECT_EQ(loose.OpenDb(), 0);
    EXPECT_TRUE(g_posted.empty());
}

TEST_F(StorageOpenTest, EntriesCreateTheObjectsTheirSectionsDescribe)
{
    ClNfDataBase* base = Base("Laws");
    LPCSTR path = nullptr;
    ASSERT_EQ(base->GetIni()->GetSectionPath(&path), S_OK);
    const std::string before = path;
    void* object = reinterpret_cast<void*>(1);
    // The key "_Objects" names the section that configures the interface;
    // its object is created there and asked for it.
    ASSERT_EQ(base->GetInterface(IID_TavStorage, &object, nullptr, "_Objects"), S_OK);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(ServerLog().created, 1);
    static_cast<TavStorage*>(object)->Release();

    EXPECT_EQ(base->GetInterface(IID_TavStorage, &object, nullptr, "_NoSuchKey"), E_FAIL);
    EXPECT_EQ(object, nullptr);
    // A key that only begins with the name is not the key of that name.
    EXPECT_TRUE(FAILED(base->GetInterface(IID_TavStorage, &object, nullptr, "_Obj")));
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(ServerLog().created, 1);
    EXPECT_EQ(base->GetInterface(IID_TavAttr, &object, nullptr, "_Objects"), E_FAIL);  // not configured there
    EXPECT_EQ(base->GetInterface(IID_TavStorage, &object, nullptr, nullptr), E_FAIL);  // not in the own section
    ASSERT_EQ(base->CreateSearchAttribs(), 1);
    EXPECT_EQ(base->m_arrAttribs.GetAt(0)->GetAttrForm(), nullptr);
    // The caller's section stays current.
    ASSERT_EQ(base->GetIni()->GetSectionPath(&path), S_OK);
    EXPECT_EQ(path, before);
}

class ViewerTest : public StorageOpenTest {
protected:
    void SetUp() override
    {
        StorageOpenTest::SetUp();
        // The viewer lies in a folder that server files may load from.
        CoSetComponentFolders({mastertest::FakeServerDir().string(), m_dir.string()});
        std::ofstream(m_dir / "textviewer") << "#!/bin/sh\n"
                                               "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n";
        mastertest::fs::permissions(m_dir / "textviewer", mastertest::fs::perms::owner_all);
        m_viewer = mastertest::fs::canonical(m_dir / "textviewer").string();
    }
    std::string m_viewer;
};

TEST_F(ViewerTest, OutsideViewersMatchWholeExtensions)
{
    ClNfDataBase* base = Base("Laws");
    struct Case {
        const char* extension;
        int found;
        const char* path;  // null: the viewer's canonical path
        const char* params;
    } cases[] = {
        {"doc", 1, nullptr, "-x -ro"},  // " .DOC" in "rtf; .DOC"
        {".RTF", 1, nullptr, "-x -ro"},
        {"gif", 1, "before", "-x -p"},  // an empty "ViewerPath" keeps the caller's
        {"d", 0, "before", "-x "},      // no substring matches
        {"jp", 0, "before", "-x "},
        {"", 0, "before", "-x "},
        {"txt", 0, "before", "-x "},
        {"sh", 0, "before", "-x "},     // a viewer outside the allowed folders
    };
    for (const Case& c : cases) {
        CString path("before");
        CString params("-x ");
        EXPECT_EQ(base->GetExtViewerParam(c.extension, &path, &params), c.found) << c.extension;
        EXPECT_STREQ(path, c.path ? c.path : m_viewer.c_str()) << c.extension;
        EXPECT_STREQ(params, c.params) << c.extension;
    }
    CString path;
    CString params;
    EXPECT_EQ(Base("News")->GetExtViewerParam("doc", &path, &params), 0);
}

TEST_F(ViewerTest, ViewersStartWithAnArgumentVector)
{
    CString path;
    CString params("\"two words\" $(touch x) ");
    ASSERT_EQ(Base("Laws")->GetExtViewerParam("doc", &path, &params), 1);
    const std::string document = (m_dir / "doc;1.rtf").string();
    std::ofstream(document) << "text";
    int pid = 0;
    ASSERT_EQ(NfStartExtViewer(path, params, document.c_str(), &pid), 0u);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_EQ(mastertest::ReadBytes(m_viewer + ".args"), "two words\n$(touch\nx)\n-ro\n" + document + "\n");
    EXPECT_FALSE(mastertest::fs::exists(m_dir / "x"));

    EXPECT_EQ(NfStartExtViewer("/bin/sh", "-c true", document.c_str(), &pid), ERROR_ACCESS_DENIED);
}

TEST_F(ViewerTest, TheAddressArgumentsFollowTheFileWhoseNameReachesTheViewerOnce)
{
    CString path;
    CString params;
    ASSERT_EQ(Base("Laws")->GetExtViewerParam("doc", &path, &params), 1);
    // The file's name in the system's text; on disk and to the viewer in UTF-8, converted once.
    const std::string name = m_dir.string() + "/Закон.rtf";
    const std::string hostName = AnsiToUtf8(name);
    std::ofstream(hostName) << "text";
    int pid = 0;
    ASSERT_EQ(NfStartExtViewer(path, params, name.c_str(), &pid, "a \"b c\""), 0u);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_EQ(mastertest::ReadBytes(m_viewer + ".args"), "-ro\n" + hostName + "\na\nb c\n");
}

TEST(NfSplitArguments, BlanksSeparateAndQuotesGroup)
{
    struct Case {
        const char* text;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"a \"b c\"", {"a", "b c"}},
        {"  a   b  ", {"a", "b"}},
        {"\"\"", {"\""}},  // a doubled quote is one quote
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"$(touch x);rm", {"$(touch", "x);rm"}},
        {"", {}},
        {nullptr, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NfSplitArguments(c.text), c.args) << (c.text ? c.text : "(null)");
}

TEST_F(StorageOpenTest, BookmarkDialogsAreMadeOnceFromTheBaseSection)
{
    ClOrvGuiBookMark* favourite = m_master->GetDlgFavorite();
    ASSERT_NE(favourite, nullptr);
    EXPECT_EQ(favourite->GetParentWindow(), nullptr);
    EXPECT_STREQ(favourite->GetCaption(), "Favourites");
    EXPECT_EQ(m_master->GetDlgFavorite(), favourite);
    EXPECT_EQ(Base("Common")->m_pDlgBookMark, favourite);
    EXPECT_TRUE(Base("Common")->IsOpenDb());  // the favourites' base is opened

    // A base without "_BookMarkCreate" takes the section and name given.
    ClNfDataBase* news = Base("News");
    EXPECT_EQ(news->GetDlgBookMark(nullptr, nullptr), nullptr);
    ClSrvIniSection common;
    Base("Common")->GetIniSection(&common);
    ClOrvGuiBookMark* fallback = news->GetDlgBookMark(&common, "_BookMarkCreate");
    ASSERT_NE(fallback, nullptr);
    EXPECT_STREQ(fallback->GetCaption(), "Favourites");
    EXPECT_EQ(news->GetDlgBookMark(nullptr, nullptr), fallback);

    // The favourites dialog goes with its base.
    Base("Common")->Delete();
    EXPECT_EQ(m_master->m_pDlgFavorite, nullptr);
    EXPECT_EQ(m_master->GetDlgFavorite(), nullptr);

    ClOrvGuiBookMark loose(nullptr);
    EXPECT_EQ(loose.Init(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(loose.Init(news->GetIni(), &common, "NoSuchSection"), 0);
}

std::vector<UINT> g_threadPosts;
BOOL RecordThreadPost(UINT message, WPARAM, LPARAM)
{
    g_threadPosts.push_back(message);
    return TRUE;
}

TEST_F(StorageOpenTest, TheIoErrorBoxAsksAndAbortStopsEveryLaterBox)
{
    SfcSetSilentMode(FALSE);
    NfResetIoErrorAbort();
    g_threadPosts.clear();
    SFC_POSTTHREADMESSAGE_HOOK previous = SfcSetPostThreadMessageHook(&RecordThreadPost);
    {
        ClScriptedBoxes boxes(IDRETRY);
        SetLastError(2);
        EXPECT_EQ(NfIoErrorCallback("d:\\base\\data.001", 0), 1);
        ASSERT_EQ(boxes.m_calls.size(), 1u);
        EXPECT_EQ(boxes.m_calls[0].m_text, "d:\\base\\data.001\n\nНе удается найти указанный файл.");
        EXPECT_EQ(boxes.m_calls[0].m_caption, "Orv I/O Error");
        EXPECT_EQ(boxes.m_calls[0].m_type, 0x32u);
        boxes.m_answer = IDIGNORE;
        EXPECT_EQ(NfIoErrorCallback("x", 0), 0);
        EXPECT_TRUE(g_threadPosts.empty());
        boxes.m_answer = IDABORT;
        EXPECT_EQ(NfIoErrorCallback("x", 0), 0);
        ASSERT_EQ(g_threadPosts.size(), 1u);
        EXPECT_EQ(g_threadPosts[0], 0x0012u);  // quit
        boxes.m_answer = IDRETRY;
        EXPECT_EQ(NfIoErrorCallback("y", 0), 0);
        EXPECT_EQ(boxes.m_calls.size(), 3u);  // no box after Abort
    }
    NfResetIoErrorAbort();
    SfcSetPostThreadMessageHook(previous);
}

TEST_F(StorageOpenTest, AMediumPutBackRepeatsTheReadWithoutABox)
{
    SfcSetSilentMode(FALSE);
    NfResetIoErrorAbort();
    ASSERT_TRUE(SetDriveMapping("M:", m_dir.string(), DRIVE_FIXED));
    const int medium = NfRegisterIoMedium("LAW01", "Law disc");
    const int other = NfRegisterIoMedium("", "");
    EXPECT_NE(medium, 0);
    EXPECT_NE(other, medium);
    {
        ClScriptedBoxes boxes(IDIGNORE);
        SetLastError(21);
        EXPECT_EQ(NfIoErrorCallback("M:\\Orv.ini", medium), 1);
        EXPECT_TRUE(boxes.m_calls.empty());
        // Still missing: the path's own notice, then the I/O-error box with
        // the error taken before the look.
        SetLastError(21);
        EXPECT_EQ(NfIoErrorCallback("M:\\gone.001", medium), 0);
        ASSERT_EQ(boxes.m_calls.size(), 2u);
        // Both name the file by its host path.
        EXPECT_EQ(boxes.m_calls[0].m_text, "Путь " + (m_dir / "gone.001").string() + " отсутствует");
        EXPECT_EQ(boxes.m_calls[1].m_text, (m_dir / "gone.001").string() + "\n\nУстройство не готово.");
        // No medium, or one no longer registered: the box at once.
        NfUnregisterIoMedium(medium);
        EXPECT_EQ(NfIoErrorCallback("M:\\Orv.ini", medium), 0);
        EXPECT_EQ(NfIoErrorCallback("M:\\Orv.ini", 0), 0);
        EXPECT_EQ(boxes.m_calls.size(), 4u);
    }
    CString label("x");
    EXPECT_FALSE(NfFindIoMedium(medium, &label, nullptr));
    ASSERT_TRUE(NfFindIoMedium(other, &label, nullptr));
    EXPECT_STREQ(label, "");
    NfUnregisterIoMedium(other);
    ResetDriveMap();
}

}  // namespace
