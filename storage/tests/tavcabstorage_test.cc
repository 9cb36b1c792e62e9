// Cabinet file storages over cabinets made by gcab (stored, MSZIP, and the
// same cabinet signed "OSCF") and over stored directory images: the
// storage's name, prefix and exact searches by bisection in any letter
// case and separator, the handles' life, names too long for a handle, a
// file read before any search straight from the cabinet, and the failures
// of a path without a folder, a missing image and a damaged cabinet.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/hash.h"
#include "base/tests/cabtestkit.h"
#include "classlib/services/inidata.h"
#include "storage/objects/tavcabstorage.h"

namespace {

namespace fs = std::filesystem;
using cabtest::Bytes;

// The bytes are the characters alone, with no closing NUL, so a file made from them reads back
// exactly equal to the literal.
Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

void WriteFile(const fs::path& path, const Bytes& bytes)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the caller opens the path again.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The whole stream.
std::string ReadAll(IStream* stream)
{
    std::string bytes;
    char buffer[64];
    ULONG got = 0;
    // A short read does not stop the loop; only a failed Read or one of zero bytes does. A failure
    // therefore looks like the end of the stream, and the caller gets what was read so far.
    while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &got)) && got > 0)
        bytes.append(buffer, got);
    return bytes;
}

// Each test works in a temporary directory of its own. Make writes the ini file there and replaces
// the storage under test, which Search and Open then use.
class TavCabStorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "tavcabXXXXXX").string();
        // mkdtemp replaces the X's inside the string itself, so afterwards pattern holds the real
        // directory name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        // The storage goes first, so that it is finished with its files before they are removed.
        // It is null in a test that never called Make.
        if (m_storage)
            m_storage->Release();
        fs::remove_all(m_dir);
    }

    // The three files every cabinet here holds.
    static std::vector<std::pair<std::string, Bytes>> Files()
    {
        // The three contents differ, so an opened file cannot be mistaken for its neighbour.
        return {{"img/a.gif", Text("GIF-A")}, {"img/b.gif", Text("GIF-B")}, {"txt/c.htm", Text("<p>C</p>")}};
    }
    std::string WriteCabinet(bool zip, bool oscf)
    {
        Bytes cabinet = cabtest::MakeGcabCabinet(Files(), zip);
        EXPECT_FALSE(cabinet.empty());
        // The signature "MSCF" becomes "OSCF" by its first byte alone; everything after it stays
        // as gcab wrote it.
        if (oscf && !cabinet.empty())
            cabinet[0] = 'O';
        const fs::path path = m_dir / "files.cab";
        WriteFile(path, cabinet);
        return path.string();
    }
    // A storage configured by the keys (ini text lines) of its section; its
    // Init's answer in *init.
    TavFileStorage* Make(const std::string& keys, HRESULT* init = nullptr)
    {
        const fs::path ini = m_dir / "base.ini";
        // Opening the stream truncates the file, so a test can call Make again with other keys and
        // none of the old ones remain.
        std::ofstream(ini, std::ios::binary) << "[Files]\n" << keys;
        auto* data = new ClIniData;
        EXPECT_EQ(data->Init(("Files," + ini.string()).c_str()), S_OK);
        // A test that loops over cabinets calls Make several times; without this the earlier
        // storage would leak.
        if (m_storage)
            m_storage->Release();
        m_object = static_cast<ClTavCabFileStorage*>(RUNTIME_CLASS(ClTavCabFileStorage)->CreateObject());
        const HRESULT hr = m_object->Init(data->GetIniData());
        data->ExternalRelease();
        if (init)
            *init = hr;
        // The interface pointer brings its own reference, so the one from creation can be dropped
        // below. From then on m_object is valid only while m_storage is held.
        EXPECT_EQ(m_object->ExternalQueryInterface(&IID_TavFileStorage, reinterpret_cast<void**>(&m_storage)), S_OK);
        m_object->ExternalRelease();
        return m_storage;
    }
    // Every name a search with pattern gives, joined with ","; "none" when
    // FindFirst answers S_FALSE, "error" for a failure.
    std::string Search(const char* pattern)
    {
        const char* name = nullptr;
        void* handle = nullptr;
        const HRESULT hr = m_storage->FindFirst(pattern, &name, &handle);
        if (hr != S_OK) {
            // Without an S_OK there must be no handle, which is why this path returns without a
            // FindClose.
            EXPECT_EQ(handle, nullptr) << pattern;
            return hr == S_FALSE ? "none" : "error";
        }
        // The text is copied at once, because FindNext puts the next name into the same pointer.
        std::string names = name;
        while (m_storage->FindNext(handle, &name) == S_OK)
            names += std::string(",") + name;
        EXPECT_EQ(m_storage->FindNext(handle, &name), S_FALSE);  // the handle stays valid
        EXPECT_EQ(m_storage->FindClose(handle), S_OK);
        return names;
    }
    std::string Open(const char* name)
    {
        IStream* stream = nullptr;
        const HRESULT hr = m_storage->OpenStream(name, 0, &stream);
        if (FAILED(hr))
            return "error";
        std::string bytes = ReadAll(stream);
        stream->Release();
        return bytes;
    }

    fs::path m_dir;
    // Borrowed: the same object as m_storage, kept for the calls its interface does not have.
    ClTavCabFileStorage* m_object = nullptr;
    // Owns one reference, released by TearDown or by the next Make.
    TavFileStorage* m_storage = nullptr;
};

TEST_F(TavCabStorageTest, TheNameIsThePathBetweenCabMarks)
{
    HRESULT init = E_FAIL;
    // No cabinet is written for this path, so the S_OK below shows that Init does not need the
    // cabinet to exist.
    ASSERT_NE(Make("CabFile = C:\\Bases\\A/files.cab\n", &init), nullptr);
    EXPECT_EQ(init, S_OK);
    const char* name = nullptr;
    ASSERT_EQ(m_storage->GetStorageName(&name), S_OK);
    // Both separators become "|": "C:\Bases\A/files.cab" gives "C:|Bases|A|files.cab" between the
    // marks.
    EXPECT_STREQ(name, "@CAB:C:|Bases|A|files.cab@");
}

TEST_F(TavCabStorageTest, SearchesAnyCaseAndSeparatorInEveryCabinetForm)
{
    const struct {
        const char* form;
        bool zip;
        bool oscf;
    } forms[] = {{"stored", false, false}, {"mszip", true, false}, {"OSCF", false, true}};
    // Names come back in upper case with "/", in sorted order, however the pattern is spelled.
    // "img" has no "*" and so must match a whole name, and "img/c*" falls between IMG/B.GIF and
    // TXT/C.HTM, where bisection lands on a name without the prefix.
    const struct {
        const char* pattern;
        const char* names;
    } searches[] = {
        {"img\\*", "IMG/A.GIF,IMG/B.GIF"},
        {"Img/*", "IMG/A.GIF,IMG/B.GIF"},
        {"*", "IMG/A.GIF,IMG/B.GIF,TXT/C.HTM"},
        {"txt\\c.HTM", "TXT/C.HTM"},  // no "*": one name at most
        {"img/a.gif*", "IMG/A.GIF"},
        {"nosuch", "none"},
        {"img", "none"},
        {"img/c*", "none"},
        {"zzz*", "none"},  // past the end of the list
        {"", "none"},
    };
    for (const auto& form : forms) {
        const std::string cabinet = WriteCabinet(form.zip, form.oscf);
        // Make replaces the storage for each form, so a directory read from the previous cabinet
        // cannot answer for this one.
        ASSERT_NE(Make("CabFile = " + cabinet + "\n"), nullptr) << form.form;
        for (const auto& search : searches)
            EXPECT_EQ(Search(search.pattern), search.names) << form.form << " " << search.pattern;
        EXPECT_EQ(Open("IMG\\B.GIF"), "GIF-B") << form.form;
    }
}

TEST_F(TavCabStorageTest, AnExactSearchGivesOneNameAndFindNextEndsIt)
{
    ASSERT_NE(Make("CabFile = " + WriteCabinet(false, false) + "\n"), nullptr);
    const char* name = nullptr;
    void* handle = nullptr;
    ASSERT_EQ(m_storage->FindFirst("IMG/A.GIF", &name, &handle), S_OK);
    EXPECT_STREQ(name, "IMG/A.GIF");
    // The end of the search does not close the handle; FindClose below must still accept it.
    EXPECT_EQ(m_storage->FindNext(handle, &name), S_FALSE);
    EXPECT_EQ(m_storage->FindClose(handle), S_OK);
    // A null handle is a wrong argument, kept apart from the S_FALSE that ends a search.
    EXPECT_EQ(m_storage->FindNext(nullptr, &name), E_INVALIDARG);
    EXPECT_EQ(m_storage->FindClose(nullptr), E_INVALIDARG);
}

TEST_F(TavCabStorageTest, AFileOpensBeforeAnySearchStraightFromTheCabinet)
{
    ASSERT_NE(Make("CabFile = " + WriteCabinet(true, false) + "\n"), nullptr);
    EXPECT_EQ(Open("txt/C.htm"), "<p>C</p>");
    EXPECT_EQ(Open("txt/none.htm"), "error");
    EXPECT_EQ(Open(""), "error");
    // Neither the successful open nor the two failed ones made the storage read its directory; the
    // search below does.
    EXPECT_FALSE(m_object->TestHasDir());
    EXPECT_EQ(Search("txt/*"), "TXT/C.HTM");
    EXPECT_TRUE(m_object->TestHasDir());
    EXPECT_EQ(Open("img/a.gif"), "GIF-A");  // now through the directory
}

TEST_F(TavCabStorageTest, APathWithoutAFolderFailsTheFirstSearch)
{
    HRESULT init = E_FAIL;
    ASSERT_NE(Make("CabFile = files.cab\n", &init), nullptr);
    EXPECT_EQ(init, S_OK);
    EXPECT_EQ(Search("*"), "error");
    const char* name = nullptr;
    // A pointer that is not null, so that the null seen afterwards must have been written by the
    // failing FindFirst.
    void* handle = reinterpret_cast<void*>(1);
    EXPECT_EQ(m_storage->FindFirst("*", &name, &handle), E_FAIL);
    EXPECT_EQ(handle, nullptr);
}

TEST_F(TavCabStorageTest, ADamagedCabinetFailsItsSearchesAndOpens)
{
    Bytes cabinet = cabtest::MakeGcabCabinet(Files(), false);
    // Guards the resize below, which would lengthen a smaller cabinet instead of cutting it.
    ASSERT_GT(cabinet.size(), 40u);
    cabinet.resize(40);  // the header cut short
    WriteFile(m_dir / "files.cab", cabinet);
    ASSERT_NE(Make("CabFile = " + (m_dir / "files.cab").string() + "\n"), nullptr);
    EXPECT_EQ(Open("img/a.gif"), "error");
    EXPECT_EQ(Search("*"), "error");
}

TEST_F(TavCabStorageTest, AStoredDirectoryFindsItsCabinetsInTheFolder)
{
    const std::string cabinet = WriteCabinet(false, false);
    ClCabDir dir;
    ASSERT_EQ(dir.CreateDir((m_dir.string() + "/").c_str(), "files.cab"), S_OK);
    void* image = nullptr;
    const unsigned size = dir.GetDir(&image);
    ASSERT_GT(size, 0u);
    WriteFile(m_dir / "files.dir", Bytes(static_cast<uint8_t*>(image), static_cast<uint8_t*>(image) + size));
    // The bytes are already in the file, and the image belongs to the caller, who frees it.
    std::free(image);

    HRESULT init = E_FAIL;
    // CabFile is empty, so the storage works from the image named by CabDir and looks for
    // files.cab in CabFolder.
    ASSERT_NE(Make("CabFile =\nCabDir = " + (m_dir / "files.dir").string() + "\nCabFolder = " + m_dir.string() +
                       "\n",
                   &init),
              nullptr);
    EXPECT_EQ(init, S_OK);
    const char* name = nullptr;
    ASSERT_EQ(m_storage->GetStorageName(&name), S_OK);
    // The storage is named after the directory image, not after the cabinet it leads to.
    EXPECT_EQ(std::string(name), ClTavCabFileStorage::MakeStorageName((m_dir / "files.dir").string().c_str()).GetString());
    EXPECT_EQ(Open("img/b.gif"), "GIF-B");
    EXPECT_EQ(Search("*"), "IMG/A.GIF,IMG/B.GIF,TXT/C.HTM");
}

TEST_F(TavCabStorageTest, AMissingDirectoryImageIsAFileNotFound)
{
    // Starts as a success, so the failure below must come from Init.
    HRESULT init = S_OK;
    ASSERT_NE(Make("CabDir = " + (m_dir / "absent.dir").string() + "\n", &init), nullptr);
    EXPECT_EQ(init, MakeHresult(0x80070002));
    // The storage is still handed out after the failed Init, and its calls must answer with an
    // error.
    EXPECT_EQ(Open("img/a.gif"), "error");
    EXPECT_EQ(Search("*"), "error");
}

TEST_F(TavCabStorageTest, NamesTooLongForTheHandleArePassedOver)
{
    const std::string fits = "LONG/" + std::string(254, 'A');   // 259 bytes: fits with its NUL
    const std::string tooLong = "LONG/" + std::string(295, 'B');  // 300 bytes
    ClHash<char[]> table(7, 1, 65536);
    // The array has 10 bytes: four zeros, the five characters of "x.cab" and the closing NUL. Its
    // size must come from sizeof, as a string length would stop at the first zero.
    const char data[] = "\0\0\0\0x.cab";
    // The null pointer stands for the third key, "LONG/C". It needs the cast because all items of
    // the braced list must have one type.
    for (const std::string* name : {&fits, &tooLong, static_cast<const std::string*>(nullptr)}) {
        const std::string key = name ? *name : std::string("LONG/C");
        ASSERT_NE(table.Store(key.c_str(), data, sizeof data), nullptr);
    }
    void* image = nullptr;
    const unsigned size = table.StoreHash(&image);
    ASSERT_GT(size, 0u);
    WriteFile(m_dir / "long.dir", Bytes(static_cast<uint8_t*>(image), static_cast<uint8_t*>(image) + size));
    std::free(image);
    ASSERT_NE(Make("CabDir = " + (m_dir / "long.dir").string() + "\nCabFolder = " + m_dir.string() + "\n"),
              nullptr);
    // The 300-byte name sorts between these two, so FindNext has to step over it and go on rather
    // than end the search there.
    EXPECT_EQ(Search("long/*"), fits + ",LONG/C");
    EXPECT_EQ(Search(tooLong.c_str()), "none");
    EXPECT_EQ(Search(fits.c_str()), fits);
}

}  // namespace
