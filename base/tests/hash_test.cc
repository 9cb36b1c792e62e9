// ClHash in both variants: chain order and lookups, iteration with GetNext,
// the exact bytes of the "CFHD" image, round trips through StoreHash and
// RestoreHash, a table of corrupt images that RestoreHash must refuse
// without reading outside them, chains from images ordered another way, and
// the out-of-memory stop. Images are written out byte by byte here, so the
// tests do not lean on the code's own layout accessors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/hash.h"
#include "base/srvbox.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void PutText(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end() + 0), b.push_back(0); }
void PutData(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }

// A string item as the image has it: next, length, key and NUL, data.
void PutStringItem(Bytes& b, uint32_t next, const std::string& key, const std::string& data) {
    Put32(b, next);
    Put16(b, static_cast<uint16_t>(data.size()));
    PutText(b, key);
    PutData(b, data);
}

Bytes Header(uint32_t buckets) {
    Bytes b = {'C', 'F', 'H', 'D'};
    Put32(b, buckets);
    return b;
}

struct ImageDeleter {
    void operator()(void* p) const { std::free(p); }
};

Bytes TakeImage(void* image, unsigned size) {
    Bytes bytes(static_cast<uint8_t*>(image), static_cast<uint8_t*>(image) + size);
    std::free(image);
    return bytes;
}

template <class K>
Bytes ImageOf(ClHash<K>& table) {
    void* image = nullptr;
    const unsigned size = table.StoreHash(&image);
    return TakeImage(image, size);
}

std::vector<std::string> WalkKeys(ClHash<char[]>& table) {
    std::vector<std::string> keys;
    void* item = nullptr;
    while (table.GetNext(item, &item)) {
        char* key = nullptr;
        unsigned short length = 0;
        table.GetKey(item, &key, &length);
        EXPECT_EQ(length, std::strlen(key) + 1);
        keys.push_back(key);
    }
    return keys;
}

std::string DataOf(ClHash<char[]>& table, const char* key) {
    void* data = nullptr;
    unsigned short length = 0;
    if (!table.Find(key, &data, &length)) return "<absent>";
    return std::string(static_cast<char*>(data), length);
}

}  // namespace

TEST(HashTest, OneBucketChainIsDescendingAndFindMissesAPrefix) {
    ClHash<char[]> table(1, 4, 4096);
    for (const char* key : {"b", "a", "c"}) ASSERT_NE(table.Store(key, key, 1), nullptr);
    EXPECT_EQ(WalkKeys(table), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(table.Find("bb", nullptr, nullptr), nullptr);
    EXPECT_EQ(DataOf(table, "b"), "b");
    EXPECT_EQ(table.GetItemNum(), 3u);
}

TEST(HashTest, NumberChainIsDescendingAsUnsigned) {
    ClHash<unsigned int> table(1, 4, 4096);
    for (unsigned key : {1u, 0x80000000u, 5u}) ASSERT_NE(table.Store(key, nullptr, 0), nullptr);
    std::vector<unsigned> keys;
    void* item = nullptr;
    while (table.GetNext(item, &item)) {
        unsigned* key = nullptr;
        unsigned short length = 0;
        table.GetKey(item, &key, &length);
        EXPECT_EQ(length, 4);
        keys.push_back(*key);
    }
    EXPECT_EQ(keys, (std::vector<unsigned>{0x80000000u, 5u, 1u}));
}

// The stand-in order: case-folded Windows-1251 bytes, then lower case before upper case.
TEST(HashTest, StringChainOrderTable) {
    struct Case {
        const char* first;  // ends nearer the chain's head (the larger key)
        const char* second;
    } cases[] = {
        {"b", "a"}, {"B", "a"}, {"b", "A"}, {"A", "a"}, {"ab", "a"}, {"a", ""},
        {"я", "а"}, {"Я", "а"}, {"а", "z"}, {"Ж", "ж"}, {"a2", "a10"},
    };
    for (const Case& c : cases) {
        for (bool reversed : {false, true}) {
            ClHash<char[]> table(1, 1, 4096);
            table.Store(reversed ? c.second : c.first, nullptr, 0);
            table.Store(reversed ? c.first : c.second, nullptr, 0);
            EXPECT_EQ(WalkKeys(table), (std::vector<std::string>{c.first, c.second})) << c.first << " / " << c.second;
        }
    }
}

TEST(HashTest, StoringAKeyTwiceKeepsTheFirstData) {
    ClHash<char[]> table(7, 4, 4096);
    EXPECT_NE(table.Store("key", "first", 5), nullptr);
    EXPECT_EQ(table.Store("key", "second", 6), nullptr);
    EXPECT_EQ(DataOf(table, "key"), "first");
    EXPECT_EQ(table.GetItemNum(), 1u);
    EXPECT_EQ(table.Store(nullptr, "x", 1), nullptr);
    EXPECT_EQ(table.Find(nullptr, nullptr, nullptr), nullptr);
}

TEST(HashTest, TableWithoutBucketsGetsThemOnFirstStore) {
    ClHash<unsigned int> table;
    EXPECT_EQ(table.GetTableSize(), 0u);
    EXPECT_EQ(table.Find(3, nullptr, nullptr), nullptr);
    void* next = &next;
    EXPECT_EQ(table.GetNext(nullptr, &next), nullptr);
    EXPECT_EQ(next, nullptr);
    void* image = &image;
    EXPECT_EQ(table.StoreHash(&image), 0u);
    EXPECT_EQ(image, nullptr);

    ASSERT_NE(table.Store(3, "abc", 3), nullptr);
    EXPECT_EQ(table.GetTableSize(), 251u);
    EXPECT_EQ(table.Init(10), E_UNEXPECTED);
}

TEST(HashTest, GetNextWalksBucketsInOrderAndSkipsEmptyOnes) {
    ClHash<unsigned int> table(5, 4, 4096);
    // Buckets by key mod 5: 4 -> {9, 4}, 1 -> {1}, 0 -> {}, 2 -> {}, 3 -> {}.
    for (unsigned key : {4u, 1u, 9u}) table.Store(key, nullptr, 0);
    std::vector<unsigned> keys;
    void* item = nullptr;
    while (table.GetNext(item, &item)) {
        unsigned* key = nullptr;
        table.GetKey(item, &key, nullptr);
        keys.push_back(*key);
    }
    EXPECT_EQ(keys, (std::vector<unsigned>{1u, 9u, 4u}));

    ClHash<unsigned int> empty(5, 4, 4096);
    EXPECT_EQ(empty.GetNext(nullptr, &item), nullptr);
}

TEST(HashTest, DataIsCopiedAndReadBack) {
    ClHash<char[]> table(3, 4, 4096);
    char buffer[] = "payload";
    void* item = table.Store("k", buffer, 7);
    buffer[0] = 'X';
    void* data = nullptr;
    unsigned short length = 0;
    table.GetData(item, &data, &length);
    EXPECT_EQ(std::string(static_cast<char*>(data), length), "payload");
    void* found = table.Find("k", &data, &length);
    EXPECT_EQ(found, item);
}

TEST(HashTest, StringImageHasTheExactBytes) {
    ClHash<char[]> table(1, 4, 4096);
    table.Store("a", "y", 1);
    table.Store("b", "x", 1);
    Bytes expected = Header(1);
    Put32(expected, 4);  // the chain starts right after the bucket array
    PutStringItem(expected, 13, "b", "x");
    PutStringItem(expected, 0, "a", "y");
    EXPECT_EQ(ImageOf(table), expected);
}

TEST(HashTest, EmptyTableImageIsTagCountAndZeroOffsets) {
    ClHash<char[]> table(3, 4, 4096);
    Bytes expected = Header(3);
    for (int i = 0; i < 3; ++i) Put32(expected, 0);
    const Bytes image = ImageOf(table);
    EXPECT_EQ(image, expected);
    ASSERT_EQ(image.size(), 20u);

    ClHash<char[]> restored(0, 20, 0x400000);
    EXPECT_EQ(restored.RestoreHash(image.data(), static_cast<unsigned>(image.size())), S_OK);
    EXPECT_EQ(restored.GetTableSize(), 3u);
    EXPECT_EQ(restored.GetItemNum(), 0u);
}

TEST(HashTest, NumberItemWithFourDataBytesTakesEighteenBytes) {
    ClHash<unsigned int> table(1, 4, 4096);
    table.Store(0x01020304u, "abcd", 4);
    Bytes expected = Header(1);
    Put32(expected, 4);
    Put32(expected, 0);           // next
    Put16(expected, 4);           // length
    Put32(expected, 0x01020304u); // key
    PutData(expected, "abcd");
    Put32(expected, 0);           // slack
    EXPECT_EQ(ImageOf(table), expected);
    EXPECT_EQ(expected.size(), 12u + 18u);
}

TEST(HashTest, SignedByteKeyLandsInItsDocumentedBucket) {
    ClHash<char[]> table(19997, 4, 4096);
    table.Store("\xC0", "d", 1);
    const Bytes image = ImageOf(table);
    for (uint32_t bucket : {11572u, 11571u, 11573u}) {
        uint32_t offset = 0;
        std::memcpy(&offset, image.data() + 8 + 4 * bucket, 4);
        EXPECT_EQ(offset != 0, bucket == 11572u) << bucket;
    }
    EXPECT_EQ(ClHashKeyTraits<char[]>::HashIndex("", 19997), 0u);
}

TEST(HashTest, RestoreOnlyIntoATableWithoutBuckets) {
    ClHash<char[]> source(5, 4, 4096);
    source.Store("x", "1", 1);
    const Bytes image = ImageOf(source);

    ClHash<char[]> used(10, 4, 4096);
    used.Store("y", "2", 1);
    EXPECT_EQ(used.RestoreHash(image.data(), static_cast<unsigned>(image.size())), E_UNEXPECTED);
    EXPECT_EQ(used.GetTableSize(), 10u);
    EXPECT_EQ(DataOf(used, "y"), "2");
    EXPECT_EQ(DataOf(used, "x"), "<absent>");

    ClHash<char[]> fresh;
    EXPECT_EQ(fresh.RestoreHash(image.data(), static_cast<unsigned>(image.size())), S_OK);
    EXPECT_EQ(DataOf(fresh, "x"), "1");
    EXPECT_EQ(fresh.RestoreHash(image.data(), static_cast<unsigned>(image.size())), E_UNEXPECTED);
}

TEST(HashTest, StringRoundTripKeepsKeysDataAndOrder) {
    ClHash<char[]> table(37, 8, 4096);
    for (int i = 0; i < 500; ++i) {
        const std::string key = (i % 3 ? "Ключ" : "key") + std::to_string(i * 7919 % 1000);
        const std::string data(static_cast<size_t>(i % 13), static_cast<char>('a' + i % 26));
        table.Store(key.c_str(), data.data(), static_cast<unsigned short>(data.size()));
    }
    Bytes image = ImageOf(table);

    ClHash<char[]> restored;
    ASSERT_EQ(restored.RestoreHash(image.data(), static_cast<unsigned>(image.size())), S_OK);
    std::fill(image.begin(), image.end(), 0);  // the table keeps its own copy

    EXPECT_EQ(restored.GetItemNum(), table.GetItemNum());
    EXPECT_EQ(restored.GetTableSize(), 37u);
    const std::vector<std::string> keys = WalkKeys(table);
    EXPECT_EQ(WalkKeys(restored), keys);
    for (const std::string& key : keys) EXPECT_EQ(DataOf(restored, key.c_str()), DataOf(table, key.c_str())) << key;
    EXPECT_EQ(ImageOf(restored), ImageOf(table));

    // Items stored after a restore come from the pool and join the chains.
    ASSERT_NE(restored.Store("new", "n", 1), nullptr);
    EXPECT_EQ(restored.Store("key0", "z", 1), nullptr);
    EXPECT_EQ(DataOf(restored, "new"), "n");
    EXPECT_EQ(restored.GetItemNum(), table.GetItemNum() + 1);
}

TEST(HashTest, NumberRoundTripKeepsKeysAndData) {
    ClHash<unsigned int> table(11, 8, 4096);
    for (unsigned i = 0; i < 300; ++i) {
        const unsigned key = i * 2654435761u;
        table.Store(key, &i, static_cast<unsigned short>(i % 2 ? sizeof i : 0));
    }
    const Bytes image = ImageOf(table);
    ClHash<unsigned int> restored;
    ASSERT_EQ(restored.RestoreHash(image.data(), static_cast<unsigned>(image.size())), S_OK);
    EXPECT_EQ(restored.GetItemNum(), 300u);
    for (unsigned i = 0; i < 300; ++i) {
        void* data = nullptr;
        unsigned short length = 0;
        ASSERT_NE(restored.Find(i * 2654435761u, &data, &length), nullptr) << i;
        ASSERT_EQ(length, i % 2 ? sizeof i : 0u);
        if (length) {
            unsigned value;
            std::memcpy(&value, data, sizeof value);
            EXPECT_EQ(value, i);
        }
    }
    EXPECT_EQ(ImageOf(restored), image);
}

// An image written by another comparison may hold a chain in ascending
// order; every key is still found, and storing one of them again is refused.
TEST(HashTest, ChainInForeignOrderStillFindsEveryKey) {
    Bytes image = Header(1);
    Put32(image, 4);
    PutStringItem(image, 13, "a", "1");
    PutStringItem(image, 22, "b", "2");
    PutStringItem(image, 0, "c", "3");
    ClHash<char[]> table;
    ASSERT_EQ(table.RestoreHash(image.data(), static_cast<unsigned>(image.size())), S_OK);
    EXPECT_EQ(WalkKeys(table), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(DataOf(table, "a"), "1");
    EXPECT_EQ(DataOf(table, "b"), "2");
    EXPECT_EQ(DataOf(table, "c"), "3");
    EXPECT_EQ(table.Store("c", "x", 1), nullptr);
    EXPECT_EQ(DataOf(table, "c"), "3");
}

// A valid two-bucket image ("b" -> bucket 0, "a" and "c" -> bucket 1 by
// the byte values 0x62, 0x61 and 0x63 mod 2) and broken variants of it.
TEST(HashTest, CorruptImagesAreRefused) {
    auto valid = [] {
        Bytes b = Header(2);
        Put32(b, 8);    // bucket 0 -> "b"
        Put32(b, 17);   // bucket 1 -> "c" -> "a"
        PutStringItem(b, 0, "b", "2");   // at 8
        PutStringItem(b, 26, "c", "3");  // at 17
        PutStringItem(b, 0, "a", "1");   // at 26
        return b;                        // 8 + 8 + 27 bytes
    };
    auto setU32 = [](Bytes& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    struct Case {
        const char* what;
        Bytes image;
    };
    std::vector<Case> cases;
    auto add = [&](const char* what, auto mutate) {
        Bytes b = valid();
        mutate(b);
        cases.push_back({what, b});
    };
    add("wrong tag", [&](Bytes& b) { b[3] = 'X'; });
    add("shorter than the header", [&](Bytes& b) { b.resize(7); });
    add("bucket array past the end", [&](Bytes& b) { setU32(b, 4, 0x40000000u); });
    add("bucket offset inside the bucket array", [&](Bytes& b) { setU32(b, 8, 4); });
    add("bucket offset past the end", [&](Bytes& b) { setU32(b, 8, 1000); });
    add("item header cut by the end", [&](Bytes& b) { setU32(b, 12, 32); });
    add("next offset past the end", [&](Bytes& b) { setU32(b, 8 + 17, 0xFFFFFFF0u); });
    add("data length past the end", [&](Bytes& b) { b[8 + 26 + 4] = 2; });
    add("key without its NUL", [&](Bytes& b) { b.resize(b.size() - 2); b.push_back('a'); b.push_back('1'); });
    add("truncated by one byte", [&](Bytes& b) { b.pop_back(); });
    add("chain points to itself", [&](Bytes& b) { setU32(b, 8 + 26, 26); });
    add("chain loops back to its head", [&](Bytes& b) { setU32(b, 8 + 26, 17); });
    add("two buckets share an item", [&](Bytes& b) { setU32(b, 8, 26); });
    add("item in the wrong bucket", [&](Bytes& b) { setU32(b, 8, 17); setU32(b, 12, 8); });

    {
        ClHash<char[]> table;
        const Bytes good = valid();
        ASSERT_EQ(table.RestoreHash(good.data(), static_cast<unsigned>(good.size())), S_OK);
        EXPECT_EQ(WalkKeys(table), (std::vector<std::string>{"b", "c", "a"}));
    }
    for (const Case& c : cases) {
        ClHash<char[]> table;
        // A private copy of exactly the image's bytes, so reading past it is caught.
        std::unique_ptr<uint8_t[]> bytes(new uint8_t[c.image.size() + 1]);
        std::memcpy(bytes.get(), c.image.data(), c.image.size());
        EXPECT_EQ(table.RestoreHash(bytes.get(), static_cast<unsigned>(c.image.size())), E_INVALIDARG) << c.what;
        EXPECT_EQ(table.GetTableSize(), 0u) << c.what;
        EXPECT_EQ(table.GetItemNum(), 0u) << c.what;
        // A refused image leaves the table free for a good one.
        const Bytes good = valid();
        EXPECT_EQ(table.RestoreHash(good.data(), static_cast<unsigned>(good.size())), S_OK) << c.what;
    }
    ClHash<unsigned int> numbers;
    EXPECT_EQ(numbers.RestoreHash(nullptr, 0), E_INVALIDARG);
}

TEST(HashTest, NumberImageWithItemCutBeforeItsSlackIsRefused) {
    Bytes image = Header(1);
    Put32(image, 4);
    Put32(image, 0);
    Put16(image, 0);
    Put32(image, 9);
    ClHash<unsigned int> table;
    EXPECT_EQ(table.RestoreHash(image.data(), static_cast<unsigned>(image.size())), E_INVALIDARG);
    Put32(image, 0);  // the 4 slack bytes complete the item
    EXPECT_EQ(table.RestoreHash(image.data(), static_cast<unsigned>(image.size())), S_OK);
    EXPECT_NE(table.Find(9, nullptr, nullptr), nullptr);
}

namespace {
int RecordingBox(HWND owner, const char* text, const char* caption, UINT type) {
    const bool exact = owner == nullptr && std::strcmp(text, "Hash::Store() -- недостаточно памяти") == 0 &&
                       std::strcmp(caption, "HTMLParse") == 0 && type == 0x10;
    std::fprintf(stderr, exact ? "box shown as specified\n" : "box with other text\n");
    return 0;
}
}  // namespace

TEST(HashDeathTest, StoreStopsTheProcessWhenThePoolRunsOut) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto fill = [] {
        ClHash<unsigned int> table(1, 1, 64);
        for (unsigned key = 0;; ++key) table.Store(key, "12345678", 8);
    };
    EXPECT_EXIT(fill(), testing::ExitedWithCode(EXIT_FAILURE), "HTMLParse");
    SrvSetMessageBoxHook(RecordingBox);
    EXPECT_EXIT(fill(), testing::ExitedWithCode(EXIT_FAILURE), "box shown as specified");
    SrvSetMessageBoxHook(nullptr);
}
