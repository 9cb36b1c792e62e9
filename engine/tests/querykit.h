// A small word index for query texts, written by the word-index writer into
// a fresh temporary folder and opened as the word dictionary store without
// a word-form kit, so that every query word is looked up literally
// (lower-cased). Header only: the query tests, the parser's fuzz target and
// its benchmark share it.
//
// Words (id (0, n)): a 1, b 2, c 3, d 4, e 5, стол 6, книга 7, или 8, all 9
// (in every document, a stand-in for a base's all-documents object), and
// the hundred template words tpl000 .. tpl099 (100 .. 199), so "tpl*"
// matches exactly as many words as a word may stand for, and x-1 (200), a
// hyphenated word that a query keeps whole. The synonym
// dictionary gives e the expression "c d" (c near d). Document 1 holds
// every word once; document 10 holds стол at 1 and 50 and книга at 3 and
// 100, so that only 1 and 3 stand within a near window of distance 6.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/wordindex/accessmorph.h"
#include "engine/wordindex/fndsyn.h"
#include "engine/wordindex/morphdict.h"
#include "tools/wordindexwriter.h"

namespace querytest {

class ClQueryBase {
public:
    // more: documents besides the two above (after document 10, in order);
    // alter, when given, changes the built files before they are written
    // (a test's damage).
    explicit ClQueryBase(const std::vector<ClWordIndexDocument>& more = {},
                         const std::function<void(ClWordIndexFiles*)>& alter = {})
    {
        char folder[] = "/tmp/orv-query-XXXXXX";
        if (::mkdtemp(folder) == nullptr)
            return;
        m_folder = folder;
        ClWordIndexSource source;
        uint32_t low = 1;
        for (const char* word : {"a", "b", "c", "d", "e", "стол", "книга", "или", "all"})
            Add(&source, word, low++);
        for (int i = 0; i < 100; ++i) {
            char word[16];
            std::snprintf(word, sizeof word, "tpl%03d", i);
            Add(&source, word, 100 + i);
        }
        Add(&source, "x-1", 200);
        ClWordIndexDocument all{1, 0, {}};
        uint32_t position = 1;
        for (const ClWordIndexWord& word : source.m_words)
            all.m_words.push_back({word.m_id, {position++}});
        source.m_documents.push_back(all);
        source.m_documents.push_back({10, 0, {{{0, 6}, {1, 50}}, {{0, 7}, {3, 100}}, {{0, 9}, {200}}}});
        source.m_documents.insert(source.m_documents.end(), more.begin(), more.end());
        ClWordIndexFiles files;
        std::string why;
        if (WordIndexBuild(source, &files, &why) != 0)
            return;
        if (alter)
            alter(&files);
        if (WordIndexWriteFiles(files, m_folder, &why) != 0)
            return;
        const std::string synonyms = m_folder + "/syn";
        if (!std::filesystem::create_directory(synonyms) || !WriteSynonyms(synonyms.c_str()))
            return;
        tagINIT_DICTS_PARM parm;
        parm.m_synDict = synonyms.c_str();
        m_store = new ACCESS_MORPH;
        m_store->SetInitDictsParm(&parm);
        if (m_store->_OpenDb(m_folder.c_str(), ACC_OPEN_READ, 0) != 1 || m_store->GetMorphDict(&m_dict) != S_OK)
            m_dict = nullptr;
    }
    ~ClQueryBase()
    {
        if (m_dict != nullptr)
            m_dict->Release();
        if (m_store != nullptr)
            m_store->Release();
        std::error_code ignored;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, ignored);
    }
    ClQueryBase(const ClQueryBase&) = delete;
    ClQueryBase& operator=(const ClQueryBase&) = delete;

    bool IsOpen() const { return m_dict != nullptr; }
    // The word of an id's low part, "?" for none.
    std::string Word(uint32_t low) const
    {
        const auto found = m_words.find(low);
        return found != m_words.end() ? found->second : "?";
    }

    ACCESS_MORPH* m_store = nullptr;
    MORPH_DICT* m_dict = nullptr;

private:
    static bool WriteSynonyms(const char* folder)
    {
        ClFndSyn syn;
        if (!syn.Create(folder))
            return false;
        ClFndSynTree tree(new ClFndSynObj(0, 3, false));
        tree += new ClFndSynTree(new ClFndSynObj(0, 4, false));
        const ClFndSynObj e(0, 5, false);
        return syn.Add(&e, 1, tree) == 1 && syn.Close() == 1;
    }
    void Add(ClWordIndexSource* source, const char* word, uint32_t low)
    {
        source->m_words.push_back({word, {0, low}});
        m_words[low] = word;
    }

    std::string m_folder;
    std::map<uint32_t, std::string> m_words;
};

}  // namespace querytest
