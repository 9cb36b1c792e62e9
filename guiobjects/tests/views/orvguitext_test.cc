// The text view without a display: an attribute's text of the parameter's
// document read at Init and again whenever "Updated" changes, an empty
// text refused on a read-only base and followed on a writable one, the
// failures of Init (nothing kept, the section kept current), the object id
// read from the object's own section, and everything given back when the
// object goes.
#include "guiobjects/orvguitext.h"
#include "guiobjects/tests/views/viewskit.h"

#include "classlib/services/srvobjid.h"
#include "platform/framework/olelock.h"

namespace {

class ClOrvGuiTextTest : public ClViewsFixture {
protected:
    void SetUp() override { m_locks = AfxOleGetLockCount(); }
    // Also called by hand after each case of a table, and then once more by the framework; setting
    // m_text to null makes the repeat harmless. The object and the parameter must both be gone
    // before attributes and locks are counted, since either may hold some.
    void TearDown() override
    {
        if (m_text)
            m_text->InternalRelease();
        m_text = nullptr;
        m_param.reset();
        EXPECT_TRUE(ClGuiKitAttr::Alive().empty());
        EXPECT_EQ(AfxOleGetLockCount(), m_locks);
    }
    // [Other] is a section without "_DocAttr" or "Updated", for tests that need to stand somewhere
    // else than in the object's section. OrvDbEditMode in [Base] is the only difference between
    // the two kinds of base.
    static std::string Text(bool writable)
    {
        return "[Base]\nDBName = База\n" + std::string(writable ? "OrvDbEditMode = 1\n" : "") +
               "[Text]\nObjID = DocKeywords\n_DocAttr = [Keywords]\nUpdated = 0\n"
               "[Keywords]\nTypeId = 4\nCLSID = " + GuiKitAttrClsid() + "\n"
               "[Other]\nKey = 1\n";
    }
    // Configures, makes the object as its factory does and initialises it
    // with a document holding values of the attribute.
    HRESULT Start(bool writable, const std::vector<std::string>& values)
    {
        Configure("Text", Text(writable));
        GuiKitItem document = GuiKitItem::Document(9, "Указ");
        // The index 4 is the TypeId of [Keywords]; values under another index would not be this
        // attribute's.
        document.m_values[4] = values;
        m_param = DocParam(&document);
        m_text = new ClOrvGuiText;
        EXPECT_TRUE(m_text->OnCreateAggregates());
        return Init(m_param.get());
    }
    HRESULT Init(ClOrvParam* param)
    {
        auto* init = static_cast<ISrvInitInstance*>(m_text->GetInterface(&IID_ISrvInitInstance));
        return init->Init(reinterpret_cast<LPBYTE>(param), 0);
    }
    // Goes through the parameter's current object because the item built in Start is a local and
    // gone by now. Usable only after a Start, which makes the parameter with a document. The
    // pointer is borrowed.
    GuiKitItem* Document() { return dynamic_cast<ClGuiKitCursor*>(static_cast<IUnknown*>(m_param->m_pCurObj))->KitItem(); }
    std::string CurrentSection() const
    {
        LPCSTR name = nullptr;
        Ini()->GetSectionInfo(&name, nullptr);
        return name ? name : "";
    }
    // The section of the home's key name becomes current; its name.
    std::string GoTo(LPCSTR name)
    {
        // Back to the home section first, so that name is looked up from the same place whatever
        // section was current.
        EXPECT_EQ(Ini()->ResetSection(), S_OK);
        EXPECT_EQ(Ini()->SetSection(name), S_OK);
        return CurrentSection();
    }
    void SetUpdated(LPCSTR value)
    {
        // The guard puts the caller's section back when the function is left, also when an ASSERT
        // below leaves it early.
        IniSectionGuard keep(Ini());
        ASSERT_EQ(Ini()->ResetSection(), S_OK);
        ASSERT_EQ(Ini()->SetSection("Text"), S_OK);
        ASSERT_EQ(Ini()->SetKeyValue("Updated", value, FALSE, FALSE), S_OK);
    }

    LONG m_locks = 0;
    std::unique_ptr<ClOrvDocParam> m_param;
    ClOrvGuiText* m_text = nullptr;
};

TEST_F(ClOrvGuiTextTest, AnEmptyTextGivesAViewOnlyOnAWritableBase)
{
    // Two values are joined by a semicolon without a space. Only the pair of a read-only base and
    // no values is refused; an empty text on a writable base is accepted.
    const struct {
        bool m_writable;
        std::vector<std::string> m_values;
        HRESULT m_hr;
        const char* m_text;
    } cases[] = {
        {false, {"налог", "сбор"}, S_OK, "налог;сбор"},
        {false, {}, E_FAIL, ""},
        {true, {}, S_OK, ""},
        {true, {"дождь"}, S_OK, "дождь"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Start(c.m_writable, c.m_values), c.m_hr) << c.m_writable << " " << c.m_values.size();
        EXPECT_EQ(std::string(m_text->GetText()), c.m_text);
        EXPECT_EQ(CurrentSection(), GoTo("Text")) << "the object's section stays current";
        if (FAILED(c.m_hr)) {
            EXPECT_TRUE(ClGuiKitAttr::Alive().empty()) << "a refused view keeps nothing";
        }
        // Each case makes its own object, so the previous one has to go here, and the checks for
        // leftovers run case by case.
        TearDown();
    }
}

TEST_F(ClOrvGuiTextTest, AChangeOfUpdatedReadsTheTextAgain)
{
    ASSERT_EQ(Start(true, {}), S_OK);
    // Changes the document without telling the view, which has to keep the text it read at Init.
    Document()->m_values[4] = {"первый", "второй"};
    EXPECT_EQ(std::string(m_text->GetText()), "") << "not before the change is announced";
    // Another section is made current before the change, to show that reading the text again
    // leaves the current section where it was.
    const std::string other = GoTo("Other");
    SetUpdated("1");
    EXPECT_EQ(std::string(m_text->GetText()), "первый;второй");
    EXPECT_EQ(CurrentSection(), other);

    Document()->m_values[4] = {"третий"};
    // Back to "0" reads the text as well: what counts is that the value changes, not which value
    // it takes.
    SetUpdated("0");
    EXPECT_EQ(std::string(m_text->GetText()), "третий");

    auto* sink = static_cast<ISrvIniSink*>(m_text->GetInterface(&IID_ISrvIniSink));
    EXPECT_EQ(sink->OnValueChanged(0, "1"), 1) << "another cookie reads nothing but is answered";

    // Gone with its advice: a later change reaches nobody.
    m_text->InternalRelease();
    // The reference has just been given back; without the null TearDown would release it a second
    // time.
    m_text = nullptr;
    SetUpdated("1");
}

TEST_F(ClOrvGuiTextTest, InitNeedsADocumentItsAttributeAndData)
{
    // A successful start comes first, so the refusals below also show that a failed Init drops the
    // attribute held from before.
    ASSERT_EQ(Start(false, {"а"}), S_OK);
    EXPECT_EQ(Init(nullptr), E_FAIL);

    const std::unique_ptr<ClOrvDocParam> noDocument = DocParam(nullptr);
    EXPECT_EQ(Init(noDocument.get()), E_FAIL);
    // Bound to the base like a proper parameter but of the plain type, which has no document to
    // offer.
    ClOrvParam plain;
    plain.m_pDb = m_base.get();
    plain.m_dwParamFlags = ClOrvParam::kBaseBound;
    EXPECT_EQ(Init(&plain), E_FAIL) << "a parameter without a document";
    EXPECT_TRUE(ClGuiKitAttr::Alive().empty());

    // Init reads its keys from the current section, so the parameter that worked before fails
    // here.
    const std::string other = GoTo("Other");
    EXPECT_EQ(Init(m_param.get()), E_FAIL) << "no \"_DocAttr\" in that section";
    EXPECT_EQ(CurrentSection(), other);

    GoTo("Text");
    EXPECT_EQ(Init(m_param.get()), S_OK) << "a second Init starts over";
    EXPECT_EQ(ClGuiKitAttr::Alive().size(), 1u);
}

TEST_F(ClOrvGuiTextTest, TheObjectIdComesFromItsOwnSection)
{
    ASSERT_EQ(Start(false, {"а"}), S_OK);
    // This interface and the one asked from it below each carry a reference of their own. Both are
    // given back at the end, or the object would survive TearDown's release and its checks.
    ISrvObjID* names = nullptr;
    ASSERT_EQ(m_text->ExternalQueryInterface(&IID_ISrvObjID, reinterpret_cast<void**>(&names)), S_OK);
    EXPECT_STREQ(names->GetObjID(), "DocKeywords");
    ISrvGuiObj* gui = nullptr;
    // By the rules of COM aggregation an inner object passes QueryInterface on to the outer one,
    // so an interface of the whole object can be reached from the names interface.
    ASSERT_EQ(names->QueryInterface(IID_ISrvGuiObj, reinterpret_cast<void**>(&gui)), S_OK) << "back to the outer object";
    gui->Release();
    names->Release();
}

}  // namespace
