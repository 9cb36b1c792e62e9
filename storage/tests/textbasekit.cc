/*
 * Builds a real compiled base for the text search tests, runs searches on it and takes it down
 * again. Open makes each object from the one before: the compiled base, its ini data, the storage,
 * then the control and the find object. Search turns text into a search object through the
 * control, and Found runs a query over such objects through the find object.
 */
#include "storage/tests/textbasekit.h"

#include <fstream>

#include "classlib/services/inidata.h"
#include "common/model/query.h"
#include "storage/objects/tavfind.h"
#include "storage/objects/tavstorage.h"
#include "storage/objects/tavtext.h"
#include "storage/tests/tavattribkit.h"
#include "storage/tests/tavobjectkit.h"
#include "tools/htmlbase/basestores.h"

namespace texttest {

// A failed ASSERT returns from Open only, so a caller with more setup to do tests HasFatalFailure
// first. What was created by then stays in the members for TearDown.
void ClTextBaseTest::Open(std::vector<ClHtmlRoot> roots, const std::string& thesaurus)
{
    ASSERT_EQ(m_compile.Run(std::move(roots), 0, thesaurus), ClCompileResult::kDone);
    // The control's section below the base's.
    std::ofstream(m_compile.IniPath(), std::ios::binary | std::ios::app)
        << "\r\n[" << htmlbasetest::ClTestCompile::Section() << "\\Text]\r\nTypeId = 20\r\n";
    // Read after the append above, so that the data includes the Text section selected below.
    m_ini = ClReadBaseIni(m_compile.IniPath(), htmlbasetest::ClTestCompile::Section());
    ASSERT_NE(m_ini, nullptr);
    m_storage = new ClTavStorage;
    ASSERT_TRUE(m_storage->OnCreateAggregates());
    auto* storageInit = static_cast<ISrvInitInstance*>(m_storage->GetInterface(&IID_ISrvInitInstance));
    ASSERT_EQ(storageInit->Init(reinterpret_cast<LPBYTE>(m_ini), 0), S_OK);
    // Bit 0: the base alone, without its file storages and watcher.
    ASSERT_EQ(m_storage->Open(m_ini, 1), S_OK);
    m_pStorage = static_cast<TavStorage*>(m_storage->GetInterface(&IID_TavStorage));
    ASSERT_EQ(m_pStorage->QueryInterface(IID_ISrvIniData, reinterpret_cast<void**>(&m_clone)), S_OK);
    m_control = new ClTavText;
    m_text = static_cast<TavAttr*>(m_control->GetInterface(&IID_TavAttr));
    {
        IniSectionGuard guard(m_clone);
        ASSERT_EQ(m_clone->SetSubSection("Text"), S_OK);
        ASSERT_EQ(tavtest::InitWith(m_text, m_clone, 0), S_OK);
    }
    m_find = new ClTavFind;
    auto* findInit = static_cast<ISrvInitInstance*>(m_find->GetInterface(&IID_ISrvInitInstance));
    ASSERT_EQ(findInit->Init(reinterpret_cast<LPBYTE>(m_pStorage), 0), S_OK);
}

void ClTextBaseTest::TearDown()
{
    // Users of the storage go first. m_text and m_pStorage are not released, as GetInterface adds
    // no reference; m_clone came from QueryInterface and holds one.
    if (m_find)
        m_find->InternalRelease();
    if (m_control)
        m_control->InternalRelease();
    if (m_clone)
        m_clone->Release();
    if (m_storage) {
        // Close still takes m_ini, which is therefore released last.
        m_storage->Close(m_ini);
        m_storage->InternalRelease();
    }
    if (m_ini)
        m_ini->Release();
}

HRESULT ClTextBaseTest::Search(const char* text, IUnknown** out, uint32_t distance)
{
    TavSchSource* source = nullptr;
    EXPECT_EQ(m_text->QueryInterface(IID_TavSchSource, reinterpret_cast<void**>(&source)), S_OK);
    const TAV_TEXT_CONDITION condition{text, 0, distance};
    const HRESULT hr = source->CreateSearchObject(&condition, sizeof condition, out);
    // Only the control's interface is released here; the caller releases the object in out.
    source->Release();
    return hr;
}

std::vector<ClDocId> ClTextBaseTest::Found(const ClQuery& query)
{
    auto* find = static_cast<TavFind*>(m_find->GetInterface(&IID_TavFind));
    ClDocIdArr* found = nullptr;
    EXPECT_EQ(find->FindAll(&query, &found), S_OK);
    std::vector<ClDocId> ids;
    // A null array gives an empty result.
    for (INT_PTR i = 0; found && i < found->GetSize(); ++i)
        ids.push_back((*found)[i]);
    delete found;
    return ids;
}

}  // namespace texttest
