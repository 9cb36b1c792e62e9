// The base parameters object over the engine's fixture base, which it
// opens alone, in technical mode, through its attributes store: a sound
// section gives the parameters the opened base has (the date in the
// version field); a section without "DBPATH", with an empty "DEFPATH", with
// a definition file that is missing or with a "DBID" that is no class id
// fails; and after each call no file of the base is left open.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "classlib/services/sfccreate.h"
#include "engine/attrib/accessdocattrib.h"
#include "engine/attrib/docattribdb.h"
#include "engine/tests/basekit.h"
#include "storage/objects/tavbaseparam.h"

namespace {

// The files under folder that the process holds open.
int OpenFilesUnder(const std::string& folder)
{
    int count = 0;
    const std::string root = std::filesystem::weakly_canonical(folder).string();
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (!error && target.rfind(root, 0) == 0)
            ++count;
    }
    return count;
}

TavBaseParam* NewBaseParam()
{
    void* out = nullptr;
    EXPECT_EQ(SfcNewInstance(RUNTIME_CLASS(ClTavBaseParam), nullptr, IID_TavBaseParam, &out, SfcNoInitData(), 0),
              S_OK);
    return static_cast<TavBaseParam*>(out);
}

TEST(TavBaseParamTest, BrokenSectionsFailAndLeaveNothingOpen)
{
    const struct {
        const char* key;
        const char* value;  // null: the key dropped
    } cases[] = {
        {"DBPATH", nullptr},
        {"DEFPATH", ""},
        {"DBPATH", ""},
        {"DEFPATH", "<BaseDir>\\Missing.def"},
        {"DBPATH", "<BaseDir>\\Nowhere"},
        {"DBID", "not a class id"},
    };
    for (const auto& c : cases) {
        basetest::ClTestBase kit;
        if (c.value)
            kit.Set(c.key, c.value);
        else
            kit.Drop(c.key);
        TavBaseParam* param = NewBaseParam();
        ASSERT_TRUE(param);
        SBaseParam out{};
        EXPECT_TRUE(FAILED(param->GetBaseParam(kit.Ini(), &out))) << c.key << "=" << (c.value ? c.value : "(none)");
        EXPECT_EQ(OpenFilesUnder(kit.Dir()), 0) << c.key;
        param->Release();
    }
}

TEST(TavBaseParamTest, ASoundSectionClosesWhatItOpened)
{
    basetest::ClTestBase kit;
    TavBaseParam* param = NewBaseParam();
    ASSERT_TRUE(param);
    SBaseParam out{};
    ASSERT_EQ(param->GetBaseParam(kit.Ini(), &out), S_OK);
    EXPECT_EQ(OpenFilesUnder(kit.Dir()), 0);
    EXPECT_EQ(param->GetBaseParam(nullptr, &out), E_POINTER);
    param->Release();
}

TEST(TavBaseParamTest, TheBasesDateComesInTheVersionField)
{
    basetest::ClTestBase kit;
    // The base's date as the base maker would write it into the SYSTEM record.
    SBaseParam dated{};
    auto* store = new DOC_ATTRIBUTES_DB;
    store->SetTech(true);
    ASSERT_TRUE(store->Open((kit.Dir() + "Base.def").c_str(), (kit.Dir() + "Attrib").c_str(), ACC_OPEN_EDIT, 0));
    ASSERT_TRUE(store->GetBaseParam(&dated));
    dated.m_version = 15 | (3 << 8) | (2001u << 16);
    ASSERT_TRUE(store->SetBaseParam(&dated));
    ASSERT_TRUE(store->DbFlush());
    store->CloseDb();
    store->Release();

    TavBaseParam* param = NewBaseParam();
    ASSERT_TRUE(param);
    SBaseParam out{};
    ASSERT_EQ(param->GetBaseParam(kit.Ini(), &out), S_OK);
    EXPECT_EQ(out.GetDay(), 15);
    EXPECT_EQ(out.GetMonth(), 3);
    EXPECT_EQ(out.GetYear(), 2001);
    EXPECT_EQ(std::memcmp(out.m_projectName, dated.m_projectName, sizeof out.m_projectName), 0);
    EXPECT_EQ(out.m_numberArt, dated.m_numberArt);
    param->Release();
}

}  // namespace
