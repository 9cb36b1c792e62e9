/*
 * Checks a finished base in two stages, first its databases and word index as files, then the
 * opened base by searching it. ClVerifyBase reads sample pages back, picks title words that the
 * page's text also holds, and expects a search for at least one of them to return that page.
 * ClCompiledBase keeps the open base's references in Parts; Find runs a parsed query against the
 * list of all documents, and Positions asks such a query for its coordinates in one document.
 */
#include "tools/htmlbase/baseverify.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "classlib/services/errchain.h"
#include "classlib/services/inidata.h"
#include "engine/attrib/accessdocattrib.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/attrib/attribbase.h"
#include "engine/query/fndquerytext.h"
#include "platform/win/codepage.h"
#include "platform/win/winpath.h"
#include "search/find.h"
#include "contracts/schinterfaces.h"
#include "tools/checker.h"
#include "tools/checkwordindex.h"
#include "tools/htmlbase/basefiles.h"
#include "tools/htmlbase/basestores.h"
#include "tools/htmlbase/pagewords.h"
#include "tools/htmlbase/wordresolver.h"

namespace fs = std::filesystem;

namespace {

// The record databases of a base, by their folder and file.
const char* const kDatabases[] = {"Attrib/ATTRIB.DBS", "Rub/REFBOOK.DBS", "Portf/PORTFOL.DBS", "Marks/BOOKMRK.DBS",
                                  "Hist/SEARCH.DBS"};

bool CheckFiles(const std::string& root, ClCompileSink* sink)
{
    std::vector<std::string> problems;
    bool sound = true;
    // Each check stands before "&& sound", so it runs even after an earlier one failed and the log
    // gets the problems of all the files.
    for (const char* database : kDatabases)
        sound = ClCheckDatabase(root + "/" + database, &problems) && sound;
    sound = ClCheckWordIndex(root + "/Morph", &problems) && sound;
    for (const std::string& problem : problems)
        sink->Log(kCompileError, problem);
    return sound;
}

// The words of the title that the page's text also holds, in title order.
std::vector<std::string> TitleWordsInText(const std::string& page)
{
    std::vector<ClPageWord> words;
    std::string why;
    // A page that cannot be split into words gives an empty list, which ClVerifyBase passes over
    // as it does a page with no shared words.
    if (!ClReadPageWords(page, &words, &why))
        return {};
    std::set<std::string> body;
    for (const ClPageWord& word : words) {
        if (!word.m_inTitle)
            body.insert(ClLowerWord(word.m_text));
    }
    // Compared in lower case but answered as the title spells them; a word repeated in the title
    // is repeated here.
    std::vector<std::string> found;
    for (const ClPageWord& word : words) {
        if (word.m_inTitle && body.count(ClLowerWord(word.m_text)))
            found.push_back(word.m_text);
    }
    return found;
}

// Every document of the base at once, the base operand of each search.
class ClAllDocuments final : public ISchDateFind {
public:
    explicit ClAllDocuments(const ClDocIdArr& ids)
    {
        // A copy, so the operand does not depend on the array it was made from.
        m_ids.Copy(ids);
    }
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_ISchObject) && !IsEqualIID(iid, IID_ISchDateFind))
            return E_NOINTERFACE;
        *object = static_cast<ISchDateFind*>(this);
        // The caller gets a reference of its own and must release it.
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }
    STDMETHODIMP Dump(LPSTR buffer, int size) override
    {
        if (buffer && size > 0)
            buffer[0] = 0;
        return S_OK;
    }
    // Success with a null find: no search stands behind this operand, and its documents come from
    // GetArray.
    STDMETHODIMP GetFind(ClFind** find) override
    {
        if (find)
            *find = nullptr;
        return S_OK;
    }
    STDMETHODIMP_(ClDocIdArr*) GetArray() override { return &m_ids; }
    STDMETHODIMP CheckAt(LONG*, int*) override { return E_NOTIMPL; }
    STDMETHODIMP Reset() override { return S_OK; }

private:
    ~ClAllDocuments() = default;
    // Starts at 1 for whoever created the object, here Parts. The destructor is private, so
    // Release is the only way to end it and it must live on the heap.
    ULONG m_refs = 1;
    ClDocIdArr m_ids;
};

}  // namespace

struct ClCompiledBase::Parts {
    // The order matters: the operand and the stores go before the database, and the configuration
    // after it, as Close takes it. Each pointer is tested, so a base that opened only halfway is
    // taken down the same way.
    ~Parts()
    {
        if (m_all)
            m_all->Release();
        m_stores.Release();
        if (m_db) {
            m_db->Close(m_ini);
            m_db->Release();
        }
        if (m_ini)
            m_ini->Release();
        CleareError();
    }
    bool Parse(ClFndQueryText* query, const std::string& text, uint32_t refine)
    {
        // The stores, the text and the refine flags must be set before Parse, which works from
        // them.
        m_stores.Prepare(query, text);
        query->m_dwRefine = refine;
        return query->Parse(false) == FND_PARSE_OK;
    }

    ISrvIniData* m_ini = nullptr;
    CAccMultyDB* m_db = nullptr;
    ClBaseQueryStores m_stores;
    ClAllDocuments* m_all = nullptr;
};

ClCompiledBase::ClCompiledBase() : m_parts(std::make_unique<Parts>()) {}
ClCompiledBase::~ClCompiledBase() = default;

CAccMultyDB* ClCompiledBase::Db() const
{
    return m_parts->m_db;
}

ACCESS_DOC_ATTRIBUTES* ClCompiledBase::Attributes() const
{
    return m_parts->m_stores.m_attrib;
}

bool ClCompiledBase::Open(const std::string& iniPath, const std::string& section)
{
    // Fresh Parts close a base opened earlier through this object. If a step below fails, what was
    // taken so far stays until the next Open or the destructor.
    m_parts = std::make_unique<Parts>();
    Parts& p = *m_parts;
    p.m_ini = ClReadBaseIni(iniPath, section);
    if (!p.m_ini)
        return false;
    p.m_db = CAccMultyDB::CreateInstance();
    // Opened with 0, not with ACC_MULTY_NO_MORPH as the filler does, because Take needs the word
    // index.
    if (!p.m_db || FAILED(p.m_db->Open(p.m_ini, 0)) || !p.m_stores.Take(p.m_db))
        return false;
    ClDocIdArr* ids = p.m_stores.m_attrib->GetAllDocsArray();
    if (!ids)
        return false;
    // Set last, so a non-null m_all means that everything opened; Find and Positions test it
    // alone.
    p.m_all = new ClAllDocuments(*ids);
    return true;
}

// An empty answer can mean that the base is not open, that the text did not parse or that nothing
// was found; the caller cannot tell these apart.
std::vector<ClDocId> ClCompiledBase::Find(const std::string& text, uint32_t refine)
{
    ClFndQueryText query;
    if (!m_parts->m_all || !m_parts->Parse(&query, text, refine))
        return {};
    ClFind find(static_cast<ISchDateFind*>(m_parts->m_all), query.m_Query);
    // The array that Find answers belongs to this call, and the documents are copied out before it
    // goes.
    std::unique_ptr<ClDocIdArr> found(find.Find(nullptr));
    if (!found)
        return {};
    return std::vector<ClDocId>(found->GetData(), found->GetData() + found->GetSize());
}

std::vector<uint32_t> ClCompiledBase::Positions(const std::string& text, const ClDocId& id, uint32_t refine)
{
    ClFndQueryText query;
    A_COORD coords;
    // Any answer other than 1 from GetCoordinates is taken as no positions in this document.
    if (!m_parts->m_all || !m_parts->Parse(&query, text, refine) || query.GetCoordinates(id, &coords, 0) != 1)
        return {};
    coords.Compress();
    std::vector<uint32_t> positions;
    for (INT_PTR i = 0; i < coords.GetSize(); ++i)
        positions.push_back(coords[i]);
    return positions;
}

bool ClVerifyBase(const std::string& iniPath, const std::string& section, int samples, ClCompileSink* sink)
{
    // The configuration must lie in the base's root folder: the databases, "Morph" and "Files" are
    // all looked for beside it.
    const std::string root = fs::path(iniPath).parent_path().string();
    // Damaged files end the check here, before the engine opens them.
    if (!CheckFiles(root, sink))
        return false;
    ClCompiledBase base;
    if (!base.Open(iniPath, section)) {
        sink->Log(kCompileError, "собранная база не открывается");
        return false;
    }
    ClDocIdArr* all = base.Attributes()->GetAllDocsArray();
    const INT_PTR count = all ? all->GetSize() : 0;
    bool sound = true;
    int checked = 0;
    // With 1000 documents and 30 samples the step is 33 and documents 0, 33, 66 and so on are
    // tried; with fewer documents than samples it is 1. Only pages with usable words count as
    // checked, so a skipped page may be made up for by a later one. With samples 0 the loop ends
    // before the division.
    for (INT_PTR i = 0; i < count && checked < samples; ++i) {
        // Spread over the base: every step-th document.
        const INT_PTR step = std::max<INT_PTR>(1, count / samples);
        if (i % step != 0)
            continue;
        ClDocId id = (*all)[i];
        const std::string path = base.Attributes()->GetAttribByDocId(id, ATTR_ID_PATH, 0);
        // The page as the program finds it: its stored name is a Windows
        // path, whose case need not be the file's.
        std::string host = root + "/Files/" + AnsiToUtf8(path);
        // This plain translation, "a\b.htm" to "Files/a/b.htm" under the root, is used only when
        // the Windows lookup below does not resolve the name.
        std::replace(host.begin(), host.end(), '\\', '/');
        std::string winRoot;
        std::string resolved;
        if (WinPathFromHost(root, &winRoot) && WinResolvePath((winRoot + "\\Files\\" + path).c_str(), &resolved) == 0)
            host = resolved;
        std::string page;
        // An unreadable page fails the base, but the loop goes on so that one run reports every
        // bad sample.
        if (const int err = ClReadBaseFile(host, &page); err != 0) {
            sink->Log(kCompileError, ClBaseFileError("страница не читается", host, err));
            sound = false;
            continue;
        }
        const std::vector<std::string> words = TitleWordsInText(page);
        // Such a page proves nothing either way, so it is neither counted nor an error.
        if (words.empty())
            continue;
        ++checked;
        // One word that leads back to the page is enough, and the search stops there. Documents
        // are matched by GetArtId alone, not by the whole ClDocId.
        const bool found = std::any_of(words.begin(), words.end(),
                                       [&](const std::string& word) {
                                           const std::vector<ClDocId> found = base.Find(word);
                                           return std::any_of(found.begin(), found.end(), [&](const ClDocId& f) {
                                               return f.GetArtId() == id.GetArtId();
                                           });
                                       });
        if (!found) {
            sink->Log(kCompileError, "страница не находится по словам заголовка: " + path);
            sound = false;
        }
    }
    // Logged after failures too. The count covers the pages searched for, found or not, and may be
    // 0 while the answer is still true.
    sink->Log(kCompileInfo, "проверено страниц поиском: " + std::to_string(checked));
    return sound;
}
