/*
 * Stores or-trees of synonyms in a ClFndSyn dictionary under the ids of their head words.
 * ClWriteSynonyms creates the dictionary first and reads the thesaurus second, so a text that
 * cannot be used costs a warning and leaves a dictionary without entries. For each entry it gets
 * the head's ids from the resolver and the tree from SynonymTree, and skips the entry when either
 * is empty. SynonymTree takes ids that are already indexed, so the base's words must have gone
 * through the resolver before.
 */
#include "tools/htmlbase/thesaurus.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "engine/wordindex/fndsyn.h"
#include "engine/wordindex/fndsynobj.h"
#include "engine/wordindex/fndsyntree.h"
#include "platform/win/codepage.h"
#include "platform/win/winpath.h"
#include "tools/htmlbase/wordresolver.h"

namespace {

// Packed bytes of a leaf and of an operator.
constexpr size_t kLeafBytes = 5;
constexpr size_t kOperatorBytes = 1;

std::unique_ptr<ClFndSynTree> OrOfIds(const std::vector<ClWordIndexId>& ids)
{
    // Reads ids[0] unasked, so ids must not be empty; SynonymTree drops a synonym before it gets
    // here with an empty part.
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
            // Each id counts as a leaf and one operator: words with 2 and 1 ids give 3 * 6 = 18
            // bytes, a little above the 15 of leaves and 2 of operators really needed, so the sum
            // is an upper bound.
            bytes += parts.back().size() * (kLeafBytes + kOperatorBytes);
        }
        // An empty last part means the loop stopped at a word without an indexed id; the near of
        // the others would be a different phrase.
        if (parts.empty() || parts.back().empty())
            continue;
        // The first synonym over the limit ends the tree, so the order of the list decides which
        // ones are kept.
        if (packed + bytes + kOperatorBytes > ClFndSynTree::kMaxPacked)
            break;
        std::unique_ptr<ClFndSynTree> one = OrOfIds(parts[0]);
        // The raw pointer operators take the operand over, hence release().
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
        // A query looks a word's synonyms up under the ids it resolves the
        // word into: its lexemes, or, for a word the kit does not know,
        // the id the pages gave it as written.
        std::vector<ClWordIndexId> heads = words->KitIds(entry.m_word);
        if (heads.empty())
            heads = words->IndexedIds(entry.m_word);
        if (heads.empty())
            continue;
        const std::unique_ptr<ClFndSynTree> tree = SynonymTree(entry, words);
        if (!tree)
            continue;
        // A head with two lexemes gives two objects here, both answered by the one tree.
        std::vector<ClFndSynObj> objs;
        for (const ClWordIndexId& id : heads)
            objs.emplace_back(id.m_high, id.m_low, false);
        if (!syn.Add(objs.data(), static_cast<int>(objs.size()), *tree)) {
            sink->Log(kCompileError, "синонимы не записаны: " + entry.m_word);
            return false;
        }
        ++figures->m_added;
    }
    // Close reports failure of its own, so success is known only after it.
    if (!syn.Close()) {
        sink->Log(kCompileError, "словарь синонимов не записан");
        return false;
    }
    return true;
}
