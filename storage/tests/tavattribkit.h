// What the attribute object's tests share: the engine's fixture base
// (engine/tests/basekit.h) opened by a storage object, attribute sections
// added below the storage's section before it is made, attribute objects
// initialised on them as the GUI does (the storage's configuration, which
// leads back to the storage), the fixture's documents as current objects,
// an item double, and the window layer's image lists as a double.
#pragma once

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <utility>
#include <vector>

#include "classlib/services/srvinidata.h"
#include "classlib/services/tests/imagelistdouble.h"
#include "common/model/docid.h"
#include "engine/tests/basekit.h"
#include "contracts/tavinterfaces.h"

class ClTavStorage;

namespace attribtest {

// A folder or file item as a current object: its handle stands where a
// document's id would, and its values come from its attribute source.
class ClItemDouble : public TavCurObj {
public:
    ClItemDouble(ACCESS_DOC_BASE* source, uint32_t handle) : m_source(source), m_handle(handle) {}
    STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
    STDMETHOD_(ULONG, AddRef)() override { return ++m_refs; }
    STDMETHOD_(ULONG, Release)() override { return --m_refs; }  // the test owns it
    STDMETHOD_(BOOL, IsFolder)() override { return TRUE; }
    STDMETHOD_(ACCESS_DOC_BASE*, GetAttrSource)() override { return m_source; }
    STDMETHOD_(const ClDocId*, GetDocId)() override
    {
        return reinterpret_cast<const ClDocId*>(static_cast<uintptr_t>(m_handle));
    }
    STDMETHOD(Clone)(void**) override { return E_NOTIMPL; }
    STDMETHOD(CopyDocId)(ClDocId*) override { return E_NOTIMPL; }
    STDMETHOD_(const CString*, GetFileName)() override { return nullptr; }
    STDMETHOD_(BOOL, IsBaseDocument)() override { return FALSE; }
    STDMETHOD(AddToBase)(IUnknown*) override { return E_NOTIMPL; }
    STDMETHOD(DeleteFromBase)(IUnknown*) override { return E_NOTIMPL; }

    ULONG m_refs = 1;

private:
    ACCESS_DOC_BASE* m_source;
    uint32_t m_handle;
};

// A value list of 32-bit values.
std::vector<uint8_t> Numbers(const std::vector<uint32_t>& values);

class TavAttribTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds the section "Attrs\<name>" below the storage's section; before Open.
    void AddAttr(const std::string& name, const std::string& body);
    // A reference book's store at "<name>" beside the others, a copy of the
    // fixture's empty classifier, with its key "<name>Path"; before Open.
    void AddBook(const std::string& name);
    // Another definition file: the fixture's with more text appended.
    void MoreDefinitions(const std::string& more);
    // Makes the storage and opens the base (editable when edit is true).
    void Open(bool edit = false);
    // A new attribute object of the class initialised on the section of
    // name: Init's result in hr; the object as TavAttr (null when the
    // creation failed).
    TavAttr* NewAttr(const std::string& name, HRESULT* hr,
                     const CRuntimeClass* runtimeClass = nullptr);
    // Releases an object made by NewAttr before the test's end.
    void Drop(IUnknown* object);
    // Init of the object's ISrvInitInstance on the section of name.
    HRESULT InitOn(IUnknown* object, const std::string& name);
    // The same, Init expected to succeed.
    TavAttr* Attr(const std::string& name);
    // The document object of the fixture's document number, for the test
    // to release.
    TavCurObj* Doc(uint32_t number);
    // Writes the texts as the values of the attribute on the document,
    // straight into the attributes store.
    void SetTexts(uint32_t number, int typeId, const std::vector<std::string>& texts);
    CAccMultyDB* Base();
    // An item of the source, living as long as the test's objects.
    TavCurObj* Item(ACCESS_DOC_BASE* source, uint32_t handle);

    basetest::ClTestBase m_kit;
    // More macros of the configuration, "|NAME=value" each; before Open.
    std::string m_moreMacros;
    SFC_WINDOW_HOOKS m_hooks{};
    ClTavStorage* m_storage = nullptr;
    TavStorage* m_pStorage = nullptr;
    ISrvIniData* m_storageIni = nullptr;
    ISrvIniData* m_clone = nullptr;
    std::vector<IUnknown*> m_objects;  // released at tear-down
    std::list<ClItemDouble> m_items;
};

}  // namespace attribtest
