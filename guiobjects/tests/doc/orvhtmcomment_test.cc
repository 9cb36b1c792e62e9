// The pilot's HTML comment without a display, over the kit viewer and the
// test's storage: the file storage that "StorageDocID" names (a table),
// comments shown from their text under a fixed name and from a stream of
// their own, and each update showing the new comment.
#include "guiobjects/orvhtmcomment.h"

#include "classlib/ui/srvguiobj.h"
#include "common/model/tests/fakefilestorage.h"
#include "guiobjects/tests/doc/dockit.h"
#include "platform/framework/olelock.h"

namespace {

// Drives the HTML comment through its whole life: Start configures the ini sections, registers the
// fake file storage, makes the object and initialises it, and Show then sends a text the way a
// host does, through OnUpdate. The kit viewer notes each load as "name|storage name|content",
// which the tests compare. m_object owns the single reference, while m_comment is a second pointer
// to the same object and dies with it. TearDown releases the object first and then checks that
// viewers, storage references and locks are all given back.
class ClOrvHtmCommentTest : public ClDocKitFixture {
protected:
    void SetUp() override
    {
        m_locks = AfxOleGetLockCount();
        m_files.m_name = "Картинки";
    }
    void TearDown() override
    {
        if (m_object)
            m_object->Release();
        m_object = nullptr;
        EXPECT_TRUE(ClGuiKitViewer::Alive().empty());
        EXPECT_EQ(m_files.m_refs, 1u);
        EXPECT_EQ(AfxOleGetLockCount(), m_locks);
    }
    HRESULT Start(const std::string& keys, const std::string& viewerKeys = "")
    {
        if (m_object)
            m_object->Release();
        m_object = nullptr;
        EXPECT_TRUE(Configure("Doc", DocKitSections(keys, viewerKeys)));
        // Registered under 2 before Init runs, so "StorageDocID = 2" finds this storage and 3
        // finds none.
        m_storage->m_files[2] = &m_files;
        m_object = DocKitMake(&m_comment);
        ISrvInitInstance* init = nullptr;
        EXPECT_EQ(m_object->QueryInterface(IID_ISrvInitInstance, reinterpret_cast<void**>(&init)), S_OK);
        const HRESULT hr = init->Init(reinterpret_cast<LPBYTE>(Ini()), 0);
        init->Release();
        return hr;
    }
    LONG Show(const char* text)
    {
        // The text travels as a bare pointer in the LPARAM member, so it has to stay alive until
        // OnUpdate returns.
        SFC_GUIUPDATE update{nullptr, reinterpret_cast<LPARAM>(text), nullptr};
        return m_object->OnUpdate(&update, sizeof update);
    }
    ClGuiKitViewer* Viewer() const
    {
        return ClGuiKitViewer::Alive().empty() ? nullptr : ClGuiKitViewer::Alive().back();
    }

    LONG m_locks = 0;
    ClFakeFileStorage m_files;
    ISrvGuiObj* m_object = nullptr;
    ClOrvHtmComment* m_comment = nullptr;
};

}  // namespace

TEST_F(ClOrvHtmCommentTest, StorageDocIdNamesThePicturesStorage)
{
    // A missing, zero, unknown or negative id leaves the storage name empty, yet Init still
    // succeeds.
    const struct {
        const char* keys;
        const char* nameSpace;
    } cases[] = {
        {"StorageDocID = 2\n", "Картинки"},
        {"", ""},
        {"StorageDocID = 0\n", ""},
        {"StorageDocID = 3\n", ""},
        {"StorageDocID = -2\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        ASSERT_EQ(Start(c.keys), S_OK);
        EXPECT_EQ(m_comment->GetNameSpace(), c.nameSpace);
        // Each case gets a new object; the null keeps Start and TearDown from releasing this one
        // again.
        m_object->Release();
        m_object = nullptr;
    }
}

TEST_F(ClOrvHtmCommentTest, EachUpdateShowsTheNewComment)
{
    ASSERT_EQ(Start("StorageDocID = 2\n"), S_OK);
    EXPECT_TRUE(Viewer()->m_loads.empty());
    EXPECT_EQ(Show("<p>Первый <img src=\"a.gif\"></p>"), S_OK);
    EXPECT_EQ(Show("<p>Второй</p>"), S_OK);
    // A null text still counts as an update: it loads an empty page in place of the second
    // comment.
    EXPECT_EQ(Show(nullptr), S_OK);
    EXPECT_EQ(Viewer()->m_loads,
              (std::vector<std::string>{"$$OrvComment$$.html|Картинки|<p>Первый <img src=\"a.gif\"></p>",
                                        "$$OrvComment$$.html|Картинки|<p>Второй</p>",
                                        "$$OrvComment$$.html|Картинки|"}));
    EXPECT_TRUE(m_comment->IsLoading());
}

TEST_F(ClOrvHtmCommentTest, ACommentWithItsOwnStreamIsShownFromIt)
{
    ASSERT_EQ(Start(""), S_OK);
    auto* stream = new ClDocKitStream("<p>Файл</p>", STGM_READ);
    EXPECT_EQ(m_comment->ShowComment(ClOrvCStrimParam("c.htm", stream)), S_OK);
    // The temporary parameter is gone by the end of the statement above, so no reference of its
    // own is among the three.
    EXPECT_EQ(stream->Refs(), 3u);  // the test's, the comment's, the viewer's output stream
    // A comment without a stream does not show the last one's.
    EXPECT_EQ(Show("<p>Текст</p>"), S_OK);
    EXPECT_EQ(Viewer()->m_loads,
              (std::vector<std::string>{"c.htm||<p>Файл</p>", "$$OrvComment$$.html||<p>Текст</p>"}));
    EXPECT_EQ(stream->Refs(), 1u);
    stream->Release();
}

TEST_F(ClOrvHtmCommentTest, WithoutAViewerNothingIsShown)
{
    // Here a missing viewer makes Init itself fail, but the object still exists and must answer an
    // update with an error.
    ASSERT_EQ(Start("", "NoBrowser = 1\n"), E_FAIL);
    EXPECT_EQ(Show("<p>x</p>"), E_FAIL);
}
