// The form view without a display, over an ini text and (where a test
// asks for one) a storage master that owns the ini data as a base: Init's
// pair and its failures giving every reference back, the form's dialog
// description found in the test program's resources, the last-entered
// values written and read in the base's section (and refused without one
// or for an empty value), "Updated" fired once in the object's section
// with the current section kept, the editor interface's answers and
// WM_GETDLGCODE, and the first control that takes the focus.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "classlib/services/sfccreate.h"
#include "common/gui/orvformview.h"
#include "common/model/nfdatabase.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/orvparam.h"
#include "common/model/storagemaster.h"
#include "common/model/tests/orvparamtestini.h"
#include "platform/framework/olelock.h"

namespace {

constexpr UINT kFormId = 120;

const char kText[] =
    "[Doc]\nObjID = Form\nUpdated = 0\nBase = [Base]\nOther = [Other]\n"
    "[Base]\nDBName = Тестовая база\nLastAuthor = Петров\n"
    "[Other]\nKey = 1\n";

// A plain COM object standing for the edited object, counting references.
class ClCounted : public IUnknown {
public:
    STDMETHOD(QueryInterface)(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override { return --m_refs; }
    ULONG m_refs = 1;
};

// Records the changes of an advised key.
class ClRecordingSink : public ISrvIniSink {
public:
    STDMETHOD(QueryInterface)(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return 2; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD(OnValueChanged)(ULONG_PTR, LPCSTR value) override
    {
        m_values.push_back(value ? value : "");
        return S_OK;
    }
    std::vector<std::string> m_values;
};

ULONG RefsOf(IUnknown* object)
{
    object->AddRef();
    return object->Release();
}

class ClFormViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_locks = AfxOleGetLockCount();
        m_ini = std::make_unique<OrvParamTestIni>("Doc", kText);
        m_form = new ClOrvFormView(kFormId);
    }
    void TearDown() override
    {
        if (m_form)
            m_form->InternalRelease();
        ClOrvParam::SetSMaster(nullptr);
        m_master.reset();
        EXPECT_EQ(m_object.m_refs, 1u);
        EXPECT_EQ(AfxOleGetLockCount(), m_locks);
    }
    ISrvIniData* Ini() const { return m_ini->Get(); }
    HRESULT Init(ISrvIniData* ini, IUnknown* object)
    {
        SOrvFormViewInit pair{ini, object};
        return m_form->Init(reinterpret_cast<LPBYTE>(&pair), 0);
    }
    // A storage master whose one base is the configuration's [Base].
    void MakeMaster()
    {
        m_master = std::make_unique<ClNfStorageMaster>();
        auto* storage = new ClNfStorageInfo(m_master.get());
        m_master->m_arrStorages.Add(storage);
        auto* base = new ClNfDataBase;
        ClSrvIniSection section;
        {
            IniSectionGuard keep(Ini());
            ASSERT_EQ(Ini()->SetSection("Base"), S_OK);
            ASSERT_EQ(Ini()->GetCurrentSection(&section), S_OK);
        }
        ASSERT_EQ(base->Init(&section, Ini()), 1);
        storage->m_arrDataBases.Add(base);
        ClOrvParam::SetSMaster(m_master.get());
    }
    std::string CurrentSection() const
    {
        LPCSTR name = nullptr;
        Ini()->GetSectionInfo(&name, nullptr);
        return name ? name : "";
    }
    // The key's value in the section that the object section's key
    // section refers to (null: the object's section).
    std::string ValueIn(LPCSTR section, LPCSTR key)
    {
        IniSectionGuard keep(Ini());
        LPCSTR value = nullptr;
        if (FAILED(Ini()->ResetSection()) || (section && FAILED(Ini()->SetSection(section))) || FAILED(Ini()->GetKeyValue(key, &value, "<missing>")))
            return "<unreadable>";
        return value;
    }

    LONG m_locks = 0;
    std::unique_ptr<OrvParamTestIni> m_ini;
    std::unique_ptr<ClNfStorageMaster> m_master;
    ClOrvFormView* m_form = nullptr;
    ClCounted m_object;
};

TEST_F(ClFormViewTest, InitRefusesAMissingPartAndGivesBackWhatItTook)
{
    const ULONG iniRefs = RefsOf(Ini());
    EXPECT_EQ(m_form->Init(nullptr, 0), E_FAIL);
    EXPECT_EQ(Init(nullptr, &m_object), E_FAIL);
    EXPECT_EQ(Init(Ini(), nullptr), E_FAIL);
    EXPECT_EQ(RefsOf(Ini()), iniRefs);
    EXPECT_EQ(m_object.m_refs, 1u);
}

TEST_F(ClFormViewTest, InitKeepsTheObjectAndFindsTheForm)
{
    const ULONG iniRefs = RefsOf(Ini());
    ASSERT_EQ(Init(Ini(), &m_object), S_OK);
    EXPECT_EQ(m_object.m_refs, 2u);
    EXPECT_GT(RefsOf(Ini()), iniRefs);
    EXPECT_EQ(m_form->GetObject(), &m_object);

    OrvIFormView* editor = nullptr;
    ASSERT_EQ(m_form->ExternalQueryInterface(&IID_OrvIFormView, reinterpret_cast<void**>(&editor)), S_OK);
    const UiDlgTemplate* form = editor->GetTemplate();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->m_cx, 180);
    EXPECT_EQ(form->m_cy, 64);
    EXPECT_EQ(form->m_controls.size(), 4u);
    EXPECT_EQ(editor->OnOK(), 1);
    EXPECT_EQ(editor->OnCancel(), 2);
    EXPECT_EQ(editor->GetModify(), 0);
    editor->Release();

    // Without a storage master there is no base section to remember in.
    EXPECT_EQ(m_form->GetLastEditValue("LastAuthor", "x"), nullptr);
    EXPECT_EQ(m_form->SetLastEditValue("LastAuthor", "Сидоров"), E_FAIL);
    EXPECT_EQ(ValueIn("Base", "LastAuthor"), "Петров");

    m_form->InternalRelease();
    m_form = nullptr;
    EXPECT_EQ(RefsOf(Ini()), iniRefs);
}

TEST_F(ClFormViewTest, AFormWithoutATemplateNameHasNoDescription)
{
    m_form->InternalRelease();
    m_form = nullptr;
    IUnknown* plain = nullptr;
    ASSERT_EQ(SfcNewInstance(RUNTIME_CLASS(ClOrvFormView), nullptr, IID_IUnknown, reinterpret_cast<void**>(&plain),
                             SfcNoInitData(), 0),
              S_OK);
    OrvIFormView* editor = nullptr;
    ASSERT_EQ(plain->QueryInterface(IID_OrvIFormView, reinterpret_cast<void**>(&editor)), S_OK);
    SOrvFormViewInit pair{Ini(), &m_object};
    ISrvInitInstance* init = nullptr;
    ASSERT_EQ(editor->QueryInterface(IID_ISrvInitInstance, reinterpret_cast<void**>(&init)), S_OK);
    EXPECT_EQ(init->Init(reinterpret_cast<LPBYTE>(&pair), 0), S_OK);
    EXPECT_EQ(editor->GetTemplate(), nullptr);
    init->Release();
    editor->Release();
    plain->Release();
}

TEST_F(ClFormViewTest, LastEnteredValuesLiveInTheBaseSection)
{
    MakeMaster();
    ASSERT_EQ(Init(Ini(), &m_object), S_OK);
    EXPECT_STREQ(m_form->GetLastEditValue("LastAuthor", "x"), "Петров");
    EXPECT_STREQ(m_form->GetLastEditValue("LastTitle", "нет"), "нет");

    // An empty value writes nothing.
    EXPECT_EQ(m_form->SetLastEditValue("LastTitle", ""), E_FAIL);
    EXPECT_EQ(m_form->SetLastEditValue("LastTitle", nullptr), E_FAIL);
    EXPECT_EQ(ValueIn("Base", "LastTitle"), "<missing>");

    // A value is written, the key made where it was missing.
    EXPECT_EQ(m_form->SetLastEditValue("LastTitle", "Отчёт"), S_OK);
    EXPECT_EQ(m_form->SetLastEditValue("LastAuthor", "Сидоров"), S_OK);
    EXPECT_EQ(ValueIn("Base", "LastTitle"), "Отчёт");
    EXPECT_EQ(ValueIn("Base", "LastAuthor"), "Сидоров");
    EXPECT_EQ(ValueIn(nullptr, "LastTitle"), "<missing>");
    EXPECT_STREQ(m_form->GetLastEditValue("LastTitle", "x"), "Отчёт");
}

TEST_F(ClFormViewTest, UpdatedIsFiredOnceInTheObjectSection)
{
    ASSERT_EQ(Init(Ini(), &m_object), S_OK);
    ClRecordingSink sink;
    ULONG_PTR cookie = 0;
    ASSERT_EQ(Ini()->Advise("Updated", &sink, &cookie), S_OK);
    ASSERT_EQ(Ini()->SetSection("Other"), S_OK);
    const std::string other = CurrentSection();
    m_form->FireEventUpdated();
    EXPECT_EQ(sink.m_values, std::vector<std::string>{"1"});
    EXPECT_EQ(CurrentSection(), other);
    EXPECT_EQ(ValueIn(nullptr, "Updated"), "1");
    Ini()->Unadvise(cookie);
}

TEST_F(ClFormViewTest, AnswersDialogCodeSixteen)
{
    EXPECT_EQ(m_form->WindowProc(WM_GETDLGCODE, 0, 0), 16);
}

TEST_F(ClFormViewTest, FirstTabStopSkipsWhatTakesNoFocus)
{
    struct Case {
        const char* text;
        int first;
    } const cases[] = {
        {"SIZE 10 10\nstatic -1 \"a\" 0 0 1 1\nedit 5 \"\" 0 0 1 1\n", 5},
        {"SIZE 10 10\ngroup 3 \"g\" 0 0 1 1\nedit 6 \"\" 0 0 1 1 hidden\ncheck 7 \"c\" 0 0 1 1 disabled\n"
         "button 8 \"b\" 0 0 1 1\n",
         8},
        {"SIZE 10 10\nplaceholder 9 \"\" 0 0 1 1\nicon 10 \"\" 0 0 1 1\n", -1},
    };
    for (const Case& c : cases) {
        UiDlgTemplate form;
        ASSERT_TRUE(UiReadDialog(c.text, &form)) << c.text;
        EXPECT_EQ(ClOrvFormView::FirstTabStop(form), c.first) << c.text;
    }
}

}  // namespace
