// The base-list page without a display, over the kit viewer and a storage
// master holding the test's base: the generator's flags from the three
// settings (a table of texts), the template expanded into the page, a
// template missing or read short, the rebuild when a CD-ROM drive changes
// (directly and through the device monitor) and the page's own title.
#include "guiobjects/orvguidocdblist.h"

#include "classlib/services/sfcdevices.h"
#include "common/model/baselisthtml.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/storagemaster.h"
#include "guiobjects/tests/doc/dockit.h"
#include "platform/framework/olelock.h"
#include "platform/framework/winmsg.h"

namespace {

using ClTestDbList = ClDocKitRecording<ClOrvGuiDocDbList>;

// A template whose size says more than it holds.
class ClShortStream : public ClDocKitStream {
public:
    using ClDocKitStream::ClDocKitStream;
    // Adds 10 bytes to the true size, so a reader that trusts Stat asks for more than the stream
    // can give and gets a short read.
    STDMETHOD(Stat)(STATSTG* statstg, DWORD flag) override
    {
        const HRESULT hr = ClDocKitStream::Stat(statstg, flag);
        statstg->cbSize.QuadPart += 10;
        return hr;
    }
};

// The generated table takes the place of the OrvInsertDbList comment, and the text around it
// stays. The title here differs on purpose from the viewer's "Список баз", so the last test can
// tell which of the two is sent.
constexpr char kTemplate[] = "<html><title>Базы</title><body><!-- OrvInsertDbList --></body></html>";
constexpr int kDriveD = 3;

class ClOrvGuiDocDbListTest : public ClDocKitFixture {
protected:
    void SetUp() override
    {
        m_locks = AfxOleGetLockCount();
        // The monitor is shared by the whole test program. It is reset before and after each test,
        // so no drive state is carried into the next one.
        SfcGetDeviceMonitor()->TestReset();
    }
    void TearDown() override
    {
        // The page goes first, since it listens to the device monitor and builds its text from the
        // storage master. The master is withdrawn and emptied only when nothing uses it any more.
        if (m_object)
            m_object->Release();
        m_object = nullptr;
        m_param.reset();
        ClOrvParam::SetSMaster(nullptr);
        m_master.m_arrStorages.RemoveAll();
        SfcGetDeviceMonitor()->TestReset();
        EXPECT_TRUE(ClGuiKitViewer::Alive().empty());
        EXPECT_EQ(AfxOleGetLockCount(), m_locks);
    }
    // stream: the template (null: none).
    HRESULT Start(const std::string& keys, IStream* stream)
    {
        if (m_object)
            m_object->Release();
        m_object = nullptr;
        // The master's base reads the configuration that goes now.
        m_master.m_arrStorages.RemoveAll();
        EXPECT_TRUE(Configure("Doc", DocKitSections(keys, "Title = Список баз\n")));
        auto* storage = new ClNfStorageInfo(&m_master);
        m_master.m_arrStorages.Add(storage);
        auto* base = new ClNfDataBase;
        // Taken from the configuration while "Base" is the current section. The base reads its
        // settings through it, so it is closed only after base->Init.
        ClSrvIniSection section;
        {
            IniSectionGuard keep(Ini());
            Ini()->ResetSection();
            Ini()->SetSection("Base");
            Ini()->GetCurrentSection(&section);
        }
        EXPECT_EQ(base->Init(&section, Ini()), 1);
        Ini()->CloseSection(&section);
        storage->m_arrDataBases.Add(base);
        ClOrvParam::SetSMaster(&m_master);
        // The page is a file of the base, found by its name.
        m_storage->m_names["dblist.htm"] = ClDocId(9, 0);
        // There is no document item here; the page is identified by its path alone.
        m_param = DocParam(nullptr);
        m_param->m_strPath = "dblist.htm";
        if (stream)
            m_param->SetStream(stream);
        m_object = DocKitMake(&m_doc);
        ISrvInitInstance* init = nullptr;
        EXPECT_EQ(m_object->QueryInterface(IID_ISrvInitInstance, reinterpret_cast<void**>(&init)), S_OK);
        const HRESULT hr = init->Init(reinterpret_cast<LPBYTE>(m_param.get()), 0);
        init->Release();
        return hr;
    }
    // Start with a readable template. The stream's first reference belongs to this function and is
    // released whatever Start returns; the page keeps the template alive through the parameter.
    HRESULT StartWith(const std::string& keys, const char* text = kTemplate)
    {
        auto* stream = new ClDocKitStream(text, STGM_READ);
        const HRESULT hr = Start(keys, stream);
        stream->Release();
        return hr;
    }
    ClGuiKitViewer* Viewer() const
    {
        return ClGuiKitViewer::Alive().empty() ? nullptr : ClGuiKitViewer::Alive().back();
    }
    // The text the page has built, which exists after Init and before the viewer has loaded
    // anything.
    std::string Page() const { return m_doc->GetPageText().GetString(); }

    LONG m_locks = 0;
    ClNfStorageMaster m_master;
    std::unique_ptr<ClOrvDocParam> m_param;
    ISrvGuiObj* m_object = nullptr;
    ClTestDbList* m_doc = nullptr;
};

}  // namespace

TEST(OrvDbListFlagsTest, SettingsGiveTheGeneratorsFlags)
{
    // Each setting is read as a number and adds its own bits: a stripe other than 0 gives 0x2,
    // empty gives 0x4, group 1 or 3 gives 0x1 and group 2 gives 0x11. So "1", "1", "2" makes 0x2 +
    // 0x4 + 0x11 = 0x17. Hexadecimal, leading zeros and a minus sign are accepted, and "abc"
    // counts as 0: "abc", "010", "0x2" makes 0x4 + 0x11 = 0x15.
    const struct {
        const char* stripe;
        const char* empty;
        const char* group;
        DWORD flags;
    } cases[] = {
        {"1", "1", "0", 0x6},  {"1", "1", "2", 0x17}, {"0", "0", "1", 0x1},   {"0", "0", "0", 0x0},
        {"0x10", "", "0", 0x2}, {"abc", "010", "0x2", 0x15}, {"", "", "3", 0x1}, {"-1", "0", "02", 0x13},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrvDbListFlags(c.stripe, c.empty, c.group), c.flags)
            << c.stripe << "|" << c.empty << "|" << c.group;
}

TEST_F(ClOrvGuiDocDbListTest, TheTemplateIsExpandedIntoThePage)
{
    ASSERT_EQ(StartWith(""), S_OK);
    // rfind with position 0 can match only at the very start, so this checks that the page begins
    // with the template's text and that the table follows directly where the marker stood.
    EXPECT_EQ(Page().rfind("<html><title>Базы</title><body><table", 0), 0u) << Page();
    EXPECT_NE(Page().find("База"), std::string::npos);
    // Rows are shaded by default.
    EXPECT_NE(Page().find("bgcolor"), std::string::npos);
    // The page listens for drive changes as soon as Init is done, before it is shown.
    EXPECT_TRUE(m_doc->HasDeviceSink());
    ASSERT_EQ(m_object->InitialUpdate(nullptr, 0), S_OK);
    ASSERT_EQ(Viewer()->m_loads.size(), 1u);
    EXPECT_NE(Viewer()->m_loads[0].find(Page()), std::string::npos);

    m_object->Release();
    m_object = nullptr;
    ASSERT_EQ(StartWith("StripeDbList = 0\n"), S_OK);
    EXPECT_EQ(Page().find("bgcolor"), std::string::npos);
}

TEST_F(ClOrvGuiDocDbListTest, AMissingOrShortTemplateGivesNoPage)
{
    EXPECT_EQ(Start("", nullptr), E_FAIL);
    m_object->Release();
    m_object = nullptr;
    auto* stream = new ClShortStream(kTemplate, STGM_READ);
    // The stream has data but less than it claims. Init must treat that like a missing template
    // and not build a page from the part it got.
    EXPECT_EQ(Start("", stream), E_FAIL);
    stream->Release();
}

TEST_F(ClOrvGuiDocDbListTest, ACdRomDriveRebuildsAndReloads)
{
    ASSERT_EQ(StartWith(""), S_OK);
    ASSERT_EQ(m_object->InitialUpdate(nullptr, 0), S_OK);
    // Both the drive and its type are 3 here; the type decides. Anything but a CD-ROM is turned
    // away with a result other than S_OK, and the viewer is not loaded again.
    EXPECT_EQ(m_doc->OnDeviceChange(kDriveD, 3, SFC_DRIVE_MOUNTED), 3);
    EXPECT_EQ(Viewer()->m_loads.size(), 1u);
    EXPECT_EQ(m_doc->OnDeviceChange(kDriveD, kOrvCdRomDrive, SFC_DRIVE_MOUNTED), S_OK);
    ASSERT_EQ(Viewer()->m_loads.size(), 2u);
    // The template is read again from its start.
    EXPECT_EQ(Viewer()->m_loads[1], Viewer()->m_loads[0]);
    // The device monitor's event reaches the page.
    SfcGetDeviceMonitor()->UpdateDrive(kDriveD, kOrvCdRomDrive, SFC_DRIVE_NOVOLUME, "");
    EXPECT_EQ(Viewer()->m_loads.size(), 3u);
    SfcGetDeviceMonitor()->UpdateDrive(kDriveD, 3, SFC_DRIVE_MOUNTED, "");
    EXPECT_EQ(Viewer()->m_loads.size(), 3u);
}

TEST_F(ClOrvGuiDocDbListTest, TheCompletePageSendsItsTitle)
{
    // Init alone sends no title. The single message comes from OnDocumentComplete and carries the
    // viewer's title, not the one in the template.
    ASSERT_EQ(StartWith(""), S_OK);
    m_doc->OnDocumentComplete();
    ASSERT_EQ(m_doc->m_messages.m_sent.size(), 1u);
    EXPECT_EQ(m_doc->m_messages.m_sent[0].m_code, SFC_UCMD_SET_TITLE);
    EXPECT_EQ(m_doc->m_messages.m_sent[0].m_text, "Список баз");
}
