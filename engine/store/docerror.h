// Errors of the document stores: module 4000, level 3. The group has no
// message table, so a code is recorded with the caller's text or none.
#pragma once

#include <cstdint>

class DB_DATA_BASE;

constexpr uint16_t kDocErrorModule = 4000;

// Codes of the document store and the store base.
enum DOC_BASE_ERROR : uint16_t {
    kDocFieldCreate = 4001,    // the "Field" record object cannot be made
    kDocFieldInit = 4002,      // ... or bound
    kDocRecordCreate = 4004,   // a document record cannot be created and written
    kDocRecordDelete = 4005,
    kDocSystemCreate = 4050,
    kDocSystemInit = 4051,
    kDocIndexCreate = 4101,
    kDocIndexInit = 4102,
    kDocIndexKey = 4103,
    kDocIndexFind = 4104,
    kDocConstruct = 4200,
    kDocProject = 4201,        // the store belongs to another project
    kDocMelt = 4202,
    kDocFreez = 4203,
    kDocSearch = 4205,
    kDocAddDoc = 4206,
    kDocOpen = 4210,
    kDocReadArticle = 4211,
    kDocReadField = 4212,
    kDocGetParam = 4213,
    kDocWalk = 4214,
    kDocBadKind = 4215,        // a search kind or walk direction out of range
    kDocSetParam = 4216,
    kDocUniqueField = 4217,
    kDocSearchCon = 4300,
    kDocNotFound = 4301,
    kDocNotOpen = 4302,
    kDocDelete = 8064,         // recorded in this group, though its number is the attributes'
};

// Records code in group 4000 with the text, or with CDocGetErrorMess(code)
// (always null) when text is null; answers what SetError answers.
uint16_t CDocSetErrorCode(uint16_t code, const char* text = nullptr);
// The group has no texts: null for every code.
const char* CDocGetErrorMess(uint16_t code);
// Clears the whole error chain; the database is not looked at.
void CDocCleareError(DB_DATA_BASE* database);
