#include "tools/htmlbase/basecompiler.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <system_error>
#include <vector>

#include "common/model/htmlpagesave.h"
#include "engine/wordindex/morphfiles.h"
#include "platform/win/codepage.h"
#include "platform/win/osenv.h"
#include "platform/win/profile.h"
#include "platform/win/winpath.h"
#include "recdb/dbdatabasemm.h"
#include "tools/basemaker.h"
#include "tools/htmlbase/baseconfig.h"
#include "tools/htmlbase/basefiles.h"
#include "tools/htmlbase/basefill.h"
#include "tools/htmlbase/baseinstall.h"
#include "tools/htmlbase/baseswap.h"
#include "tools/htmlbase/basetexts.h"
#include "tools/htmlbase/baseverify.h"
#include "tools/htmlbase/pagecharset.h"
#include "tools/htmlbase/pagewords.h"
#include "tools/htmlbase/thesaurus.h"
#include "tools/htmlbase/wordresolver.h"
#include "tools/wordindexstream.h"

namespace fs = std::filesystem;

namespace {

// The stores of a base: folder, schema and store name.
const struct {
    const char* m_folder;
    const char* m_schema;
    const char* m_name;
} kStores[] = {{"Attrib", "attrib", "Attrib"},   {"Rub", "refbook", "RefBook"}, {"Portf", "portfol", "Portfol"},
               {"Marks", "bookmrk", "BookMrk"}, {"Hist", "search", "Search"}};

// The sub-document of a page's heading words.
constexpr uint32_t kHeadingField = 1;
// Pages between two reports of the running figures.
constexpr int kFiguresEvery = 64;
constexpr uint16_t kCompileCachePages = 1024;

std::string WinPathOf(const std::string& host)
{
    std::string win;
    return WinPathFromHost(host, &win) ? win : std::string();
}

// Reads the whole file into *bytes, reusing its room: one buffer serves
// every page, so pages of all sizes leave no scattered free memory behind.
bool ReadHostFile(const std::string& path, std::string* bytes)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff size = in.tellg();
    if (size < 0)
        return false;
    bytes->resize(static_cast<size_t>(size));
    in.seekg(0);
    in.read(bytes->data(), size);
    return in.gcount() == size;
}

// The compile step's keys that compile the base again as this request
// does: its roots (PAGES relative to FOLDER, left out when they are the
// same), its thesaurus and its check; lines end in CR LF. A folder or
// thesaurus without a Windows path cannot be named and is left out.
std::string CompileKeysOf(const ClHtmlBaseRequest& request)
{
    std::string keys;
    int n = 0;
    for (const ClHtmlRoot& root : request.m_roots) {
        const std::string folder = WinPathOf(root.m_folder);
        if (folder.empty())
            continue;
        keys += "Root" + std::to_string(++n) + " = " + root.m_title + "=" + folder;
        const fs::path pages = fs::path(root.m_pages).lexically_relative(root.m_folder);
        if (!pages.empty() && pages != ".")
            keys += "," + Utf8ToAnsi(pages.string());
        keys += "\r\n";
    }
    const std::string thesaurus = request.m_thesaurus.empty() ? std::string() : WinPathOf(request.m_thesaurus);
    if (!thesaurus.empty())
        keys += "Thesaurus = " + thesaurus + "\r\n";
    if (request.m_verify > 0)
        keys += "Verify = " + std::to_string(request.m_verify) + "\r\n";
    if (request.m_installed)
        keys += "Installed = 1\r\n";
    return keys;
}

class ClBaseBuild {
public:
    ClBaseBuild(const ClHtmlBaseRequest& request, ClCompileSink* sink, ClCompileFigures* figures)
        : m_request(request), m_sink(sink), m_figures(figures)
    {
    }
    ~ClBaseBuild()
    {
        if (!m_fresh.empty())
            (void)ClRemoveTree(m_fresh);
    }
    ClCompileResult Run();

private:
    bool Fail(const std::string& what)
    {
        m_sink->Log(kCompileError, what);
        return false;
    }
    // A whole file of the fresh base written and closed; false after a logged error.
    bool WriteFile(const std::string& path, const std::string& bytes);
    bool MakeFolders(const std::string& path);
    bool MakeFolder();
    // What a base compiled again keeps: its id and its editable part.
    void KeepFromOldBase();
    bool MakeStores();
    // The base's ini file: naming root (Windows path), and for filling with every store writable.
    bool WriteConfiguration(const std::string& rootWin, bool forFilling);
    bool WriteBaseFiles();
    // Everything the fresh base holds made durable, then checked as users open it.
    bool SyncAndVerify();
    // A file copied (a page converted) and a page's words and values added.
    bool AddFile(const ClSourceFile& file, ClBaseFiller* filler, ClWordResolver* words);
    bool WriteIndex(ClWordResolver* words);
    bool WriteSourceList(const ClSourceFiles& files);

    const ClHtmlBaseRequest& m_request;
    ClCompileSink* m_sink;
    ClCompileFigures* m_figures;
    std::string m_target;  // absolute host path
    std::string m_name;    // Windows-1251
    std::string m_iniName;  // host name of NAME.ini
    std::string m_installation;  // Windows path; empty outside an installation
    std::string m_dbid;
    std::string m_editable;  // NAMEE.ini
    std::string m_fresh;   // host path, removed unless swapped in
    std::string m_freshWin;
    std::unique_ptr<ClWordIndexWriter> m_index;
    uint32_t m_nextPage = 1;
    std::string m_fileBytes;  // the file AddFile works on
    std::string m_pageBytes;  // and its page in Windows-1251
};

bool ClBaseBuild::WriteFile(const std::string& path, const std::string& bytes)
{
    const int err = ClWriteBaseFile(path, bytes);
    return err == 0 || Fail(ClBaseFileError("файл не записан", path, err));
}

bool ClBaseBuild::MakeFolders(const std::string& path)
{
    const int err = ClMakeBaseFolders(path);
    return err == 0 || Fail(ClBaseFileError("папка не создана", path, err));
}

// Whether a folder may be replaced by a base: missing, empty, or a base of
// this name (holding NAME.ini).
bool MayReplace(const std::string& target)
{
    ClOsEnv& env = ClOsEnv::Current();
    ClOsFileInfo info;
    int err = env.Stat(target, &info);
    if (err == ENOENT)
        return true;
    if (err != 0 || !info.m_isDir)
        return false;
    std::vector<ClOsDirEntry> entries;
    if (env.ListDir(target, &entries) != 0)
        return false;
    const std::string ini = fs::path(target).filename().string() + ".ini";
    return entries.empty() || env.Stat(target + "/" + ini, &info) == 0;
}

bool ClBaseBuild::MakeFolder()
{
    std::error_code error;
    m_target = fs::absolute(m_request.m_target, error).lexically_normal().string();
    while (m_target.size() > 1 && m_target.back() == '/')
        m_target.pop_back();
    const fs::path target(m_target);
    bool lossless = true;
    m_name = Utf8ToAnsi(target.filename().string(), &lossless);
    if (m_name.empty() || !lossless)
        return Fail("имя папки базы без формы в Windows-1251: " + Utf8ToAnsi(m_target));
    if (WinPathOf(m_target).empty())
        return Fail("папка базы вне дисков: " + Utf8ToAnsi(m_target));
    if (m_request.m_installed) {
        if (!ClIsInstallationBaseFolder(m_target))
            return Fail("база установки лежит не в папке Database: " + Utf8ToAnsi(m_target));
        m_installation = WinPathOf(target.parent_path().parent_path().string());
        // An installation's first base makes its "Database" folder.
        if (!MakeFolders(target.parent_path().string()))
            return false;
    }
    m_iniName = target.filename().string() + ".ini";
    // The old base is removed once replaced: a folder that holds anything
    // but a base of this name is never taken for one.
    if (!MayReplace(m_target))
        return Fail("на месте базы лежит не база: " + Utf8ToAnsi(m_target));
    std::string made;
    const int err = ClOsEnv::Current().MakeTempDir(target.parent_path().string(),
                                                   "." + target.filename().string() + ".new-", &made);
    if (err != 0)
        return Fail("не создана папка рядом с базой: " + Utf8ToAnsi(target.parent_path().string()));
    m_fresh = made;
    // Made private; the base gets the modes of any new folder.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    (void)::chmod(m_fresh.c_str(), 0777 & ~mask);
    m_freshWin = WinPathOf(m_fresh);
    return !m_freshWin.empty() || Fail("папка сборки вне дисков");
}

void ClBaseBuild::KeepFromOldBase()
{
    m_dbid = ClNewBaseId();
    std::string text;
    std::string id;
    if (WinReadProfileFile(m_target + "/" + m_iniName, &text) == 0 &&
        WinProfileFind(text.data(), text.data() + text.size(), ClBaseIniSection(m_name), "DBID", &id) &&
        id.size() == m_dbid.size() && id.front() == '{' && id.back() == '}')
        m_dbid = id;
    const std::string editable = m_target + "/" + fs::path(m_target).filename().string() + "E.ini";
    if (!ReadHostFile(editable, &m_editable)) {
        ClBaseConfigValues values;
        values.m_installation = m_installation;
        m_editable = ClBaseEditableIniText(values);
    }
}

bool ClBaseBuild::MakeStores()
{
    for (const auto& store : kStores) {
        if (!MakeFolders(m_fresh + "/" + store.m_folder))
            return false;
        ClBaseRequest base;
        base.m_schemaText = ClBaseSchemaText(store.m_schema);
        base.m_folder = m_freshWin + "\\" + store.m_folder;
        base.m_name = store.m_name;
        std::string why;
        if (!ClMakeBase(base, &why))
            return Fail(std::string("хранилище ") + store.m_folder + " не создано: " + why);
    }
    for (const char* folder : {"Morph", "Syn", "Dict", "Files"}) {
        if (!MakeFolders(m_fresh + "/" + folder))
            return false;
    }
    return WriteFile(m_fresh + "/Dict/ru", "");
}

bool ClBaseBuild::WriteConfiguration(const std::string& rootWin, bool forFilling)
{
    ClBaseConfigValues values;
    values.m_name = m_name;
    values.m_dbid = m_dbid;
    values.m_root = rootWin;
    values.m_installation = m_installation;
    values.m_compileKeys = CompileKeysOf(m_request);
    std::string text = ClBaseIniText(values);
    // Every store opened for writing (unless the editable part says so
    // already: a key twice in a section is reported).
    if (forFilling && m_editable.find("OrvDbEditMode") == std::string::npos) {
        const std::string header = "[" + ClBaseIniSection(m_name) + "]\r\n";
        const size_t at = text.find(header);
        if (at != std::string::npos)
            text.insert(at + header.size(), "OrvDbEditMode = 1\r\n");
    }
    if (!WriteFile(m_fresh + "/" + m_iniName, text))
        return false;
    return forFilling ||
           WriteFile(m_fresh + "/" + fs::path(m_target).filename().string() + ".stp", ClBaseSetupText(values));
}

bool ClBaseBuild::WriteBaseFiles()
{
    const std::string stem = m_fresh + "/" + fs::path(m_target).filename().string();
    return WriteFile(stem + ".def", ClBaseDefinitionText()) && WriteFile(stem + "E.ini", m_editable) &&
           WriteFile(m_fresh + "/Attrib/SName.dat",
                     std::string(reinterpret_cast<const char*>(kEmptySortFile), sizeof kEmptySortFile));
}

bool ClBaseBuild::AddFile(const ClSourceFile& file, ClBaseFiller* filler, ClWordResolver* words)
{
    const std::string copy = m_fresh + "/Files/" + file.m_copy;
    if (!MakeFolders(fs::path(copy).parent_path().string()))
        return false;
    std::string& bytes = m_fileBytes;
    if (!ReadHostFile(file.m_source, &bytes)) {
        m_sink->Log(kCompileWarning, "файл не читается: " + Utf8ToAnsi(file.m_source));
        return true;
    }
    ++m_figures->m_files;
    if (!file.m_page)
        return WriteFile(copy, bytes);
    std::string& page = m_pageBytes;
    std::string why;
    if (!ClPageTo1251(bytes, &page, &why)) {
        m_sink->Log(kCompileWarning, why + ": " + Utf8ToAnsi(file.m_source));
        return WriteFile(copy, bytes);
    }
    if (!WriteFile(copy, page))
        return false;
    std::vector<ClPageWord> pageWords;
    if (!ClReadPageWords(page, &pageWords, &why)) {
        m_sink->Log(kCompileWarning, why + ": " + Utf8ToAnsi(file.m_source));
        return true;
    }
    CString title;
    OvcFindHtmlTitleText(page.data(), page.size(), title);
    const uint32_t number = m_nextPage++;
    ClBasePage values;
    values.m_number = number;
    values.m_title = title.GetString();
    values.m_path = file.m_stored;
    values.m_modified = file.m_modified;
    values.m_root = file.m_root;
    values.m_folders = file.m_folders;
    if (!filler->AddPage(values))
        return false;
    ++m_figures->m_pages;

    std::map<ClWordIndexId, std::vector<uint32_t>> body;
    std::map<ClWordIndexId, std::vector<uint32_t>> heading;
    for (const ClPageWord& word : pageWords) {
        if (word.m_inTitle)
            continue;
        ++m_figures->m_words;
        for (const ClWordIndexId& id : words->Resolve(word.m_text)) {
            body[id].push_back(word.m_number);
            if (word.m_inHeading)
                heading[id].push_back(word.m_number);
        }
    }
    for (auto* field : {&body, &heading}) {
        if (field->empty())
            continue;
        ClWordIndexDocument document;
        document.m_document = number;
        document.m_field = field == &body ? 0 : kHeadingField;
        document.m_words.reserve(field->size());
        for (auto& [id, positions] : *field)
            document.m_words.push_back({id, std::move(positions)});
        if (m_index->AddDocument(document, &why) != 0)
            return Fail("словарь слов не построен: " + why);
    }
    return true;
}

bool ClBaseBuild::WriteIndex(ClWordResolver* words)
{
    m_figures->m_distinctWords = words->DistinctWords();
    std::string why;
    if (m_index->Finish(words->TakeWords(), &why) != 0)
        return Fail("словарь слов не записан: " + why);
    for (const char* name :
         {kMorphVocName, kMorphDi1Name, kMorphDi2Name, kMorphWrdName, kMorphDlsName, kMorphCrdName}) {
        ClOsFileInfo info;
        if (ClOsEnv::Current().Stat(m_fresh + "/Morph/" + name, &info) == 0)
            m_figures->m_indexBytes += info.m_size;
    }
    return true;
}

bool ClBaseBuild::WriteSourceList(const ClSourceFiles& files)
{
    const std::string path = m_fresh + "/Sources.lsp";
    ClBaseFileWriter list(path);
    for (size_t i = 0; i < files.Size(); ++i) {
        const std::string win = WinPathOf(files.Source(i));
        if (!win.empty()) {
            list.Append(win);
            list.Append("\r\n");
        }
    }
    const int err = list.Close();
    return err == 0 || Fail(ClBaseFileError("файл не записан", path, err));
}

ClCompileResult ClBaseBuild::Run()
{
    // The stores are written once, front to back: a small page cache does
    // (refused, and harmless, when a cache exists already).
    (void)MM::SetSizeCache(kCompileCachePages);
    if (!MakeFolder())
        return ClCompileResult::kFailed;
    KeepFromOldBase();
    // Filled through a configuration naming the fresh folder; the one kept
    // names the target.
    if (!MakeStores() || !WriteBaseFiles() || !WriteConfiguration(m_freshWin, true))
        return ClCompileResult::kFailed;

    m_sink->SetText("Просмотр папок");
    ClSourceFiles files = ClScanRoots(m_request.m_roots, m_sink);
    const int pages = files.Pages();
    m_sink->SetRange(0, pages);
    m_sink->SetPos(0);

    m_index = std::make_unique<ClWordIndexWriter>(m_fresh + "/Morph", m_request.m_indexBudget);
    ClWordResolver words;
    if (const int kit = words.Init(m_freshWin + "\\Dict\\ru"); kit != 0)
        m_sink->Log(kCompileWarning, "словоформы недоступны (код " + std::to_string(kit) +
                                         "): слова индексируются как написаны");
    {
        ClBaseFiller filler(m_sink);
        std::vector<std::string> titles;
        for (const ClHtmlRoot& root : m_request.m_roots)
            titles.push_back(root.m_title);
        if (!filler.Open(m_fresh + "/" + m_iniName, ClBaseIniSection(m_name), titles))
            return ClCompileResult::kFailed;
        m_sink->SetText("Страницы");
        int done = 0;
        for (size_t i = 0; i < files.Size(); ++i) {
            const ClSourceFile file = files.At(i);
            if (m_sink->IsStopped())
                return ClCompileResult::kStopped;
            if (!AddFile(file, &filler, &words))
                return ClCompileResult::kFailed;
            if (!file.m_page)
                continue;
            m_sink->SetPos(++done);
            if (done % kFiguresEvery == 0 || done == pages)
                m_sink->SetFigures(done, m_figures->m_words);
        }
        m_sink->SetText("Запись базы");
        if (!filler.Finish())
            return ClCompileResult::kFailed;
    }
    if (m_sink->IsStopped())
        return ClCompileResult::kStopped;
    if (!WriteIndex(&words) || !WriteSourceList(files))
        return ClCompileResult::kFailed;
    // The thesaurus is read whole: what the pages needed goes first.
    m_index.reset();
    files = ClSourceFiles();
    ClThesaurusFigures synonyms;
    if (!ClWriteSynonyms(m_request.m_thesaurus, m_fresh + "/Syn", &words, m_sink, &synonyms))
        return ClCompileResult::kFailed;
    m_figures->m_synonyms = synonyms.m_added;
    if (!SyncAndVerify() || !WriteConfiguration(WinPathOf(m_target), false))
        return ClCompileResult::kFailed;
    // The ini file naming the target is the last write: made durable with
    // the folders' entries before the exchange can make them visible.
    if (const int err = ClOsEnv::Current().SyncFileSystem(m_fresh); err != 0) {
        Fail(ClBaseFileError("база не записана на диск", m_fresh, err));
        return ClCompileResult::kFailed;
    }
    if (m_sink->IsStopped())
        return ClCompileResult::kStopped;

    m_sink->SetText("Замена базы");
    std::string why;
    if (ClSwapBase(m_fresh, m_target, &why) != 0) {
        Fail(why);
        return ClCompileResult::kFailed;
    }
    if (!why.empty())
        m_sink->Log(kCompileWarning, why);
    m_fresh.clear();
    if (!m_installation.empty()) {
        const ClInstalledBase listed{m_installation, m_name, m_dbid};
        if (!ClListInstalledBase(listed, &why)) {
            Fail(why);
            return ClCompileResult::kFailed;
        }
    }
    m_sink->Log(kCompileInfo, "страниц: " + std::to_string(m_figures->m_pages) + ", файлов: " +
                                  std::to_string(m_figures->m_files) + ", слов: " + std::to_string(m_figures->m_words) +
                                  ", разных слов: " + std::to_string(m_figures->m_distinctWords) +
                                  ", синонимов: " + std::to_string(m_figures->m_synonyms) +
                                  ", байт индекса: " + std::to_string(m_figures->m_indexBytes));
    return ClCompileResult::kDone;
}

bool ClBaseBuild::SyncAndVerify()
{
    if (m_request.m_verify <= 0)
        return true;
    // The check opens the fresh base as users will open it, read-only,
    // through a configuration naming the fresh folder: the earlier base
    // stays in place until the new one has passed.
    if (!WriteConfiguration(m_freshWin, false))
        return false;
    if (const int err = ClOsEnv::Current().SyncFileSystem(m_fresh); err != 0)
        return Fail(ClBaseFileError("база не записана на диск", m_fresh, err));
    m_sink->SetText("Проверка базы");
    return ClVerifyBase(m_fresh + "/" + m_iniName, ClBaseIniSection(m_name), m_request.m_verify, m_sink);
}

}  // namespace

ClCompileResult ClCompileHtmlBase(const ClHtmlBaseRequest& request, ClCompileSink* sink, ClCompileFigures* figures)
{
    ClCompileFigures own;
    ClBaseBuild build(request, sink, figures ? figures : &own);
    return build.Run();
}
