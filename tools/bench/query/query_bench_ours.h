// Our side of the query latency benchmark, as the search form runs a
// query: the sample base opened by a storage object, a query text made
// into a search object by the text search control (its word forms,
// templates, synonyms and near filter), and every document collected by
// the base's find object, each once.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

class ClDocIdArr;
struct IUnknown;

class ClOurSide {
public:
    // A word id: the high part above the low part.
    using WordId = uint64_t;

    ClOurSide();
    ~ClOurSide();
    ClOurSide(const ClOurSide&) = delete;
    ClOurSide& operator=(const ClOurSide&) = delete;

    // iniPath: the host path of the base's ini file; section: the base's;
    // textSection: the text search control's, below the base's.
    bool Open(const std::string& iniPath, const std::string& section, const std::string& textSection);
    // The number of documents in the base.
    size_t Documents() const;
    // The number of documents text finds (without: less those that text
    // finds), each document once. False when a text does not parse. With
    // idHash, a hash of the found ids in their order (document and field),
    // so that two builds can be shown to find the same.
    bool Count(const std::string& text, const std::string& without, size_t* count, uint64_t* idHash = nullptr);
    // The pages Count counts, each by its path below the base's file
    // folder as the base stores it ("ru\\a.html").
    bool FoundPages(const std::string& text, const std::string& without, std::set<std::string>* paths);
    // The ids of the base's words that a query text (Windows-1251) looks
    // for: its words' forms, templates and synonyms.
    std::set<WordId> QueryIds(const std::string& text);
    // The ids of one word of a page, without synonyms.
    std::set<WordId> WordIds(const std::string& word);
    // WordIds, remembered per word.
    const std::set<WordId>& CachedWordIds(const std::string& word);

private:
    IUnknown* TextObject(const std::string& text);
    // The find object's documents for text less those of without; null
    // when a text does not parse or the find fails. Owned by the caller.
    ClDocIdArr* FindAll(const std::string& text, const std::string& without);

    struct Parts;
    std::unique_ptr<Parts> m_parts;
    std::map<std::string, std::set<WordId>> m_cache;
};
