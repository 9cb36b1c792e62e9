// The drop-target forwarder without a window: each of the six callbacks,
// called for the owner's window, reaches the owner's operation of the same
// name with the same arguments and answers what the owner answered; called
// for any other window it answers DROPEFFECT_NONE, FALSE, -1 or nothing
// and calls nobody. The base target refuses every drag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/uidataobj.h"
#include "platform/ui/uidroptarget.h"

namespace {

// Stands in for the owner's window. Its callbacks write one string each to m_calls and return a
// fixed answer, so a test can check the arguments that went in, the order of the calls and the
// value that came back.
class ClRecordingOwner : public CWnd {
public:
    DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point)
    {
        Note("enter", data, keyState, point);
        return DROPEFFECT_COPY;
    }
    DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point)
    {
        Note("over", data, keyState, point);
        return DROPEFFECT_MOVE;
    }
    BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point)
    {
        Note("drop", data, effect, point);
        return TRUE;
    }
    DROPEFFECT OnDropEx(COleDataObject* data, DROPEFFECT effect, DROPEFFECT list, CPoint point)
    {
        // Packs both effects into the one number Note takes: DROPEFFECT_MOVE is 2, so with a list
        // of 3 the record shows 2 * 16 + 3 = 35.
        Note("dropex", data, effect * 16 + list, point);
        return DROPEFFECT_COPY | DROPEFFECT_MOVE;
    }
    void OnDragLeave() { Note("leave", nullptr, 0, CPoint()); }
    DROPEFFECT OnDragScroll(DWORD keyState, CPoint point)
    {
        Note("scroll", nullptr, keyState, point);
        return DROPEFFECT_COPY;
    }

    std::vector<std::string> m_calls;

private:
    void Note(const char* what, COleDataObject* data, DWORD value, CPoint point)
    {
        // Gives strings such as "enter data 8 3,4". Only whether a data object was passed is
        // recorded, not which one.
        m_calls.push_back(std::string(what) + (data != nullptr ? " data " : " - ") + std::to_string(value) + " " +
                          std::to_string(point.x) + "," + std::to_string(point.y));
    }
};

}  // namespace

TEST(UiDropForwarder, ForwardsEachCallbackForTheOwnersWindowOnly)
{
    ClRecordingOwner owner;
    CWnd stranger;
    ClUiDropForwarder<ClRecordingOwner> forwarder(&owner);
    COleDataObject data;
    const CPoint at(3, 4);

    EXPECT_EQ(forwarder.OnDragEnter(&owner, &data, MK_CONTROL, at), DROPEFFECT_COPY);
    EXPECT_EQ(forwarder.OnDragOver(&owner, &data, MK_SHIFT, at), DROPEFFECT_MOVE);
    EXPECT_EQ(forwarder.OnDragScroll(&owner, MK_CONTROL, at), DROPEFFECT_COPY);
    // The owner's answer is copy and move together, 1 | 2 = 3, which differs from both the effect
    // and the order of values passed in.
    EXPECT_EQ(forwarder.OnDropEx(&owner, &data, DROPEFFECT_MOVE, 3, at), 3u);
    EXPECT_EQ(forwarder.OnDrop(&owner, &data, DROPEFFECT_COPY, at), TRUE);
    forwarder.OnDragLeave(&owner);
    // The order is that of the calls above. MK_CONTROL shows as 8 and MK_SHIFT as 4.
    const std::vector<std::string> expected = {"enter data 8 3,4",  "over data 4 3,4", "scroll - 8 3,4",
                                               "dropex data 35 3,4", "drop data 1 3,4", "leave - 0 0,0"};
    EXPECT_EQ(owner.m_calls, expected);

    // Emptied so that the last check sees only calls made for windows that aren't the owner's.
    owner.m_calls.clear();
    EXPECT_EQ(forwarder.OnDragEnter(&stranger, &data, MK_CONTROL, at), DROPEFFECT_NONE);
    EXPECT_EQ(forwarder.OnDragOver(&stranger, &data, MK_CONTROL, at), DROPEFFECT_NONE);
    EXPECT_EQ(forwarder.OnDragScroll(&stranger, MK_CONTROL, at), DROPEFFECT_NONE);
    // The refusal here is not DROPEFFECT_NONE: by MFC's convention, -1 from OnDropEx means it did
    // not handle the drop and OnDrop is to be asked.
    EXPECT_EQ(forwarder.OnDropEx(&stranger, &data, DROPEFFECT_COPY, 3, at), kDropUseOnDrop);
    EXPECT_EQ(forwarder.OnDrop(&stranger, &data, DROPEFFECT_COPY, at), FALSE);
    forwarder.OnDragLeave(&stranger);
    // A null window must not count as the owner's either; only the absence of a call is checked.
    forwarder.OnDragEnter(nullptr, &data, 0, at);
    EXPECT_TRUE(owner.m_calls.empty());
}

TEST(UiDropForwarder, TheBaseTargetRefusesEveryDrag)
{
    COleDropTarget target;
    CWnd wnd;
    COleDataObject data;
    EXPECT_EQ(target.OnDragEnter(&wnd, &data, 0, CPoint()), DROPEFFECT_NONE);
    EXPECT_EQ(target.OnDragOver(&wnd, &data, 0, CPoint()), DROPEFFECT_NONE);
    EXPECT_EQ(target.OnDragScroll(&wnd, 0, CPoint()), DROPEFFECT_NONE);
    EXPECT_EQ(target.OnDrop(&wnd, &data, DROPEFFECT_COPY, CPoint()), FALSE);
    EXPECT_EQ(target.OnDropEx(&wnd, &data, DROPEFFECT_COPY, 3, CPoint()), kDropUseOnDrop);
    EXPECT_EQ(target.Register(&wnd), FALSE) << "no window to register on";
}

TEST(UiDataTransfer, NamedFormatsAndTheirBytes)
{
    const CLIPFORMAT list = RegisterClipboardFormat("OrvCFSTR_ObjList");
    // Windows gives registered formats numbers from 0xC000 to 0xFFFF, apart from the predefined
    // ones.
    EXPECT_GE(list, 0xC000u);
    EXPECT_EQ(ClipboardFormatName(list), "OrvCFSTR_ObjList");

    // Allocated with new because it is reference counted: it goes away through InternalRelease,
    // not through delete.
    auto* source = new COleDataSource;
    // The zero in the middle shows that the length is counted and the bytes aren't treated as a
    // string.
    const BYTE bytes[3] = {1, 0, 2};
    source->CacheData(list, bytes, sizeof bytes);
    COleDataObject data;
    // FALSE asks for the pointer without an added reference, so the reader has to hold its own
    // before the creator's is released. From then on source is valid only while data stays
    // attached.
    data.Attach(source->GetIDataObject(FALSE));
    source->InternalRelease();  // the reader keeps the source alive
    std::vector<BYTE> got;
    ASSERT_TRUE(data.GetData(list, &got));
    EXPECT_EQ(got, std::vector<BYTE>({1, 0, 2}));
    EXPECT_TRUE(data.IsDataAvailable(list));
    EXPECT_FALSE(data.IsDataAvailable(list + 1));
    // The reader reads the source itself: what it offers later is read too.
    source->CacheData(list, bytes, 1);
    // Caching the same format again replaces the earlier bytes, and got is refilled rather than
    // extended: one byte, not four.
    ASSERT_TRUE(data.GetData(list, &got));
    EXPECT_EQ(got, std::vector<BYTE>({1}));
    // Gives up the reference that kept the source alive, so source must not be used after this.
    data.Release();
    EXPECT_EQ(data.GetIDataObject(FALSE), nullptr);
}
