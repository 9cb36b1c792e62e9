// Highlight data: deep copies (none of the bytes shared, none made for
// empty data), the 6-byte serialised form read within its bounds, and the
// highlighter's creation from the "Hilight-<viewer>-<id>" key of a real
// configuration over a test server file: no configuration read for id -1,
// the server's Prepare result returned with the highlighter (refusals
// release it), and missing sections or servers failing with nothing alive.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "classlib/services/inidata.h"
#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfccreate.h"
#include "common/model/preplight.h"
#include "common/model/tests/lightserver/lightserver.h"
#include "platform/win/module.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<BYTE>;

TEST(HilightData, CopiesAreDeep)
{
    ClHilightData empty;
    EXPECT_EQ(empty.GetId(), -1);
    // Six bytes is the bare header of the serialised form, a 4-byte id and a 2-byte data length,
    // so even empty data has a length.
    EXPECT_EQ(empty.GetLength(), 6);

    ClHilightData noBytes;
    // A null pointer is accepted as long as the length is 0; the id alone then makes the data
    // valid.
    ASSERT_TRUE(noBytes.SetData(4, nullptr, 0));
    ClHilightData noBytesCopy(noBytes);
    EXPECT_EQ(noBytesCopy.GetId(), 4);
    EXPECT_EQ(noBytesCopy.GetData(), nullptr);

    const BYTE bytes[] = {9, 8, 7};
    ClHilightData source;
    ASSERT_TRUE(source.SetData(2, bytes, sizeof bytes));
    ClHilightData copy;
    copy = source;
    ASSERT_NE(copy.GetData(), source.GetData());
    EXPECT_EQ(Bytes(copy.GetData(), copy.GetData() + 3), Bytes(bytes, bytes + 3));
    EXPECT_EQ(copy.GetLength(), 9);
    // Emptying the source must leave the copy's three bytes in place, which would fail if the two
    // shared a buffer.
    source.Reset();
    EXPECT_EQ(source.GetLength(), 6);
    EXPECT_EQ(copy.GetDataLength(), 3);
    // Self-assignment must not release the bytes before they are copied from.
    copy = copy;
    EXPECT_EQ(copy.GetDataLength(), 3);

    // The refused call changes nothing: the id stays 2 rather than becoming 1.
    EXPECT_FALSE(copy.SetData(1, nullptr, 2));  // a length without bytes
    EXPECT_EQ(copy.GetId(), 2);
}

TEST(HilightData, SerialisedFormIsReadWithinItsBounds)
{
    // Little-endian id 2, little-endian length 3, the three data bytes, then 0xEE, which belongs
    // to whatever would follow and must not be taken.
    const Bytes form = {2, 0, 0, 0, 3, 0, 0xA, 0xB, 0xC, 0xEE};
    struct Case {
        size_t length;
        size_t taken;
    } cases[] = {{10, 9}, {9, 9}, {8, 0}, {6, 0}, {5, 0}, {0, 0}};
    // With 10 or 9 bytes the record fits and 9 are taken. With 8 the header promises three data
    // bytes but two remain, with 6 none remain, and with 5 the header itself is cut, so nothing is
    // taken.
    for (const Case& c : cases) {
        ClHilightData data;
        EXPECT_EQ(data.Read(form.data(), form.data() + c.length), c.taken) << c.length;
        // A refused read leaves the object as constructed, with id -1.
        EXPECT_EQ(data.GetId(), c.taken ? 2 : -1) << c.length;
    }
    ClHilightData data;
    ASSERT_EQ(data.Read(form.data(), form.data() + form.size()), 9u);
    Bytes written(data.GetLength());
    data.Write(written.data());
    EXPECT_EQ(written, Bytes(form.begin(), form.begin() + 9));
}

class PrepareLightTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The missing-server case must not stop the run with a message box; the earlier mode is
        // kept for TearDown to put back.
        m_wasSilent = SfcSetSilentMode(TRUE);
        // The process id keeps test processes running at the same time out of each other's folder.
        m_dir = fs::temp_directory_path() / ("preplight_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        // Keys 1-2 and 1-3 lead to the same section and class, so only the highlighter's own
        // answer to the id tells them apart. Key 2-2 names a section that is not written at all.
        const std::string light = "{6A1C1E10-3B7F-4C55-9E6B-0F3D2A8B7C30}";
        std::ofstream(m_dir / "lights.ini", std::ios::binary)
            << "[Root]\n"
               "Hilight-1-2 = [Words]\n"
               "Hilight-1-3 = [Words]\n"
               "Hilight-2-2 = [Absent]\n"
               "Hilight-1-5 = [NoServer]\n"
               "[Words]\nCLSID = " + light + ",OrvTestLightServer.dll\n"
               "[NoServer]\nCLSID = " + light + ",NoSuchLightServer.dll\n";
        // The initialisation string is the root section name, a comma and the path of the file.
        const std::string init = "Root," + (m_dir / "lights.ini").string();
        ASSERT_EQ(SfcNewInstance(RUNTIME_CLASS(ClIniData), nullptr, IID_ISrvIniData, reinterpret_cast<void**>(&m_ini),
                                 reinterpret_cast<LPBYTE>(const_cast<char*>(init.c_str())), 0),
                  S_OK);
    }
    void TearDown() override
    {
        if (m_ini)
            m_ini->Release();
        // Counted after each test has released what it was given, so a leaked highlighter fails
        // the test that leaked it.
        EXPECT_EQ(Log().liveObjects, 0);
        fs::remove_all(m_dir);
        SfcSetSilentMode(m_wasSilent);
    }
    static LightServerLog Log()
    {
        // The -1 values survive when the server cannot be loaded or lacks the export, so such a
        // failure cannot pass for a count of zero.
        LightServerLog log{-1, -1, "", nullptr, 0};
        HMODULE server = LoadLibraryA("OrvTestLightServer.dll");
        if (auto get = reinterpret_cast<LightServerGetLogFn>(GetProcAddress(server, "LightServerGetLog")))
            get(&log);
        return log;
    }

    fs::path m_dir;
    ISrvIniData* m_ini = nullptr;
    BOOL m_wasSilent = FALSE;
};

TEST_F(PrepareLightTest, SectionNameIsViewerThenId)
{
    EXPECT_STREQ(OrvPrepareLightSection(1, 2), "Hilight-1-2");
    // The second dash is the minus sign of the id, not another separator.
    EXPECT_STREQ(OrvPrepareLightSection(12, -7), "Hilight-12--7");
}

TEST_F(PrepareLightTest, NoHighlightDataNeedsNoConfiguration)
{
    ClHilightData none;
    // A non-null start value proves that the call itself writes the null result.
    IPrepLight* light = reinterpret_cast<IPrepLight*>(1);
    EXPECT_EQ(OrvCreatePrepareLight(nullptr, nullptr, &none, 1, &light), S_OK);
    EXPECT_EQ(light, nullptr);
    // The missing result pointer is reported even though there is no highlighter to make.
    EXPECT_EQ(OrvCreatePrepareLight(m_ini, nullptr, &none, 1, nullptr), E_POINTER);
}

TEST_F(PrepareLightTest, CreatesPreparesAndHandsOutTheHighlighter)
{
    int document = 0;
    // The address of a plain int stands for the current object, so nothing on the way may read
    // through it.
    auto* current = reinterpret_cast<TavCurObj*>(&document);  // only passed on
    ClHilightData words;
    ASSERT_TRUE(words.SetData(kAcceptedHilightId, nullptr, 0));
    IPrepLight* light = nullptr;
    ASSERT_EQ(OrvCreatePrepareLight(m_ini, current, &words, 1, &light), S_OK);
    ASSERT_NE(light, nullptr);
    // The log is a snapshot and has to be taken while the highlighter is still held, or the live
    // count would already be 0.
    const LightServerLog log = Log();
    EXPECT_EQ(log.liveObjects, 1);
    // Initialised on its own section, where a highlighter learns which
    // data it takes.
    EXPECT_EQ(log.initCalls, 1);
    // The path joins the key with the section it names, Hilight-1-2 and Words.
    EXPECT_STREQ(log.initSection, "Hilight-1-2.Words");
    EXPECT_EQ(log.lastCurrent, current);
    EXPECT_EQ(log.lastHilightId, kAcceptedHilightId);
    light->Release();
}

TEST_F(PrepareLightTest, FailuresLeaveNothingBehind)
{
    // The first case fails after the object exists and so tests its release; the other three fail
    // before one can be made.
    struct Case {
        int viewer;
        LONG id;
        HRESULT expected;
    } cases[] = {
        {1, 3, E_FAIL},                    // the highlighter refuses data of another kind
        {2, 2, E_FAIL},                    // the key names no section
        {1, 4, E_FAIL},                    // no such key
        {1, 5, CO_E_SERVER_FILE_MISSING},  // the server file is missing
    };
    for (const Case& c : cases) {
        ClHilightData data;
        ASSERT_TRUE(data.SetData(c.id, nullptr, 0));
        IPrepLight* light = reinterpret_cast<IPrepLight*>(1);
        EXPECT_EQ(OrvCreatePrepareLight(m_ini, nullptr, &data, c.viewer, &light), c.expected) << c.viewer << c.id;
        EXPECT_EQ(light, nullptr);
        EXPECT_EQ(Log().liveObjects, 0);
    }
}

}  // namespace
