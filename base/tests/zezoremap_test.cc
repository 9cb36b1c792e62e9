// The kit loader's remapping file: images A, B and C read from one file
// (C running to the end of the file), a table of corrupt or foreign files
// that leave no table at all, and the remapping rule and table C's further
// lexemes seen through ClZezo with the fake kit. Images are made with
// ClHash::StoreHash; the file's header is written byte by byte here.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/tests/zezotestkit.h"
#include "base/zezo.h"
#include "base/zezoremap.h"

namespace {

using Bytes = std::vector<uint8_t>;
using zezotest::FakeKit;
using zezotest::SplitForms;

const unsigned char kMainName[] = "main.dic";

// Writes the low byte first whatever the host, so 0x01020304 becomes 04 03 02 01.
void Put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The image of a number-keyed table holding items.
Bytes Image(const std::vector<std::pair<unsigned, Bytes>>& items) {
    // The 13 has to stay in step with ImageBChainOutside below, which works out key 200's place in
    // the image as 200 % 13.
    ClHash<unsigned int> table(13, 1, 0x10000);
    for (const auto& [key, data] : items) table.Store(key, data.data(), static_cast<unsigned short>(data.size()));
    void* image = nullptr;
    // StoreHash allocates the image and leaves it to the caller, so the bytes are copied out
    // before free.
    unsigned size = table.StoreHash(&image);
    Bytes bytes(static_cast<uint8_t*>(image), static_cast<uint8_t*>(image) + size);
    std::free(image);
    return bytes;
}

// A record of table A: its key is the id an entry has, its four bytes the id that replaces it.
Bytes Id(uint32_t id) {
    Bytes b;
    Put32(b, id);
    return b;
}

// A record of table B, keyed by the new id: a four-byte pos, then the text with its NUL.
Bytes PosText(int32_t pos, const std::string& text) {
    Bytes b;
    Put32(b, static_cast<uint32_t>(pos));
    b.insert(b.end(), text.begin(), text.end());
    b.push_back(0);
    return b;
}

// Records of table C: {marker, pos, 200 bytes of text}.
Bytes Records(const std::vector<std::pair<int32_t, std::string>>& lexemes, bool endMarker) {
    Bytes b;
    for (const auto& [pos, text] : lexemes) {
        Put32(b, 1);
        Put32(b, static_cast<uint32_t>(pos));
        // The field starts as zeros, so a shorter text is NUL-padded; a text of the full field
        // size or more is cut to fit and has no NUL.
        Bytes field(kZezoRemapRecordTextSize, 0);
        std::memcpy(field.data(), text.data(), std::min(text.size(), field.size()));
        b.insert(b.end(), field.begin(), field.end());
    }
    // The end is a whole record of zeros, told from a lexeme by its marker 0 where lexemes have 1.
    if (endMarker) b.insert(b.end(), kZezoRemapRecordSize, 0);
    return b;
}

// A valid file for kind 3 unless a test changes a field. A sends 100 to 200 and 101 to 201, B
// describes only 200, and C adds one more lexeme to 200. Build reads the fields when called, so
// changes have to come before it.
struct RemapFile {
    uint32_t kind = 3;
    Bytes a = Image({{100, Id(200)}, {101, Id(201)}});
    Bytes b = Image({{200, PosText(3, "новый")}});
    Bytes c = Image({{200, Records({{1, "новь"}}, true)}});
    // Header sizes written for A and B (the real ones unless set).
    int64_t sizeA = -1, sizeB = -1;

    Bytes Build() const {
        Bytes file;
        Put32(file, kind);
        // A negative size means the real one. The field is 64 bits wide so that a test can ask for
        // any 32-bit value: 0xFFFFFFF0 stays positive here and isn't taken for "unset".
        Put32(file, sizeA < 0 ? static_cast<uint32_t>(a.size()) : static_cast<uint32_t>(sizeA));
        Put32(file, sizeB < 0 ? static_cast<uint32_t>(b.size()) : static_cast<uint32_t>(sizeB));
        Put32(file, 0xFFFFFFFF);  // not read
        // The images follow the 16-byte header without padding. C has no size in the header, which
        // is why it has to run to the end of the file.
        file.insert(file.end(), a.begin(), a.end());
        file.insert(file.end(), b.begin(), b.end());
        file.insert(file.end(), c.begin(), c.end());
        return file;
    }
};

class ZezoRemap : public testing::Test {
protected:
    // Each call replaces the file at the same path. The stream is a temporary, so it is flushed
    // and closed at the end of its statement, before a caller can read the file.
    std::string Write(const Bytes& bytes) {
        m_path = testing::TempDir() + "zezoremap.bin";
        std::ofstream(m_path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return m_path;
    }
    // The path is empty when a test wrote no file, as in MissingFileLeavesNoTable.
    void TearDown() override {
        if (!m_path.empty()) std::remove(m_path.c_str());
    }
    std::string m_path;
};

// Gives the first four bytes stored under key: the new id in A, the pos in B, the marker in C. A
// null table, an unknown key and data under four bytes all give 0, so tests expect nonzero values.
DWORD FindId(ClHash<unsigned int>* table, unsigned key) {
    void* data = nullptr;
    unsigned short length = 0;
    if (table == nullptr || !table->Find(key, &data, &length) || length < 4) return 0;
    DWORD value;
    std::memcpy(&value, data, 4);
    return value;
}

// The caller owns the tables it was given. A null one, such as C when it wasn't asked for, is fine
// to delete.
void DeleteTables(const ClZezoRemapTables& t) {
    delete t.m_tableA;
    delete t.m_tableB;
    delete t.m_tableC;
}

TEST_F(ZezoRemap, ReadsThreeImagesTheLastToTheEndOfTheFile) {
    RemapFile file;
    ClZezoRemapTables tables = ReadZezoRemapFile(Write(file.Build()).c_str(), 3, true);
    ASSERT_NE(tables.m_tableA, nullptr);
    ASSERT_NE(tables.m_tableC, nullptr);
    EXPECT_EQ(FindId(tables.m_tableA, 100), 200u);
    EXPECT_EQ(FindId(tables.m_tableA, 101), 201u);
    EXPECT_EQ(FindId(tables.m_tableB, 200), 3u);
    EXPECT_EQ(FindId(tables.m_tableC, 200), 1u) << "the first record's marker";
    DeleteTables(tables);

    // Without table C the bytes after image B are not read.
    file.c = {0xBA, 0xD0};
    // Same path as before, so m_path now names the file whose image C is two junk bytes.
    Write(file.Build());
    tables = ReadZezoRemapFile(m_path.c_str(), 3, false);
    EXPECT_EQ(tables.m_tableC, nullptr);
    EXPECT_EQ(FindId(tables.m_tableA, 100), 200u);
    DeleteTables(tables);
    // Asking for C makes the same file fail as a whole: even the good table A is not handed out.
    EXPECT_EQ(ReadZezoRemapFile(m_path.c_str(), 3, true).m_tableA, nullptr);
}

// build is a function so that the images are made when the case runs, not when the list of cases
// is set up.
struct CorruptCase {
    const char* name;
    std::function<Bytes()> build;
};

class ZezoRemapCorrupt : public ZezoRemap, public testing::WithParamInterface<CorruptCase> {};

// Table C is asked for, since the two ImageC cases would otherwise pass as good files.
TEST_P(ZezoRemapCorrupt, LeavesNoTable) {
    ClZezoRemapTables tables = ReadZezoRemapFile(Write(GetParam().build()).c_str(), 3, true);
    EXPECT_EQ(tables.m_tableA, nullptr);
    EXPECT_EQ(tables.m_tableB, nullptr);
    EXPECT_EQ(tables.m_tableC, nullptr);
}

// Each case spoils one thing in a good file. SizesWrapAround has sizes whose 32-bit sum is only
// 0x10, so adding them in 32 bits would hide that they pass the end. SizeACutsImage also makes B
// start four bytes early. ImageBChainOutside changes byte 8 + 4 * 5 = 28 of image B, the slot of
// key 200, as 200 % 13 is 5.
INSTANTIATE_TEST_SUITE_P(
    Files, ZezoRemapCorrupt,
    testing::Values(
        CorruptCase{"Empty", [] { return Bytes(); }},
        CorruptCase{"ShortHeader", [] { Bytes b = RemapFile().Build(); b.resize(15); return b; }},
        CorruptCase{"OtherKind", [] { RemapFile f; f.kind = 1; return f.Build(); }},
        CorruptCase{"SizeAPastEnd", [] { RemapFile f; f.sizeA = 0x7FFFFFFF; return f.Build(); }},
        CorruptCase{"SizesWrapAround", [] { RemapFile f; f.sizeA = 0xFFFFFFF0; f.sizeB = 0x20; return f.Build(); }},
        CorruptCase{"SizeACutsImage", [] { RemapFile f; f.sizeA = static_cast<int64_t>(f.a.size()) - 4; return f.Build(); }},
        CorruptCase{"ImageANotAnImage", [] { RemapFile f; f.a[0] = 'X'; return f.Build(); }},
        CorruptCase{"ImageBChainOutside", [] { RemapFile f; f.b[8 + 4 * (200 % 13)] = 0xF0; return f.Build(); }},
        CorruptCase{"ImageCMissing", [] { RemapFile f; f.c.clear(); return f.Build(); }},
        CorruptCase{"ImageCCut", [] { RemapFile f; f.c.resize(f.c.size() - 1); return f.Build(); }}),
    [](const testing::TestParamInfo<CorruptCase>& info) { return std::string(info.param.name); });

// A null path is treated like a file that doesn't exist.
TEST_F(ZezoRemap, MissingFileLeavesNoTable) {
    ClZezoRemapTables tables = ReadZezoRemapFile((testing::TempDir() + "no-such-remap.bin").c_str(), 3, true);
    EXPECT_EQ(tables.m_tableA, nullptr);
    EXPECT_EQ(ReadZezoRemapFile(nullptr, 3, true).m_tableA, nullptr);
}

// Entry 100 becomes 200 with B's pos and text; 101 becomes 201, which B
// does not know, so its text is emptied and the short-text rule drops it.
TEST_F(ZezoRemap, RemapsEntriesThroughClZezo) {
    // The kit has to exist before Init, because its constructor sets the folder ClZezo loads from.
    FakeKit kit("fakekit", "InWF32ML_16.so");
    // Id 7 has no record in A, so "новина" has to come through unchanged.
    kit.Answer("нов", 0, {{"нов", 1, 100}, {"нова", 1, 101}, {"новина", 1, 7}});
    // Forms are scripted by lemma and pos, so these are reached only if the entry took both its
    // text and its pos 3 from B.
    kit.Forms("новый", 3, "новый|новая");
    kit.Forms("новь", 1, "новь|нови");
    kit.Forms("новина", 1, "новина");
    RemapFile file;
    const std::string path = Write(file.Build());
    for (int withTableC : {0, 1}) {
        ClZezo zezo;
        ASSERT_EQ(zezo.Init(3, kMainName, nullptr, path.c_str(), withTableC), 0);
        _LexForms* forms = zezo.LexForm("нов");
        // The count is 2 in both rounds: C's lexeme shows up in AllForms, not among LexForm's
        // entries.
        ASSERT_EQ(forms->count, 2);
        EXPECT_STREQ(forms->entries[0].text, "новый");
        EXPECT_EQ(forms->entries[0].pos, 3);
        EXPECT_EQ(forms->entries[0].id, 200u);
        EXPECT_STREQ(forms->entries[1].text, "новина");
        std::vector<std::string> expected = {"новый", "новая"};
        // C's forms come right after those of the entry they belong to, before the next entry's.
        if (withTableC) expected.insert(expected.end(), {"новь", "нови"});
        expected.push_back("новина");
        EXPECT_EQ(SplitForms(zezo.AllForms("нов")), expected) << withTableC;
    }
}

// A refused file costs only the remapping: Init still gives 0 and the entry keeps id 100 instead
// of becoming 200.
TEST_F(ZezoRemap, RefusedFileStillInits) {
    FakeKit kit("fakekit", "Zezo_wf.so");
    kit.Answer("нов", 0, {{"нов", 1, 100}});
    RemapFile file;  // kind 3's file offered to kind 1
    const std::string path = Write(file.Build());
    ClZezo zezo;
    ASSERT_EQ(zezo.Init(1, kMainName, nullptr, path.c_str(), 0), 0);
    _LexForms* forms = zezo.LexForm("нов");
    ASSERT_EQ(forms->count, 1);
    EXPECT_EQ(forms->entries[0].id, 100u);
}

}  // namespace
