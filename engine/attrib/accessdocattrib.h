// ACCESS_DOC_ATTRIBUTES: the attributes store of a document base, the store
// that knows every document part, with each part's attribute values and
// source path. It reads the base definition file (ReadDefinition: the
// reference books, the attribute definitions, the dictionary keys), keeps
// the reference books' stores, and offers the values of a document's
// attributes as value lists (attrvaluelist.h) and texts. DOC_ATTRIBUTES_DB
// (docattribdb.h) is the implementation over the record database "Attrib".
//
// The definition file is ini text with "Global" as its root section:
// "OpenMode"; the sub-sections "RefBooks" (one per reference book),
// "Attributes" (one per attribute, at least one) and "Dicts" ("MainDict",
// "AltDict", "SynDict"), each found below the root or through a key of the
// root that refers to it.
//
// Lifetime: as the store base (reference counted). The attribute lists are
// emptied by CloseDb; the reference-book definitions and the all-documents
// array live until the store is destroyed. Value lists and texts live in
// one process-wide buffer (attrvaluelist.h). GUI thread only.
//
// Errors: group 8000 (engine/store/attrerror.h); truth values answer false,
// lists null, texts the empty text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/store/accessdocbase.h"
#include "engine/attrib/attriblist.h"
#include "engine/attrib/refbookinfoarr.h"

class ACCESS_FOLDER;

// One entry of a sort file: a document, its field id (sub-position 0) and
// its rank when the documents are sorted by the attribute.
struct ORDER_ART_ID {
    uint32_t m_artId;
    uint32_t m_fieldId;
    uint32_t m_order;
};
using ORDER_ART_ID_ARR = std::vector<ORDER_ART_ID>;

class ACCESS_DOC_ATTRIBUTES : public ACCESS_DOC_BASE {
public:
    ACCESS_DOC_ATTRIBUTES() = default;
    explicit ACCESS_DOC_ATTRIBUTES(const GUID& dbid) { SetDBID(dbid); }
    ACCESS_DOC_ATTRIBUTES(const ACCESS_DOC_ATTRIBUTES&) = delete;
    ACCESS_DOC_ATTRIBUTES& operator=(const ACCESS_DOC_ATTRIBUTES&) = delete;

    // Closes the record database, then the reference books' stores (from
    // the last attribute to the first), then empties both attribute lists.
    int CloseDb() override;
    // The store's flush, then every reference book's: true only when each
    // answered 1. A flush of the store's own records writes the document
    // list held back since the last one (see CreateDoc).
    int DbFlush() override;
    // The same with undo. An undo of the store's own records builds the
    // document list again from them when it held unflushed changes.
    int DbUndo() override;
    // The record (Part of the store base); when the all-documents array is
    // loaded and the store is not in technical mode, the id joins it.
    //
    // The document list on disk ("Docid.dat") never names a document the
    // flushed records lack, nor misses one they hold: a crash or an undo
    // takes the records back to their last flush, so a list written ahead
    // of them would outlive them. At the first change of the array since
    // the last flush the file is removed; the next flush of the records
    // writes it again, an undo that took them back builds the array from
    // them first. A close or a crash in between leaves no file, and the
    // next open builds the list from the records, as for any missing list.
    uint32_t CreateDoc(ClDocId id) override;
    // As the store base's, for the main record of the field (sub-position 0).
    uint32_t GetHandlDoc(ClDocId id) override;
    int FindArticle(ClDocId id) override;
    // Deletes the current document from every writable reference book, then
    // its record (with its values), then from the all-documents array (the
    // file as with CreateDoc).
    int DeleteCurrentDoc() override;
    const char* GetDbName() override { return "Attrib"; }
    ~ACCESS_DOC_ATTRIBUTES() override;

    // Sets the folder to dbPath, reads the definition (defPath, mode) and
    // opens the store in its saved mode: true when both succeed.
    virtual int Open(const char* defPath, const char* dbPath, ACC_OPEN_FLAG mode, int32_t param);
    virtual uint32_t GetNumberDoc() = 0;
    virtual ClDocIdArr* CreateAllDocsArray() = 0;
    virtual ClDocIdArr* GetAllDocsArray() = 0;
    virtual int SaveAllDocsArray() = 0;
    virtual int GetDocNum(ClDocId id) = 0;
    virtual int GetDocNum(uint32_t dba) = 0;
    virtual int FlashDocument() = 0;
    virtual int SetSortIndex(int typeId) = 0;
    virtual uint32_t GetDocOrder(ClDocId id) = 0;
    virtual int WriteSortFile(const ORDER_ART_ID_ARR& entries, ClAttribBase* attrib) = 0;
    // Removes "Docid.dat" for good (the folder synced): true when it is gone.
    virtual int RemoveAllDocsFile() = 0;
    // The number of values of the field's main record; with noFallback 0
    // and none there, those of the document's field-0 record, whose id is
    // then written back into id.
    virtual int _GetDocAttribNum(ClDocId& id, ClAttribBase* attrib, int noFallback) = 0;
    // Value i (the same fallback); null when none. Storage kind 0 widens the
    // 16-bit id into a process-wide 32-bit word (0xFFFF: -1).
    virtual const void* _GetDocAttribId(ClDocId& id, ClAttribBase* attrib, int i, int noFallback) = 0;
    virtual int CleareDocAttrib(ClDocId id, ClAttribBase* attrib, int i) = 0;
    // Removes the values of list (value-list form) from the document.
    virtual int DeleteDocAttribValues(ClDocId id, int typeId, const void* list);
    // Sets value i on the current document record.
    virtual int SetDocAttrib(const void* value, ClAttribBase* attrib, int i) = 0;
    virtual ClDocId FileName2Id(const char* path) = 0;
    virtual const char* Id2FileName(ClDocId id) = 0;

protected:
    virtual int DeleteDocAttribVALValues(ClDocId id, int typeId, const void* list);
    virtual int DeleteDocAttribIDValues(ClDocId id, int typeId, const void* list);

public:
    // Records the definition path (defPath, else the default beside the
    // store: its full name and ".def") and reads it. On success a mode
    // other than 0, or a saved mode still 0, becomes the saved mode (0 as 1).
    int ReadDefinition(const char* defPath, ACC_OPEN_FLAG mode);

    ClAttribList& GetAttribList() { return m_attribs; }
    ClAttribList* pGetSortFileAttribList() { return &m_sortAttribs; }
    ClRefBookInfoArr& GetRefBookList() { return m_refBooks; }
    const char* GetMainDictKey() const { return m_mainDict.c_str(); }
    const char* GetAltDictKey() const { return m_altDict.c_str(); }
    const char* GetSynDictKey() const { return m_synDict.c_str(); }
    const char* GetDefinitionPath() const { return m_defPath.c_str(); }
    ClAttribBase* FindAttrib(int typeId) const { return m_attribs.FindAttribById(typeId); }
    ClDocIdArr* pGetDocIdArr() const { return m_docIds; }
    // Replaces the all-documents array (the previous one is deleted).
    void pSetDocIdArr(ClDocIdArr* ids);
    // Whether the all-documents array, filled, holds one element for each
    // document number from its first element's to its last's, each number
    // once (an empty array does not): a search then knows a document of
    // the base by its number alone. Worked out at the first ask after the
    // array was replaced or changed here.
    bool DocIdArrIsRun();
    const char* GetAllParentNamesByDocId(ClDocId id, ACCESS_FOLDER* folder);

    // The text of the attribute's values, joined by sep (0: run together);
    // the empty text after 8054 (no definition) or 8055 (no document).
    const char* GetAttribByDocId(ClDocId id, int typeId, char sep);
    // The same values as a list of texts, each with its NUL, ended by an
    // empty one; the same buffer and errors.
    const char* GetAttribTextList(ClDocId id, int typeId);
    // The value list of the attribute; null after 8054 or 8055.
    const uint8_t* GetAttribValue(ClDocId id, int typeId);

protected:
    // The records were closed: an array ahead of them is dropped, as the
    // close may have thrown their changes away (the next open builds it).
    void ForgetDocIdArrAhead();
    const uint8_t* GetDocAttribVALValue(ClDocId id, int typeId);
    const uint8_t* GetDocAttribIDValue(ClDocId id, ClAttribBase* attrib);
    // list: every value ends with a NUL (sep is then 0).
    const char* GetAttribText_VAL_STG(ClDocId id, ClAttribBase* attrib, char sep, bool list = false);
    const char* GetAttribText_ID_STG(ClDocId id, ClAttribBase* attrib, char sep, bool list = false);

private:
    // GetAttribByDocId and GetAttribTextList.
    const char* AttribText(ClDocId id, int typeId, char sep, bool list);
    // Reads the recorded definition file.
    int ReadDefinition();
    // Adds the definitions of the file and the built-in ones, with the
    // sort-file list: true on success.
    bool ReadAttributes(ISrvIniData* ini);
    static int CheckSizeBuf(int n);
    // The array changed ahead of the records: the file goes (CreateDoc).
    void DocIdArrChanged();

    std::string m_mainDict;
    std::string m_altDict;
    std::string m_synDict;
    ClAttribList m_attribs;
    ClAttribList m_sortAttribs;
    ClRefBookInfoArr m_refBooks;
    std::string m_defPath;
    ClDocIdArr* m_docIds = nullptr;
    // DocIdArrIsRun's answer, once worked out for the array as it is.
    enum class ClRunKnown : uint8_t { kUnknown, kRun, kNotRun };
    ClRunKnown m_docIdsRun = ClRunKnown::kUnknown;
    // The array holds creations or deletions the records have not flushed.
    bool m_docIdsAhead = false;
    // While ahead: "Docid.dat" is known to be gone.
    bool m_docIdsFileGone = false;
};
