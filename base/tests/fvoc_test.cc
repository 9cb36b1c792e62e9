// ClSrvFVoc over real files in a private temporary folder: the file's bytes
// after Create and Add, offsets from Find and GetAt (with the view renewed
// after words were added), read-only and read-write opening, adding another
// vocabulary in file order, RemoveAll and what follows it, and a table of
// damaged files that Open refuses or reads without running past the end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/fvoc.h"

namespace {

class FVocTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/fvoc_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string Path(const std::string& name) const { return m_dir + "/" + name; }
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::string m_dir;
};

const std::string kHeader8("\x08\0\0\0" "\0\0\0\0\0\0\0\0", 12);

}  // namespace

TEST_F(FVocTest, CreateAndAddWriteTheFile) {
    const std::string path = Path("sub/dir/voc.bin");  // folders are created
    ClSrvFVoc voc;
    ASSERT_EQ(voc.Create(path.c_str(), 101, 8, 0), 1);
    EXPECT_EQ(Bytes(path), kHeader8);

    EXPECT_EQ(voc.Add("кот"), 0u);
    EXPECT_EQ(voc.Add("пёс"), 4u);
    EXPECT_EQ(voc.Add("кот"), 0u);  // present already: nothing appended
    EXPECT_EQ(voc.Add(""), 8u);
    EXPECT_EQ(Bytes(path), kHeader8 + std::string("кот\0пёс\0\0", 9));

    EXPECT_EQ(voc.Find("пёс"), 4u);
    EXPECT_EQ(voc.Find("ПЁС"), ClSrvFVoc::kNoWord);
    EXPECT_STREQ(voc.GetAt(4), "пёс");  // beyond the first view: read again
    EXPECT_STREQ(voc.GetAt(0), "кот");
    EXPECT_EQ(voc.GetAt(9), nullptr);   // past the last word
    EXPECT_EQ(voc.Add(nullptr), ClSrvFVoc::kNoWord);

    EXPECT_EQ(voc.Close(), 1);
    EXPECT_EQ(voc.GetAt(0), nullptr);
    EXPECT_EQ(voc.Find("кот"), ClSrvFVoc::kNoWord);
}

TEST_F(FVocTest, CreateKeepsAnExistingFileUnlessOverwriting) {
    const std::string path = Path("voc.bin");
    Write(path, std::string("\0\0\0\0word\0", 9));
    ClSrvFVoc voc;
    EXPECT_EQ(voc.Create(path.c_str(), 17, 0, 0), 0);
    EXPECT_EQ(Bytes(path), std::string("\0\0\0\0word\0", 9));
    EXPECT_EQ(voc.Add("x"), ClSrvFVoc::kNoWord);  // everything closed again

    ASSERT_EQ(voc.Create(path.c_str(), 17, 2, 1), 1);
    EXPECT_EQ(Bytes(path), std::string("\x02\0\0\0\0\0", 6));
    EXPECT_EQ(voc.Find("word"), ClSrvFVoc::kNoWord);
}

TEST_F(FVocTest, OpeningReadOnlyAndReadWrite) {
    const std::string path = Path("voc.bin");
    Write(path, std::string("\x01\0\0\0H" "один\0два\0один\0", 19));

    ClSrvFVoc voc;
    ASSERT_EQ(voc.Open(path.c_str(), 1, 0, 13), 1);
    EXPECT_STREQ(voc.GetAt(5), "два");
    EXPECT_EQ(voc.Find("два"), ClSrvFVoc::kNoWord);  // no index was built
    EXPECT_EQ(voc.Add("три"), ClSrvFVoc::kNoWord);
    EXPECT_EQ(voc.RemoveAll(), 0);

    ASSERT_EQ(voc.Open(path.c_str(), 1, 1, 13), 1);
    EXPECT_EQ(voc.Find("два"), 5u);
    EXPECT_EQ(voc.Find("один"), 0u);  // a repeated word keeps its first offset
    EXPECT_EQ(voc.Add("два"), 5u);
    EXPECT_EQ(voc.Add("три"), ClSrvFVoc::kNoWord);  // read-only

    ASSERT_EQ(voc.Open(path.c_str(), 0, 0, 13), 1);  // read-write always indexes
    EXPECT_EQ(voc.Add("три"), 14u);
    EXPECT_STREQ(voc.GetAt(14), "три");
    voc.Close();
    EXPECT_EQ(Bytes(path), std::string("\x01\0\0\0H" "один\0два\0один\0три\0", 23));
}

TEST_F(FVocTest, AddingAnotherVocabularyKeepsItsFileOrder) {
    ClSrvFVoc first, second;
    ASSERT_EQ(first.Create(Path("a.bin").c_str(), 7, 0, 0), 1);
    ASSERT_EQ(second.Create(Path("b.bin").c_str(), 7, 4, 0), 1);
    for (const char* w : {"b", "a", "c"}) second.Add(w);
    first.Add("a");
    EXPECT_EQ(first.Add(second), 1);
    EXPECT_EQ(Bytes(Path("a.bin")), std::string("\0\0\0\0a\0b\0c\0", 10));
    EXPECT_EQ(first.Find("c"), 4u);

    ClSrvFVoc closed;
    EXPECT_EQ(closed.Add(second), 0);
}

TEST_F(FVocTest, RemoveAllEmptiesTheFileAndAddWaitsForCreate) {
    const std::string path = Path("voc.bin");
    ClSrvFVoc voc;
    ASSERT_EQ(voc.Create(path.c_str(), 7, 4, 0), 1);
    voc.Add("слово");
    EXPECT_EQ(voc.RemoveAll(), 1);
    EXPECT_EQ(Bytes(path), "");
    EXPECT_EQ(voc.Find("слово"), ClSrvFVoc::kNoWord);
    EXPECT_EQ(voc.Add("слово"), ClSrvFVoc::kNoWord);
    EXPECT_EQ(voc.GetAt(0), nullptr);
    EXPECT_EQ(Bytes(path), "");

    ASSERT_EQ(voc.Create(path.c_str(), 7, 0, 1), 1);
    EXPECT_EQ(voc.Add("слово"), 0u);
}

TEST_F(FVocTest, DamagedFiles) {
    struct Case {
        const char* what;
        std::string bytes;
        int opens;
    } cases[] = {
        {"empty file", "", 0},
        {"shorter than the header size", std::string("\x01\0\0", 3), 0},
        {"header size past the end", std::string("\xE8\x03\0\0abc", 7), 0},
        {"header size near 4 GiB", std::string("\xFF\xFF\xFF\xFF" "abc", 7), 0},
        {"last word without its NUL", std::string("\0\0\0\0ab\0cd", 9), 1},
        {"header only", std::string("\x02\0\0\0zz", 6), 1},
    };
    for (const Case& c : cases) {
        const std::string path = Path("damaged.bin");
        Write(path, c.bytes);
        ClSrvFVoc voc;
        EXPECT_EQ(voc.Open(path.c_str(), 1, 1, 5), c.opens) << c.what;
    }
    ClSrvFVoc voc;
    ASSERT_EQ(voc.Open(Path("damaged.bin").c_str(), 1, 1, 5), 1);
    EXPECT_EQ(voc.GetAt(0), nullptr);
    Write(Path("damaged.bin"), std::string("\0\0\0\0ab\0cd", 9));
    ASSERT_EQ(voc.Open(Path("damaged.bin").c_str(), 1, 1, 5), 1);
    EXPECT_STREQ(voc.GetAt(3), "cd");
    EXPECT_EQ(voc.Find("cd"), 3u);
    EXPECT_EQ(voc.Open(Path("missing.bin").c_str(), 1, 1, 5), 0);
}
