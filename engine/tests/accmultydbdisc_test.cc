// A base on a compact disc: its folder mapped as a CD-ROM drive, the
// volume labels answered by a table whose disc the scripted user changes
// when asked. The disc is asked for once, its title is remembered for the
// label, and its medium is registered while the base is open; a missing
// store fails although the disc asked for then holds it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/services/errchain.h"
#include "classlib/services/sfcdevices.h"
#include "classlib/services/tests/boxdouble.h"
#include "classlib/services/tests/sfcdevicedoubles.h"
#include "common/model/mapfile.h"
#include "common/model/nfiomedium.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/tests/basekit.h"
#include "engine/tests/storekit.h"
#include "platform/win/drives.h"

namespace {

using basetest::ClTestBase;

class AccMultyDbDiscTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SfcGetDeviceMonitor()->TestReset();
        ASSERT_TRUE(SetDriveMapping("D:", m_base.Dir().substr(0, m_base.Dir().size() - 1), DRIVE_CDROM));
        // Every path of the base on the disc.
        for (const auto& [key, path] : std::vector<std::pair<std::string, std::string>>{{"DBPATH", "Attrib"},
                                                                                         {"DEFPATH", "Base.def"},
                                                                                         {"RubPath", "Rub"},
                                                                                         {"PortfPath", "Portf"},
                                                                                         {"MarksPath", "Marks"},
                                                                                         {"HistPath", "Hist"}})
            m_base.Set(key, "D:\\" + path);
        m_base.Set("CDRomLabel", "BASE01");
        m_base.Set("CDRomTitle", "Диск базы");
        // The disc in the drive at each read of its label, from the first.
        m_volumes.m_beforeRead = [this] {
            const size_t read = m_volumes.m_asked.size() - 1;
            const std::string label = read < m_discs.size() ? m_discs[read] : m_discs.back();
            if (label.empty())
                m_volumes.m_labels.erase("D:\\");
            else
                m_volumes.m_labels["D:\\"] = label;
        };
    }
    void TearDown() override
    {
        m_db->Release();
        ResetDriveMap();
        SfcGetDeviceMonitor()->TestReset();
        CleareError();
    }
    // The number the next registered medium gets.
    static int NextMedium()
    {
        const int probe = NfRegisterIoMedium("", "");
        NfUnregisterIoMedium(probe);
        return probe + 1;
    }

    ClTestBase m_base;
    ClTableVolumes m_volumes;
    ClScriptedBoxes m_boxes{IDOK};
    std::vector<std::string> m_discs;
    CAccMultyDB* m_db = CAccMultyDB::CreateInstance();
};

TEST_F(AccMultyDbDiscTest, TheDiscIsAskedForOnceAndItsMediumKeptWhileOpen)
{
    // No disc, then the right one after the question.
    m_discs = {"", "BASE01"};
    const int medium = NextMedium();
    ASSERT_EQ(m_db->Open(m_base.Ini(), ACC_MULTY_NO_MORPH), S_OK)
        << ::testing::PrintToString(enginetest::ChainCodes());
    ASSERT_EQ(m_boxes.m_calls.size(), 1u);
    EXPECT_EQ(m_boxes.m_calls[0].m_text, "Вставьте в устройство D:\\ компакт диск\r\n\"Диск базы\"");
    ASSERT_NE(OvcFindCDTitle("BASE01"), nullptr);
    EXPECT_STREQ(OvcFindCDTitle("BASE01"), "Диск базы");
    CString label, title;
    ASSERT_TRUE(NfFindIoMedium(medium, &label, &title));
    EXPECT_STREQ(label, "BASE01");
    EXPECT_STREQ(title, "Диск базы");

    EXPECT_EQ(m_db->Close(m_base.Ini()), S_OK);
    EXPECT_FALSE(NfFindIoMedium(medium, nullptr, nullptr));
}

TEST_F(AccMultyDbDiscTest, AStoreMissingFromTheDiscFailsEvenWhenTheDiscIsInsertedThen)
{
    // The right disc for the definition; another one when the store is
    // looked for; the right one again after the second question.
    m_discs = {"OTHER", "BASE01", "OTHER", "OTHER", "BASE01"};
    const int medium = NextMedium();
    EXPECT_EQ(m_db->Open(m_base.Ini(), ACC_MULTY_NO_MORPH), E_FAIL);
    EXPECT_EQ(m_boxes.m_calls.size(), 2u);
    EXPECT_EQ(m_volumes.m_asked.size(), 5u);
    EXPECT_EQ(m_db->pGetAccAttr(), nullptr);
    EXPECT_FALSE(NfFindIoMedium(medium, nullptr, nullptr));
}

TEST_F(AccMultyDbDiscTest, RefusingTheDiscFailsBeforeTheDefinition)
{
    m_discs = {"OTHER"};
    m_boxes.m_answer = IDCANCEL;
    EXPECT_EQ(m_db->Open(m_base.Ini(), ACC_MULTY_NO_MORPH), E_FAIL);
    EXPECT_EQ(m_boxes.m_calls.size(), 1u);
    EXPECT_EQ(m_db->pGetAccAttr(), nullptr);
}

}  // namespace
