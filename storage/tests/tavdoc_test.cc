// Document and file objects: Init takes records of this build's size and
// refuses shorter ones; a document number of 0 is refused yet its id kept;
// the attribute source is held with one reference while the object lives;
// a file object carries its two names and is a base document only with a
// document number; every copy is a plain document object.
#include <gtest/gtest.h>

#include "storage/objects/tavfile.h"
#include "storage/tests/tavobjectkit.h"

using tavtest::InitWith;
using tavtest::NewObject;

namespace {

TEST(TavDoc, ShortRecordsAreRefused)
{
    // Each size is the smallest that the class accepts; the loop tries it less one byte and then
    // exactly.
    const struct {
        const CRuntimeClass* runtimeClass;
        int size;
    } cases[] = {
        {RUNTIME_CLASS(ClTavDoc), static_cast<int>(sizeof(TAV_DOC_INIT))},
        {RUNTIME_CLASS(ClTavFile), static_cast<int>(sizeof(TAV_FILE_INIT))},
    };
    for (const auto& c : cases) {
        TavCurObj* object = NewObject<TavCurObj>(c.runtimeClass, IID_TavCurObj);
        ASSERT_NE(object, nullptr);
        const CString names[2] = {"C:\\Files", "a.htm"};
        // One file record serves both classes, since it begins with the same id and source that a
        // TAV_DOC_INIT is filled with.
        TAV_FILE_INIT record{ClDocId(5, 0x10000), nullptr, names};
        EXPECT_EQ(InitWith(object, &record, c.size - 1), E_INVALIDARG) << c.runtimeClass->m_lpszClassName;
        // The refused record left no trace: the document number is still 0.
        EXPECT_EQ(object->GetDocId()->GetArtId(), 0u);
        // A refusal does not spoil the object; the same one accepts the full record.
        EXPECT_EQ(InitWith(object, &record, c.size), S_OK) << c.runtimeClass->m_lpszClassName;
        EXPECT_EQ(*object->GetDocId(), ClDocId(5, 0x10000));
        object->Release();
    }
}

TEST(TavDoc, DocumentZeroIsRefusedButItsIdKept)
{
    ClCountingStore store;
    TavCurObj* doc = NewObject<TavCurObj>(RUNTIME_CLASS(ClTavDoc), IID_TavCurObj);
    ASSERT_NE(doc, nullptr);
    TAV_DOC_INIT first{ClDocId(7, 0x20000), &store};
    ASSERT_EQ(InitWith(doc, &first, sizeof first), S_OK);
    // The number is 0 but the field id is not, so the checks below can tell that this id was
    // stored although Init fails.
    TAV_DOC_INIT zero{ClDocId(0, 0x30005), nullptr};
    EXPECT_EQ(InitWith(doc, &zero, sizeof zero), E_FAIL);
    // Filled with 9 beforehand, so that the 0 read below must have been copied from the object.
    ClDocId copied(9, 9);
    EXPECT_EQ(doc->CopyDocId(&copied), S_OK);
    EXPECT_EQ(copied.GetArtId(), 0u);
    EXPECT_EQ(copied.GetFieldId(), 0x30005u);
    EXPECT_EQ(doc->GetAttrSource(), &store);  // the source stays
    EXPECT_EQ(doc->CopyDocId(nullptr), E_POINTER);
    doc->Release();
    // Only the reference the store began with is left; the document gave back its own.
    EXPECT_EQ(store.References(), 1);
}

TEST(TavDoc, TheSourceIsHeldWhileTheObjectLives)
{
    // Both stores add to this one counter when they are destroyed, so it tells how many are gone.
    int destroyed = 0;
    auto* first = new ClCountingStore(&destroyed);
    auto* second = new ClCountingStore(&destroyed);
    TavCurObj* doc = NewObject<TavCurObj>(RUNTIME_CLASS(ClTavDoc), IID_TavCurObj);
    ASSERT_NE(doc, nullptr);
    TAV_DOC_INIT record{ClDocId(3, 0), first};
    ASSERT_EQ(InitWith(doc, &record, sizeof record), S_OK);
    ASSERT_EQ(InitWith(doc, &record, sizeof record), S_OK);  // the same source again
    // One reference is the test's and one the document's. Passing the same source twice must not
    // raise this to 3.
    EXPECT_EQ(first->References(), 2);
    record.m_pAttrSource = second;
    ASSERT_EQ(InitWith(doc, &record, sizeof record), S_OK);
    // Changing the source gives back the old one and takes the new one: 2 becomes 1 for the first,
    // and 1 becomes 2 for the second.
    EXPECT_EQ(first->References(), 1);
    EXPECT_EQ(second->References(), 2);
    first->Release();
    second->Release();
    // The first store had only the test's reference left and is destroyed. The second lives on
    // through the document until the document itself goes.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(doc->GetAttrSource(), second);
    doc->Release();
    EXPECT_EQ(destroyed, 2);
}

TEST(TavDoc, ADocumentOfABaseIsNoFileAndCannotBeAddedOrDeleted)
{
    TavCurObj* doc = NewObject<TavCurObj>(RUNTIME_CLASS(ClTavDoc), IID_TavCurObj);
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(doc->IsFolder());
    EXPECT_EQ(doc->GetFileName(), nullptr);
    EXPECT_TRUE(doc->IsBaseDocument());
    // Both calls answer E_NOTIMPL even for a null argument.
    EXPECT_EQ(doc->AddToBase(nullptr), E_NOTIMPL);
    EXPECT_EQ(doc->DeleteFromBase(nullptr), E_NOTIMPL);
    doc->Release();
}

TEST(TavFile, AFileIsABaseDocumentOnlyWithADocumentNumber)
{
    ClCountingStore store;
    const CString names[2] = {"C:\\Files\\", "pic\\a.gif"};
    const struct {
        DWORD art;
        ACCESS_DOC_BASE* expectedSource;
        BOOL baseDocument;
    } cases[] = {{0, nullptr, FALSE}, {12, &store, TRUE}};
    // Both cases pass the same source. With number 0 the file does not keep it, and Init still
    // answers S_OK, where a ClTavDoc fails.
    for (const auto& c : cases) {
        TavCurObj* file = NewObject<TavCurObj>(RUNTIME_CLASS(ClTavFile), IID_TavCurObj);
        ASSERT_NE(file, nullptr);
        TAV_FILE_INIT record{ClDocId(c.art, 0), &store, names};
        EXPECT_EQ(InitWith(file, &record, sizeof record), S_OK) << c.art;
        EXPECT_EQ(file->GetAttrSource(), c.expectedSource) << c.art;
        EXPECT_EQ(file->IsBaseDocument(), c.baseDocument) << c.art;
        EXPECT_FALSE(file->IsFolder());
        const CString* got = file->GetFileName();
        ASSERT_NE(got, nullptr);
        EXPECT_STREQ(got[0], "C:\\Files\\");
        EXPECT_STREQ(got[1], "pic\\a.gif");
        file->Release();
    }
    // Neither file left a reference behind, whether it had taken the source or not.
    EXPECT_EQ(store.References(), 1);
}

TEST(TavFile, ACopyIsAPlainDocument)
{
    ClCountingStore store;
    const CString names[2] = {"C:\\Files\\", "a.htm"};
    TavCurObj* file = NewObject<TavCurObj>(RUNTIME_CLASS(ClTavFile), IID_TavCurObj);
    ASSERT_NE(file, nullptr);
    TAV_FILE_INIT record{ClDocId(4, 0x50000), &store, names};
    ASSERT_EQ(InitWith(file, &record, sizeof record), S_OK);
    TavCurObj* copy = nullptr;
    ASSERT_EQ(file->Clone(reinterpret_cast<void**>(&copy)), S_OK);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, file);
    // The copy has the id and the source but not the names, which is how it shows itself as a
    // plain document.
    EXPECT_EQ(copy->GetFileName(), nullptr);
    EXPECT_EQ(*copy->GetDocId(), ClDocId(4, 0x50000));
    EXPECT_EQ(copy->GetAttrSource(), &store);
    // The three are the store's own reference, the file's and the copy's, so the copy holds the
    // source independently of the file.
    EXPECT_EQ(store.References(), 3);
    copy->Release();
    file->Release();

    // A file that is no document has nothing to copy.
    TavCurObj* plain = NewObject<TavCurObj>(RUNTIME_CLASS(ClTavFile), IID_TavCurObj);
    TAV_FILE_INIT noDocument{ClDocId(), nullptr, names};
    ASSERT_EQ(InitWith(plain, &noDocument, sizeof noDocument), S_OK);
    // Not null at first, so the check below shows that a failing Clone clears its output.
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(plain->Clone(&none), E_FAIL);
    EXPECT_EQ(none, nullptr);
    plain->Release();
}

}  // namespace
