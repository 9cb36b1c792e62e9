// A synonym list compiled into a base: the fixture pages compiled twice,
// with lists that differ by one entry, and one query run on both. Only
// that entry changes what the query finds: its synonym's pages join the
// word's, and the word marked exact (no synonyms) finds the same pages in
// both bases.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>

#include "engine/attrib/attribbase.h"
#include "engine/attrib/accessdocattrib.h"
#include "tools/htmlbase/baseverify.h"
#include "tools/tests/htmlbasekit.h"
#include "tools/tests/u8text.h"

namespace {

// The file names of the pages a query finds in a base compiled from the
// fixture with a synonym list.
class ClListBase {
public:
    explicit ClListBase(const std::string& list)
    {
        const std::string path = m_compile.Parent() + "synonyms.txt";
        std::ofstream(path, std::ios::binary) << list;
        m_ready = m_compile.Run({}, 0, path) == ClCompileResult::kDone &&
                  m_base.Open(m_compile.IniPath(), htmlbasetest::ClTestCompile::Section());
    }
    bool Ready() const { return m_ready; }
    std::set<std::string> Pages(const std::string& text)
    {
        std::set<std::string> pages;
        for (const ClDocId& id : m_base.Find(text)) {
            std::string path = m_base.Attributes()->GetAttribByDocId(ClDocId(id.GetArtId(), 0), ATTR_ID_PATH, 0);
            pages.insert(path.substr(path.find_last_of("\\/") + 1));
        }
        return pages;
    }
    int Stored() const { return m_compile.m_figures.m_synonyms; }

private:
    htmlbasetest::ClTestCompile m_compile;
    ClCompiledBase m_base;
    bool m_ready = false;
};

TEST(SynonymList, OneEntryAloneChangesWhatAQueryFinds)
{
    const std::string common = U8(u8"# the fixture's words\nкнига: фолиант\n");
    ClListBase without(common);
    ClListBase with(common + U8(u8"озеро: море\n"));
    ASSERT_TRUE(without.Ready());
    ASSERT_TRUE(with.Ready());
    EXPECT_EQ(without.Stored(), 1);
    EXPECT_EQ(with.Stored(), 2);

    EXPECT_EQ(without.Pages("озеро"), (std::set<std::string>{"lake.html"}));
    EXPECT_EQ(with.Pages("озеро"), (std::set<std::string>{"index.html", "lake.html", "manual.html"}))
        << "the sea of the book's page and of the manual";
    for (ClListBase* base : {&without, &with}) {
        EXPECT_EQ(base->Pages("!озеро"), (std::set<std::string>{"lake.html"}));
        EXPECT_EQ(base->Pages("море"), (std::set<std::string>{"index.html", "manual.html"})) << "one way only";
    }
}

}  // namespace
