// CArchive over memory files: numbers of every width round-trip
// little-endian with exact bytes, texts of each length class use their
// length form and round-trip, lines read back without CR/LF, and damaged
// data (truncation, refused length markers) fails and sticks instead of
// reading past the data. CFile reaches a disk file by its Windows name.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <vector>

#include "platform/framework/archive.h"
#include "platform/framework/memfile.h"
#include "platform/win/hresult.h"

namespace {

// Reads the whole file from the start and rewinds it again, so that a loading archive can follow
// at position 0. The storing archive must have flushed first.
std::vector<uint8_t> Bytes(CMemFile& file)
{
    std::vector<uint8_t> out(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    EXPECT_EQ(file.Read(out.data(), static_cast<UINT>(out.size())), out.size());
    file.SeekToBegin();
    return out;
}

}  // namespace

TEST(Archive, NumbersAreLittleEndianAndRoundTrip)
{
    CMemFile file;
    {
        CArchive out(&file, CArchive::store);
        out << uint8_t{0x12} << uint16_t{0x3456} << uint32_t{0x789ABCDE} << int32_t{-2}
            << uint64_t{0x0102030405060708ull} << 1.5 << 0.25f << true << int16_t{-3};
        out.Close();
        EXPECT_FALSE(out.IsFailed());
    }
    std::vector<uint8_t> bytes = Bytes(file);
    // The sizes stand in the order of storing and add up to 34; a bool takes one byte.
    ASSERT_EQ(bytes.size(), 1u + 2 + 4 + 4 + 8 + 8 + 4 + 1 + 2);
    // The first 11 bytes are the four leading integers: 0x3456 becomes 56 34, and -2 becomes FE FF
    // FF FF.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 11),
              (std::vector<uint8_t>{0x12, 0x56, 0x34, 0xDE, 0xBC, 0x9A, 0x78, 0xFE, 0xFF, 0xFF, 0xFF}));

    CArchive in(&file, CArchive::load);
    // The data carries no type marks, so these types set the width of each read and must match the
    // order of storing.
    uint8_t b; uint16_t w; uint32_t d; int32_t l; uint64_t q; double r8; float r4; bool flag; int16_t s;
    in >> b >> w >> d >> l >> q >> r8 >> r4 >> flag >> s;
    EXPECT_FALSE(in.IsFailed());
    EXPECT_EQ(b, 0x12);
    EXPECT_EQ(w, 0x3456);
    EXPECT_EQ(d, 0x789ABCDEu);
    EXPECT_EQ(l, -2);
    EXPECT_EQ(q, 0x0102030405060708ull);
    EXPECT_EQ(r8, 1.5);
    EXPECT_EQ(r4, 0.25f);
    EXPECT_TRUE(flag);
    EXPECT_EQ(s, -3);
    in >> b;  // past the end
    EXPECT_TRUE(in.IsFailed());
    // The variable held 0x12 from the first read, so 0 shows that a failed read overwrites its
    // target.
    EXPECT_EQ(b, 0);
}

TEST(Archive, TextLengthForms)
{
    struct Case { int length; std::vector<uint8_t> prefix; };
    // Up to 254 the length is one byte. From 255 to 0xFFFD it is FF and a 16-bit word, and above
    // that FF FF FF and a 32-bit number: 70000 is 0x11170, stored as 70 11 01 00. 0xFFFE already
    // needs the long form, because that word marks UTF-16 text.
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        CString text('ж', c.length);
        CMemFile file;
        CArchive out(&file, CArchive::store, 1024);  // smaller than the long texts
        out << text << uint8_t{0x5A};
        out.Close();
        std::vector<uint8_t> bytes = Bytes(file);
        // Prefix, one byte per character and the tail byte: length 254 gives 1 + 254 + 1 = 256.
        ASSERT_EQ(bytes.size(), c.prefix.size() + static_cast<size_t>(c.length) + 1) << c.length;
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size())), c.prefix)
            << c.length;

        CArchive in(&file, CArchive::load, 1024);
        CString back;
        uint8_t tail = 0;
        in >> back >> tail;
        EXPECT_FALSE(in.IsFailed()) << c.length;
        EXPECT_EQ(back, text) << c.length;
        // The tail is right only if reading the text consumed exactly its own bytes.
        EXPECT_EQ(tail, 0x5A) << c.length;
    }
}

TEST(Archive, DamagedTextsFailWithoutReadingPastTheData)
{
    struct Case { const char* what; std::vector<uint8_t> bytes; };
    // The first three cases promise more than they hold: 5 characters with 2 present, half of a
    // length word, and 0x7FFFFFF0 characters with one present. The UTF-16 and 8-byte cases are
    // complete one-character texts, so they must fail for their form and not for missing data.
    const Case cases[] = {
        {"truncated short text", {0x05, 'a', 'b'}},
        {"truncated word length", {0xFF, 0x10}},
        {"huge dword length", {0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x7F, 'x'}},
        {"UTF-16 marker", {0xFF, 0xFE, 0xFF, 0x01, 'a', 0}},
        {"8-byte length form", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 'a'}},
        {"empty data", {}},
    };
    for (const Case& c : cases) {
        // The file works on this writable copy, which is declared first so that it outlives the
        // file and the archive.
        std::vector<uint8_t> data = c.bytes;
        CMemFile file(data.data(), static_cast<UINT>(data.size()));
        CArchive in(&file, CArchive::load);
        // Starts non-empty so that the check below proves the failed read cleared it.
        CString text("old");
        in >> text;
        EXPECT_TRUE(in.IsFailed()) << c.what;
        EXPECT_TRUE(text.IsEmpty()) << c.what;
        uint32_t after = 7;
        in >> after;  // the failure sticks
        EXPECT_EQ(after, 0u) << c.what;
    }
}

TEST(Archive, LinesAndRawText)
{
    CMemFile file;
    {
        CArchive out(&file, CArchive::store);
        out.WriteString("first\n");
        // Covers a CR/LF ending, an empty line and a last line with no ending, which still counts
        // as a line.
        out.WriteString("second\r\n\nlast");
    }  // the destructor flushes
    file.SeekToBegin();
    CArchive in(&file, CArchive::load);
    CString line;
    const char* want[] = {"first", "second", "", "last"};
    for (const char* w : want) {
        ASSERT_TRUE(in.ReadString(line));
        EXPECT_STREQ(line, w);
    }
    // An empty line and the end of the data both give an empty text; only the return value tells
    // them apart.
    EXPECT_FALSE(in.ReadString(line));
    EXPECT_TRUE(line.IsEmpty());
}

TEST(Archive, DirectionIsEnforced)
{
    CMemFile file;
    CArchive in(&file, CArchive::load);
    EXPECT_TRUE(in.IsLoading());
    in << uint32_t{1};
    EXPECT_TRUE(in.IsFailed());
    // An archive without a file is failed from construction, before anything is stored.
    CArchive none(nullptr, CArchive::store);
    EXPECT_TRUE(none.IsFailed());
}

TEST(MemFile, FixedBlockRefusesGrowthAndOwnBlockGrows)
{
    uint8_t block[4] = {1, 2, 3, 4};
    CMemFile fixed(block, 4);
    fixed.Seek(2, CFile::begin);
    // Three bytes from position 2 would need a block of 5. The refusal must leave the position at
    // 2, or the next write would not put 'y' in the last byte.
    EXPECT_FALSE(fixed.Write("xyz", 3));
    EXPECT_TRUE(fixed.Write("xy", 2));
    EXPECT_EQ(block[3], 'y');
    // Five back from the end at 4 would be -1; the refused seek leaves the position where it was.
    EXPECT_EQ(fixed.Seek(-5, CFile::end), CFile::kSeekFailed);
    EXPECT_EQ(fixed.GetPosition(), 4u);

    CMemFile own(16);
    EXPECT_EQ(own.Seek(40, CFile::begin), 40u);
    EXPECT_TRUE(own.Write("z", 1));  // the gap reads as zeros
    // The length is the gap of 40 plus the one byte written, well past the initial 16.
    EXPECT_EQ(own.GetLength(), 41u);
    own.SeekToBegin();
    uint8_t first = 9;
    EXPECT_EQ(own.Read(&first, 1), 1u);
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(own.SetLength(2));
    // Position 1 still lies inside the shortened file, so it stays.
    EXPECT_EQ(own.GetPosition(), 1u);
    // Detach passes the block to the caller, who releases it with free, and leaves the file empty.
    BYTE* taken = own.Detach();
    ASSERT_NE(taken, nullptr);
    std::free(taken);
    EXPECT_EQ(own.GetLength(), 0u);
}

TEST(File, DiskFileThroughTheWindowsFileFunctions)
{
    char folder[] = "/tmp/cfileXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    // The Windows form of the host folder is its path under drive C:.
    const std::string name = std::string("C:") + folder + "\\Data.BIN";

    CFile file;
    EXPECT_FALSE(file.Open(name.c_str(), CFile::modeRead));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    ASSERT_TRUE(file.Open(name.c_str(), CFile::modeCreate | CFile::modeReadWrite));
    EXPECT_TRUE(file.Write("abcdef", 6));
    EXPECT_EQ(file.GetLength(), 6u);
    EXPECT_EQ(file.Seek(-2, CFile::end), 4u);
    char two[3] = {};
    EXPECT_EQ(file.Read(two, 5), 2u);  // short read at the end
    EXPECT_STREQ(two, "ef");
    EXPECT_EQ(file.Seek(-1, CFile::begin), CFile::kSeekFailed);
    EXPECT_TRUE(file.SetLength(3));
    // The position was 6, beyond the new length, and now stands at the new end.
    EXPECT_EQ(file.GetPosition(), 3u);
    file.Close();
    EXPECT_FALSE(file.IsOpen());

    // An archive over the file, read back through another name case.
    ASSERT_TRUE(file.Open((std::string("C:") + folder + "\\data.bin").c_str(), CFile::modeWrite | CFile::modeCreate));
    {
        // The inner scope ends the archive, and so flushes it, before the file under it is closed.
        CArchive out(&file, CArchive::store, 204800);
        out << CString("Текст") << uint32_t{1234567};
    }
    file.Close();
    ASSERT_TRUE(file.Open(name.c_str(), CFile::modeRead | CFile::shareDenyWrite));
    EXPECT_FALSE(file.Write("x", 1));  // opened for reading only
    CArchive in(&file, CArchive::load, 204800);
    CString text;
    uint32_t marker = 0;
    in >> text >> marker;
    EXPECT_FALSE(in.IsFailed());
    EXPECT_STREQ(text, "Текст");
    EXPECT_EQ(marker, 1234567u);
    // The archive is closed before the file it works on.
    in.Close();
    file.Close();
    std::filesystem::remove_all(folder);
}
