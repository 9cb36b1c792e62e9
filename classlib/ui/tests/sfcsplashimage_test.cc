// The splash's picture without a window. A cabinet made by gcab holds
// "S.bmp", "S1.bmp" and "S2.bmp" (10, 11 and 12 pixels wide, so the width
// tells which was read): the time in seconds modulo 3 picks each; without
// "S.bmp" nothing is shown and Create answers FALSE; a name without an
// extension reads that entry only. Hostile bitmaps (cut short, pixels
// past the end, a huge width, a tiny compressed picture of 20000 x 20000
// pixels) give no picture from a cabinet or a file, and Create answers
// FALSE without making a window; so does a null name. Run under the
// sanitizers too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include <wx/image.h>

#include "base/tests/cabtestkit.h"
#include "classlib/ui/sfcsplash.h"
#include "classlib/ui/sfcsplashbmp.h"
#include "classlib/ui/sfcsplashcab.h"
#include "classlib/ui/tests/splashtestkit.h"
#include "platform/win/lebytes.h"

namespace {

using cabtest::Bytes;

using splashtest::MakeBmp;
using splashtest::MakeRleBmp;

struct Hostile {
    const char* m_name;
    Bytes m_bytes;
};

std::vector<Hostile> HostileBitmaps()
{
    const Bytes good = MakeBmp(40, 30);
    Bytes cut(good.begin(), good.begin() + 154);
    Bytes far = good;
    LeStore32(&far[10], 100000);
    Bytes wide = good;
    LeStore32(&wide[18], 0x7FFFFFFF);
    Bytes header(good.begin(), good.begin() + 20);
    // One 8-bit pixel indexing colour 5 of a table of two.
    Bytes palette(54 + 2 * 4 + 4, 0);
    palette[0] = 'B';
    palette[1] = 'M';
    LeStore32(&palette[2], static_cast<uint32_t>(palette.size()));
    LeStore32(&palette[10], 54 + 2 * 4);
    LeStore32(&palette[14], 40);
    LeStore32(&palette[18], 1);
    LeStore32(&palette[22], 1);
    LeStore16(&palette[26], 1);
    LeStore16(&palette[28], 8);
    LeStore32(&palette[46], 2);
    palette[54 + 2 * 4] = 5;
    return {{"cut.bmp", cut},
            {"palette.bmp", palette},
            {"far.bmp", far},
            {"wide.bmp", wide},
            {"rle.bmp", MakeRleBmp(20000, 20000)},
            {"header.bmp", header},
            {"empty.bmp", Bytes{}}};
}

class SplashImageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/splashtestXXXXXX";
        s_folder = mkdtemp(pattern);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(s_folder); }

    // A cabinet of the files, made by gcab, at a path of its own.
    static std::string Cabinet(const char* name, const std::vector<std::pair<std::string, Bytes>>& files)
    {
        return Write(name, cabtest::MakeGcabCabinet(files, true));
    }
    static std::string Write(const char* name, const Bytes& bytes)
    {
        const std::string path = s_folder + "/" + name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    static std::string s_folder;
};

std::string SplashImageTest::s_folder;

TEST_F(SplashImageTest, TheSecondsPickTheNamedEntryOrOneOfItsVariants)
{
    const std::string cabinet =
        Cabinet("variants.cab", {{"S.bmp", MakeBmp(10, 4)}, {"S1.bmp", MakeBmp(11, 4)}, {"S2.bmp", MakeBmp(12, 4)}});
    const struct {
        uint64_t m_seconds;
        const char* m_entry;
        int m_width;
    } cases[] = {{3, "S.bmp", 10}, {4, "S1.bmp", 11}, {5, "S2.bmp", 12}, {1000000001, "S2.bmp", 12}};
    for (const auto& c : cases) {
        wxImage image;
        std::string chosen;
        ASSERT_TRUE(SfcSplashImageFromCab(cabinet.c_str(), "S.bmp", c.m_seconds, &image, &chosen)) << c.m_seconds;
        EXPECT_EQ(chosen, c.m_entry);
        EXPECT_EQ(image.GetWidth(), c.m_width);
    }
}

TEST_F(SplashImageTest, WithoutTheNamedEntryNothingIsShown)
{
    const std::string cabinet = Cabinet("numbered.cab", {{"S1.bmp", MakeBmp(11, 4)}, {"S2.bmp", MakeBmp(12, 4)}});
    for (uint64_t seconds : {0, 1, 2}) {
        wxImage image;
        EXPECT_FALSE(SfcSplashImageFromCab(cabinet.c_str(), "S.bmp", seconds, &image));
    }
    ClSfcSplash splash;
    EXPECT_FALSE(splash.Create(nullptr, "S.bmp", 0, TRUE, cabinet.c_str()));
    EXPECT_EQ(splash.m_hWnd, nullptr);
    EXPECT_TRUE(splash.IsCancelAvailable()) << "the switch is set before the picture is looked for";
}

TEST_F(SplashImageTest, ANameWithoutAnExtensionReadsThatEntryOnly)
{
    const std::string cabinet = Cabinet("plain.cab", {{"S", MakeBmp(10, 4)}, {"S1", MakeBmp(11, 4)}});
    for (uint64_t seconds : {0, 1, 2, 3}) {
        wxImage image;
        std::string chosen;
        ASSERT_TRUE(SfcSplashImageFromCab(cabinet.c_str(), "S", seconds, &image, &chosen));
        EXPECT_EQ(chosen, "S");
    }
}

TEST(SplashEntryTest, VariantsAreProbedFromOneUntilOneIsMissing)
{
    const struct {
        const char* m_name;
        std::set<std::string> m_entries;
        uint64_t m_seconds;
        const char* m_chosen;
    } cases[] = {
        {"S.bmp", {"S.bmp", "S1.bmp", "S3.bmp"}, 1, "S1.bmp"},  // S3 is past the gap: k = 1
        {"S.bmp", {"S.bmp", "S1.bmp", "S3.bmp"}, 2, "S.bmp"},
        {"S.bmp", {"S.bmp"}, 7, "S.bmp"},
        {"a.b.bmp", {"a.b.bmp", "a.b1.bmp"}, 1, "a.b1.bmp"},    // the last '.' ends the stem
        {".bmp", {".bmp", "1.bmp"}, 1, ".bmp"},                 // a leading '.' is no extension
        {"S.bmp", {"S1.bmp"}, 1, ""},
    };
    for (const auto& c : cases) {
        auto opens = [&c](const std::string& entry) { return c.m_entries.count(entry) != 0; };
        EXPECT_EQ(SfcSplashChooseEntry(c.m_name, opens, c.m_seconds), c.m_chosen) << c.m_name << " " << c.m_seconds;
    }
}

TEST_F(SplashImageTest, HostileBitmapsGiveNoPictureAndNoWindow)
{
    std::vector<std::pair<std::string, Bytes>> files;
    for (const Hostile& bitmap : HostileBitmaps())
        files.emplace_back(bitmap.m_name, bitmap.m_bytes);
    files.emplace_back("good.bmp", MakeBmp(40, 30));
    const std::string cabinet = Cabinet("hostile.cab", files);

    wxImage image;
    ASSERT_TRUE(SfcSplashImageFromCab(cabinet.c_str(), "good.bmp", 0, &image)) << "the cabinet reads";
    for (const Hostile& bitmap : HostileBitmaps()) {
        EXPECT_FALSE(SfcSplashReadBitmap(bitmap.m_bytes.data(), bitmap.m_bytes.size(), &image)) << bitmap.m_name;
        ClSfcSplash fromCabinet;
        EXPECT_FALSE(fromCabinet.Create(nullptr, bitmap.m_name, 0, FALSE, cabinet.c_str())) << bitmap.m_name;
        EXPECT_EQ(fromCabinet.m_hWnd, nullptr);
        EXPECT_FALSE(fromCabinet.IsRunning());
        const std::string file = Write(bitmap.m_name, bitmap.m_bytes);
        ClSfcSplash fromFile;
        EXPECT_FALSE(fromFile.Create(nullptr, file.c_str(), 0, FALSE, nullptr)) << bitmap.m_name;
        EXPECT_EQ(fromFile.m_hWnd, nullptr);
    }
}

TEST(SplashCreateTest, ANullNameOrAMissingFileIsRefused)
{
    ClSfcSplash splash;
    EXPECT_FALSE(splash.Create(nullptr, nullptr, 0, FALSE, nullptr));
    EXPECT_FALSE(splash.Create(nullptr, "/nonexistent/splash.bmp", 0, FALSE, ""));
    EXPECT_EQ(splash.m_hWnd, nullptr);
}

}  // namespace
