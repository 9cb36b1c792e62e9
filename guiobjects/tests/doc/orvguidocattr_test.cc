// The attribute page without a display, over the kit viewer, the kit's
// attributes (values read from the shown document) and a scripted
// attribute dialog: which rows a page shows (editable, read-only, system
// mode, empty values), keys whose section or attribute cannot be had, the
// page loaded under its own name with the title, the edit links (a row's
// dialog and its answer, numbers outside the rows, other pages' links),
// the rebuild on "Updated" with the old page's stream still whole, and
// the status pane kept off.
#include "guiobjects/orvguidocattr.h"

#include "common/model/nfdatabase.h"
#include "common/model/orvhelpers.h"
#include "guiobjects/orvdocattrpage.h"
#include "guiobjects/orvpilotcmdids.h"
#include "guiobjects/tests/doc/dockit.h"
#include "platform/framework/olelock.h"
#include "platform/framework/winmsg.h"

namespace {

// The dialog as the user answers it: each start recorded as the section's
// name and the attribute's type id.
class ClTestDocAttr : public ClDocKitRecording<ClOrvGuiDocAttr> {
public:
    // Stands in for the modal dialog and returns m_answer at once. Recording the current section's
    // name lets a test see that the page moved to the row's section before the call.
    int StartAttrDialog(ISrvIniData* ini, TavAttr* attr) override
    {
        LPCSTR name = nullptr;
        ini->GetSectionInfo(&name, nullptr);
        m_dialogs.push_back(std::string(name ? name : "") + " " + std::to_string(attr->GetTypeId()));
        return m_answer;
    }
    std::vector<std::string> m_dialogs;
    int m_answer = IDOK;
};

// An attribute that cannot be bound to a document.
class ClUnboundAttr : public ClGuiKitAttr {
public:
    STDMETHOD(SetCurObj)(TavCurObj*) override { return E_FAIL; }
};

// These ids join two sides of the setup: AttrSection writes them as TypeId, and Start files the
// document's values under them.
constexpr LONG kAuthorType = 10;
constexpr LONG kYearType = 11;
constexpr LONG kCodeType = 12;
constexpr int kUnboundSlot = 0;

// An empty name leaves the "Name" key out altogether; such a row gets the caption "******", as the
// system mode cases expect.
std::string AttrSection(const std::string& section, const std::string& name, LONG type)
{
    return "[" + section + "]\nCLSID = " + GuiKitAttrClsid() + "\n" + (name.empty() ? "" : "Name = " + name + "\n") +
           "TypeId = " + std::to_string(type) + "\n";
}

std::string ReadAll(IStream* stream)
{
    // The viewer may have read the stream already, so reading starts again from the beginning.
    LARGE_INTEGER start{};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    std::string text;
    char buffer[256];
    ULONG count = 0;
    while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &count)) && count > 0)
        text.append(buffer, count);
    return text;
}

// By default one editable row with two values, "A~B". The year has no value, which makes it the
// row for testing empty values.
struct AttrSetup {
    std::string keys = "_DocAttr_1 = [Author]\n";
    bool editable = true;
    bool system = false;
    std::vector<std::string> author = {"A", "B"};
    std::vector<std::string> year;
};

class ClOrvGuiDocAttrTest : public ClDocKitFixture {
protected:
    void SetUp() override
    {
        // Taken before anything is created, so that TearDown can compare the lock count and put
        // the global key back.
        m_locks = AfxOleGetLockCount();
        m_systemKey = _bOrvSystemKey;
        m_unbound = new ClUnboundAttr;
        // Served under a slot, so the "[Unbound]" section can name it by its class id.
        GuiKitServe(kUnboundSlot, static_cast<TavAttr*>(m_unbound));
    }
    void TearDown() override
    {
        // The page goes first because it holds the viewer and the attributes, and its parameter
        // only after it. The slot is cleared before the test gives up its own reference. The
        // checks come last, when nothing may be left alive and the lock count must be back at its
        // start.
        if (m_object)
            m_object->Release();
        m_object = nullptr;
        m_param.reset();
        GuiKitServe(kUnboundSlot, nullptr);
        m_unbound->Release();
        _bOrvSystemKey = m_systemKey;
        EXPECT_TRUE(ClGuiKitViewer::Alive().empty());
        EXPECT_TRUE(ClGuiKitAttr::Alive().empty());
        EXPECT_EQ(AfxOleGetLockCount(), m_locks);
    }
    HRESULT Start(const AttrSetup& setup)
    {
        // A test may start several pages; the old one is released before Configure destroys the
        // base it was made over.
        if (m_object)
            m_object->Release();
        m_object = nullptr;
        // Set before Init, which builds the rows and so decides by this key which of them appear.
        _bOrvSystemKey = setup.system ? 1 : 0;
        const std::string text =
            DocKitSections("ViewerID = DocView\n_DocNameAttr = [NameAttr]\n" + setup.keys, "") +
            AttrSection("NameAttr", "", kNameType) + AttrSection("Author", "Автор", kAuthorType) +
            AttrSection("Year", "Год", kYearType) + AttrSection("Code", "", kCodeType) +
            "[Unbound]\nCLSID = " + GuiKitServedClsid(kUnboundSlot) + "\nName = Связь\n[NoClass]\nName = Пусто\n";
        EXPECT_TRUE(Configure("Doc", text));
        // Configure has just made a new base, so its edit mode must be set on each start, before
        // Init builds the rows.
        m_base->DbMode(~NF_DB_MODE_EDIT, setup.editable ? NF_DB_MODE_EDIT : 0);
        GuiKitItem document = GuiKitItem::Document(5, "Указ о налогах");
        document.m_values[kAuthorType] = setup.author;
        document.m_values[kYearType] = setup.year;
        document.m_values[kCodeType] = {"77"};
        // Kept in a member because Init gets only a raw pointer; TearDown frees the parameter
        // after the page.
        m_param = DocParam(&document);
        m_object = DocKitMake(&m_doc);
        ISrvInitInstance* init = nullptr;
        // This second reference is needed only for the Init call; m_object keeps the page alive. A
        // failing result of Init is returned, so a test can expect a page that cannot be made.
        EXPECT_EQ(m_object->QueryInterface(IID_ISrvInitInstance, reinterpret_cast<void**>(&init)), S_OK);
        const HRESULT hr = init->Init(reinterpret_cast<LPBYTE>(m_param.get()), 0);
        init->Release();
        return hr;
    }
    ClGuiKitViewer* Viewer() const
    {
        // The last viewer alive is the most recently created one; null when there is none.
        return ClGuiKitViewer::Alive().empty() ? nullptr : ClGuiKitViewer::Alive().back();
    }
    // The rows as "caption=value" with "+" for a link.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        // The "+" needs both an editable page and an attribute behind the row, so the document id
        // row never gets it. Two values "A" and "B" show as "A~B".
        for (const ClOrvDocAttrRow& row : m_doc->GetRows())
            rows.push_back(std::string(row.GetCaption()) + "=" + row.GetValue().GetString() +
                           (m_doc->IsEditable() && row.HasAttr() ? "+" : ""));
        return rows;
    }
    std::string Page(const std::vector<ClOrvDocAttrCell>& cells) const
    {
        CString page;
        EXPECT_TRUE(OrvDocAttrPage(cells, &page));
        return page.GetString();
    }

    LONG m_locks = 0;
    int32_t m_systemKey = 0;
    ClUnboundAttr* m_unbound = nullptr;
    std::unique_ptr<ClOrvDocParam> m_param;
    ISrvGuiObj* m_object = nullptr;
    ClTestDocAttr* m_doc = nullptr;
};

// The page's own full address, which OnNavigate must recognise before it treats a location as an
// edit link.
const CString kAddress = CString("Orvp://") + kBaseGuid + "/$$OrvDocAttrib$$.html";

}  // namespace

TEST_F(ClOrvGuiDocAttrTest, TheEditablePageLinksItsRowsAndLoadsUnderItsOwnNameWithTheTitle)
{
    ASSERT_EQ(Start(AttrSetup()), S_OK);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Автор=A~B+"}));
    const std::string page = Page({{"Автор", "A~B", true}});
    EXPECT_EQ(m_doc->GetPageText(), page.c_str());
    EXPECT_EQ(m_doc->GetDocParam().m_strObjName, "$$OrvDocAttrib$$.html");
    ASSERT_EQ(m_object->InitialUpdate(nullptr, 0), S_OK);
    // Exactly one load after the first update: Init alone prepares the page text, and the viewer
    // gets it once.
    ASSERT_EQ(Viewer()->m_loads.size(), 1u);
    EXPECT_EQ(Viewer()->m_loads[0], "$$OrvDocAttrib$$.html||" + page);
    ASSERT_EQ(m_doc->m_messages.m_sent.size(), 1u);
    EXPECT_EQ(m_doc->m_messages.m_sent[0].m_code, SFC_UCMD_SET_TITLE);
    EXPECT_EQ(m_doc->m_messages.m_sent[0].m_text, "Указ о налогах");
    // 0 means the handler switched the pane off; -1 would mean it never answered.
    EXPECT_EQ(DocKitUpdate(m_object, ID_INDICATOR_DOCSTATUS).m_enabled, 0);
}

TEST_F(ClOrvGuiDocAttrTest, WhichRowsAreShown)
{
    const std::string keys = "_DocAttr_1 = [Author]\n_DocAttr_2 = [Year]\n_SysDocAttr_1 = [Code]\n";
    // The year has no value, so it is left out only when the page is neither editable nor in
    // system mode. System mode also puts the document id and the "_SysDocAttr_" rows before the
    // ordinary ones; document 5 gives "0x00000005".
    const struct {
        bool editable;
        bool system;
        std::vector<std::string> rows;
    } cases[] = {
        {false, false, {"Автор=A~B"}},
        {true, false, {"Автор=A~B+", "Год=+"}},
        {false, true, {"DocID=ArtID: 0x00000005 , FieldID: 0x00000000", "******=77", "Автор=A~B", "Год="}},
        {true, true, {"DocID=ArtID: 0x00000005 , FieldID: 0x00000000", "******=77+", "Автор=A~B+", "Год=+"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.editable) + std::to_string(c.system));
        AttrSetup setup;
        setup.keys = keys;
        setup.editable = c.editable;
        setup.system = c.system;
        ASSERT_EQ(Start(setup), S_OK);
        EXPECT_EQ(Rows(), c.rows);
        m_object->Release();
        // Cleared so that neither the next Start nor TearDown releases the page again.
        m_object = nullptr;
    }
}

TEST_F(ClOrvGuiDocAttrTest, APageWithoutRowsCannotBeMade)
{
    AttrSetup setup;
    setup.keys = "_DocAttr_1 = [Year]\n";
    setup.editable = false;
    // The only attribute is empty and the page read-only, so no row is left and Init fails. In
    // system mode the same keys give a page, since the id row is there and the empty year is
    // shown.
    EXPECT_EQ(Start(setup), E_FAIL);
    setup.system = true;
    ASSERT_EQ(Start(setup), S_OK);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"DocID=ArtID: 0x00000005 , FieldID: 0x00000000", "Год="}));
    // The document id row is no attribute: never a link.
    EXPECT_EQ(m_doc->GetPageText().Find("#OrvAttrib_1"), -1);
}

TEST_F(ClOrvGuiDocAttrTest, KeysWhoseSectionOrAttributeCannotBeHadGiveNoRow)
{
    AttrSetup setup;
    // The first three keys fail in different ways: no such section, an attribute that refuses the
    // document, and a section without a class. The fourth shows that the remaining keys are still
    // read.
    setup.keys = "_DocAttr_1 = [Missing]\n_DocAttr_2 = [Unbound]\n_DocAttr_3 = [NoClass]\n_DocAttr_4 = [Author]\n";
    ASSERT_EQ(Start(setup), S_OK);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Автор=A~B+"}));
    // The attribute that could not be bound was given back.
    EXPECT_EQ(m_unbound->RefCount(), 1u);
    LPCSTR name = nullptr;
    Ini()->GetSectionInfo(&name, nullptr);
    // The failed keys must not leave the ini data on their sections: the object's own section is
    // current again.
    EXPECT_STREQ(name, "Doc.Doc");
}

TEST_F(ClOrvGuiDocAttrTest, ALinkOpensTheDialogOnItsRow)
{
    AttrSetup setup;
    setup.keys = "_DocAttr_1 = [Author]\n_DocAttr_2 = [Year]\n_DocAttr_3 = [Code]\n";
    ASSERT_EQ(Start(setup), S_OK);
    ASSERT_EQ(m_doc->GetRows().size(), 3u);
    // Link 2 is the second row, so the dialog must start in the section "_DocAttr_2.Year" with
    // type 11.
    EXPECT_EQ(m_doc->OnNavigate(kAddress, "#OrvAttrib_2", 0), S_OK);
    EXPECT_EQ(m_doc->m_dialogs, (std::vector<std::string>{"_DocAttr_2.Year 11"}));
    // A cancelled dialog turns the result into E_FAIL. The link also shows that the bare page name
    // is enough, that case does not matter and that 0x3 means row 3.
    m_doc->m_answer = IDCANCEL;
    EXPECT_EQ(m_doc->OnNavigate("$$orvdocattrib$$.HTML", "#orvattrib_0x3", 0), E_FAIL);
    EXPECT_EQ(m_doc->m_dialogs.back(), "_DocAttr_3.Code 12");
    // An edit link is used up by the dialog, so nothing is posted to the host even when the user
    // cancels.
    EXPECT_TRUE(m_doc->m_messages.m_posted.empty());
    LPCSTR name = nullptr;
    Ini()->GetSectionInfo(&name, nullptr);
    EXPECT_STREQ(name, "Doc.Doc");
}

TEST_F(ClOrvGuiDocAttrTest, OtherLinksNavigate)
{
    AttrSetup setup;
    setup.keys = "_DocAttr_1 = [Author]\n_DocAttr_2 = [Year]\n_DocAttr_3 = [Code]\n";
    ASSERT_EQ(Start(setup), S_OK);
    // Row 0, row 9 of three and a missing number are no rows; the last two cases carry a good
    // number but belong to other pages, one of them differing only in protocol and host. All of
    // them go to the host as ordinary navigation.
    const struct {
        CString address;
        const char* location;
    } cases[] = {
        {kAddress, "#OrvAttrib_0"},
        {kAddress, "#OrvAttrib_9"},
        {kAddress, "#OrvAttrib_"},
        {CString("Orvp://") + kBaseGuid + "/other.html", "#OrvAttrib_1"},
        {"http://host/$$OrvDocAttrib$$.html", "#OrvAttrib_1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.address) + c.location);
        // Emptied for each case, so the size checked below counts only this link's post.
        m_doc->m_messages.m_posted.clear();
        EXPECT_EQ(m_doc->OnNavigate(c.address, c.location, 0), S_OK);
        EXPECT_EQ(m_doc->m_messages.m_posted.size(), 1u);
    }
    EXPECT_TRUE(m_doc->m_dialogs.empty());
}

TEST_F(ClOrvGuiDocAttrTest, AReadOnlyPageOpensNoDialog)
{
    AttrSetup setup;
    setup.editable = false;
    ASSERT_EQ(Start(setup), S_OK);
    // The row exists and the address is the page's own, so the link is refused with E_FAIL; it
    // does not fall through to navigation as a bad row number does.
    EXPECT_EQ(m_doc->OnNavigate(kAddress, "#OrvAttrib_1", 0), E_FAIL);
    EXPECT_TRUE(m_doc->m_dialogs.empty());
}

TEST_F(ClOrvGuiDocAttrTest, UpdatedRebuildsThePageWhileTheOldStreamKeepsItsText)
{
    AttrSetup setup;
    setup.keys = "_DocAttr_1 = [Author]\n_DocAttr_2 = [Year]\n";
    ASSERT_EQ(Start(setup), S_OK);
    ASSERT_EQ(m_object->InitialUpdate(nullptr, 0), S_OK);
    const std::string before = m_doc->GetPageText().GetString();
    IStream* old = m_doc->GetOutStream();
    // An extra reference keeps the old stream alive after the page has replaced it.
    old->AddRef();
    // The configuration starts with "Updated = 0", so writing 1 and then 0 changes the value both
    // times and each write rebuilds the page.
    for (int round = 0; round < 2; ++round)
        SetKey("Doc", "Updated", round == 0 ? "1" : "0");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Автор=A~B+", "Год=+"}));
    // One load from the first update and one from each of the two rebuilds. The rows above are
    // checked as well, because a rebuild must replace them and not append to them.
    ASSERT_EQ(Viewer()->m_loads.size(), 3u);
    EXPECT_EQ(Viewer()->m_loads.back(), "$$OrvDocAttrib$$.html||" + before);
    // Comparing addresses is sound only because the old stream is still held; otherwise a new one
    // could be created at the same place.
    EXPECT_NE(m_doc->GetOutStream(), old);
    EXPECT_EQ(ReadAll(old), before);
    old->Release();
    // The title went again with each rebuild.
    EXPECT_EQ(m_doc->m_messages.m_sent.size(), 3u);
}

TEST_F(ClOrvGuiDocAttrTest, RowsCopyTheirSectionAndAttribute)
{
    ASSERT_EQ(Start(AttrSetup()), S_OK);
    ClOrvDocAttrRow copy = m_doc->GetRows()[0];
    ASSERT_TRUE(copy.HasAttr());
    TavAttr* attr = copy.GetAttr();
    // The AddRef and Release pair changes nothing; it serves only to read the reference count,
    // which is compared again below.
    attr->AddRef();
    const ULONG held = attr->Release();
    {
        ClOrvDocAttrRow second;
        // Assigned, emptied and assigned again, so both taking and giving back a reference are
        // exercised; the last one is returned by the destructor at the end of the block.
        second = copy;
        EXPECT_EQ(second.GetAttr(), attr);
        EXPECT_EQ(Ini()->IsSameSection(&second.GetSection(), &copy.GetSection()), 1);
        second = ClOrvDocAttrRow();
        EXPECT_FALSE(second.HasAttr());
        EXPECT_EQ(second.GetSection().m_pOwner, nullptr);
        second = copy;
    }
    attr->AddRef();
    // The same count as before the block proves that the second row neither leaked nor
    // over-released the attribute.
    EXPECT_EQ(attr->Release(), held);
    m_object->Release();
    m_object = nullptr;
    // The copy outlives the page: the attribute and the section stay good.
    EXPECT_EQ(copy.GetCaption(), "Автор");
    // The raw pointer is still good here only through the reference that the copied row holds.
    EXPECT_EQ(attr->GetTypeId(), kAuthorType);
}
