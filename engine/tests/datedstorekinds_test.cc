// The reference-book kinds of the stores with dated folders make those
// stores: a base definition's kind 3 is the query history, 4 the binders,
// 6 the bookmarks.
#include <gtest/gtest.h>

#include "classlib/services/errchain.h"
#include "engine/folders/dbsearch.h"
#include "engine/attrib/refbookinfo.h"

namespace {

TEST(DatedStoreKinds, EachKindMakesItsStore)
{
    const struct {
        int kind;
        const char* name;
    } cases[] = {{3, "Search"}, {4, "Portfol"}, {6, "BookMrk"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        CleareError();
        ClRefBookInfo info;
        info.SetTypeRefBook(c.kind);
        ACCESS_FOLDER* store = info.CreateRefBook();
        ASSERT_NE(store, nullptr);
        EXPECT_NE(dynamic_cast<DB_PORTFOLIO*>(store), nullptr);
        EXPECT_EQ(dynamic_cast<DB_SEARCH*>(store) != nullptr, c.kind == 3);
        EXPECT_STREQ(store->GetDbName(), c.name);
        EXPECT_EQ(store->GetRefBookInfo(), &info);
        EXPECT_FALSE(IsError());
        store->Release();
    }
}

}  // namespace
