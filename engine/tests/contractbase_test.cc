// What the engine and the storage objects use of the base library, called
// as they call it: text comparison and search in Windows-1251, letters
// and digits, GUID texts, folders and file copies, the file stream, the
// cabinet-entry stream, the cabinet directory and its table, and the
// word-form kit loader over the real kit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/cabdir.h"
#include "base/comhelp.h"
#include "base/filehelp.h"
#include "base/streamcab.h"
#include "base/streamfile.h"
#include "base/tests/cabtestkit.h"
#include "base/texthelp.h"
#include "base/zezo.h"
#include "platform/com/objidl.h"
#include "platform/win/fileapi.h"
#include "recdb/tests/containerkit.h"

namespace {

TEST(BaseContract, TextComparisonAndSearch)
{
    EXPECT_EQ(StrCmpIC(nullptr, nullptr), -1);
    EXPECT_LT(StrCmpIC(nullptr, ""), 0);
    EXPECT_GT(StrCmpIC("", nullptr), 0);
    EXPECT_EQ(StrCmpIC("ЁЖИК", "ёжик"), 0);
    EXPECT_LT(StrCmpIC("Дом", "домик"), 0);  // the prefix first
    EXPECT_EQ(StrCmpIC("b", "A"), 'b' - 'a');

    char text[] = "Поиск ДОКУМЕНТОВ";
    EXPECT_EQ(StrStrIC(text, "документ"), text + 6);
    EXPECT_EQ(StrStrIC(text, "папка"), nullptr);
    EXPECT_EQ(StrStrIC(nullptr, "a"), nullptr);
    EXPECT_EQ(StrStrIC(text, nullptr), nullptr);
    // The first match, also one that starts inside a partial match.
    char partial[] = "aAb";
    EXPECT_EQ(StrStrIC(partial, "ab"), partial + 1);

    char lower[] = "ЁЛКА Tree";
    EXPECT_STREQ(StrLower(lower), "ёлка tree");
    EXPECT_EQ(StrLower(nullptr), nullptr);
}

TEST(BaseContract, LettersAndDigits)
{
    for (int c : {int{'A'}, int{'z'}, 0xA8, 0xB8, 0xC0, 0xFF})
        EXPECT_EQ(IsAlpha(c), c) << c;
    for (int c : {int{'0'}, int{' '}, int{'-'}, 0xA9, 0xBF})
        EXPECT_EQ(IsAlpha(c), 0) << c;
    char mixed[] = " -,7а";
    EXPECT_EQ(StrAlphaDigit(mixed), mixed + 3);
    char word[] = "слово1 и";
    EXPECT_EQ(StrNonAlphaDigit(word), word + 6);
    char plain[] = "слово";
    EXPECT_EQ(StrNonAlphaDigit(plain), nullptr);
    char none[] = " ,;";
    EXPECT_EQ(StrAlphaDigit(none), nullptr);
}

TEST(BaseContract, GuidTexts)
{
    const char* text = "{B7F3ECC0-DEBC-11D2-866F-04B002C10000}";
    EXPECT_TRUE(SrvIsGUID(text));
    EXPECT_FALSE(SrvIsGUID("{B7F3ECC0-DEBC-11D2-866F-04B002C1000}"));
    GUID scratch{};
    EXPECT_EQ(SrvChartoCLSID(nullptr, &scratch), E_FAIL);
    EXPECT_EQ(SrvChartoCLSID("{B7F3ECC0}", &scratch), E_FAIL);
    EXPECT_LT(SrvChartoCLSID("{XXXXXXXX-DEBC-11D2-866F-04B002C10000}", &scratch), 0);
    GUID id{};
    ASSERT_EQ(SrvChartoCLSID(text, &id), S_OK);
    char out[39];
    ASSERT_GE(SrvCLSIDtoChar(id, out, sizeof out), 0);
    EXPECT_STREQ(out, text);
    char small[38];
    std::memset(small, 'x', sizeof small);
    // Too small: refused, and no part of the id is written.
    EXPECT_LT(SrvCLSIDtoChar(id, small, sizeof small), 0);
    EXPECT_EQ(std::string(small, sizeof small).find("B7F3"), std::string::npos);
}

TEST(BaseContract, FoldersAndFileCopies)
{
    containertest::TempFolder temp;
    const std::string deep = temp.Path() + "a\\b\\c";
    EXPECT_TRUE(CheckAndCreateDirectory(deep.c_str()));
    EXPECT_FALSE(CheckAndCreateDirectory(""));
    containertest::WriteHostFile(temp.Path() + "src.txt", {'x', 'y'});
    const std::string source = temp.Path() + "src.txt";
    const std::string target = temp.Path() + "new\\dst.txt";
    EXPECT_EQ(SrvCopyFile(source.c_str(), target.c_str(), 0), S_OK);  // the folder made first
    EXPECT_EQ(SrvCopyFile(source.c_str(), target.c_str(), 1), 1);     // exists, and must not
    EXPECT_EQ(SrvCopyFile(source.c_str(), (temp.Path() + "new\\").c_str(), 0), 1);  // no file name
    EXPECT_LT(SrvCopyFile((temp.Path() + "missing").c_str(), target.c_str(), 0), 0);
    const std::string tree = temp.Path() + "a\\";
    EXPECT_TRUE(SrvDeleteDir(tree.c_str()));
    EXPECT_EQ(GetFileAttributesA((temp.Path() + "a").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(SrvDeleteDir(tree.c_str()));  // gone already
}

TEST(BaseContract, FileStream)
{
    containertest::TempFolder temp;
    containertest::WriteHostFile(temp.Path() + "f.bin", {'a', 'b', 'c', 'd'});
    ClStreamFile* stream = new ClStreamFile();
    EXPECT_LT(stream->Open((temp.Path() + "missing.bin").c_str(), STGM_READ | STGM_SHARE_DENY_NONE), 0);
    ASSERT_EQ(stream->Open((temp.Path() + "f.bin").c_str(), STGM_READ | STGM_SHARE_DENY_NONE), S_OK);
    char buffer[4] = {};
    ULONG read = 0;
    LARGE_INTEGER two{};
    two.QuadPart = 2;
    ASSERT_EQ(stream->Seek(two, STREAM_SEEK_SET, nullptr), S_OK);
    ASSERT_EQ(stream->Read(buffer, 4, &read), S_OK);
    EXPECT_EQ(read, 2u);
    EXPECT_EQ(std::string(buffer, read), "cd");
    STATSTG stat{};
    ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.cbSize.QuadPart, 4u);
    EXPECT_EQ(stream->Commit(0), E_NOTIMPL);
    EXPECT_EQ(stream->Release(), 0u);
}

// A cabinet made by gcab, listed into a directory whose table is walked,
// saved as an image and loaded again; an entry opened through the factory.
TEST(BaseContract, CabinetDirectoryAndEntryStream)
{
    containertest::TempFolder temp;
    const cabtest::Bytes cabinet =
        cabtest::MakeGcabCabinet({{"doc\\one.htm", {'1', '1'}}, {"two.htm", {'2', '2', '2'}}}, true);
    ASSERT_FALSE(cabinet.empty());
    containertest::WriteHostFile(temp.Path() + "base.cab", cabinet);

    ClCabDir* dir = new ClCabDir();
    ASSERT_GE(dir->CreateDir(temp.Path().c_str(), "base.cab"), 0);
    dir->SetPath(temp.Path().c_str());
    ClHash<char[]>* table = dir->GetHashTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetItemNum(), 2u);
    std::vector<std::string> keys;
    void* next = nullptr;
    for (void* item = table->GetNext(nullptr, &next); item; item = table->GetNext(item, &next)) {
        ClHash<char[]>::KeyPtr key = nullptr;
        unsigned short length = 0;
        table->GetKey(item, &key, &length);
        keys.emplace_back(key);
        EXPECT_EQ(length, keys.back().size() + 1);
    }
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"DOC/ONE.HTM", "TWO.HTM"}));

    void* image = nullptr;
    const unsigned size = dir->GetDir(&image);
    ASSERT_GT(size, 0u);
    ClCabDir* loaded = new ClCabDir();
    EXPECT_GE(loaded->LoadDir(image, size), 0);
    std::free(image);
    loaded->SetPath(temp.Path().c_str());
    ASSERT_NE(loaded->GetHashTable(), nullptr);
    EXPECT_EQ(loaded->GetHashTable()->GetItemNum(), 2u);

    ClStreamCab* entry = DllCanUnload(nullptr);
    ASSERT_NE(entry, nullptr);
    int flags = -1;
    ASSERT_EQ(entry->OpenFromDir(loaded, "doc/ONE.htm", &flags), S_OK);
    IStream* stream = nullptr;
    ASSERT_EQ(entry->QueryInterface(IID_IStream, reinterpret_cast<void**>(&stream)), S_OK);
    char buffer[8] = {};
    ULONG read = 0;
    ASSERT_EQ(stream->Read(buffer, sizeof buffer, &read), S_OK);
    EXPECT_EQ(std::string(buffer, read), "11");
    stream->Release();
    ClStreamCab* direct = DllCanUnload(nullptr);
    ASSERT_EQ(direct->Open((temp.Path() + "base.cab").c_str(), "two.htm", &flags, 0), S_OK);
    DWORD length = 0;
    direct->GetBuffer(&length);
    EXPECT_EQ(length, 3u);
    direct->Release();
    entry->Release();
    delete loaded;
    delete dir;
}

// The real kit over Debian's Russian dictionary: the normal forms of a
// word, with lexeme ids of high part 0; a word it does not know has none.
TEST(BaseContract, WordFormKit)
{
    ClZezo zezo;
    const std::string dictionary = "/usr/share/hunspell/ru_RU.dic";
    ASSERT_EQ(zezo.Init(1, reinterpret_cast<const unsigned char*>(dictionary.c_str()), nullptr, nullptr, 0), 0);
    _LexForms* forms = zezo.LexForm("документами");
    ASSERT_NE(forms, nullptr);
    EXPECT_EQ(forms->status, 0);
    ASSERT_GE(forms->count, 1);
    ASSERT_LE(forms->count, 20);
    EXPECT_STREQ(forms->entries[0].text, "документ");
    EXPECT_EQ(forms->entries[0].pos, WFPOS_NOUN);
    EXPECT_NE(forms->entries[0].id, 0u);
    EXPECT_EQ(forms->entries[0].idHigh, 0u);
    EXPECT_EQ(zezo.LexForm("")->count, 0);
    EXPECT_EQ(WFPOS_UNKNOWN, -1);
}

}  // namespace
