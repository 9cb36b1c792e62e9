// The common application model as the window code uses it. Addresses and
// navigation parameters are classes that GUI objects of other server files
// derive from and call through their vtables, so their virtual operations
// are checked to follow one another in the order the windows rely on; the
// attribute input form's slots are checked by position. One pass then
// parses and composes the addresses, document ids, list and tree states
// and the text stream the windows hand each other, and calls the mapping,
// temporary-folder, name-space and highlight helpers. The model's own tests
// cover each class in depth.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "classlib/ui/tests/vtableslot.h"
#include "common/model/docid.h"
#include "common/model/hilightdata.h"
#include "common/model/mapfile.h"
#include "common/model/namespacetable.h"
#include "common/model/orvdocparam.h"
#include "common/model/orvhelpers.h"
#include "common/model/orvlistparam.h"
#include "common/model/orvparam.h"
#include "common/model/orvparamcstrim.h"
#include "common/model/orvtreeparam.h"
#include "common/model/orvurl.h"
#include "platform/win/fileapi.h"
#include "contracts/tavinterfaces.h"

namespace {

TEST(ModelContract, AddressOperationsFollowOneAnotherInTheirOrder)
{
    // The address's own operations after the framework object's, in order.
    const size_t assign = SlotOf(static_cast<ClOrvURL& (ClOrvURL::*)(const ClOrvURL&)>(&ClOrvURL::operator=));
    const size_t urlOrder[] = {
        assign,
        SlotOf(static_cast<int (ClOrvURL::*)(LPCSTR, int)>(&ClOrvURL::Parse)),
        SlotOf(&ClOrvURL::CombineObjSpace),
        SlotOf(&ClOrvURL::Combine),
        SlotOf(&ClOrvURL::CombineUrl),
        SlotOf(&ClOrvURL::IsSimilarity),
        // The navigation parameter's, appended after them.
        SlotOf(static_cast<ClOrvParam& (ClOrvParam::*)(const ClOrvParam&)>(&ClOrvParam::operator=)),
        SlotOf(&ClOrvParam::Duplicate),
        SlotOf(static_cast<int (ClOrvParam::*)(LPCSTR, ISrvIniData*, ClSrvIniSection*)>(&ClOrvParam::Parse)),
        SlotOf(&ClOrvParam::UpdateParam),
        SlotOf(&ClOrvParam::UpdateUrl),
        SlotOf(&ClOrvParam::IsCurObjParam),
        SlotOf(&ClOrvParam::GetStream),
    };
    for (size_t i = 1; i < std::size(urlOrder); ++i)
        EXPECT_EQ(urlOrder[i], urlOrder[0] + i) << "operation " << i;
    EXPECT_EQ(SlotOf(&ClOrvListParam::UpdateUrl), SlotOf(&ClOrvListParam::UpdateParam) + 1);
    EXPECT_EQ(SlotOf(&ClOrvTreeParam::UpdateUrl), SlotOf(&ClOrvTreeParam::UpdateParam) + 1);

    const struct {
        size_t m_slot;
        size_t m_expected;
    } form[] = {
        {SlotOf(&OrvIForm::IsFilter), 3},  {SlotOf(&OrvIForm::DeleteCondition), 4},
        {SlotOf(&OrvIForm::SetItem), 8},   {SlotOf(&OrvIForm::SetNotify), 9},
        {SlotOf(&OrvIForm::GetSearchObject), 10}, {SlotOf(&OrvIForm::GetPriority), 11},
        {SlotOf(&OrvIForm::GetMessage), 13},
    };
    for (const auto& row : form)
        EXPECT_EQ(row.m_slot, row.m_expected);
}

TEST(ModelContract, AddressesAndStatesTheWindowsHandEachOther)
{
    // Parsing splits the six parts; composing gives the text back with the
    // query before the anchor.
    ClOrvURL url;
    ASSERT_EQ(url.Parse("Orvp://{11111111-2222-3333-4444-555555555555}/{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}/Tree"
                        "::folder/page.htm#part?LstItem=3",
                        0),
              1);
    EXPECT_STREQ(url.m_strProtocol, "Orvp");
    EXPECT_STREQ(url.m_strNameSpace, "{11111111-2222-3333-4444-555555555555}");
    EXPECT_STREQ(url.m_strObjPath, "{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}/Tree");
    EXPECT_STREQ(url.m_strPath, "folder/page.htm");
    EXPECT_STREQ(url.m_strQuery, "LstItem=3");
    EXPECT_STREQ(url.m_strAnchor, "part");
    CString text;
    EXPECT_STREQ(url.GetUrl(&text),
                 "Orvp://{11111111-2222-3333-4444-555555555555}/{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}/Tree"
                 "::folder/page.htm?LstItem=3#part");
    EXPECT_EQ(url.Parse(nullptr, 0), 0);
    EXPECT_STREQ(url.m_strAnchor, "part") << "a failed parse leaves the address";

    // Base and object ids.
    GUID base{};
    ASSERT_NE(url.GetDbid(&base), nullptr);
    EXPECT_EQ(base.Data1, 0x11111111u);
    EXPECT_STREQ(url.GetStDbid(), "{11111111-2222-3333-4444-555555555555}");
    CString objId;
    EXPECT_STREQ(url.GetStObjID(&objId, 1), "{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");
    const GUID other = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    ASSERT_EQ(url.SetObjID(other), 1);
    GUID back{};
    ASSERT_NE(url.GetObjID(&back), nullptr);
    EXPECT_TRUE(IsEqualGUID(back, other));
    EXPECT_STREQ(url.m_strObjPath, "{12345678-1234-1234-0102-030405060708}/Tree");
    ClOrvURL named("Orvp://CommonDB/Pilot");
    EXPECT_EQ(named.GetStDbid(), nullptr);
    EXPECT_EQ(named.GetDbid(&base), nullptr);

    // A relative address resolved against the page's own; similar
    // addresses ignore the query and anchor.
    ClOrvURL page("Orvp://{11111111-2222-3333-4444-555555555555}/{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}::a/b/page.htm");
    ClOrvURL relative("../pic.png");
    page.CombineUrl(&relative);
    EXPECT_STREQ(page.m_strPath, "a/pic.png");
    EXPECT_STREQ(page.m_strNameSpace, "{11111111-2222-3333-4444-555555555555}");
    ClOrvURL sameButQuery(
        "orvp://{11111111-2222-3333-4444-555555555555}/{aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee}::A/PIC.png?x=1#y");
    EXPECT_EQ(page.IsSimilarity(&sameButQuery), 1);

    // A document's address and its id, both ways.
    const ClDocId id(0x12, 0x00340000);
    CString docUrl;
    ASSERT_NE(ClOrvDocParam::BuildDocIdUrl(&docUrl, "{11111111-2222-3333-4444-555555555555}", &id), nullptr);
    ClOrvURL docAddress(docUrl);
    ClDocId read;
    EXPECT_EQ(ClOrvDocParam::GetDocID(&read, docAddress.m_strPath), S_OK);
    EXPECT_EQ(read.GetArtId(), 0x12u);
    EXPECT_EQ(read.GetFieldId(), 0x00340000u);
    EXPECT_EQ(ClOrvDocParam::GetDocID(&read, "folder/page.htm"), 1);
    EXPECT_EQ(ClOrvDocParam::GetDocID(nullptr, "|0x1|0x2"), E_INVALIDARG);

    // A list's state travels in the query and comes back from it.
    ClOrvListParam list;
    list.m_dwFlags = ClOrvListParam::kItemBound | ClOrvListParam::kIndexBound | ClOrvListParam::kSortDirBound;
    list.m_dwItem = 7;
    list.m_dwIndex = 2;
    list.m_dwSortDir = 0;
    ClOrvURL state("Orvp://{11111111-2222-3333-4444-555555555555}/Pilot?Other=1");
    ASSERT_NE(list.UpdateUrl(&state, 0x7), 0);
    for (const char* key : {"LstItem", "LstIndex", "LstSortDir", "Other"})
        EXPECT_NE(std::string(state.m_strQuery).find(key), std::string::npos) << key;
    ClOrvListParam readList;
    ASSERT_NE(readList.UpdateParam(&state, 0x7), 0);
    EXPECT_EQ(readList.m_dwFlags, 0x7u);
    EXPECT_EQ(readList.m_dwItem, 7u);
    EXPECT_EQ(readList.m_dwIndex, 2u);
    EXPECT_EQ(readList.m_dwSortDir, 0u);

    // A tree's folder path: read at either slash, written with "/".
    ClOrvTreeParam tree;
    ClOrvURL treeUrl("Orvp://{11111111-2222-3333-4444-555555555555}/Pilot::/0x10\\0x2A/0x3");
    ASSERT_NE(tree.UpdateParam(&treeUrl, ClOrvTreeParam::kPathBound), 0);
    ASSERT_EQ(tree.m_arrPath.GetSize(), 3);
    EXPECT_STREQ(tree.m_arrPath[1], "0x2A");
    ClOrvURL written("Orvp://{11111111-2222-3333-4444-555555555555}/Pilot");
    ASSERT_NE(tree.UpdateUrl(&written, ClOrvTreeParam::kPathBound), 0);
    EXPECT_STREQ(written.m_strPath, "0x10/0x2A/0x3");

    // A text handed over as a stream.
    ClOrvCStrimParam handed("<html>текст</html>");
    IStream* stream = nullptr;
    ASSERT_EQ(handed.CreateStream(&stream), S_OK);
    char bytes[64] = {};
    ULONG got = 0;
    stream->Read(bytes, sizeof bytes - 1, &got);
    EXPECT_EQ(std::string(bytes, got), "<html>текст</html>");
    stream->Release();
    EXPECT_EQ(handed.CreateStream(nullptr), E_POINTER);
}

// A counted object for the name-space table.
class ClCounted : public IUnknown {
public:
    STDMETHOD(QueryInterface)(REFIID, void**) override { return E_NOINTERFACE; }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override { return --m_refs; }
    ULONG m_refs = 1;
};

TEST(ModelContract, HelpersTheWindowsCall)
{
    // A whole file mapped for reading, its size told; a missing one fails.
    const std::string path = (std::filesystem::temp_directory_path() / "orvmodelcontract.bin").string();
    std::ofstream(path, std::ios::binary) << "mapped bytes";
    DWORD size = 0;
    const void* view = OvcMapFile(path.c_str(), GENERIC_READ, &size, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(size, 12u);
    EXPECT_EQ(std::string(static_cast<const char*>(view), size), "mapped bytes");
    EXPECT_TRUE(OvcUnmapFile(view));
    EXPECT_EQ(OvcMapFile((path + ".missing").c_str(), GENERIC_READ, &size, nullptr), nullptr);
    std::remove(path.c_str());

    // The run's temporary folder: none until set.
    OvcSetTemporaryDirectory(nullptr);
    EXPECT_EQ(OvcGetTemporaryDirectory(), nullptr);
    OvcSetTemporaryDirectory("C:\\Temp\\orv");
    EXPECT_STREQ(OvcGetTemporaryDirectory(), "C:\\Temp\\orv");
    OvcSetTemporaryDirectory(nullptr);

    // The name-space table: case-sensitive names, a reference for the caller.
    ClCounted storage;
    ASSERT_EQ(OvcNameSpaceTable.Register("ContractSpace", &storage, 0), S_OK);
    IUnknown* found = nullptr;
    ASSERT_EQ(OvcNameSpaceTable.Get("ContractSpace", &found), S_OK);
    EXPECT_EQ(found, &storage);
    EXPECT_EQ(storage.m_refs, 3u);
    found->Release();
    EXPECT_EQ(OvcNameSpaceTable.Get("contractspace", &found), E_FAIL);
    EXPECT_EQ(found, nullptr);
    ASSERT_EQ(OvcNameSpaceTable.UnRegister("ContractSpace"), S_OK);
    EXPECT_EQ(storage.m_refs, 1u);

    // Highlight data: empty is id -1; copies are by value.
    ClHilightData light;
    EXPECT_EQ(light.GetId(), -1);
    const BYTE words[] = {1, 2, 3};
    ASSERT_TRUE(light.SetData(5000, words, sizeof words));
    const ClHilightData copy = light;
    light.Reset();
    EXPECT_EQ(copy.GetId(), 5000);
    ASSERT_EQ(copy.GetDataLength(), 3);
    EXPECT_EQ(copy.GetData()[2], 3);
}

}  // namespace
