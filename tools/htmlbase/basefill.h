// Filling a fresh base's stores through the engine: the base opened for
// editing by CAccMultyDB from its configuration (the word index left
// closed), its attributes store in technical mode; one document per page
// with its title, path (the file storage's) and date; the classifier's top
// folder per root and a folder per source folder below it, each page
// attached to its own; at the end the title's sort file and "Docid.dat"
// written once, everything flushed and closed, the close checked as the
// flush is (a store whose close failed may keep a journal to roll back).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/htmlbase/compilesink.h"

class ACCESS_DOC_ATTRIBUTES;
class ACCESS_FOLDER;
class CAccMultyDB;
struct ISrvIniData;

struct ClBasePage {
    uint32_t m_number = 0;
    std::string m_title;   // Windows-1251
    std::string m_path;    // relative to the file storage's root, "\" separated
    int64_t m_modified = 0;
    int m_root = 0;
    std::vector<std::string> m_folders;
};

// The sort file's entries for no documents at all: one entry naming no
// document, as an empty sort file does not open.
extern const uint8_t kEmptySortFile[12];

class ClBaseFiller {
public:
    explicit ClBaseFiller(ClCompileSink* sink) : m_sink(sink) {}
    ~ClBaseFiller();
    ClBaseFiller(const ClBaseFiller&) = delete;
    ClBaseFiller& operator=(const ClBaseFiller&) = delete;

    // iniPath: the host path of the configuration; section: the base's;
    // titles: the roots' top folders. False after a logged error.
    bool Open(const std::string& iniPath, const std::string& section, const std::vector<std::string>& titles);
    bool AddPage(const ClBasePage& page);
    bool Finish();

private:
    bool Fail(const std::string& what);
    uint32_t Folder(int root, const std::vector<std::string>& path, size_t depth);
    // False when the base was open and did not close cleanly.
    bool Close();

    ClCompileSink* m_sink;
    ISrvIniData* m_ini = nullptr;
    CAccMultyDB* m_db = nullptr;
    ACCESS_DOC_ATTRIBUTES* m_attrib = nullptr;
    ACCESS_FOLDER* m_classifier = nullptr;
    std::vector<uint32_t> m_tops;
    std::map<std::pair<int, std::vector<std::string>>, uint32_t> m_folders;
    std::vector<std::pair<std::string, uint32_t>> m_titles;
};
