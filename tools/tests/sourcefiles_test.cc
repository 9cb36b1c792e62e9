// The compact list of a compile's source files: what goes in comes out,
// whether a file's source lies below its root's folder (kept as the path
// below it) or elsewhere (a link's target, kept whole), with the stored
// path made from the copy's and a page's folders.
#include <gtest/gtest.h>

#include "tools/htmlbase/sourcetree.h"

namespace {

TEST(SourceFiles, EveryFileComesBackAsItWentIn)
{
    ClSourceFiles files;
    files.SetRoot(0, "/src/help", "help");
    files.SetRoot(1, "/src/other", "other2");
    const ClSourceFile given[] = {
        {"/src/help/index.html", "help/index.html", "help\\index.html", true, 0, {}, 11},
        {"/src/help/a/b/page.html", "help/a/b/page.html", "help\\a\\b\\page.html", true, 0, {"a", "b"}, 12},
        {"/elsewhere/linked.png", "help/img/linked.png", "help\\img\\linked.png", false, 0, {}, 13},
        {"/src/helpx/near.css", "help/near.css", "help\\near.css", false, 0, {}, 14},
        {"/src/other/\xd0\xb4\xd0\xb0.html", "other2/\xd0\xb4\xd0\xb0.html", "other2\\\xe4\xe0.html", true, 1,
         {"\xe4"}, 15},
    };
    for (const ClSourceFile& f : given)
        files.Add(f);
    ASSERT_EQ(files.Size(), 5u);
    EXPECT_EQ(files.Pages(), 3);
    for (size_t i = 0; i < files.Size(); ++i) {
        const ClSourceFile f = files.At(i);
        SCOPED_TRACE(given[i].m_source);
        EXPECT_EQ(f.m_source, given[i].m_source);
        EXPECT_EQ(files.Source(i), given[i].m_source);
        EXPECT_EQ(f.m_copy, given[i].m_copy);
        EXPECT_EQ(f.m_stored, given[i].m_stored);
        EXPECT_EQ(f.m_page, given[i].m_page);
        EXPECT_EQ(f.m_root, given[i].m_root);
        EXPECT_EQ(f.m_folders, given[i].m_folders);
        EXPECT_EQ(f.m_modified, given[i].m_modified);
    }
}

}  // namespace
