// DB_MORPH: the word dictionary's record form, a classifier-like folder
// store named "Morph" whose folders are the words of a base's documents
// and whose document records keep each document's glossary (its words'
// ids with their positions, engine/wordindex/dbmorphrecord.h), together with the
// compiled word index files in its folder (MORPH_FILE_INDEX) and the
// word-form dictionary (MORPH_DICT) that resolves query words against it.
//
// Word ids: a word created without an id takes the store's next id, or
// (1, 1) when that id's high part is 0, so the store's words have high
// part 1 and never meet the word-form kit's lexemes (high part 0).
//
// Positions of query words in a document come from the index files while
// they are open, else from the document's stored glossary, where a word is
// matched by both parts of its id.
//
// Lifetime: reference counted as every store. OpenMorphDb makes the
// dictionary (one reference, released by CloseDb) and the index (owned);
// when the index cannot be opened the store and the dictionary stay open
// until the store is closed. Streams made by CreateSearchCon must be
// deleted before CloseDb. Not copyable: the dictionary and the index have
// one owner. GUI thread only.
#pragma once

#include <cstdint>

#include "engine/wordindex/accdict.h"
#include "engine/folders/dbrefbook.h"
#include "engine/store/refbookidgroups.h"
#include "platform/win/hresult.h"

class MORPH_DICT;
class MORPH_FILE_INDEX;
class MORPH_GLOSS_RECORD;
class MORPH_INFO;

class DB_MORPH : public DB_REF_BOOK {
public:
    DB_MORPH() = default;
    DB_MORPH(const DB_MORPH&) = delete;
    DB_MORPH& operator=(const DB_MORPH&) = delete;
    ~DB_MORPH() override;

    // Copies the kit kind and the three paths used when the store opens.
    virtual void SetInitDictsParm(const tagINIT_DICTS_PARM* parm);

    // OpenMorphDb.
    int _OpenDb(const char* path, ACC_OPEN_FLAG mode, int32_t param) override;
    // Opens the folder store, makes and initialises the dictionary (a
    // failure closes the store again) and opens the index files: 1, or 0
    // (an index that fails to open leaves the store and the dictionary
    // open).
    int OpenMorphDb(const char* path, ACC_OPEN_FLAG mode, int32_t param);
    // Deletes the index, releases the dictionary, closes the folder store.
    int CloseDb() override;

    // The dictionary with one more reference and S_OK; none and E_FAIL.
    HRESULT GetMorphDict(MORPH_DICT** dict);
    // The index's stream of the word while the index is open, else the
    // folder store's.
    SEARCH_CON* CreateSearchCon(const REF_BOOK_ID& id, void* context) override;
    // The word with this id (when not empty) or this text, made when it is
    // not there: its handle; 0 after 7059 (7058 first for no text).
    uint32_t CreateFolder(const char* word, const REF_BOOK_ID& id) override;

    // The glossary of the current document record (see MORPH_GLOSS_RECORD).
    int OpenGlossary(int write);
    int AddElementGlossary(const MORPH_INFO& word);
    int GetNextElementGlossary(MORPH_INFO* word);
    int32_t GetNumElemenGloss();
    int CloseGlossary();

    // The positions of the groups' words in the document: the index's
    // answer while it is open (GetCoord_File), else those of every id of
    // every group read from the document's glossary (GetCoord_DB).
    A_COORD* GetCoord(uint32_t document, uint32_t field, const FULL_REF_BOOK_ID_ARR3* groups, A_COORD* out,
                      uint32_t distance);
    // The positions of the words in the glossary of the document record
    // at handle, ascending without repeats, in out (emptied) or a new
    // array. None after 7060 for a handle that positions on no document
    // and after 7061 when the glossary cannot be read; a given out is
    // never freed.
    A_COORD* GetCoord_DB(uint32_t handle, const FULL_REF_BOOK_ID_ARR* ids, A_COORD* out, uint32_t distance);
    // The index's positions (MORPH_FILE_INDEX::GetCoord); none without it.
    A_COORD* GetCoord_File(uint32_t document, uint32_t field, const FULL_REF_BOOK_ID_ARR3* groups, A_COORD* out,
                           uint32_t distance);

    const char* GetDbName() override { return "Morph"; }

protected:
    int GetNumberFilesDB() override { return 4; }
    const char* GetDefaultTitle() override { return "Все слова"; }
    // A MORPH_DATA_BASE on the store's full name.
    int CreateDataBaseObject(ACC_OPEN_FLAG mode, int32_t param) override;

private:
    MORPH_GLOSS_RECORD* GlossRecord() const;
    void DropIndexAndDict();

    tagINIT_DICTS_PARM m_initDictsParm;
    bool m_indexOpen = false;
    MORPH_FILE_INDEX* m_index = nullptr;
    MORPH_DICT* m_dict = nullptr;
};
