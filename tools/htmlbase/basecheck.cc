/*
 * Checks a compiled base folder in two stages and gathers each finding as a line of text.
 * ClCheckBase first runs the stand-alone checkers over the databases and word indexes in the
 * sub-folders, then opens the base through the engine and compares what the open base knows with
 * the files on disk. The engine opens a scratch copy of the configuration, so the base's own one
 * is not rewritten. A failed check does not stop the ones after it: each adds its lines to the
 * shared problem list, and the results are joined into one answer. The engine's error chain is
 * cleared around its calls, so old errors do not show up in a later report.
 */
#include "tools/htmlbase/basecheck.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "classlib/services/errchain.h"
#include "engine/attrib/accessdocattrib.h"
#include "engine/folders/accessfolder.h"
#include "engine/baseopen/accmultydb.h"
#include "engine/attrib/attrlistfiles.h"
#include "engine/wordindex/fndsynfile.h"
#include "engine/wordindex/fndsyntree.h"
#include "platform/win/codepage.h"
#include "platform/win/osenv.h"
#include "platform/win/winpath.h"
#include "tools/checker.h"
#include "tools/checkwordindex.h"
#include "tools/htmlbase/baseconfig.h"
#include "tools/htmlbase/basefiles.h"
#include "tools/htmlbase/baseswap.h"
#include "tools/htmlbase/baseverify.h"
#include "tools/htmlbase/chaincodes.h"

namespace {

// The size test must come first, since a text shorter than the ending would put the start iterator
// before the text. The casts matter because tolower is undefined for negative char values, which
// bytes of non-ASCII names can be.
bool EndsWithNoCase(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() &&
           std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                  std::tolower(static_cast<unsigned char>(b)); });
}

// A trailing slash would give an empty name, so ClCheckBase strips it before this is used.
std::string Name(const std::string& folder)
{
    const size_t slash = folder.find_last_of('/');
    return slash == std::string::npos ? folder : folder.substr(slash + 1);
}

// The value of a key as the base's configuration writes it ("KEY = VALUE").
std::string KeyValue(const std::string& text, const std::string& key)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(key, 0) != 0)
            continue;
        const size_t equals = line.find('=');
        // Only spaces may stand between the key and its equals sign, so a longer key with the same
        // start is passed over: for "DbRootPath2 = x" the first non-space after the ten letters is
        // the "2" at 10, while the sign is at 12.
        if (equals == std::string::npos || line.find_first_not_of(' ', key.size()) != equals)
            continue;
        std::string value = line.substr(equals + 1);
        // For a value of spaces alone the search gives npos, and the erase then empties the
        // string.
        value.erase(0, value.find_first_not_of(' '));
        // getline cuts at the line feed only, so a line ending in CR LF still carries its CR here.
        while (!value.empty() && (value.back() == '\r' || value.back() == ' '))
            value.pop_back();
        return value;
    }
    return {};
}

// Every record database and word index in the folder's sub-folders.
bool CheckParts(const std::string& folder, std::vector<std::string>* problems)
{
    ClOsEnv& env = ClOsEnv::Current();
    std::vector<ClOsDirEntry> stores;
    if (env.ListDir(folder, &stores) != 0) {
        problems->push_back(folder + ": cannot be listed");
        return false;
    }
    // Sorted by name, so sub-folders are reported in the same order whatever order the system
    // lists them in.
    std::sort(stores.begin(), stores.end(), [](const auto& a, const auto& b) { return a.m_name < b.m_name; });
    bool sound = true;
    for (const ClOsDirEntry& store : stores) {
        std::vector<ClOsDirEntry> files;
        if (!store.m_isDir || env.ListDir(folder + "/" + store.m_name, &files) != 0)
            continue;
        const std::string inner = folder + "/" + store.m_name;
        for (const ClOsDirEntry& file : files) {
            if (!file.m_isDir && EndsWithNoCase(file.m_name, ".DBS"))
                sound = ClCheckDatabase(inner + "/" + file.m_name, problems) && sound;
            else if (!file.m_isDir && file.m_name == "Morph.voc")
                sound = ClCheckWordIndex(inner, problems) && sound;
        }
    }
    return sound;
}

// "Docid.dat" holds exactly what the records say it must.
bool CheckDocumentList(ACCESS_DOC_ATTRIBUTES* attributes, std::vector<std::string>* problems)
{
    std::string host;
    std::string listed;
    if (WinResolvePath(attributes->GetFullDBName("Docid.dat"), &host) != 0 || ClReadBaseFile(host, &listed) != 0)
        return true;  // a missing list is built from the records at the next open
    const ClDocIdArr* records = attributes->CreateAllDocsArray();
    // With no records array the expected content is empty, so only an empty list file passes.
    const std::string expected = records ? EncodeDocIdFile(*records) : std::string();
    CleareError();
    if (listed == expected)
        return true;
    // If one content is the start of the other, this stops at the shorter length, and the entry
    // reported is the first one not wholly in both.
    size_t differs = 0;
    while (differs < listed.size() && differs < expected.size() && listed[differs] == expected[differs])
        ++differs;
    problems->push_back(host + ": lists " + std::to_string(listed.size() / kDocIdEntrySize) + " documents in " +
                        std::to_string(listed.size()) + " bytes, the records " +
                        std::to_string(expected.size() / kDocIdEntrySize) + "; they part at entry " +
                        std::to_string(differs / kDocIdEntrySize));
    return false;
}

// Every record of "Synonym.dat" is named by an entry of an index: the
// compiler indexes each record it writes, and a record that none names is
// one an index lost (the open cannot tell: what is left is in order and
// names records), so the query path finds fewer synonyms.
bool CheckSynonymRecordsNamed(const std::string& folder, const std::vector<size_t>& starts,
                              std::vector<std::string>* problems)
{
    std::vector<size_t> named;
    for (const char* index : {"/SynDict.ind", "/SynHier.ind"}) {
        std::string bytes;
        if (ClReadBaseFile(folder + index, &bytes) != 0)
            continue;  // a missing index names nothing
        for (size_t at = 0; at + kSynEntrySize <= bytes.size(); at += kSynEntrySize)
            named.push_back(SynEntryOffset(reinterpret_cast<const BYTE*>(bytes.data()) + at));
    }
    // The binary search below needs this order. Offsets named by several entries may repeat
    // without harm.
    std::sort(named.begin(), named.end());
    size_t unnamed = 0;
    size_t first = 0;
    for (const size_t start : starts) {
        // The count goes up only when the search fails, and the first offset is kept only on the
        // step from 0 to 1. With starts 0, 40, 90 and only 40 named, the report says 2 of 3, the
        // first at 0.
        if (!std::binary_search(named.begin(), named.end(), start) && unnamed++ == 0)
            first = start;
    }
    if (unnamed == 0)
        return true;
    problems->push_back(folder + "/Synonym.dat: " + std::to_string(unnamed) + " of its " +
                        std::to_string(starts.size()) + " records named by no entry of SynDict.ind or SynHier.ind, " +
                        "the first at " + std::to_string(first));
    return false;
}

// Every word the synonym expressions name is a word of the index, and
// every expression is named by an index entry.
bool CheckSynonymWords(const std::string& folder, ACCESS_FOLDER* words, std::vector<std::string>* problems)
{
    std::string data;
    if (ClReadBaseFile(folder + "/Synonym.dat", &data) != 0)
        return true;  // the engine's open has said what is missing
    size_t missing = 0;
    std::string first;
    std::vector<size_t> starts;
    for (size_t at = 0; at + kSynRecordHeader <= data.size();) {
        const auto* record = reinterpret_cast<const BYTE*>(data.data()) + at;
        const size_t length = SynRecordLength(record);
        // Written as a subtraction so that a huge length cannot overflow a sum; the loop condition
        // already ensures that the header fits. A record cut short ends the walk and is not
        // counted among the starts.
        if (data.size() - at - kSynRecordHeader < length)
            break;
        starts.push_back(at);
        std::unique_ptr<ClFndSynTree> tree(ClFndSynTree::UnPack(record + kSynRecordHeader, length));
        // A record that does not unpack gives no tree and so no leaves to look up, but its start
        // is still recorded.
        for (const ClFndSynObj* leaf : tree ? tree->Leaves() : std::vector<const ClFndSynObj*>{}) {
            if (!words->CheckFolderId(REF_BOOK_ID(sBOOK_ID{leaf->m_high, leaf->m_low}))) {
                if (missing++ == 0)
                    first = "(" + std::to_string(leaf->m_high) + ", " + std::to_string(leaf->m_low) + ") in the record at " +
                            std::to_string(at);
            }
        }
        at += kSynRecordHeader + length;
    }
    CleareError();
    // Run before the missing words are judged, so that both kinds of problem are reported in one
    // pass.
    const bool named = CheckSynonymRecordsNamed(folder, starts, problems);
    if (missing == 0)
        return named;
    problems->push_back(folder + "/Synonym.dat: " + std::to_string(missing) +
                        " words of its expressions are not in the word index, the first " + first);
    return false;
}

// The base opened as the engine opens it, and what only the open base shows.
bool CheckOpenBase(const std::string& folder, std::vector<std::string>* problems)
{
    const std::string name = Name(folder);
    const std::string iniPath = folder + "/" + name + ".ini";
    std::string ini;
    std::string here;
    if (ClReadBaseFile(iniPath, &ini) != 0 || !WinPathFromHost(folder, &here)) {
        problems->push_back(iniPath + ": the base's configuration cannot be read");
        return false;
    }
    // A private copy naming this folder, wherever the base was compiled.
    const std::string root = KeyValue(ini, "DbRootPath");
    // An empty root is skipped because it would match at every position. The search resumes after
    // the inserted text: if the new path contains the old root, as "D:\base\copy" contains
    // "D:\base", searching from the same place would never end.
    for (size_t at = root.empty() ? std::string::npos : ini.find(root); at != std::string::npos;
         at = ini.find(root, at + here.size()))
        ini.replace(at, root.size(), here);
    // An unset or empty TMPDIR falls back to /tmp.
    const char* tmp = std::getenv("TMPDIR");
    std::string scratch;
    if (ClOsEnv::Current().MakeTempDir(tmp && *tmp ? tmp : "/tmp", "orvdbcheck-", &scratch) != 0 ||
        ClWriteBaseFile(scratch + "/" + name + ".ini", ini) != 0) {
        problems->push_back(iniPath + ": no private copy of the configuration can be made");
        return false;
    }
    bool sound = true;
    {
        // The inner block destroys the base before the scratch folder holding its configuration is
        // removed.
        ClCompiledBase base;
        // Cleared here so that the codes reported on failure come from this open.
        CleareError();
        if (!base.Open(scratch + "/" + name + ".ini", ClBaseIniSection(Utf8ToAnsi(name)))) {
            problems->push_back(folder + ": the engine does not open the base (errors " + ClChainCodes() + ")");
            sound = false;
        } else {
            sound = CheckDocumentList(base.Attributes(), problems) && sound;
            ACCESS_FOLDER* words = nullptr;
            if (SUCCEEDED(base.Db()->hGetAccFldr(kBaseAttrWord, &words)) && words) {
                std::vector<ClOsDirEntry> parts;
                (void)ClOsEnv::Current().ListDir(folder, &parts);
                ClOsFileInfo info;
                for (const ClOsDirEntry& part : parts) {
                    const std::string inner = folder + "/" + part.m_name;
                    // A sub-folder is checked for synonyms only if it holds SynDict.ind.
                    if (part.m_isDir && ClOsEnv::Current().Stat(inner + "/SynDict.ind", &info) == 0)
                        sound = CheckSynonymWords(inner, words, problems) && sound;
                }
                // The word folder is released while the base that gave it is still open.
                words->Release();
            }
        }
        CleareError();
    }
    (void)ClRemoveTree(scratch);
    return sound;
}

}  // namespace

// A base is recognised by a plain file named after its folder: "/data/Law" needs "Law.def" inside.
// Trailing slashes are cut from the name first, since the file name part of "/data/Law/" is empty.
bool ClIsBaseFolder(const std::string& folder)
{
    std::string name = folder;
    while (name.size() > 1 && name.back() == '/')
        name.pop_back();
    name = std::filesystem::path(name).filename().string();
    ClOsFileInfo info;
    return ClOsEnv::Current().Stat(folder + "/" + name + ".def", &info) == 0 && !info.m_isDir;
}

bool ClCheckBase(const std::string& path, std::vector<std::string>* problems)
{
    std::error_code error;
    // The base's name is taken from its folder, so a path such as "." must become a full one.
    // Normalising "/data/Law/." leaves "/data/Law/", hence the loop that follows.
    std::string folder = std::filesystem::absolute(path, error).lexically_normal().string();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    // Kept in a variable, and the open check put left of the &&, so that both stages run and
    // report even if the first fails.
    const bool parts = CheckParts(folder, problems);
    return CheckOpenBase(folder, problems) && parts;
}
