// The OLE document base: made by its run-time class name, a new document is
// empty and unmodified, and its last release closes it: contents deleted,
// then the document itself unless its owner deletes it.
#include <gtest/gtest.h>

#include "classlib/services/oledoc.h"

namespace {

struct DocRecord {
    int contentsDeleted = 0;
    int destroyed = 0;
} g_doc;

class ClRecordingDoc : public ClOleDoc {
    DECLARE_DYNCREATE(ClRecordingDoc)

public:
    ~ClRecordingDoc() override { ++g_doc.destroyed; }
    void DeleteContents() override { ++g_doc.contentsDeleted; }
};
IMPLEMENT_DYNCREATE(ClRecordingDoc, ClOleDoc)

}  // namespace

TEST(ClOleDoc, MadeByNameAsAnOleDocument)
{
    CObject* made = CRuntimeClass::CreateObject("ClOleDoc");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(COleDocument)));
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CDocument)));
    auto* doc = static_cast<ClOleDoc*>(made);
    doc->SetPathName("C:\\Orv\\page.htm");
    doc->SetTitle("Страница");
    doc->SetModifiedFlag();
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->OnNewDocument());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetPathName(), "");
    EXPECT_EQ(doc->GetTitle(), "Страница");
    EXPECT_EQ(doc->InternalRelease(), 0u);  // the sanitizer build sees a leak otherwise
}

TEST(ClOleDoc, LastReleaseClosesTheDocument)
{
    struct Case {
        const char* what;
        BOOL autoDelete;
        int destroyed;
    } cases[] = {
        {"deletes itself", TRUE, 1},
        {"its owner deletes it", FALSE, 0},
    };
    for (const Case& c : cases) {
        g_doc = DocRecord{};
        auto* doc = new ClRecordingDoc;
        doc->m_bAutoDelete = c.autoDelete;
        doc->InternalAddRef();
        EXPECT_EQ(doc->InternalRelease(), 1u) << c.what;
        EXPECT_EQ(g_doc.contentsDeleted, 0) << c.what;
        EXPECT_EQ(doc->InternalRelease(), 0u) << c.what;
        EXPECT_EQ(g_doc.contentsDeleted, 1) << c.what;
        EXPECT_EQ(g_doc.destroyed, c.destroyed) << c.what;
        if (!c.autoDelete) {
            EXPECT_FALSE(doc->m_bAutoDelete) << "the flag is kept";
            delete doc;
        }
    }
}
