// Test kit of the base compiler: a sink that records what it is told (and
// can ask for a stop after a number of pages), the fixture pages of
// testdata/htmlbase and the thesaurus of testdata/thesaurus, and bases
// compiled from them into temporary folders.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "recdb/tests/containerkit.h"
#include "tools/htmlbase/basecompiler.h"

namespace htmlbasetest {

class ClRecordingSink : public ClCompileSink {
public:
    void SetRange(int low, int high) override { m_ranges.push_back({low, high}); }
    void SetPos(int pos) override { m_positions.push_back(pos); }
    void SetText(const std::string& text) override { m_texts.push_back(text); }
    void Log(int level, const std::string& text) override { m_logs.push_back({level, text}); }
    bool IsStopped() override { return m_stopAfter >= 0 && static_cast<int>(m_positions.size()) > m_stopAfter; }
    // The log lines of a level holding a text.
    int Count(int level, const std::string& part) const;

    int m_stopAfter = -1;  // SetPos calls before a stop is asked; -1 never
    std::vector<std::pair<int, int>> m_ranges;
    std::vector<int> m_positions;
    std::vector<std::string> m_texts;
    std::vector<std::pair<int, std::string>> m_logs;
};

// testdata/htmlbase and testdata/thesaurus/th_small.dat.
std::string FixtureFolder();
std::string ThesaurusPath();
// The sample base's synonym list, scripts/sample-synonyms.txt.
std::string SampleSynonymsPath();
// The whole content of a host file; empty when it cannot be read.
std::string ReadHostFile(const std::string& path);

// A base compiled into a temporary folder: "<temp>/base".
class ClTestCompile {
public:
    ClTestCompile() = default;
    // Compiles the roots (the fixture as "Fixture" when none are given).
    ClCompileResult Run(std::vector<ClHtmlRoot> roots = {}, int verify = 0, const std::string& thesaurus = ThesaurusPath());
    std::string Target() const { return m_folder.Path() + "base"; }
    std::string IniPath() const { return Target() + "/base.ini"; }
    static std::string Section() { return "St\\base\\base"; }
    std::string Parent() const { return m_folder.Path(); }

    ClRecordingSink m_sink;
    ClCompileFigures m_figures;

private:
    containertest::TempFolder m_folder;
};

}  // namespace htmlbasetest
