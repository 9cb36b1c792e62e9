// Folder file storages over a real temporary folder: the root path and the
// storage name made from "ROOTPATH", a storage without a base, searches
// exact and by prefix (nested folders, never a name beginning with "."),
// folder ids handed out as folders are listed and kept, the current
// folder, the whole-component sub-folder test, the missing-folder test,
// and names from base content that try to leave the root: each refused
// without anything outside being opened.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "classlib/services/inidata.h"
#include "common/model/coord.h"
#include "storage/objects/tavfilefilestorage.h"

namespace {

namespace fs = std::filesystem;

// Each test of this fixture builds a small tree in a temporary folder of its own and serves its
// "files" part through a ClTavFileFileStorage. The ini file and "secret.txt" lie beside that root,
// so a name that escaped it would find something real. Make writes the ini and creates the
// storage; it must run before Search, Read, SubFolders or Get, which all go through m_object.
// TearDown releases the storage first and then removes the tree.
class TavFileFileStorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the unique name over the six X's in place, so the template has to be a
        // writable string, and pattern holds the real path afterwards.
        std::string pattern = (fs::temp_directory_path() / "tavffsXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        m_root = m_dir / "files";
        fs::create_directories(m_root / "sub" / "deep");
        fs::create_directories(m_root / "other");
        Write(m_root / "a.htm", "A");
        Write(m_root / ".hidden", "H");
        Write(m_root / "sub" / "b.gif", "B");
        Write(m_root / "sub" / "deep" / "c.css", "C");
        // A real file one level above the root: reading "..\secret.txt" has to be refused because
        // of where it points, not because nothing is there.
        Write(m_dir / "secret.txt", "S");
    }
    void TearDown() override
    {
        if (m_object)
            m_object->ExternalRelease();
        fs::remove_all(m_dir);
    }

    static void Write(const fs::path& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }

    // A storage configured by the keys of its section; Init's answer.
    HRESULT Make(const std::string& keys)
    {
        const fs::path ini = m_dir / "base.ini";
        // The temporary stream is closed at the semicolon, before Init below opens the same path;
        // text still held in its buffer would be missing from the ini.
        std::ofstream(ini, std::ios::binary) << "[Files]\n" << keys;
        auto* data = new ClIniData;
        EXPECT_EQ(data->Init(("Files," + ini.string()).c_str()), S_OK);
        // A test may call Make several times, as InitFailures does; the storage of the call before
        // is released here, or it would leak.
        if (m_object)
            m_object->ExternalRelease();
        m_object = static_cast<ClTavFileFileStorage*>(RUNTIME_CLASS(ClTavFileFileStorage)->CreateObject());
        // m_object is kept even when Init fails, so a test can go on calling it and TearDown still
        // releases it.
        const HRESULT hr = m_object->Init(data->GetIniData());
        data->ExternalRelease();
        return hr;
    }
    HRESULT MakeOverRoot() { return Make("ROOTPATH = " + m_root.string() + "\n"); }

    template <class I>
    I* Get(const IID& iid)
    {
        I* out = nullptr;
        EXPECT_EQ(m_object->ExternalQueryInterface(&iid, reinterpret_cast<void**>(&out)), S_OK);
        return out;
    }

    // Every name a search gives, as a set; {"none"} when there is none.
    std::set<std::string> Search(const char* pattern)
    {
        const char* name = nullptr;
        void* handle = nullptr;
        const HRESULT hr = m_object->FindFirst(pattern, &name, &handle);
        if (hr != S_OK) {
            EXPECT_EQ(handle, nullptr);
            return {hr == S_FALSE ? "none" : "error"};
        }
        // Copied into a string at once, because FindNext writes to the same name pointer. A set
        // drops order and repeats, so a name given twice would not show.
        std::set<std::string> names{name};
        while (m_object->FindNext(handle, &name) == S_OK)
            names.insert(name);
        EXPECT_EQ(m_object->FindNext(handle, &name), S_FALSE);
        EXPECT_EQ(m_object->FindClose(handle), S_OK);
        return names;
    }

    // The stream's text, "refused" when it does not open.
    std::string Read(const char* name)
    {
        IStream* stream = nullptr;
        // A failure of whatever code becomes "refused", so this alone does not tell a missing file
        // from a forbidden name.
        if (FAILED(m_object->OpenStream(name, STGM_READ | STGM_SHARE_DENY_WRITE, &stream)))
            return "refused";
        char buffer[64];
        ULONG got = 0;
        EXPECT_EQ(stream->Read(buffer, sizeof buffer, &got), S_OK);
        stream->Release();
        return std::string(buffer, got);
    }

    std::vector<ULONG> SubFolders(ULONG folder)
    {
        DBA_ARRAY ids;
        EXPECT_EQ(m_object->GetSubFolders(folder, &ids, 1), S_OK);
        return std::vector<ULONG>(ids.GetData(), ids.GetData() + ids.GetSize());
    }

    fs::path m_dir;
    fs::path m_root;
    ClTavFileFileStorage* m_object = nullptr;
};

TEST(TavFileFileStorageNames, RootPathAndStorageName)
{
    // The root form ends in one backslash: "/srv/b" gains one, "D:\x\" keeps its own. The storage
    // name turns separators into "|" but adds none, so the first ends in "files@" and the last in
    // "x|@".
    struct Case {
        const char* m_raw;
        const char* m_root;
        const char* m_name;
    } cases[] = {
        {"C:/base/files", "C:\\base\\files\\", "@FILE:C:|base|files@"},
        {"/srv/b", "\\srv\\b\\", "@FILE:|srv|b@"},
        {"D:\\x\\", "D:\\x\\", "@FILE:D:|x|@"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(ClTavFileFileStorage::MakeRootPath(c.m_raw), c.m_root);
        EXPECT_STREQ(ClTavFileFileStorage::MakeStorageName(c.m_raw), c.m_name);
    }
}

TEST_F(TavFileFileStorageTest, InitWithoutABaseServesFiles)
{
    ASSERT_EQ(MakeOverRoot(), S_OK);
    EXPECT_EQ(m_object->GetBase(), nullptr);
    EXPECT_EQ(Read("a.htm"), "A");
    EXPECT_EQ(Read("SUB\\B.GIF"), "B");  // names take any letter case
    EXPECT_EQ(Read("sub/deep/c.css"), "C");
    TavFileRoot* root = Get<TavFileRoot>(IID_TavFileRoot);
    const char* path = nullptr;
    EXPECT_EQ(root->GetRootPath(nullptr), E_POINTER);
    EXPECT_EQ(root->GetRootPath(&path), S_OK);
    EXPECT_EQ(std::string(path), ClTavFileFileStorage::MakeRootPath(m_root.string().c_str()).GetString());
    root->Release();
}

TEST_F(TavFileFileStorageTest, InitFailures)
{
    EXPECT_EQ(Make("ROOTPATH =\n"), E_FAIL);
    EXPECT_EQ(Make("Other = 1\n"), E_FAIL);
    EXPECT_EQ(Make("ROOTPATH = " + (m_dir / "missing").string() + "\n"), E_FAIL);
    EXPECT_EQ(m_object->Init(nullptr), E_FAIL);
}

TEST_F(TavFileFileStorageTest, SearchesExactAndByPrefix)
{
    ASSERT_EQ(MakeOverRoot(), S_OK);
    using Names = std::set<std::string>;
    EXPECT_EQ(Search("*"), (Names{"a.htm", "sub\\b.gif", "sub\\deep\\c.css"}));
    EXPECT_EQ(Search("sub\\*"), (Names{"sub\\b.gif", "sub\\deep\\c.css"}));
    // The part before "*" is compared as text with the relative path, so it may stop inside a
    // folder's name: "sub\d" begins "sub\deep\c.css" but not "sub\b.gif".
    EXPECT_EQ(Search("sub\\d*"), (Names{"sub\\deep\\c.css"}));
    EXPECT_EQ(Search("A*"), (Names{"a.htm"}));
    EXPECT_EQ(Search("other\\*"), (Names{"none"}));  // an empty folder
    EXPECT_EQ(Search("sub\\b.gif"), (Names{"sub\\b.gif"}));
    EXPECT_EQ(Search("sub"), (Names{"none"}));  // a folder is no file
    EXPECT_EQ(Search(".hidden"), (Names{".hidden"}));  // asked by name
    EXPECT_EQ(Search(""), (Names{"none"}));
    EXPECT_EQ(m_object->FindClose(nullptr), S_OK);
}

// Names from base content that leave the root, each refused: reading,
// searching and listing stay inside.
TEST_F(TavFileFileStorageTest, NamesThatLeaveTheRootAreRefused)
{
    // Three kinds of link: to a file outside, to the folder above the root, and back to the root
    // itself, which a walk that followed links would enter again and again as sub\loop\sub\loop.
    fs::create_symlink(m_dir / "secret.txt", m_root / "out.txt");
    fs::create_symlink(m_dir, m_root / "up");
    fs::create_symlink(m_root, m_root / "sub" / "loop");
    ASSERT_EQ(MakeOverRoot(), S_OK);
    const std::string hostPath = (m_dir / "secret.txt").string();
    // Parent steps count from the root: in "sub/../../secret.txt" the first ".." returns to the
    // root and the second leaves it. The last two names stay inside as text and leave only through
    // a link.
    for (const char* name : {"..\\secret.txt", "sub/../../secret.txt", "\\tmp\\x", "C:\\etc\\passwd",
                             hostPath.c_str(), "out.txt", "up\\secret.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Read(name), "refused");
        EXPECT_EQ(Search(name), std::set<std::string>{"none"});
    }
    EXPECT_EQ(Search("..\\*"), std::set<std::string>{"none"});
    EXPECT_EQ(Search("\\*"), std::set<std::string>{"none"});  // absolute
    EXPECT_EQ(Search("sub\\.\\deep\\*"), std::set<std::string>{"sub\\deep\\c.css"});  // as it opens
    // A link is never followed by a search: no loop, nothing from outside.
    const std::set<std::string> all = Search("*");
    EXPECT_EQ(all, (std::set<std::string>{"a.htm", "sub\\b.gif", "sub\\deep\\c.css"}));
    // Nor listed as a folder.
    for (ULONG id : SubFolders(1)) {
        CString path;
        ASSERT_TRUE(m_object->PathOfFolder(id, &path));
        EXPECT_TRUE(path == "other" || path == "sub") << path.GetString();
    }
}

TEST_F(TavFileFileStorageTest, WritingMakesFilesOnlyInsideTheRoot)
{
    ASSERT_EQ(MakeOverRoot(), S_OK);
    IStream* stream = nullptr;
    ASSERT_EQ(m_object->OpenStream("sub\\new.txt", STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, &stream), S_OK);
    ASSERT_EQ(stream->Write("N", 1, nullptr), S_OK);
    // Opened with exclusive sharing, so it has to be let go before Read opens the same file.
    stream->Release();
    EXPECT_EQ(Read("sub\\new.txt"), "N");
    // "missing\made.txt" stays inside, but its folder does not exist and is not made for it;
    // "sub\.." comes back to the root, which is a folder and cannot be written as a file.
    for (const char* name : {"..\\made.txt", "missing\\made.txt", "sub\\..", "\\tmp\\made.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(m_object->OpenStream(name, STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, &stream), E_FAIL);
    }
    EXPECT_FALSE(fs::exists(m_dir / "made.txt"));
}

TEST_F(TavFileFileStorageTest, FolderIdsAreHandedOutOnceAndKept)
{
    ASSERT_EQ(MakeOverRoot(), S_OK);
    // The root is folder 1, so this first listing hands out 2 to "other" and 3 to "sub", in path
    // order.
    const std::vector<ULONG> first = SubFolders(1);
    ASSERT_EQ(first.size(), 2u);
    CString path;
    ASSERT_TRUE(m_object->PathOfFolder(first[0], &path));
    EXPECT_STREQ(path, "other");  // sorted by path
    fs::create_directories(m_root / "new");
    const std::vector<ULONG> second = SubFolders(1);
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[0], 4u);  // "new": the next id after the two listed first (2, 3)
    EXPECT_EQ(second[1], first[0]);
    EXPECT_EQ(second[2], first[1]);
    // With false the call only looks up: a path that has been given no id answers 0, as "sub\none"
    // does below.
    EXPECT_EQ(m_object->FolderIdOfPath("new", false), 4u);
    const ULONG sub = first[1];
    const std::vector<ULONG> deep = SubFolders(sub);
    ASSERT_EQ(deep.size(), 1u);
    EXPECT_EQ(m_object->FolderIdOfPath("sub\\deep", false), deep[0]);
    EXPECT_EQ(m_object->FolderIdOfPath("sub\\none", false), 0u);

    DBA_ARRAY ids;
    EXPECT_EQ(m_object->GetSubFolders(99, &ids, 1), E_FAIL);
    EXPECT_EQ(m_object->GetSubFolders(1, nullptr, 1), E_POINTER);
    TavFolderView* view = Get<TavFolderView>(IID_TavFolderView);
    EXPECT_EQ(view->GetSubFolders(1, nullptr, 1), E_POINTER);
    EXPECT_EQ(view->GetAccess(), 1);
    EXPECT_EQ(view->GetRootFolder(), 1u);
    EXPECT_EQ(view->HasSubFolders(sub), 1);
    EXPECT_EQ(view->HasSubFolders(deep[0]), 0);
    view->Release();
}

TEST_F(TavFileFileStorageTest, SubFolderTestComparesWholeComponents)
{
    fs::create_directories(m_root / "ab");
    ASSERT_EQ(MakeOverRoot(), S_OK);
    // Listing the root gives "ab" and "sub" their ids, which the lookups with false below depend
    // on.
    SubFolders(1);
    const ULONG sub = m_object->FolderIdOfPath("sub", false);
    const ULONG ab = m_object->FolderIdOfPath("ab", false);
    const ULONG a = m_object->FolderIdOfPath("a", true);  // a name only, as "ab"'s text prefix
    SubFolders(sub);
    const ULONG deep = m_object->FolderIdOfPath("sub\\deep", false);
    // A folder counts as within itself, as {sub, sub} shows. Without m_recursive only direct
    // children count: deep lies two levels below 1, so the answer is 0, and 1 once m_recursive is
    // set. "ab" begins with "a" as text, but the components differ, so {a, ab} gives 0.
    struct Case {
        ULONG m_parent, m_folder;
        int m_recursive, m_expected;
    } cases[] = {
        {sub, sub, 0, 1}, {1, sub, 0, 1},   {1, deep, 0, 0}, {1, deep, 1, 1},
        {sub, deep, 0, 1}, {a, ab, 1, 0},   {deep, sub, 1, 0}, {1, 99, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_object->IsSubFolder(c.m_parent, c.m_folder, c.m_recursive), c.m_expected)
            << c.m_parent << " " << c.m_folder << " " << c.m_recursive;
}

TEST_F(TavFileFileStorageTest, CurrentFolderAndMissingFolders)
{
    ASSERT_EQ(MakeOverRoot(), S_OK);
    TavCurObj* current = Get<TavCurObj>(IID_TavCurObj);
    EXPECT_FALSE(current->IsFolder());
    EXPECT_EQ(m_object->SetCurrentFolder(1), S_OK);
    EXPECT_TRUE(current->IsFolder());
    const CString* names = current->GetFileName();
    // The first name is the root in the host's own form, unlike GetRootPath's backslashes; the
    // second is kTavAllFilesName, because the root folder and not a file is current.
    EXPECT_EQ(std::string(names[0]), m_root.string());
    EXPECT_STREQ(names[1], kTavAllFilesName);
    EXPECT_EQ(m_object->SetCurrentFolder(77), E_FAIL);
    EXPECT_EQ(m_object->GetCurrentFolder(), 77u);  // kept all the same
    EXPECT_EQ(current->CopyDocId(nullptr), E_POINTER);
    current->Release();

    SubFolders(1);
    const ULONG other = m_object->FolderIdOfPath("other", false);
    EXPECT_EQ(m_object->IsFolderEmpty(other), 0);  // there, though empty
    EXPECT_EQ(m_object->IsFolderEmpty(99), 1);
    fs::remove(m_root / "other");
    // The id outlives its folder, but the answer follows the disk at the time of the call, so it
    // turns to 1 once the folder is gone.
    EXPECT_EQ(m_object->IsFolderEmpty(other), 1);

    TavFolderView* view = Get<TavFolderView>(IID_TavFolderView);
    _IMAGELIST* list = nullptr;
    EXPECT_EQ(view->GetImageList(&list), E_FAIL);  // no "ImageList"
    EXPECT_EQ(view->GetFolderImageIndex(1, 1, 0), -1);
    view->Release();
}

}  // namespace
