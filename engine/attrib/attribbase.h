// ClAttribBase: the definition of one document attribute (its id, name,
// value type, how a document's values are stored, its reference book, its
// sort file) with the conversions of its values between text and their
// stored form. An attribute stored by reference-book ids (storage kinds 0
// and 2) or by values (kind 1) that names a reference book keeps itself in
// step with it: documents attached to the book's folders gain the folders'
// values, documents detached from them lose them.
//
// Value types (ATTRIBUTES_TYPE): 1 text ("\r" and "\n" typed as two
// characters become CR and LF), 2 signed 32-bit number, 3 date (clDATE's
// 4 bytes), 4 unsigned 32-bit number, 5 text naming a file in a file
// storage, 6 text.
// Storage kinds (DIR_STG): 0 16-bit reference-book ids, 1 the values
// themselves, 2 32-bit reference-book ids, 3 nothing (the values are the
// book's folders that hold the document).
//
// Lifetime: reference counted; made with one reference, the last Release
// deletes it. It holds one reference on its reference book's store; the
// book's definition belongs to the attributes store's list. GUI thread only.
#pragma once

#include <cstdint>
#include <string>

class ACCESS_DOC_ATTRIBUTES;
class ACCESS_FOLDER;
class ClRefBookInfo;
struct ISrvIniData;

using ATTRIBUTES_TYPE = int32_t;
using DIR_STG = int32_t;

enum : DIR_STG { DIR_STG_ID16 = 0, DIR_STG_VAL = 1, DIR_STG_ID32 = 2, DIR_STG_FOLDERS = 3 };
enum : ATTRIBUTES_TYPE {
    ATTR_TYPE_TEXT = 1,
    ATTR_TYPE_INT = 2,
    ATTR_TYPE_DATE = 3,
    ATTR_TYPE_UINT = 4,
    ATTR_TYPE_FILE = 5,
    ATTR_TYPE_STRING = 6
};
// The built-in attributes every base has.
enum : int32_t { ATTR_ID_TITLE = 1, ATTR_ID_PATH = 4, ATTR_ID_REVISION = 6, ATTR_ID_SYSTEMFLAG = 7 };

class ClAttribBase {
public:
    ClAttribBase() = default;
    ClAttribBase(const ClAttribBase&) = delete;
    ClAttribBase& operator=(const ClAttribBase&) = delete;

    // The count before the increment.
    int32_t AddRef() { return m_refCount++; }
    // The new count; at 0 or below the definition is deleted.
    int32_t Release();

    // Reads the definition from ini's current section (see attribbase.cc);
    // true on success, else false with the cause on the error chain.
    bool Init(ACCESS_DOC_ATTRIBUTES* store, ISrvIniData* ini);
    // A built-in attribute (1, 4, 6, 7); another id records 8054.
    bool Init(ACCESS_DOC_ATTRIBUTES* store, int id);

    // 1-6 are kept (true); anything else sets 0 and answers false.
    bool SetType(int type);
    // The reference book's store exists and is open.
    bool IsRefBookActive() const;
    bool IsIdStg() const { return m_dirStg == DIR_STG_ID16 || m_dirStg == DIR_STG_ID32; }
    DIR_STG GetDirStg() const { return m_dirStg; }
    ATTRIBUTES_TYPE GetType() const { return m_type; }
    int32_t GetTypeId() const { return m_typeId; }
    const char* GetTypeName() const { return m_typeName.c_str(); }
    const char* GetKeyRefBook() const { return m_keyRefBook.c_str(); }
    int32_t GetSortType() const { return m_sortType; }
    const char* GetSortFile() const { return m_sortFile.c_str(); }
    bool IsDefaultSort() const { return m_defaultSort != 0; }
    const char* GetKeyStorage() const { return m_keyStorage.c_str(); }
    void SetKeyStorage(const char* key) { m_keyStorage = key ? key : ""; }
    uint16_t GetStorageId() const { return m_storageId; }
    void SetStorageId(uint16_t id) { m_storageId = id; }
    ClRefBookInfo* pGetRefBookInfo() const { return m_refBookInfo; }
    ACCESS_FOLDER* GetAccRefBook() const { return m_refBook; }
    ACCESS_DOC_ATTRIBUTES* pGetAccAttribDb() const { return m_store; }
    int32_t GetIdleCacheFlag() const { return m_idleCache; }
    // Set the flag; answer the one before.
    int32_t EnableOnDetachDoc(int32_t enable);
    int32_t EnableOnAttachDoc(int32_t enable);

    // Converts text in place into the stored form; capacity is the size of
    // the caller's buffer. A 4-byte result (storage kinds 0 and 2, types 2-4
    // and dates) needs capacity 4 at least, else it is refused; text results
    // stay in place and never grow. False when the text is not acceptable.
    bool Str2Internal(char* text, size_t capacity) const;
    // The text form of a stored value into out (size bytes with the zero);
    // false when out is null, the text does not fit or the date is invalid.
    // A null value writes the empty text.
    bool Internal2Str(const void* value, char* out, unsigned size) const;
    // Three-way comparison: signed for type 2, unsigned for type 4, dates
    // in date order; 0 for other types or a null value.
    int CompareAttrib(const void* a, const void* b) const;
    // The fixed length of one stored value: 2 or 4, 0 for texts; -1 after
    // 8561 for storage kind 3.
    int GetAttribFixLen() const;

    // The callbacks registered with the reference book: user is the
    // definition (null: nothing happens).
    static void _OnDetachDoc(ACCESS_FOLDER* folder, int count, const uint32_t* folders, uint32_t doc, void* user);
    static void _OnAttachDoc(ACCESS_FOLDER* folder, int count, const uint32_t* folders, uint32_t doc, void* user);

protected:
    virtual ~ClAttribBase();
    // Finds or reads the reference book key and takes its store.
    bool AttachRefBook(ISrvIniData* ini, const char* key);
    void OnDetachDoc(ACCESS_FOLDER* folder, int count, const uint32_t* folders, uint32_t doc);
    void OnAttachDoc(ACCESS_FOLDER* folder, int count, const uint32_t* folders, uint32_t doc);

private:
    void SetRefBook(ACCESS_FOLDER* store);

    int32_t m_typeId = 0;
    std::string m_typeName;
    ATTRIBUTES_TYPE m_type = 0;
    DIR_STG m_dirStg = DIR_STG_FOLDERS;
    std::string m_keyRefBook;
    int32_t m_sortType = 0;
    uint8_t m_defaultSort = 0;
    std::string m_sortFile;
    ACCESS_DOC_ATTRIBUTES* m_store = nullptr;
    std::string m_keyStorage;
    uint16_t m_storageId = 0xFFFF;
    int32_t m_refCount = 1;
    ACCESS_FOLDER* m_refBook = nullptr;
    ClRefBookInfo* m_refBookInfo = nullptr;
    int32_t m_idleCache = 0;
    int32_t m_onDetach = 1;
    int32_t m_onAttach = 1;
};
