// The table from document numbers to their first "Morph.di1" entry: for
// documents with several entries, numbers no entry has (before the first,
// between two, past the last) and the greatest number, each row an index
// and what every number asked answers; and that documents numbered too
// sparsely leave the table empty.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/wordindex/morphdocumenttable.h"
#include "engine/wordindex/morphfiles.h"

namespace {

std::vector<uint8_t> Di1Of(const std::vector<uint32_t>& documents)
{
    std::vector<uint8_t> di1(kDi1EntrySize * documents.size());
    for (size_t i = 0; i < documents.size(); ++i)
        Di1SetEntry(di1.data(), i, 0, documents[i], static_cast<uint32_t>(i + 1));
    return di1;
}

TEST(MorphDocumentTableTest, EachNumberAnswersTheFirstEntryNotBelowIt)
{
    struct Row {
        const char* what;
        std::vector<uint32_t> documents;  // of the entries, ascending
        std::vector<std::pair<uint32_t, uint32_t>> asked;  // document, first entry
    };
    const Row rows[] = {
        {"one entry", {0}, {{0, 0}, {1, 1}, {2, 1}, {0xFFFFFFFF, 1}}},
        {"fields of one document", {3, 3, 3}, {{0, 0}, {3, 0}, {4, 3}, {100, 3}}},
        {"gaps", {2, 5, 5, 9}, {{0, 0}, {2, 0}, {3, 1}, {5, 1}, {6, 3}, {9, 3}, {10, 4}, {0xFFFFFFFF, 4}}},
    };
    for (const Row& row : rows) {
        const std::vector<uint8_t> di1 = Di1Of(row.documents);
        ClMorphDocumentTable table;
        ASSERT_TRUE(table.Size(row.documents.size(), row.documents.back())) << row.what;
        table.Fill(di1.data(), row.documents.size());
        for (const auto& [document, first] : row.asked)
            EXPECT_EQ(table.FirstEntry(document), first) << row.what << ", document " << document;
    }
}

TEST(MorphDocumentTableTest, SparseDocumentsLeaveItEmpty)
{
    struct Row {
        size_t count;
        uint32_t last;
        bool built;
    };
    const Row rows[] = {
        {1, 250, true}, {1, 5000, false}, {1000, 4000, true}, {1000, 5000, false}, {1, 0xFFFFFFFF, false},
        {0, 0, false},
    };
    for (const Row& row : rows) {
        ClMorphDocumentTable table;
        EXPECT_EQ(table.Size(row.count, row.last), row.built) << row.count << " entries up to " << row.last;
        EXPECT_EQ(table.Empty(), !row.built) << row.count << " entries up to " << row.last;
    }
}

}  // namespace
