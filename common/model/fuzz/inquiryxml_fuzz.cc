// Fuzz target for the outside XML query reader: any text, parsed by the
// XML helpers (no network, DTDs or entities) and read into an inquiry over
// one base with a text and a classifier attribute, must be refused or
// read without reading outside its data; every item's condition must write
// back to a dump that reads to the same bytes again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "classlib/services/msgboxhook.h"
#include "classlib/services/sfcxml.h"
#include "common/model/nfdatabase.h"
#include "common/model/nfdatabaseattrib.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/tests/inquiryfakes.h"
#include "common/model/tsinquiry.h"

namespace {

// Serves the attribute sources from m_sources, so the inquiry under test gets the fakes set up
// below. The map is keyed by attribute pointer and holds no references; the sources have to
// outlive the inquiry.
class ClFuzzInquiry : public TSInquiry {
public:
    using TSInquiry::TSInquiry;
    std::map<const ClNfAttrib*, TavSchSource*> m_sources;

protected:
    HRESULT GetAttrSchSource(ClNfAttrib* attribute, TavSchSource** out) override
    {
        // An attribute that is not in the map leaves *out null and gives E_FAIL. A found source is
        // handed out with a reference added for the caller.
        const auto found = m_sources.find(attribute);
        *out = found == m_sources.end() ? nullptr : found->second;
        if (!*out)
            return E_FAIL;
        (*out)->AddRef();
        return S_OK;
    }
};

ClNfAttrib* AddAttrib(ClNfDataBase* base, const char* name, LONG type, LONG id)
{
    auto* attribute = new ClNfAttrib;
    attribute->SetNewName(name);
    attribute->m_nType = type;
    attribute->m_nIdAttrib = id;
    // The root id is derived from the id: 5 gives 6 and 9 gives 10, so the two attributes made
    // below share no number.
    attribute->m_nIdRootAttrib = id + 1;
    attribute->m_nVisible = 1;
    base->m_arrAttribs.Add(attribute);
    return attribute;
}

// Dumps the node, loads the bytes into a fresh dump and dumps that one again. A refused load, a
// different length or a differing byte aborts, which the fuzzer reports as a crash.
void CheckRoundTrip(ClInqDump* node)
{
    BYTE* first = nullptr;
    const int length = node->GetDump(&first);
    // A node without a dump has nothing to compare and is not a failure.
    if (length <= 0)
        return;
    const std::string bytes(reinterpret_cast<const char*>(first), static_cast<size_t>(length));
    ClInqDump again;
    if (again.SetNewDump(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()) != 1)
        std::abort();
    BYTE* second = nullptr;
    if (again.GetDump(&second) != length || std::memcmp(second, bytes.data(), bytes.size()) != 0)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_bSfcSilentMode = 1;
    // The parser gets c_str() without a length, so input after the first NUL has no effect.
    const std::string text(reinterpret_cast<const char*>(data), size);
    IXMLDOMDocument* document = nullptr;
    if (FAILED(SfcXmlCreateNewDoc(&document, text.c_str())) || !document)
        return 0;
    // Stays null when the document has no root element. The reader below is then called with null,
    // and the release at the end is skipped.
    IXMLDOMElement* root = nullptr;
    document->get_documentElement(&root);

    ClNfStorageInfo storage;
    auto* base = new ClNfDataBase;
    base->SetNewName("base");
    storage.m_arrDataBases.Add(base);
    ClNfAttrib* textAttribute = AddAttrib(base, "Text", 1, 5);
    ClNfAttrib* rubrics = AddAttrib(base, "Rubrics", 2, 9);

    ClFakeFolderView tree;
    // The returned id serves as the parent of "Inner law", which gives the tree a second level.
    const ULONG first = tree.Add(ClFakeFolderView::kRoot, "First law");
    tree.Add(ClFakeFolderView::kRoot, "Second");
    tree.Add(first, "Inner law");
    ClFakeFolderView savedSearches;
    ClFakeNameAttr names;
    ClFakeSchSource textSource(77, nullptr);
    ClFakeSchSource rubricSource(88, &tree);
    {
        // The inner scope ends the inquiry before the root element and the document are released.
        ClFuzzInquiry inquiry(&storage);
        inquiry.m_sources[textAttribute] = &textSource;
        inquiry.m_sources[rubrics] = &rubricSource;
        // One reference is counted on each fake for the pointer stored in the inquiry just below.
        savedSearches.AddRef();
        names.AddRef();
        inquiry.m_pView = &savedSearches;
        inquiry.m_pNameAttr = &names;
        names.SetCurObj(&savedSearches.m_current);
        // The result is not looked at, because refusing the text is a valid outcome. Items that
        // did get into the inquiry are checked either way.
        inquiry.RestoreQueryFromXml(root);
        for (int i = 0; i < inquiry.GetItemCount(); ++i)
            CheckRoundTrip(inquiry.GetItem(i)->GetDumMaster());
    }
    if (root)
        root->Release();
    document->Release();
    return 0;
}
