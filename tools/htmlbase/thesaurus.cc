#include "tools/htmlbase/thesaurus.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "engine/fndsyn.h"
#include "engine/fndsynobj.h"
#include "engine/fndsyntree.h"
#include "platform/win/codepage.h"
#include "platform/win/winpath.h"
#include "tools/htmlbase/wordresolver.h"

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// Packed bytes of a leaf and of an operator.
constexpr size_t kLeafBytes = 5;
constexpr size_t kOperatorBytes = 1;

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The words of one synonym: its parenthesised remarks dropped, split at
// blanks; empty when a word has no Windows-1251 form.
std::vector<std::string> SynonymWords(std::string_view text)
{
    std::string plain;
    int depth = 0;
    for (char c : text) {
        if (c == '(')
            ++depth;
        else if (c == ')')
            depth = depth > 0 ? depth - 1 : 0;
        else if (depth == 0)
            plain += c;
    }
    std::vector<std::string> words;
    std::istringstream in(plain);
    std::string word;
    while (in >> word) {
        bool lossless = true;
        std::string ansi = Utf8ToAnsi(word, &lossless);
        if (!lossless)
            return {};
        words.push_back(std::move(ansi));
    }
    return words;
}

// A line of the text, without its end; false at the end.
bool NextLine(std::string_view* text, std::string_view* line)
{
    if (text->empty())
        return false;
    const size_t end = text->find('\n');
    *line = text->substr(0, end);
    text->remove_prefix(end == std::string_view::npos ? text->size() : end + 1);
    return true;
}

std::unique_ptr<ClFndSynTree> OrOfIds(const std::vector<ClWordIndexId>& ids)
{
    auto tree = std::make_unique<ClFndSynTree>(new ClFndSynObj(ids[0].m_high, ids[0].m_low, false));
    for (size_t i = 1; i < ids.size(); ++i)
        *tree |= new ClFndSynTree(new ClFndSynObj(ids[i].m_high, ids[i].m_low, false));
    return tree;
}

// The or of an entry's indexed synonyms within the packed limit; null when
// none is indexed.
std::unique_ptr<ClFndSynTree> SynonymTree(const ClThesaurusEntry& entry, ClWordResolver* words)
{
    std::unique_ptr<ClFndSynTree> tree;
    size_t packed = 0;
    for (const std::vector<std::string>& synonym : entry.m_synonyms) {
        std::vector<std::vector<ClWordIndexId>> parts;
        size_t bytes = 0;
        for (const std::string& word : synonym) {
            parts.push_back(words->IndexedIds(word));
            if (parts.back().empty())
                break;
            bytes += parts.back().size() * (kLeafBytes + kOperatorBytes);
        }
        if (parts.empty() || parts.back().empty())
            continue;
        if (packed + bytes + kOperatorBytes > ClFndSynTree::kMaxPacked)
            break;
        std::unique_ptr<ClFndSynTree> one = OrOfIds(parts[0]);
        for (size_t i = 1; i < parts.size(); ++i)
            *one += OrOfIds(parts[i]).release();
        if (tree)
            *tree |= one.release();
        else
            tree = std::move(one);
        packed += bytes + kOperatorBytes;
    }
    return tree;
}

}  // namespace

bool ClReadThesaurus(std::string_view text, std::vector<ClThesaurusEntry>* entries, std::string* why)
{
    entries->clear();
    if (text.substr(0, kBom.size()) == kBom)
        text.remove_prefix(kBom.size());
    std::string_view line;
    if (!NextLine(&text, &line) || Trim(line) != "UTF-8") {
        *why = "первая строка тезауруса не \"UTF-8\"";
        return false;
    }
    while (NextLine(&text, &line)) {
        line = Trim(line);
        const size_t bar = line.find('|');
        if (line.empty() || bar == std::string_view::npos)
            continue;
        long count = 0;
        const std::string_view number = line.substr(bar + 1);
        for (char c : number) {
            if (c < '0' || c > '9' || count > 100000) {
                count = -1;
                break;
            }
            count = count * 10 + (c - '0');
        }
        if (count < 0 || number.empty())
            continue;
        ClThesaurusEntry entry;
        const std::vector<std::string> head = SynonymWords(line.substr(0, bar));
        const bool usable = head.size() == 1;
        if (usable)
            entry.m_word = head[0];
        for (long i = 0; i < count && NextLine(&text, &line); ++i) {
            // "(part of speech)|synonym|synonym|..."
            std::string_view rest = Trim(line);
            size_t cut = rest.find('|');
            if (cut == std::string_view::npos)
                continue;
            rest.remove_prefix(cut + 1);
            while (!rest.empty()) {
                cut = rest.find('|');
                std::vector<std::string> synonym = SynonymWords(rest.substr(0, cut));
                if (!synonym.empty())
                    entry.m_synonyms.push_back(std::move(synonym));
                rest.remove_prefix(cut == std::string_view::npos ? rest.size() : cut + 1);
            }
        }
        if (usable && !entry.m_synonyms.empty())
            entries->push_back(std::move(entry));
    }
    return true;
}

bool ClWriteSynonyms(const std::string& path, const std::string& folder, ClWordResolver* words, ClCompileSink* sink,
                     ClThesaurusFigures* figures)
{
    std::string win;
    ClFndSyn syn;
    if (!WinPathFromHost(folder, &win) || !syn.Create(win.c_str())) {
        sink->Log(kCompileError, "словарь синонимов не создан");
        return false;
    }
    std::vector<ClThesaurusEntry> entries;
    if (!path.empty()) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string why;
        if (!in)
            sink->Log(kCompileWarning, "тезаурус не читается: " + Utf8ToAnsi(path));
        else if (!ClReadThesaurus(text.str(), &entries, &why))
            sink->Log(kCompileWarning, why + ": " + Utf8ToAnsi(path));
    }
    for (const ClThesaurusEntry& entry : entries) {
        const std::vector<ClWordIndexId> heads = words->KitIds(entry.m_word);
        if (heads.empty())
            continue;
        const std::unique_ptr<ClFndSynTree> tree = SynonymTree(entry, words);
        if (!tree)
            continue;
        std::vector<ClFndSynObj> objs;
        for (const ClWordIndexId& id : heads)
            objs.emplace_back(id.m_high, id.m_low, false);
        if (!syn.Add(objs.data(), static_cast<int>(objs.size()), *tree)) {
            sink->Log(kCompileError, "синонимы не записаны: " + entry.m_word);
            return false;
        }
        ++figures->m_added;
    }
    if (!syn.Close()) {
        sink->Log(kCompileError, "словарь синонимов не записан");
        return false;
    }
    return true;
}
