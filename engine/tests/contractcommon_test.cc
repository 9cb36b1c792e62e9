// What the engine uses of the common application model, called as its
// stores, lists and search connections call it: document ids, their
// order and merge primitives, id and address arrays, word positions and
// their packed forms, highlight data, mapped files, the name-space table,
// the three-valued logic tree and query nodes, stored inquiries, the
// document address and links resolved against it, and the highlighter's
// creation.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "classlib/services/tests/boxdouble.h"
#include "common/model/coord.h"
#include "common/model/coordpack.h"
#include "common/model/docid.h"
#include "common/model/fndlogicnode.h"
#include "common/model/hilightdata.h"
#include "common/model/inpage.h"
#include "common/model/inquirydump.h"
#include "common/model/htmlpagesave.h"
#include "common/model/mapfile.h"
#include "common/model/namespacetable.h"
#include "common/model/orvdocparam.h"
#include "common/model/orvhelpers.h"
#include "common/model/orvurl.h"
#include "common/model/preplight.h"
#include "common/model/query.h"
#include "platform/win/fileapi.h"
#include "recdb/tests/containerkit.h"

namespace {

// Two comparisons are pinned here. Compare works on the article and the high word of the field id,
// with a flag that says whether field 0 stands for the whole document. CmpDocId and the operators
// use the complete field id. Code that sorts with one and merges with the other must allow for ids
// that tie in one and differ in the other.
TEST(CommonContract, DocumentIdsOrderAndMerge)
{
    // The high word of the field id is the field and the low word the sub-position: a is field 2
    // at 3, b is field 2 at 9, c is field 3 at 0. A field id of 0 addresses the document as a
    // whole.
    const ClDocId a(5, 0x00020003), b(5, 0x00020009), c(5, 0x00030000), whole(5, 0), other(6, 0);
    EXPECT_LT(a, b);
    EXPECT_LT(ClDocId(5, 0xFFFFFFFF), other);  // unsigned
    EXPECT_EQ(ClDocId::Compare(a, b, TRUE), 0);  // sub-positions never decide
    EXPECT_EQ(ClDocId::Compare(a, c, TRUE), -1);
    EXPECT_EQ(ClDocId::Compare(whole, c, FALSE), 0);  // the whole document matches its fields
    // With precision asked for, field 0 is an ordinary value and sorts before field 3. The line
    // above passes FALSE for the same pair and gets a match.
    EXPECT_EQ(ClDocId::Compare(whole, c, TRUE), -1);
    EXPECT_EQ(ClDocId::Compare(other, a, FALSE), 1);
    EXPECT_EQ(ClDocId::GetMin(a, other, TRUE), a);
    EXPECT_EQ(ClDocId::GetMin(whole, c, FALSE), c);  // without precision field 0 counts above
    EXPECT_EQ(ClDocId::GetMin(a, b, TRUE), b);       // equal fields: the higher sub-position
    EXPECT_TRUE(ClDocId().IsUndef());
    // The strict order of the comparison operators: number, then the whole
    // field id, both unsigned.
    EXPECT_TRUE(a == ClDocId(5, 0x00020003));
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(ClDocId(5, 0xFFFFFFFF) > a);
    // As a signed number this article would be -1 and sort below 6, so the check fails if the
    // comparison loses its unsignedness.
    EXPECT_TRUE(ClDocId(0xFFFFFFFF, 0) > other);
    // The three-way comparison the strict order comes from.
    const struct {
        ClDocId m_left;
        ClDocId m_right;
        int m_expected;
    } orders[] = {
        {a, ClDocId(5, 0x00020003), 0}, {a, b, -1}, {b, a, 1}, {ClDocId(5, 0xFFFFFFFF), other, -1},
        {ClDocId(0xFFFFFFFF, 0), other, 1}, {whole, a, -1}, {ClDocId(), ClDocId(0, 1), -1},
    };
    for (const auto& o : orders) {
        SCOPED_TRACE(std::to_string(o.m_left.GetArtId()) + "/" + std::to_string(o.m_left.GetFieldId()) + " : " +
                     std::to_string(o.m_right.GetArtId()) + "/" + std::to_string(o.m_right.GetFieldId()));
        // The pair a and b gives -1 here, since 0x00020003 is below 0x00020009, while Compare
        // calls the same pair equal.
        EXPECT_EQ(o.m_left.CmpDocId(o.m_right), o.m_expected);
    }
    const ClDocId copy = b;
    EXPECT_EQ(copy.GetArtId(), 5u);
    EXPECT_EQ(copy.GetFieldId(), 0x00020009u);
}

TEST(CommonContract, IdAndAddressArrays)
{
    ClDocIdArr ids;
    EXPECT_EQ(ids.GetGrowBy(), 1000);
    // Growing the array fills it with default ids, so an element that was not assigned equals
    // ClDocId().
    ids.SetSize(3);
    EXPECT_EQ(ids[2], ClDocId());
    DBA_ARRAY addresses;
    EXPECT_EQ(addresses.GetGrowBy(), 1000);
    addresses.Add(7);
    addresses.Add(9);
    addresses.Add(7);
    // The value 7 lies at indexes 0 and 2, and the search answers with the first of them. A value
    // that is absent gives -1, not 0, which is a valid index.
    EXPECT_EQ(addresses.FindElement(7), 0);
    EXPECT_EQ(addresses.FindElement(9), 1);
    EXPECT_EQ(addresses.FindElement(8), -1);
}

TEST(CommonContract, WordPositionsAndTheirPackedForms)
{
    A_COORD positions;
    // This sets aside room for eight positions but leaves the size at 0, so capacity must not be
    // read as a count.
    positions.AllocCoordArr(8);
    EXPECT_EQ(positions.GetSize(), 0);
    CDWordArray source;
    for (DWORD p : {0x00010005u, 3u, 0x00010005u, 1u, 0x00020000u})
        source.Add(p);
    // The positions are taken over as they are, duplicates included, hence 5 and not 4.
    EXPECT_EQ(positions.SetCoordinate(&source), 5);
    // Compress sorts and drops duplicates: 0x10005, 3, 0x10005, 1, 0x20000 becomes 1, 3, 0x10005,
    // 0x20000.
    positions.Compress();
    ASSERT_EQ(positions.GetSize(), 4);
    EXPECT_EQ(positions[0], 1u);
    EXPECT_EQ(positions[3], 0x00020000u);

    WORD* packed = nullptr;
    // The returned length counts bytes although the buffer is typed as WORD. The buffer passes to
    // the caller, who gives it back with std::free.
    const DWORD length = positions.PackArrayCoord(&packed);
    ASSERT_GT(length, 0u);
    A_COORD back;
    // The result is the number of bytes consumed, not the number of positions. Equality with the
    // packed length shows that nothing was left over.
    EXPECT_EQ(back.UnpackArrayCoord(reinterpret_cast<const BYTE*>(packed), length), length);
    ASSERT_EQ(back.GetSize(), 4);
    EXPECT_EQ(back[2], 0x00010005u);
    // The first form: groups by the high 16 bits, each a count and values.
    DWORD* buffer = nullptr;
    DWORD capacity = 0, consumed = 0;
    // Unlike UnpackArrayCoord this returns the count of positions. Buffer and capacity start
    // empty, are filled in by the call and are handed on to CoordUnpack2 below, so the buffer is
    // freed once, at the end of the test.
    EXPECT_EQ(CoordUnpack(reinterpret_cast<const BYTE*>(packed), length, &buffer, &capacity, &consumed), 4u);
    EXPECT_EQ(buffer[3], 0x00020000u);
    std::free(packed);
    positions.SetSize(0);
    EXPECT_EQ(positions.GetSize(), 0);

    BYTE* packed2 = nullptr;
    const DWORD coords[] = {2, 40, 0x00030001};
    // The second form takes a plain array with its count. The values mix a small gap, 2 to 40,
    // with a jump into another high word, so both must survive the round trip.
    const DWORD length2 = CoordPack2(3, coords, &packed2);
    ASSERT_GT(length2, 0u);
    EXPECT_EQ(CoordUnpack2(packed2, length2, &buffer, &capacity, &consumed), 3u);
    EXPECT_EQ(consumed, length2);
    EXPECT_EQ(buffer[2], 0x00030001u);
    std::free(packed2);
    std::free(buffer);
}

TEST(CommonContract, HighlightData)
{
    ClHilightData data;
    EXPECT_EQ(data.GetId(), -1);
    const BYTE bytes[] = {1, 2, 3};
    ASSERT_TRUE(data.SetData(4, bytes, sizeof bytes));
    ClHilightData copy(data);
    EXPECT_EQ(copy.GetId(), 4);
    EXPECT_EQ(copy.GetDataLength(), 3);
    // The copy has its own bytes. That is why the Reset of the source below leaves the copy's
    // third byte, 3, readable.
    EXPECT_NE(copy.GetData(), data.GetData());
    data.Reset();
    EXPECT_EQ(data.GetId(), -1);
    EXPECT_EQ(data.GetDataLength(), 0);
    EXPECT_EQ(copy.GetData()[2], 3);
}

TEST(CommonContract, MappedFiles)
{
    containertest::TempFolder temp;
    containertest::WriteHostFile(temp.Path() + "empty.bin", {});
    containertest::WriteHostFile(temp.Path() + "word.idx", {'o', 'r', 'v'});
    // A file of no bytes cannot be mapped. The caller sees null, as for a missing file, and has to
    // look at the last error to tell the empty one.
    EXPECT_EQ(OvcMapFile((temp.Path() + "empty.bin").c_str(), GENERIC_READ, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), 1006u);
    EXPECT_EQ(OvcMapFile((temp.Path() + "missing").c_str(), GENERIC_READ, nullptr, nullptr), nullptr);
    DWORD size = 0;
    const void* view = OvcMapFile((temp.Path() + "word.idx").c_str(), GENERIC_READ, &size, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(static_cast<const char*>(view)[2], 'v');
    EXPECT_TRUE(OvcUnmapFile(view));
    // The first call took the view off the record of mapped files, so a second unmap of the same
    // address is refused with FALSE.
    EXPECT_FALSE(OvcUnmapFile(view));
    containertest::WriteHostFile(temp.Path() + "page.htm",
                                 {'<', 'T', 'I', 'T', 'L', 'E', '>', ' ', 'a', ' ', ' ', 'b', '\r', '\n', '<', '/',
                                  't', 'i', 't', 'l', 'e', '>'});
    CString title;
    // The tags match whatever their case, and white space is tidied: the text " a  b" followed by
    // a line end comes back as "a b".
    EXPECT_STREQ(static_cast<LPCSTR>(OvcFindHtmlTitle((temp.Path() + "page.htm").c_str(), title)), "a b");
    // The same string still holds "a b" from the call before, so the empty result also shows that
    // a page without a title clears it.
    EXPECT_STREQ(static_cast<LPCSTR>(OvcFindHtmlTitle((temp.Path() + "word.idx").c_str(), title)), "");
    EXPECT_TRUE(OvcStoreCDTitle("Диск", "LABEL"));
    EXPECT_STREQ(OvcFindCDTitle("LABEL"), "Диск");
}

// The word index reads packed positions from a mapped file under a guard:
// a page the file lost asks the user through the in-page filter, Ignore
// gives the read up with nothing, Retry reads again once the file is back.
// The filter passes on every other exception.
std::string g_restorePath;
std::string g_restoreBytes;
// Stands in for the user who brings the file back and then presses Retry. The bytes must be in
// place before the answer is returned, because the read is repeated after it.
int RestoreAndRetry(HWND, LPCSTR, LPCSTR, UINT)
{
    containertest::WriteHostFile(g_restorePath, containertest::Bytes(g_restoreBytes.begin(), g_restoreBytes.end()));
    return IDRETRY;
}

TEST(CommonContract, InPageErrorsOfMappedWordPositions)
{
    // The file is three pages long with the packed positions at the start of the third. With pages
    // of 4096 bytes they lie at 8192, well past the 4096 bytes that remain after the truncation,
    // so reading them faults.
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const std::vector<DWORD> coords = {5, 300, 70000, 70001};
    BYTE* packed = nullptr;
    const DWORD size = CoordPack2(static_cast<DWORD>(coords.size()), coords.data(), &packed);
    std::string bytes(3 * page, 'x');
    bytes.replace(2 * page, size, reinterpret_cast<const char*>(packed), size);
    std::free(packed);
    containertest::TempFolder temp;
    const std::string path = temp.Path() + "Morph.dat";
    containertest::WriteHostFile(path, containertest::Bytes(bytes.begin(), bytes.end()));
    const auto* view = static_cast<const BYTE*>(OvcMapFile(path.c_str(), GENERIC_READ, nullptr, nullptr));
    ASSERT_NE(view, nullptr);
    // Cutting the file after it was mapped leaves the view's addresses in place but without file
    // data behind the last two pages. Cutting it earlier would just give a shorter view.
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(page)), 0);

    DWORD* buffer = nullptr;
    DWORD capacity = 0;
    // A value other than 0 is put in first, so that the 0 expected after Ignore must have been
    // written by the call.
    DWORD consumed = 99;
    {
        ClScriptedBoxes boxes(IDIGNORE);
        EXPECT_EQ(CoordUnpack2(view + 2 * page, page, &buffer, &capacity, &consumed), 0u);
        EXPECT_EQ(consumed, 0u);
        ASSERT_EQ(boxes.m_calls.size(), 1u);
        EXPECT_EQ(boxes.m_calls[0].m_text, path + "\n\nОшибка ввода/вывда -- файл недоступен");
        EXPECT_EQ(boxes.m_calls[0].m_caption, "Orv I/O Error");
        // The mask strips the icon and other flags, leaving the set of buttons to compare.
        EXPECT_EQ(boxes.m_calls[0].m_type & MB_TYPEMASK, MB_ABORTRETRYIGNORE);
    }
    // Path and bytes must be set before the hook is installed and the read repeated, since the
    // hook has no other way to receive them.
    g_restorePath = path;
    g_restoreBytes = bytes;
    const SFC_MESSAGEBOX_HOOK previous = SfcSetMessageBoxHook(&RestoreAndRetry);
    // The length passed is a whole page, of which the packed positions fill just the beginning.
    // The consumed count must therefore stop at their true size and not run into the filler.
    EXPECT_EQ(CoordUnpack2(view + 2 * page, page, &buffer, &capacity, &consumed), 4u);
    SfcSetMessageBoxHook(previous);
    EXPECT_EQ(consumed, size);
    EXPECT_EQ(std::vector<DWORD>(buffer, buffer + 4), coords);
    std::free(buffer);

    // Not an in-page error, or not in a registered view: searched on.
    EXCEPTION_RECORD record{};
    EXCEPTION_POINTERS pointers{&record, nullptr};
    record.ExceptionCode = 0xC0000005;  // an access violation
    record.NumberParameters = 2;
    // The address does lie in a registered view, so it is the exception code alone that makes the
    // filter decline.
    record.ExceptionInformation[1] = reinterpret_cast<ULONG_PTR>(view);
    EXPECT_EQ(OvcOnPageException(&pointers), EXCEPTION_CONTINUE_SEARCH);
    record.ExceptionCode = EXCEPTION_IN_PAGE_ERROR;
    // Now the code is right but the address is that of a local variable, outside the mapped view,
    // and the filter declines again.
    record.ExceptionInformation[1] = reinterpret_cast<ULONG_PTR>(&record);
    EXPECT_EQ(OvcOnPageException(&pointers), EXCEPTION_CONTINUE_SEARCH);
    EXPECT_TRUE(OvcUnmapFile(view));
}

// A reference counter for objects on the stack: Release counts down but does not delete. The count
// starts at 1 for the test itself, so anything above that is held by the code under test.
class Counted : public IUnknown {
public:
    STDMETHOD(QueryInterface)(REFIID, void** out) override
    {
        *out = this;
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_count; }
    STDMETHOD_(ULONG, Release)() override { return --m_count; }
    ULONG m_count = 1;
};

// Leaves are equal by identity, so x, y and z stay distinct operands although they carry no data.
class Leaf : public ClFndLogicObj {
public:
    int IsEqual(const ClFndLogicObj& other) const override { return this == &other; }
};

TEST(CommonContract, NameSpaceTable)
{
    Counted object;
    ASSERT_EQ(OvcNameSpaceTable.Register("@CAB:|base|doc.cab@", &object, 0), S_OK);
    EXPECT_EQ(object.m_count, 2u);
    // A name that is taken is refused, even for the same object. The final count of 1 shows that
    // the refused call kept no reference.
    EXPECT_EQ(OvcNameSpaceTable.Register("@CAB:|base|doc.cab@", &object, 0), E_FAIL);
    // The pointer starts out non-null to prove that a failed Get clears it.
    IUnknown* out = &object;
    EXPECT_EQ(OvcNameSpaceTable.Get("@cab:|base|doc.cab@", &out), E_FAIL);  // exact bytes
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(OvcNameSpaceTable.Get("@CAB:|base|doc.cab@", &out), S_OK);
    EXPECT_EQ(out, &object);
    // Get hands out a reference of its own, which the caller must release. The table's reference
    // goes back in UnRegister.
    out->Release();
    EXPECT_EQ(OvcNameSpaceTable.UnRegister("@CAB:|base|doc.cab@"), S_OK);
    EXPECT_EQ(OvcNameSpaceTable.UnRegister("@CAB:|base|doc.cab@"), E_FAIL);
    EXPECT_EQ(object.m_count, 1u);
}

TEST(CommonContract, LogicTreeAndQueries)
{
    ClFndLogicNode truth(true), falsity(false);
    ClFndLogicNode both = truth & falsity;
    // States are 1 for true, -1 for false and 0 for undefined. Testing a state as a boolean would
    // take false for true.
    EXPECT_EQ(both.GetState(), -1);  // folded: and with false
    ClFndLogicNode either = truth | falsity;
    EXPECT_EQ(either.GetState(), 1);
    ClFndLogicNode negated = !either;
    EXPECT_EQ(negated.Calculate(), -1);

    // Runs of one operator are seen flattened; a not node shows its operand.
    Leaf x, y, z;
    // The two &= steps build a tree leaning left, (x & y) & z. Walking the children shows x, y, z,
    // but the node count still sees the real shape: three leaves and two operators, 5 in all.
    ClFndLogicNode tree(x);
    tree &= ClFndLogicNode(y);
    tree &= ClFndLogicNode(z);
    std::vector<ClFndLogicObj*> leaves;
    for (ClFndLogicNode* child = tree.GetFirstChild(); child; child = tree.GetNextChild())
        leaves.push_back(child->GetObj());
    EXPECT_EQ(leaves, (std::vector<ClFndLogicObj*>{&x, &y, &z}));
    const ClFndCountStruct counts = tree.GetNodeCount();
    EXPECT_EQ(counts.m_nodes, 5);
    EXPECT_EQ(counts.m_leaves, 3);
    ClFndLogicNode near(x);
    near += ClFndLogicNode(y);
    EXPECT_EQ(near.GetOp(), ClFndLogicNode::OP_PLUS);
    // Evaluated bottom up; near is never true by evaluation, false with a false operand.
    near.GetOp1()->SetState(1);
    near.GetOp2()->SetState(-1);
    EXPECT_EQ(near.Calculate(), -1);
    // The first operand of the first operand is the leaf x. Resetting the root must reach down two
    // levels to bring it back to 0.
    tree.GetOp1()->GetOp1()->SetState(1);
    tree.SetUndef();
    EXPECT_EQ(tree.GetOp1()->GetOp1()->GetState(), 0);

    ClQuery yes(true), no(false);
    EXPECT_EQ(yes.GetType(), FND_OP_TRUE);
    EXPECT_EQ(no.GetType(), FND_OP_FALSE);
    ClQuery* joined = new ClQuery(yes & no);
    // Unlike the logic nodes above, a query of two constants is not folded: the AND node stays.
    EXPECT_EQ(joined->GetType(), FND_OP_AND);
    joined->Empty();
    EXPECT_TRUE(joined->IsEmpty());
    delete joined;

    // A query node holds its search object by one reference.
    Counted search;
    {
        ClQuery leaf(&search);
        EXPECT_EQ(search.m_count, 2u);
        ClQuery both = leaf & ClQuery(true);
        EXPECT_EQ(both.GetType(), FND_OP_AND);
        // GetBase adds a reference for the caller, so leaving out the Release would make the count
        // after the block 2 instead of 1.
        IUnknown* base = leaf.GetBase();
        EXPECT_EQ(base, &search);
        base->Release();
    }
    EXPECT_EQ(search.m_count, 1u);
}

// A stored inquiry's tree: names, the mini dump of a node's highlight
// data, and the highlight data of the whole tree in depth-first order.
TEST(CommonContract, InquiryDump)
{
    ClInqDump root;
    ASSERT_TRUE(root.SetName("Запрос"));
    ClHilightData data;
    const BYTE bytes[] = {1, 0, 0, 0, 'a', 0};
    ASSERT_TRUE(data.SetData(20, bytes, sizeof bytes));
    ASSERT_TRUE(root.SetHilightData(data));
    auto* child = new ClInqDump;
    ASSERT_TRUE(child->SetHilightData(data));
    // This replaces the child's data with id 21 and four bytes. The root keeps id 20, as the node
    // holds a copy and not the object it was given.
    child->GetHilightData()->SetData(21, bytes, 4);
    // The child is used again after it was added, so it must stay alive as long as the root's tree
    // does.
    ASSERT_GE(root.AddSubItem(child), 0);
    ASSERT_GE(root.AddSubItem(new ClInqDump), 0);  // without highlight data

    BYTE* mini = nullptr;
    const int length = child->GetMiniDump(&mini);
    ASSERT_GT(length, 0);
    ClInqDump copy;
    ASSERT_EQ(copy.SetMiniDump(mini, static_cast<size_t>(length)), 1);
    EXPECT_EQ(copy.GetHilightData()->GetId(), 21);
    // A dump cut to 3 bytes is reported as -1, against 1 for success, so the result must not be
    // tested for being merely non-zero.
    EXPECT_EQ(copy.SetMiniDump(mini, 3), -1);

    CArray<ClHilightData, const ClHilightData&> all;
    root.GetAllHilightData(all);
    // The tree has three nodes, but the one without highlight data adds no entry, so positions in
    // this array do not match positions in the tree.
    ASSERT_EQ(all.GetSize(), 2);
    EXPECT_EQ(all[0].GetId(), 20);
    EXPECT_EQ(all[1].GetId(), 21);
    // The full dump reads back whole.
    BYTE* dump = nullptr;
    const int size = root.GetDump(&dump);
    ASSERT_GT(size, 0);
    ClInqDump back(dump, static_cast<size_t>(size));
    EXPECT_STREQ(back.GetName(), "Запрос");
    // Both children come back, including the one that carries no highlight data.
    EXPECT_EQ(back.GetSubCount(), 2);
}

TEST(CommonContract, DocumentAddress)
{
    GUID base{};
    base.Data1 = 0x12345678;
    CString url;
    ClDocId doc(0x2A, 0x00030001);
    ASSERT_NE(ClOrvDocParam::BuildDocIdUrl(&url, base, &doc), nullptr);
    EXPECT_STREQ(static_cast<LPCSTR>(url), "Orvp://{12345678-0000-0000-0000-000000000000}::|0x0000002A|0x00030001");
    // With field 0 the address ends after the article number, and the third part is left out
    // instead of being written as zeros.
    ClDocId whole(0x2A, 0);
    ClOrvDocParam::BuildDocIdUrl(&url, base, &whole);
    EXPECT_STREQ(static_cast<LPCSTR>(url), "Orvp://{12345678-0000-0000-0000-000000000000}::|0x0000002A");
    EXPECT_EQ(ClOrvDocParam::BuildDocIdUrl(&url, base, nullptr), nullptr);
    // The address parses back, and its base part is the base id.
    ClOrvURL address;
    ASSERT_TRUE(address.Parse(static_cast<LPCSTR>(url), 0));
    GUID parsed{};
    ASSERT_NE(address.GetDbid(&parsed), nullptr);
    EXPECT_EQ(parsed.Data1, 0x12345678u);
    EXPECT_FALSE(address.Parse(nullptr, 0));
    EXPECT_EQ(g_bOvcIsapi, 0);

    // A link of a page resolved against the page's own address.
    ClOrvURL page;
    // The parts are the base id, the object id after the slash, and the page's path after the
    // double colon.
    ASSERT_TRUE(page.Parse("orvp://{12345678-0000-0000-0000-000000000000}/{E6D699A1-0A2B-11D4-9346-00605203251D}::"
                           "pages/guide/a.htm",
                           0));
    CString objectId;
    ASSERT_NE(page.GetStObjID(&objectId, 1), nullptr);
    EXPECT_STREQ(static_cast<LPCSTR>(objectId), "{E6D699A1-0A2B-11D4-9346-00605203251D}");
    ClOrvURL link;
    ASSERT_TRUE(link.Parse("../b.htm#top", 0));
    ClOrvURL resolved(page);
    // The link is applied to the page's folder: from pages/guide/ the ".." leads to pages/, giving
    // pages/b.htm. Base id and object id come from the page, the fragment from the link.
    resolved.CombineUrl(&link);
    CString text;
    resolved.GetUrl(&text);
    EXPECT_STREQ(static_cast<LPCSTR>(text),
                 "orvp://{12345678-0000-0000-0000-000000000000}/{E6D699A1-0A2B-11D4-9346-00605203251D}::pages/b.htm#top");
    GUID other{};
    other.Data1 = 0x0000ABCD;
    ASSERT_TRUE(resolved.SetDbid(other));
    EXPECT_STREQ(resolved.GetStDbid(), "{0000ABCD-0000-0000-0000-000000000000}");
    EXPECT_EQ(link.GetStObjID(&objectId, 0), nullptr) << "a relative link has no object id";
}

// Highlight data without a highlighter (id -1) creates nothing and reads
// no configuration.
TEST(CommonContract, NoHighlighterForEmptyHighlightData)
{
    // The pointer starts as a non-null dummy so that the null check proves the call wrote to it.
    IPrepLight* light = reinterpret_cast<IPrepLight*>(1);
    const ClHilightData none;
    EXPECT_EQ(OrvCreatePrepareLight(nullptr, nullptr, &none, 1, &light), S_OK);
    EXPECT_EQ(light, nullptr);
    EXPECT_EQ(OrvCreatePrepareLight(nullptr, nullptr, nullptr, 1, &light), S_OK);
    // The missing out pointer is an error even though there would be nothing to create.
    EXPECT_EQ(OrvCreatePrepareLight(nullptr, nullptr, &none, 1, nullptr), E_POINTER);
    ClHilightData words;
    const BYTE bytes[] = {0, 0, 0, 0, 'a', 0};
    ASSERT_TRUE(words.SetData(20, bytes, sizeof bytes));
    // Real highlight data with id 20 does need the configuration, so the null that was accepted
    // above is now an invalid argument.
    EXPECT_EQ(OrvCreatePrepareLight(nullptr, nullptr, &words, 1, &light), E_INVALIDARG) << "no configuration";
    // The section name is built from the two numbers in the order given: 1 and 20 make
    // "Hilight-1-20".
    EXPECT_STREQ(static_cast<LPCSTR>(OrvPrepareLightSection(1, 20)), "Hilight-1-20");
}

}  // namespace
