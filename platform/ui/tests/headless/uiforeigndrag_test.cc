// Another program's drag data without a display, over a recording fetch:
// only the formats given are offered; a format's bytes are fetched the
// first time they are read and then kept (zeros and length exact); a
// fetch that fails answers "not rendered" and is not tried again; reading
// everything at the drop fetches each remaining format once.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/com/clipformat.h"
#include "platform/ui/uiforeigndrag.h"

namespace {

class ForeignDragTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_data = new ClUiForeignDrag({{m_first, "first"}, {m_second, "second"}, {m_broken, "broken"}},
                                     [this](const std::string& name, std::vector<BYTE>* bytes) {
                                         m_asked.push_back(name);
                                         if (name == "broken")
                                             return false;
                                         *bytes = name == "first" ? std::vector<BYTE>{1, 0, 2}
                                                                  : std::vector<BYTE>{'s', 0};
                                         return true;
                                     });
    }
    void TearDown() override { m_data->InternalRelease(); }

    const CLIPFORMAT m_first = RegisterClipboardFormat("OrvTestForeignFirst");
    const CLIPFORMAT m_second = RegisterClipboardFormat("OrvTestForeignSecond");
    const CLIPFORMAT m_broken = RegisterClipboardFormat("OrvTestForeignBroken");
    const CLIPFORMAT m_absent = RegisterClipboardFormat("OrvTestForeignAbsent");
    ClUiForeignDrag* m_data = nullptr;
    std::vector<std::string> m_asked;
};

}  // namespace

TEST_F(ForeignDragTest, FormatsAreFetchedOnceWhenRead)
{
    FORMATETC absent = GlobalFormat(m_absent);
    EXPECT_NE(m_data->QueryGetData(&absent), S_OK);
    FORMATETC first = GlobalFormat(m_first);
    EXPECT_EQ(m_data->QueryGetData(&first), S_OK) << "offered before any fetch";
    EXPECT_TRUE(m_asked.empty());

    std::vector<BYTE> bytes;
    ASSERT_TRUE(DataObjectGetBytes(m_data, m_first, &bytes));
    EXPECT_EQ(bytes, (std::vector<BYTE>{1, 0, 2}));
    ASSERT_TRUE(DataObjectGetBytes(m_data, m_first, &bytes));
    EXPECT_EQ(m_asked, std::vector<std::string>{"first"}) << "kept after the first fetch";

    EXPECT_FALSE(DataObjectGetBytes(m_data, m_broken, &bytes));
    EXPECT_FALSE(DataObjectGetBytes(m_data, m_broken, &bytes));
    EXPECT_FALSE(DataObjectGetBytes(m_data, m_absent, &bytes));
    EXPECT_EQ(m_asked, (std::vector<std::string>{"first", "broken"})) << "a failed fetch is not tried again";
}

TEST_F(ForeignDragTest, TheDropFetchesEveryRemainingFormatOnce)
{
    m_data->FetchAll();
    m_data->FetchAll();
    EXPECT_EQ(m_asked.size(), 3u);
    std::vector<BYTE> bytes;
    ASSERT_TRUE(DataObjectGetBytes(m_data, m_second, &bytes));
    EXPECT_EQ(bytes, (std::vector<BYTE>{'s', 0}));
    EXPECT_EQ(m_asked.size(), 3u);
}
