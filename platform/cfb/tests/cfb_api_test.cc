// The entry points StgCreateDocfile, StgOpenStorage and StgIsStorageFile on
// host files, the share modes between two opens of one file, and the
// format's order of element names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/cfb/cfbapi.h"
#include "platform/cfb/cfbdirentry.h"
#include "platform/cfb/tests/cfbtesthelp.h"
#include "platform/com/combase.h"
#include "platform/win/codepage.h"

#include <unistd.h>

namespace {

// Gives each test an empty directory of its own and a path in it that does not exist yet, so a
// test has to create its file first.
class CfbApi : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char dir[] = "/tmp/cfb_api_XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(dir));
        m_dir = dir;
        m_path = AnsiToUtf16(m_dir + "/Файл.stg");  // narrow literals are Windows-1251
    }
    // A test may have made either file, both or none; unlink merely fails for a missing one. Both
    // must be gone before rmdir, which removes only empty directories.
    void TearDown() override
    {
        ::unlink(AnsiToUtf8(m_dir + "/Файл.stg").c_str());
        ::unlink((m_dir + "/plain.txt").c_str());
        ::rmdir(m_dir.c_str());
    }

    std::string m_dir;
    std::u16string m_path;
};

// Follows one file from missing, through creation and the commit on release, to a read-only open
// that finds the written bytes.
TEST_F(CfbApi, CreateOpenAndRecognise)
{
    EXPECT_EQ(STG_E_FILENOTFOUND, StgIsStorageFile(m_path.c_str()));
    IStorage* root = nullptr;
    ASSERT_EQ(S_OK, StgCreateDocfile(m_path.c_str(), STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, &root));
    IStream* stream = nullptr;
    ASSERT_EQ(S_OK, root->CreateStream(u"data", kCfbTestRw, 0, 0, &stream));
    ASSERT_EQ(S_OK, stream->Write("abc", 3, nullptr));
    stream->Release();
    STATSTG stat;
    ASSERT_EQ(S_OK, root->Stat(&stat, STATFLAG_DEFAULT));
    EXPECT_EQ(m_path, stat.pwcsName);  // the root is named by its file
    CoTaskMemFree(stat.pwcsName);
    root->Release();  // direct mode: committed now

    EXPECT_EQ(S_OK, StgIsStorageFile(m_path.c_str()));
    // Without STGM_CREATE an existing file is not replaced.
    EXPECT_EQ(STG_E_FILEALREADYEXISTS,
              StgCreateDocfile(m_path.c_str(), STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, &root));
    // root still held the address of the released object, so this shows that a failed create
    // clears the out pointer.
    EXPECT_EQ(nullptr, root);

    ASSERT_EQ(S_OK, StgOpenStorage(m_path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &root));
    // The stream was created as "data"; finding it as "DATA" shows that lookup ignores case.
    ASSERT_EQ(S_OK, root->OpenStream(u"DATA", nullptr, kCfbTestRead, 0, &stream));
    // One byte longer than the stream: the read stops at 3 and still returns S_OK, and the
    // untouched zero ends the string for the comparison.
    char bytes[4] = {};
    ULONG read = 0;
    EXPECT_EQ(S_OK, stream->Read(bytes, sizeof bytes, &read));
    EXPECT_EQ(3u, read);
    EXPECT_STREQ("abc", bytes);
    stream->Release();
    root->Release();
}

TEST_F(CfbApi, PlainFileIsNotAStorage)
{
    std::ofstream(m_dir + "/plain.txt") << "just some text, long enough to be read as a header or not";
    const std::u16string plain = CfbTestWide(m_dir + "/plain.txt");
    // An existing file of another kind gives S_FALSE, which is a success code, so callers cannot
    // tell it from a storage with SUCCEEDED; a missing file gives an error instead.
    EXPECT_EQ(S_FALSE, StgIsStorageFile(plain.c_str()));
    IStorage* root = nullptr;
    EXPECT_EQ(STG_E_INVALIDHEADER, StgOpenStorage(plain.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE,
                                                  nullptr, 0, &root));
}

TEST_F(CfbApi, WriterExcludesOthersAndReadersShare)
{
    IStorage* writer = nullptr;
    ASSERT_EQ(S_OK, StgCreateDocfile(m_path.c_str(), STGM_CREATE | kCfbTestRw | STGM_TRANSACTED, 0, &writer));
    IStorage* other = nullptr;
    EXPECT_EQ(STG_E_SHAREVIOLATION,
              StgOpenStorage(m_path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &other));
    // The writer has to go before the readers below can open the file.
    writer->Release();

    IStorage* reader1 = nullptr;
    IStorage* reader2 = nullptr;
    ASSERT_EQ(S_OK,
              StgOpenStorage(m_path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &reader1));
    // Not an ASSERT, so that reader1 is still released if this open fails; for the same reason
    // reader2 is checked for null below.
    EXPECT_EQ(S_OK,
              StgOpenStorage(m_path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &reader2));
    // The other direction: readers that deny writing keep a writer out.
    EXPECT_EQ(STG_E_SHAREVIOLATION,
              StgOpenStorage(m_path.c_str(), nullptr, kCfbTestRw | STGM_TRANSACTED, nullptr, 0, &other));
    reader1->Release();
    if (reader2)
        reader2->Release();
}

TEST_F(CfbApi, RefusesFlagsItDoesNotOffer)
{
    IStorage* root = nullptr;
    // STGM_READ is zero, so these flags ask to create a file without any right to write it.
    EXPECT_EQ(STG_E_INVALIDFLAG, StgCreateDocfile(m_path.c_str(), STGM_CREATE | STGM_READ, 0, &root));
    EXPECT_EQ(STG_E_INVALIDFLAG,
              StgCreateDocfile(m_path.c_str(), STGM_CREATE | kCfbTestRw | STGM_DELETEONRELEASE, 0, &root));
    EXPECT_EQ(STG_E_INVALIDNAME, StgCreateDocfile(nullptr, STGM_CREATE | kCfbTestRw, 0, &root));
    // root began as null, so this also shows that none of the refused calls left an object in it.
    EXPECT_EQ(nullptr, root);
}

TEST_F(CfbApi, WindowsPathFindsTheFileWhateverItsCase)
{
    IStorage* root = nullptr;
    ASSERT_EQ(S_OK, StgCreateDocfile(m_path.c_str(), STGM_CREATE | kCfbTestRw, 0, &root));
    root->Release();
    // Backslashes, and the name in another case: the Windows-style layer
    // finds the host file.
    std::u16string windows = AnsiToUtf16(m_dir + "/ФАЙЛ.STG");
    // Turns each slash round, so the path starts with a backslash and has no drive letter; only
    // the file name differs in case from the one created.
    for (char16_t& c : windows)
        if (c == u'/')
            c = u'\\';
    ASSERT_EQ(S_OK, StgOpenStorage(windows.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &root));
    root->Release();
    EXPECT_EQ(S_OK, StgIsStorageFile(windows.c_str()));
    // U+4E2D has no place in Windows-1251, so the name cannot be converted and is refused as
    // invalid.
    const std::u16string outside = CfbTestWide(m_dir) + u"/\u4e2d.stg";
    EXPECT_EQ(STG_E_INVALIDNAME, StgCreateDocfile(outside.c_str(), STGM_CREATE | kCfbTestRw, 0, &root));
}

// Two names and the sign expected from comparing the first with the second: -1, 0 or 1.
struct ClNameOrder {
    const char16_t* m_a;
    const char16_t* m_b;
    int m_sign;
};

TEST(CfbNames, CompareLengthFirstThenUpperCase)
{
    const ClNameOrder cases[] = {
        {u"b", u"aa", -1},          // shorter first, whatever the letters
        {u"abc", u"ABC", 0},        // case does not matter
        {u"abd", u"ABC", 1},
        {u"данные", u"ДАННЫЕ", 0},  // Cyrillic upper-cases too
        {u"ёж", u"ЁЖ", 0},
        {u"Z", u"a", 1},            // 'Z' (0x5A) after 'A' (0x41)
        {u"\u00e9", u"\u00c9", 0},  // Latin-1
    };
    for (const ClNameOrder& c : cases) {
        const int got = CfbCompareNames(c.m_a, c.m_b);
        // Only the sign is compared, so the function may return any magnitude: -7 becomes 0 - 1 =
        // -1. The first name is printed to tell which case failed.
        EXPECT_EQ(c.m_sign, (got > 0) - (got < 0)) << std::string(Utf16ToUtf8(c.m_a));
    }
}

}  // namespace
