// The document's view list without windows: views are listed once, in the
// order they came, and walked with positions; UpdateAllViews reaches every
// view but the sender with the hint and the hint object as given, also
// when a view leaves the list while it updates; a document destroyed
// before its views tells them, so none keeps a pointer to it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/framework/document.h"

namespace {

struct Update {
    int m_view;
    CView* m_sender;
    LPARAM m_hint;
    CObject* m_object;
    bool operator==(const Update&) const = default;
};

std::vector<Update> g_updates;

// Stands in for a window view: its CView* is only ever compared.
class ClFakeView : public IDocumentView {
public:
    explicit ClFakeView(int number) : m_number(number) {}
    CView* GetDocumentView() override { return reinterpret_cast<CView*>(this); }
    void OnDocumentUpdate(CView* sender, LPARAM hint, CObject* hintObject) override
    {
        g_updates.push_back({m_number, sender, hint, hintObject});
        if (m_leaveOnUpdate != nullptr)
            m_leaveOnUpdate->RemoveView(this);
    }
    void OnDocumentGone(CDocument* document) override { m_gone = document; }

    int m_number;
    CDocument* m_leaveOnUpdate = nullptr;
    CDocument* m_gone = nullptr;
};

class ClHintObject : public CObject {};

}  // namespace

TEST(DocumentViews, ListedOnceInOrderAndWalkedByPosition)
{
    CDocument doc;
    doc.m_bAutoDelete = FALSE;
    EXPECT_EQ(doc.GetFirstViewPosition(), nullptr);
    ClFakeView one(1), two(2), three(3);
    doc.AddView(&one);
    doc.AddView(&two);
    doc.AddView(&one);  // already listed
    doc.AddView(&three);
    doc.RemoveView(&two);
    doc.RemoveView(&two);  // no longer listed: nothing happens
    std::vector<CView*> walked;
    for (POSITION pos = doc.GetFirstViewPosition(); pos != nullptr;)
        walked.push_back(doc.GetNextView(pos));
    EXPECT_EQ(walked, (std::vector<CView*>{one.GetDocumentView(), three.GetDocumentView()}));
    doc.RemoveView(&one);
    doc.RemoveView(&three);
}

TEST(DocumentViews, UpdateAllViewsSkipsTheSenderAndPassesHintAndObject)
{
    g_updates.clear();
    CDocument doc;
    doc.m_bAutoDelete = FALSE;
    ClFakeView one(1), two(2), three(3);
    doc.AddView(&one);
    doc.AddView(&two);
    doc.AddView(&three);
    ClHintObject object;
    doc.UpdateAllViews(two.GetDocumentView(), 42, &object);
    EXPECT_EQ(g_updates, (std::vector<Update>{{1, two.GetDocumentView(), 42, &object},
                                              {3, two.GetDocumentView(), 42, &object}}));

    // The first view leaves while it updates; the others still get theirs.
    g_updates.clear();
    one.m_leaveOnUpdate = &doc;
    doc.UpdateAllViews(nullptr);
    EXPECT_EQ(g_updates, (std::vector<Update>{{1, nullptr, 0, nullptr}, {2, nullptr, 0, nullptr},
                                              {3, nullptr, 0, nullptr}}));
    g_updates.clear();
    doc.UpdateAllViews(nullptr, 5);
    EXPECT_EQ(g_updates, (std::vector<Update>{{2, nullptr, 5, nullptr}, {3, nullptr, 5, nullptr}}));
    doc.RemoveView(&two);
    doc.RemoveView(&three);
}

TEST(DocumentViews, ADocumentThatGoesFirstTellsItsViews)
{
    ClFakeView one(1), two(2);
    CDocument* gone = nullptr;
    {
        CDocument doc;
        doc.m_bAutoDelete = FALSE;
        doc.AddView(&one);
        doc.AddView(&two);
        gone = &doc;
    }
    EXPECT_EQ(one.m_gone, gone);
    EXPECT_EQ(two.m_gone, gone);
}
