/*
 * Locates the test data under the source root and compiles it, through a recording sink, into a
 * base in a temporary folder. A run resets the figures but appends to the sink, so a test that
 * compiles twice must clear m_sink itself before it counts.
 */
#include "tools/tests/htmlbasekit.h"

#include <fstream>
#include <sstream>

#include "recdb/tests/dbopenkit.h"

namespace htmlbasetest {

int ClRecordingSink::Count(int level, const std::string& part) const
{
    int count = 0;
    // The condition is a bool, so a matching line adds 1 even when it holds the part twice; an
    // empty part matches every line of the level.
    for (const auto& [l, text] : m_logs)
        count += l == level && text.find(part) != std::string::npos;
    return count;
}

std::string FixtureFolder()
{
    return (dbtest::SourceRoot() / "testdata" / "htmlbase").string();
}

std::string ThesaurusPath()
{
    return (dbtest::SourceRoot() / "testdata" / "thesaurus" / "th_small.dat").string();
}

std::string SampleSynonymsPath()
{
    return (dbtest::SourceRoot() / "scripts" / "sample-synonyms.txt").string();
}

std::string ReadHostFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ClCompileResult ClTestCompile::Run(std::vector<ClHtmlRoot> roots, int verify, const std::string& thesaurus)
{
    if (roots.empty())
        roots.push_back({"Fixture", FixtureFolder(), FixtureFolder()});
    ClHtmlBaseRequest request;
    request.m_target = Target();
    request.m_roots = std::move(roots);
    request.m_thesaurus = thesaurus;
    request.m_verify = verify;
    m_figures = {};
    return ClCompileHtmlBase(request, &m_sink, &m_figures);
}

}  // namespace htmlbasetest
