// Object creation by run-time class and by class id from a server file:
// the object is initialised through ISrvInitInstance before the caller's
// interface is asked (data 17: not at all), and after any failure the out
// pointer is null and the object is gone. In-process command targets count
// themselves; the server files are the platform test server (no
// initialisation interface), the init test server (initserver.h) and the
// server without an entry point, loaded from the program's folder, with a
// copy in a folder nobody allowed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "classlib/services/sfccreate.h"
#include "classlib/services/sfccreator.h"
#include "classlib/services/tests/initserver/initserver.h"
#include "classlib/services/tests/testvaluetarget.h"
#include "platform/framework/cmdtarget.h"
#include "platform/win/module.h"

namespace fs = std::filesystem;

namespace {

// Raised in the constructors and lowered in the destructors of the recorder and plain target
// classes. Nothing resets it between tests, so an object leaked by one test also spoils the counts
// of the tests after it.
int g_recordersAlive = 0;

// Init keeps the LONG its data points to and fails for kFailingValue.
// Aggregatable.
class ClInitRecorder : public ClTestValueTarget {
    DECLARE_DYNCREATE(ClInitRecorder)

public:
    // Must differ from the ordinary records used by the tests (1, 2, 3, 5, 21), or their
    // initialisation would fail too.
    static constexpr LONG kFailingValue = -99;

    // Aggregation has to be enabled here, before the creating code hands over an outer object.
    // Without that call a creation with an outer is refused, as it is for ClPlainTarget.
    ClInitRecorder()
    {
        ++g_recordersAlive;
        EnableAggregation();
    }
    ~ClInitRecorder() override { --g_recordersAlive; }

    int m_inits = 0;

protected:
    // Copies the LONG out of the caller's data, so the record is not needed after the call. A null
    // pointer or a wrong length gives E_INVALIDARG and leaves m_value as it was.
    HRESULT OnInit(LPBYTE data, int length) override
    {
        ++m_inits;
        if (!data || length != static_cast<int>(sizeof(LONG)))
            return E_INVALIDARG;
        // The value is stored before it is judged: a record of -99 puts -99 in m_value and then
        // returns E_FAIL, which the creating code must answer by dropping the object.
        m_value = *reinterpret_cast<LONG*>(data);
        return m_value == kFailingValue ? E_FAIL : S_OK;
    }
};
IMPLEMENT_DYNCREATE(ClInitRecorder, ClTestValueTarget)

// Answers ITestValue only (value 7); cannot be aggregated.
class ClPlainTarget : public CCmdTarget {
    DECLARE_DYNCREATE(ClPlainTarget)

public:
    ClPlainTarget() { ++g_recordersAlive; }
    ~ClPlainTarget() override { --g_recordersAlive; }

    // The map below ties kIidTestValue to this nested part. It has no entry for an initialisation
    // interface, which makes the class the example of an object that is created without Init.
    BEGIN_INTERFACE_PART(Value, ITestValue)
        STDMETHOD(GetValue)(LONG* value) override;
    END_INTERFACE_PART(Value)
    DECLARE_INTERFACE_MAP()
};

IMPLEMENT_DYNCREATE(ClPlainTarget, CCmdTarget)
BEGIN_INTERFACE_MAP(ClPlainTarget, CCmdTarget)
    INTERFACE_PART(ClPlainTarget, kIidTestValue, Value)
END_INTERFACE_MAP()
IMPLEMENT_INTERFACE_UNKNOWN(ClPlainTarget, Value)

HRESULT ClPlainTarget::XValue::GetValue(LONG* value)
{
    *value = 7;
    return S_OK;
}

// Its aggregates cannot be made.
class ClNoAggregates : public ClInitRecorder {
    DECLARE_DYNCREATE(ClNoAggregates)

public:
    // Makes creation fail after the object has been constructed. The inherited constructor and
    // destructor still count, so g_recordersAlive shows whether the half-made object was deleted.
    BOOL OnCreateAggregates() override { return FALSE; }
};
IMPLEMENT_DYNCREATE(ClNoAggregates, ClInitRecorder)

// Creatable, but no command target.
class ClNotATarget : public CObject {
    // Derives straight from CObject, so creation by run-time class works but the result cannot be
    // used as a CCmdTarget. SfcNewInstance is expected to answer E_OUTOFMEMORY, just as for a
    // missing class.
    DECLARE_DYNCREATE(ClNotATarget)
};
IMPLEMENT_DYNCREATE(ClNotATarget, CObject)

// An outer object that keeps the inner unknown of what it aggregates and
// counts its own references.
class ClTestOuter final : public IUnknown {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        // IUnknown must lead to the outer object itself, because COM identity rests on that
        // pointer. Other ids go to the inner unknown, whose interfaces then count on this object.
        if (IsEqualIID(iid, IID_IUnknown)) {
            *object = this;
            AddRef();
            return S_OK;
        }
        return m_pInner ? m_pInner->QueryInterface(iid, object) : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    // Does not delete at zero: the tests put this object on the stack, and the starting count of 1
    // stands for that owner.
    STDMETHODIMP_(ULONG) Release() override { return --m_refs; }

    // The inner object's own unknown, with a count separate from m_refs. No destructor releases
    // it, so the test that fills it must do so.
    IUnknown* m_pInner = nullptr;
    ULONG m_refs = 1;
};

LPBYTE DataOf(LONG& value)
{
    // Gives the address of the caller's variable, not of a copy, so the variable must live as long
    // as the pointer may be read.
    return reinterpret_cast<LPBYTE>(&value);
}

// A creator of a recorder (answering IUnknown) initialised from record.
ClSrvObjCreator RecorderCreator(LONG& record)
{
    ClSrvObjCreator creator;
    creator.m_iid = IID_IUnknown;
    creator.m_pRuntimeClass = RUNTIME_CLASS(ClInitRecorder);
    // The creator holds a pointer to record, so a later change of record is seen by the next
    // CreateObj. CreatingAgainReleasesTheEarlierObject relies on this.
    creator.m_pInitData = DataOf(record);
    creator.m_dwInitLength = sizeof record;
    return creator;
}

class SfcNewInstanceTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT has ended the test body early, so an object left behind on that
    // path is reported as well.
    void TearDown() override { EXPECT_EQ(g_recordersAlive, 0) << "an object outlived its test"; }
};

TEST_F(SfcNewInstanceTest, InitialisesBeforeAnsweringAndHandsOverTheOnlyReference)
{
    LONG record = 5;
    ITestValue* value = nullptr;
    ASSERT_EQ(SfcNewInstance(RUNTIME_CLASS(ClInitRecorder), nullptr, kIidTestValue,
                             reinterpret_cast<void**>(&value), DataOf(record), sizeof record),
              S_OK);
    ASSERT_NE(value, nullptr);
    LONG got = 0;
    value->GetValue(&got);
    EXPECT_EQ(got, 5);
    EXPECT_EQ(g_recordersAlive, 1);
    // A result of 0 proves that the reference taken to call Init was given back; one still held
    // would make this 1 or more.
    EXPECT_EQ(value->Release(), 0u);
}

TEST_F(SfcNewInstanceTest, DataSeventeenCallsNoInit)
{
    IUnknown* object = nullptr;
    ASSERT_EQ(SfcNewInstance(RUNTIME_CLASS(ClInitRecorder), nullptr, IID_IUnknown,
                             reinterpret_cast<void**>(&object), SfcNoInitData(), 0),
              S_OK);
    EXPECT_EQ(TestValueOf(object), kInitValueNone);
    object->Release();
}

TEST_F(SfcNewInstanceTest, ObjectWithoutInitialisationInterfaceIsNotInitialised)
{
    LONG record = 5;
    IUnknown* object = nullptr;
    ASSERT_EQ(SfcNewInstance(RUNTIME_CLASS(ClPlainTarget), nullptr, IID_IUnknown,
                             reinterpret_cast<void**>(&object), DataOf(record), sizeof record),
              S_OK);
    // The 7 is the target's fixed answer, not the 5 of the record: a missing initialisation
    // interface is passed over and does not make creation fail.
    EXPECT_EQ(TestValueOf(object), 7);
    object->Release();
}

// Every failure leaves a null out pointer and no object alive (TearDown).
TEST_F(SfcNewInstanceTest, FailuresLeaveNothingAlive)
{
    LONG failing = ClInitRecorder::kFailingValue;
    LONG fine = 1;
    ClTestOuter outer;
    // A class id serves as an interface id here; what matters is that the recorder does not answer
    // it.
    const GUID unknownIid = kClsidTestUnknown;
    // The cases stop creation at different stages. With "Init fails" the recorder exists and has
    // stored -99, so it must be destroyed again; with "no class" there is nothing to construct.
    // The outer cases cover a class without aggregation and an aggregate asked for something other
    // than IUnknown.
    struct Case {
        const char* what;
        const CRuntimeClass* runtimeClass;
        IUnknown* outer;
        const GUID* iid;
        LPBYTE data;
        HRESULT expected;
    } cases[] = {
        {"Init fails", RUNTIME_CLASS(ClInitRecorder), nullptr, &IID_IUnknown, DataOf(failing), E_FAIL},
        {"interface not answered", RUNTIME_CLASS(ClInitRecorder), nullptr, &unknownIid, DataOf(fine), E_NOINTERFACE},
        {"no class", nullptr, nullptr, &IID_IUnknown, DataOf(fine), E_OUTOFMEMORY},
        {"not a command target", RUNTIME_CLASS(ClNotATarget), nullptr, &IID_IUnknown, DataOf(fine), E_OUTOFMEMORY},
        {"aggregates fail", RUNTIME_CLASS(ClNoAggregates), nullptr, &IID_IUnknown, DataOf(fine), E_OUTOFMEMORY},
        {"outer for a class without aggregation", RUNTIME_CLASS(ClPlainTarget), &outer, &IID_IUnknown, DataOf(fine),
         CLASS_E_NOAGGREGATION},
        {"outer asking for another interface", RUNTIME_CLASS(ClInitRecorder), &outer, &kIidTestValue, DataOf(fine),
         CLASS_E_NOAGGREGATION},
    };
    for (const Case& c : cases) {
        // Starts at a non-null value, so the null check below passes only if the call wrote the
        // pointer itself.
        void* out = reinterpret_cast<void*>(1);
        EXPECT_EQ(SfcNewInstance(c.runtimeClass, c.outer, *c.iid, &out, c.data, sizeof(LONG)), c.expected) << c.what;
        EXPECT_EQ(out, nullptr) << c.what;
        // Checked inside the loop so that a leak is reported with the name of its case; TearDown
        // alone could not tell which one caused it.
        EXPECT_EQ(g_recordersAlive, 0) << c.what;
    }
    // Both refused aggregations must leave the outer's count at its starting 1.
    EXPECT_EQ(outer.m_refs, 1u);
}

TEST_F(SfcNewInstanceTest, AggregatedObjectAnswersItsInnerUnknownAndCountsOnTheOuter)
{
    LONG record = 3;
    ClTestOuter outer;
    // The out pointer is the outer's own member, so the inner unknown is in place for the outer's
    // QueryInterface to pass requests on.
    ASSERT_EQ(SfcNewInstance(RUNTIME_CLASS(ClInitRecorder), &outer, IID_IUnknown,
                             reinterpret_cast<void**>(&outer.m_pInner), DataOf(record), sizeof record),
              S_OK);
    ASSERT_NE(outer.m_pInner, nullptr);
    EXPECT_EQ(outer.m_refs, 1u);  // Init's interface counted on the outer and was released

    ITestValue* value = nullptr;
    ASSERT_EQ(outer.QueryInterface(kIidTestValue, reinterpret_cast<void**>(&value)), S_OK);
    // The count goes from 1 to 2 because the interface handed out by the inner object counts on
    // the outer, not on the inner unknown.
    EXPECT_EQ(outer.m_refs, 2u);
    LONG got = 0;
    value->GetValue(&got);
    EXPECT_EQ(got, 3);
    value->Release();
    // The inner unknown goes last: its count drops to 0 and the object is destroyed, after which
    // value could no longer be released.
    EXPECT_EQ(outer.m_pInner->Release(), 0u);
}

TEST(SfcInitInstance, UnknownIsTheObjectItselfWithOneMoreReference)
{
    ClPlainTarget* target = new ClPlainTarget;  // one reference, ours
    // GetInterface adds no reference, so own stands for the one from new. That is why the count
    // below is 2 and not 3.
    IUnknown* own = target->GetInterface(&IID_IUnknown);
    IUnknown* out = nullptr;
    ASSERT_EQ(SfcInitInstance(own, IID_IUnknown, reinterpret_cast<void**>(&out), SfcNoInitData(), 0), S_OK);
    EXPECT_EQ(out, own);
    EXPECT_EQ(target->m_dwRef, 2u);
    out->Release();
    own->Release();
    EXPECT_EQ(g_recordersAlive, 0);
}

// --- Creation by class id from server files --------------------------------

class SfcCreateInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the name keeps test programs running at the same time out of each
        // other's folder.
        m_foreign = fs::temp_directory_path() / ("sfccreate_" + std::to_string(::getpid()));
        fs::create_directories(m_foreign);
        // A copy of the working server, so when loading it is refused the cause is the folder and
        // not the file's content.
        fs::copy_file(ProgramHostFolder() + "/OrvTestInitServer.so", m_foreign / "OrvTestInitServer.so",
                      fs::copy_options::overwrite_existing);
    }
    void TearDown() override { fs::remove_all(m_foreign); }

    static LONG LiveServerObjects()
    {
        HMODULE server = LoadLibraryA("OrvTestInitServer.dll");
        auto live = reinterpret_cast<InitServerLiveObjectsFn>(GetProcAddress(server, "InitServerLiveObjects"));
        // The -1 stands for a missing export. It matches neither 0 nor 1, so the comparisons in
        // the tests fail instead of passing by accident.
        return live ? live() : -1;
    }

    fs::path m_foreign;
};

TEST_F(SfcCreateInstanceTest, ServerObjectsByClassId)
{
    LONG record = 11;
    // Kept in a named string because the table below stores only its character pointer, which must
    // stay valid through the loop.
    const std::string foreign = (m_foreign / "OrvTestInitServer.so").string();
    // The value column counts only for S_OK rows; the 0 in the failing rows is never compared.
    // Wrong paths and refused folders share one error, while a server that loads but does not know
    // the class gives CLASS_E_CLASSNOTAVAILABLE.
    struct Case {
        const char* what;
        const char* path;
        CLSID clsid;
        LPBYTE data;
        HRESULT expected;
        LONG value;
    } cases[] = {
        {"initialised from a record", "OrvTestInitServer.dll", kClsidInitTestObject, DataOf(record), S_OK, 11},
        {"data 17: no initialisation", "OrvTestInitServer.dll", kClsidInitTestObject, SfcNoInitData(), S_OK,
         kInitValueNone},
        {"server object without the initialisation interface", "OrvTestServer.dll", kClsidTestObject,
         DataOf(record), S_OK, kTestValue},
        {"empty path is a path, not the registry", "", kClsidInitTestObject, DataOf(record),
         CO_E_SERVER_FILE_MISSING, 0},
        {"missing file", "NoSuchServer.dll", kClsidInitTestObject, DataOf(record), CO_E_SERVER_FILE_MISSING, 0},
        {"folder nobody allowed", foreign.c_str(), kClsidInitTestObject, DataOf(record), CO_E_SERVER_FILE_MISSING,
         0},
        {"file without the entry point", "OrvTestNoEntry.dll", kClsidInitTestObject, DataOf(record),
         CO_E_SERVER_FILE_MISSING, 0},
        {"class not served", "OrvTestInitServer.dll", kClsidTestUnknown, DataOf(record), CLASS_E_CLASSNOTAVAILABLE, 0},
    };
    for (const Case& c : cases) {
        IUnknown* object = reinterpret_cast<IUnknown*>(1);
        EXPECT_EQ(SfcCreateInstance(c.clsid, nullptr, 0, kIidTestValue, reinterpret_cast<void**>(&object), c.path,
                                    c.data, sizeof(LONG)),
                  c.expected)
            << c.what;
        if (c.expected != S_OK) {
            EXPECT_EQ(object, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(object, nullptr) << c.what;
        EXPECT_EQ(TestValueOf(object), c.value) << c.what;
        object->Release();
    }
    // Asked after the loop, when each created object has been released, so a reference kept by
    // creation would show here.
    EXPECT_EQ(LiveServerObjects(), 0);
}

TEST_F(SfcCreateInstanceTest, ArgumentsRefusedBeforeLoading)
{
    LONG record = 1;
    // With a null out pointer there is nowhere to put the object, so the call must answer
    // E_INVALIDARG.
    EXPECT_EQ(SfcCreateInstance(kClsidInitTestObject, nullptr, 0, IID_IUnknown, nullptr, "OrvTestInitServer.dll",
                                DataOf(record), sizeof record),
              E_INVALIDARG);
    ClTestOuter outer;
    void* out = nullptr;
    // COM lets an outer object ask for IUnknown only while aggregating; kIidTestValue breaks that
    // rule.
    EXPECT_EQ(SfcCreateInstance(kClsidInitTestObject, &outer, 0, kIidTestValue, &out, "OrvTestInitServer.dll",
                                DataOf(record), sizeof record),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(out, nullptr);
}

// --- Creator records --------------------------------------------------------

TEST_F(SfcCreateInstanceTest, CreatorArrayMakesEachObjectOnceAndHandsOutReferences)
{
    LONG record = 21;
    ClSrvObjCreator byClass = RecorderCreator(record);
    // No run-time class is set, so this record is created from its class id and server path,
    // unlike byClass.
    ClSrvObjCreator byId;
    byId.m_clsid = kClsidInitTestObject;
    byId.m_iid = kIidTestValue;
    byId.m_strServerPath = "OrvTestInitServer.dll";
    byId.m_pInitData = DataOf(record);
    byId.m_dwInitLength = sizeof record;
    ClSrvObjCreator refused = byId;
    refused.m_strServerPath = (m_foreign / "OrvTestInitServer.so").string().c_str();

    {
        // The block ends the life of the array and of the copy below, so the counts after it show
        // what their destructors released.
        ClSrvObjCreatorArr creators;
        creators.Add(byClass);
        creators.Add(byId);
        creators.Add(refused);
        // Index 0 is the run-time class record and index 1 the class id record; both must behave
        // alike.
        for (INT_PTR i : {0, 1}) {
            IUnknown* first = creators.GetInterface(i);
            IUnknown* second = creators.GetInterface(i);
            ASSERT_NE(first, nullptr) << i;
            // The same pointer twice means the second call reused the stored object. Each call
            // added a reference, hence the two releases below.
            EXPECT_EQ(first, second) << i;
            EXPECT_EQ(TestValueOf(first), 21) << i;
            first->Release();
            second->Release();
        }
        // The caller's references are gone by now, so the one object on each side lives on the
        // array's own reference.
        EXPECT_EQ(g_recordersAlive, 1);
        EXPECT_EQ(LiveServerObjects(), 1);
        // Index 2 exists but its folder is refused; 3 and -1 lie outside the array. The caller
        // sees null in each case and gets no error code.
        EXPECT_EQ(creators.GetInterface(2), nullptr);
        EXPECT_EQ(creators.GetInterface(3), nullptr);
        EXPECT_EQ(creators.GetInterface(-1), nullptr);

        // A copy shares the object and keeps it alive on its own reference.
        ClSrvObjCreator copy = creators[0];
        creators.RemoveAll();
        EXPECT_EQ(g_recordersAlive, 1);
    }
    EXPECT_EQ(g_recordersAlive, 0);
    EXPECT_EQ(LiveServerObjects(), 0);
}

TEST(SrvObjCreator, CreatingAgainReleasesTheEarlierObject)
{
    LONG record = 2;
    ClSrvObjCreator creator = RecorderCreator(record);
    ASSERT_EQ(creator.CreateObj(), S_OK);
    // The count of 1 below, not 2, shows that the second object replaced the first.
    ASSERT_EQ(creator.CreateObj(), S_OK);
    EXPECT_EQ(g_recordersAlive, 1);
    // Reaches the creator through its stored pointer. The next creation fails in Init, and the
    // object made before must not survive that failure: m_pObject ends null and the count 0.
    record = ClInitRecorder::kFailingValue;
    EXPECT_EQ(creator.CreateObj(), E_FAIL);
    EXPECT_EQ(creator.m_pObject, nullptr);
    EXPECT_EQ(g_recordersAlive, 0);
}

}  // namespace
