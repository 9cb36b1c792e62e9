// Reading a packed coordinate list one coordinate at a time: in both forms
// the cursor gives the list's coordinates and then its end, and a list
// damaged further on gives every coordinate before the damage and meets
// the damage only when it reads there (and keeps answering it). Whole-list
// decoding goes through the same cursor and is proved by coordpack_test.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/model/coordcursor.h"
#include "common/model/tests/coordpacked.h"

namespace {

using coordtest::Bytes;
using coordtest::Coords;
using Form = ClCoordCursor::Form;

Bytes Pack(Form form, const Coords& coords)
{
    return form == Form::kFirst ? coordtest::Pack1(coords) : coordtest::Pack2(coords);
}

// What the cursor gives over bytes: its coordinates and its last answer
// (0 the end, -1 damage), which a further read repeats.
struct ClRead {
    Coords m_coords;
    int m_last;
};

ClRead ReadAll(Form form, const Bytes& bytes)
{
    // An exact-size copy, so that a read past the end is caught by the sanitizer.
    std::unique_ptr<BYTE[]> copy(new BYTE[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    ClCoordCursor cursor(form, copy.get(), copy.get() + bytes.size());
    ClRead read;
    DWORD value = 0;
    while ((read.m_last = cursor.Next(&value)) > 0)
        read.m_coords.push_back(value);
    EXPECT_EQ(cursor.Next(&value), read.m_last);
    return read;
}

TEST(CoordCursor, GivesTheListThenItsEnd)
{
    const Coords lists[] = {
        {},
        {7},
        {1, 2, 3, 4, 5, 6, 7},
        {1, 2, 3, 4, 5, 6, 7, 8},
        {5, 300, 70000, 0x01000000, 0x01000001},
        {0x30000, 0x30001, 0x50000},
    };
    for (const Coords& list : lists) {
        for (const Form form : {Form::kFirst, Form::kSecond}) {
            SCOPED_TRACE(testing::Message() << "form " << (form == Form::kFirst ? 1 : 2) << ", " << list.size()
                                            << " coordinates");
            const ClRead read = ReadAll(form, Pack(form, list));
            EXPECT_EQ(read.m_coords, list);
            EXPECT_EQ(read.m_last, 0);
        }
    }
}

TEST(CoordCursor, DamageIsMetWhereItLies)
{
    Bytes secondCut = Pack(Form::kSecond, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    secondCut.resize(secondCut.size() - 1);  // the second group's last delta
    Bytes firstCut = Pack(Form::kFirst, {1, 2, 0x10003});
    firstCut.resize(firstCut.size() - 1);  // half the last value
    const struct {
        const char* m_name;
        Form m_form;
        Bytes m_bytes;
        Coords m_before;
    } cases[] = {
        {"2: second group cut short", Form::kSecond, secondCut, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"2: group of 7 without a next", Form::kSecond, {0x80, 1, 1, 1, 1, 1, 1, 1}, {1, 2, 3, 4, 5, 6, 7}},
        {"2: zero A after an escape", Form::kSecond, {0x00, 0x01, 0x00, 0x01}, {}},
        {"2: nothing", Form::kSecond, {}, {}},
        {"1: last value cut short", Form::kFirst, firstCut, {1, 2}},
        {"1: second block's counter missing", Form::kFirst, {2, 0, 1, 0, 9, 0}, {9}},
        {"1: half a block count", Form::kFirst, {1}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_name);
        const ClRead read = ReadAll(c.m_form, c.m_bytes);
        EXPECT_EQ(read.m_coords, c.m_before);
        EXPECT_EQ(read.m_last, -1);
    }
}

TEST(CoordCursor, ReadingOnToABoundPassesWhatLiesBelowAndStopsWhereTheListFalls)
{
    struct Ask {
        DWORD m_bound;
        int m_answer;
        DWORD m_last;  // the last coordinate read that rose
        DWORD m_read;  // the coordinates read by then
    };
    Bytes cut = Pack(Form::kSecond, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    cut.pop_back();  // the second group's last delta
    const struct {
        const char* m_name;
        Form m_form;
        Bytes m_bytes;
        std::vector<Ask> m_asks;
    } cases[] = {
        {"2: over two groups to the end",
         Form::kSecond,
         Pack(Form::kSecond, {0, 4, 9, 300, 70000, 70001, 0x01000000, 0x01000002}),
         {{0, 1, 0, 1}, {5, 1, 9, 3}, {70001, 1, 70001, 6}, {0x01000001, 1, 0x01000002, 8}, {1, 0, 0x01000002, 8}}},
        {"1: over three blocks to the end",
         Form::kFirst,
         Pack(Form::kFirst, {3, 0x10000, 0x10005, 0x30002}),
         {{4, 1, 0x10000, 2}, {0x20000, 1, 0x30002, 4}, {0, 0, 0x30002, 4}}},
        {"2: a delta of 0 does not rise", Form::kSecond, Pack(Form::kSecond, {5, 7, 7, 9}), {{6, 1, 7, 2}, {8, -1, 7, 2}, {0, -1, 7, 2}}},
        {"2: a wrapping delta does not rise", Form::kSecond, Pack(Form::kSecond, {0xFFFFFFF0, 3}), {{0, 1, 0xFFFFFFF0, 1}, {0xFFFFFFF1, -1, 0xFFFFFFF0, 1}}},
        {"1: an equal coordinate does not rise", Form::kFirst, {1, 0, 3, 0, 5, 0, 6, 0, 6, 0}, {{9, -1, 6, 2}}},
        {"2: cut short in the second group", Form::kSecond, cut, {{7, 1, 7, 7}, {100, -1, 8, 8}}},
        {"2: nothing", Form::kSecond, {}, {{0, -1, 0, 0}}},
        {"1: an empty list", Form::kFirst, Pack(Form::kFirst, {}), {{0, 0, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_name);
        // An exact-size copy, so that a read past the end is caught by the sanitizer.
        std::unique_ptr<BYTE[]> copy(new BYTE[c.m_bytes.size()]);
        std::copy(c.m_bytes.begin(), c.m_bytes.end(), copy.get());
        ClCoordCursor cursor(c.m_form, copy.get(), copy.get() + c.m_bytes.size());
        DWORD last = 0;
        DWORD read = 0;
        for (const Ask& ask : c.m_asks) {
            SCOPED_TRACE(testing::Message() << "bound " << ask.m_bound);
            EXPECT_EQ(cursor.NextNotBelow(ask.m_bound, &last, &read), ask.m_answer);
            EXPECT_EQ(last, ask.m_last);
            EXPECT_EQ(read, ask.m_read);
        }
    }
}

}  // namespace
