/*
 * Builds the fixture base that the attribute tests run on and hands out attribute objects,
 * documents and items over it. The configuration is collected first: AddAttr, AddBook and
 * MoreDefinitions only edit it, and Open then writes it, makes the storage from it and opens the
 * base. After that InitOn moves m_clone, the configuration got from the storage, to an attribute's
 * section and initialises an object with it. NewAttr lists its objects in m_objects for TearDown
 * to release. Doc gives a reference the test must release, while Base gives a borrowed pointer.
 */
#include "storage/tests/tavattribkit.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "classlib/services/inidata.h"
#include "engine/attrib/accessdocattrib.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/attrib/attrvaluelist.h"
#include "recdb/tests/dbopenkit.h"
#include "storage/objects/tavattrib.h"
#include "storage/objects/tavstorage.h"
#include "storage/tests/tavobjectkit.h"

namespace attribtest {

HRESULT ClItemDouble::QueryInterface(REFIID iid, void** out)
{
    // Only these two interfaces are answered, and the output is cleared on a refusal.
    if (!IsEqualGUID(iid, IID_IUnknown) && !IsEqualGUID(iid, IID_TavCurObj)) {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    *out = static_cast<TavCurObj*>(this);
    AddRef();
    return S_OK;
}

std::vector<uint8_t> Numbers(const std::vector<uint32_t>& values)
{
    std::vector<uint8_t> bytes(kAttrValueHeader + 4 * values.size());
    for (size_t i = 0; i < values.size(); ++i)
        LeStore32(&bytes[kAttrValueHeader + 4 * i], values[i]);
    // The first word counts the bytes after itself, hence the 4 taken off; the second is the
    // number of values.
    LeStore32(&bytes[0], static_cast<uint32_t>(bytes.size() - 4));
    LeStore32(&bytes[4], static_cast<uint32_t>(values.size()));
    return bytes;
}

void TavAttribTest::SetUp()
{
    imagelisttest::FillImageListHooks(&m_hooks);
    SfcSetWindowHooks(&m_hooks);
}

void TavAttribTest::TearDown()
{
    // The attribute objects go before the storage whose base they refer to. The hooks are removed
    // last, since an attribute with an image list destroys it through them as it dies.
    for (IUnknown* object : m_objects)
        object->Release();
    // Open can stop at a failed assertion, so each of these may still be null.
    if (m_clone)
        m_clone->Release();
    if (m_storage)
        m_storage->InternalRelease();
    if (m_storageIni)
        m_storageIni->Release();
    SfcSetWindowHooks(nullptr);
}

void TavAttribTest::AddAttr(const std::string& name, const std::string& body)
{
    // The marker line is replaced by the new section followed by the marker itself, so the next
    // call finds it again.
    m_kit.Edit("[Bases\\Main]\n", "[Bases\\Attrs\\" + name + "]\n" + body + "\n\n[Bases\\Main]\n");
}

void TavAttribTest::AddBook(const std::string& name)
{
    std::filesystem::copy(m_kit.Dir() + "Empty/Rub", m_kit.Dir() + name, std::filesystem::copy_options::recursive);
    m_kit.Set(name + "Path", "<BaseDir>\\" + name);
}

void TavAttribTest::MoreDefinitions(const std::string& more)
{
    std::ifstream in(dbtest::SourceRoot() / "testdata" / "enginebase" / "Base.def", std::ios::binary);
    std::ostringstream def;
    // The fixture's own definitions come first and stay unchanged; the configuration is pointed at
    // the copy.
    def << in.rdbuf() << "\n" << more;
    std::ofstream(m_kit.Dir() + "Test.def", std::ios::binary) << def.str();
    m_kit.Set("DEFPATH", "<BaseDir>\\Test.def");
}

void TavAttribTest::Open(bool edit)
{
    // The key is set but not removed again for false, so it stays for later calls on the same kit.
    if (edit)
        m_kit.Set("OrvDbEditMode", "1");
    m_kit.Ini();  // writes the configuration as it is now
    auto* data = new ClIniData;
    const std::string list =
        "Bases," + m_kit.Dir() + "Bases.ini,,BaseDir=" + m_kit.WinDir() + "|TmpDir=" + m_kit.WinTmpDir() + m_moreMacros;
    ASSERT_EQ(data->Init(list.c_str()), S_OK);
    m_storageIni = data->GetIniData();
    m_storage = new ClTavStorage;
    ASSERT_TRUE(m_storage->OnCreateAggregates());
    // Another view of m_storage, which TearDown does not release separately.
    m_pStorage = static_cast<TavStorage*>(m_storage->GetInterface(&IID_TavStorage));
    auto* init = static_cast<ISrvInitInstance*>(m_storage->GetInterface(&IID_ISrvInitInstance));
    ASSERT_EQ(init->Init(reinterpret_cast<LPBYTE>(m_storageIni), 0), S_OK);
    // The storage's base opened by itself: no file storages, no watcher,
    // and no word index (the fixture has no word-form dictionary to open).
    ASSERT_EQ(Base()->Open(m_kit.Ini(), ACC_MULTY_NO_MORPH), S_OK);
    ASSERT_EQ(m_pStorage->QueryInterface(IID_ISrvIniData, reinterpret_cast<void**>(&m_clone)), S_OK);
}

TavAttr* TavAttribTest::NewAttr(const std::string& name, HRESULT* hr, const CRuntimeClass* runtimeClass)
{
    auto* attr = tavtest::NewObject<TavAttr>(runtimeClass ? runtimeClass : RUNTIME_CLASS(ClTavAttrib), IID_TavAttr);
    if (!attr)
        return nullptr;
    // Listed before Init, so an object whose Init fails is released as well.
    m_objects.push_back(attr);
    *hr = InitOn(attr, name);
    return attr;
}

void TavAttribTest::Drop(IUnknown* object)
{
    // Out of the list before the release, or TearDown would release it again.
    m_objects.erase(std::remove(m_objects.begin(), m_objects.end(), object), m_objects.end());
    object->Release();
}

HRESULT TavAttribTest::InitOn(IUnknown* object, const std::string& name)
{
    // One clone serves each call, and the path is given from the storage's section, so the move
    // must last for this call only.
    IniSectionGuard guard(m_clone);
    EXPECT_EQ(m_clone->SetSubSection(("Attrs\\" + name).c_str()), S_OK) << name;
    return tavtest::InitWith(object, m_clone, 0);
}

TavAttr* TavAttribTest::Attr(const std::string& name)
{
    HRESULT hr = E_FAIL;
    TavAttr* attr = NewAttr(name, &hr);
    EXPECT_EQ(hr, S_OK) << name;
    return attr;
}

TavCurObj* TavAttribTest::Doc(uint32_t number)
{
    const ClDocId id(number, 0);
    IUnknown* doc = nullptr;
    EXPECT_EQ(m_pStorage->GetDocObject(&id, sizeof id, &IID_TavCurObj, &doc), S_OK) << number;
    return static_cast<TavCurObj*>(doc);
}

void TavAttribTest::SetTexts(uint32_t number, int typeId, const std::vector<std::string>& texts)
{
    ACCESS_DOC_ATTRIBUTES* store = Base()->pGetAccAttr();
    ClAttribBase* attrib = Base()->pGetAttrib(typeId);
    ASSERT_TRUE(store && attrib);
    // Selects the document that the SetDocAttrib calls below write to; each text goes to the
    // position of its index.
    ASSERT_TRUE(store->FindArticle(ClDocId(number, 0)));
    for (size_t i = 0; i < texts.size(); ++i)
        ASSERT_TRUE(store->SetDocAttrib(texts[i].c_str(), attrib, static_cast<int>(i)));
}

TavCurObj* TavAttribTest::Item(ACCESS_DOC_BASE* source, uint32_t handle)
{
    // A list does not move its elements as it grows, so the pointers handed out earlier stay
    // valid.
    return &m_items.emplace_back(source, handle);
}

CAccMultyDB* TavAttribTest::Base()
{
    CAccMultyDB* base = nullptr;
    EXPECT_EQ(m_pStorage->GetAccMultyDB(&base), S_OK);
    base->Release();  // the storage keeps its own
    return base;
}

}  // namespace attribtest
