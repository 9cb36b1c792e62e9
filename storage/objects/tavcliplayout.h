// The byte layouts of the folder and list clipboard formats. Every field
// is little-endian; a GUID is its 16 bytes as the platform keeps them.
//
// "OrvCFSTR_ObjList", the items copied:
//   OFFSET  SIZE  MEANING
//   0       16    DBID of the source base
//   16      4     TypeId of the source tree's attribute
//   20      4     flags: 1 cut, 8 folders only (no documents)
//   24      4     N, the number of folder handles
//   28      4     M, the number of document handles
//   32      4N    folder handles of the source tree
//   32+4N   4M    document record handles of the source tree
//
// "OrvCFSTR_SourceFolder", where the items come from (24 bytes):
//   0       16    DBID
//   16      4     TypeId
//   20      4     handle of the folder that holds the items
//
// "OrvCFSTR_PreferredDropEffect" and "OrvCFSTR_PerfomedDropEffect": one
// 32-bit drop effect.
//
// "OrvCFSTR_FileList", files of a folder file storage being copied:
//   0       16    DBID of the source list's base
//   16      4     L, the length of the storage name with its zero byte
//   20      4     flags: 8 folders only
//   24      4     N, the number of directory paths
//   28      4     M, the number of file paths
//   32      L     the file storage's name, zero-terminated
//   32+L    ...   N directory paths, then M file paths, each relative to
//                 the storage's root and zero-terminated
//
// Clipboard and drag data may come from another program: each reader
// takes the block's size and refuses a block shorter than its layout
// (for the list: 32 + 4(N + M) bytes, counted in 64 bits so that no N and
// M can wrap the sum). The file list needs L of at least 1, the name's
// zero byte at 32 + L - 1 and every one of its N + M paths ended inside
// the block. Bytes past the layout are ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/guid.h"

constexpr size_t kTavObjListHeader = 32;
constexpr size_t kTavFileListHeader = 32;
constexpr size_t kTavSourceFolderSize = 24;
constexpr size_t kTavEffectSize = 4;
constexpr uint32_t kTavObjListCut = 1;
constexpr uint32_t kTavObjListFoldersOnly = 8;
constexpr uint32_t kTavFileListFoldersOnly = 8;

struct TAV_OBJ_LIST {
    GUID m_dbid{};
    uint32_t m_typeId = 0;
    uint32_t m_flags = 0;
    std::vector<uint32_t> m_folders;
    std::vector<uint32_t> m_documents;
};

struct TAV_FILE_LIST {
    GUID m_dbid{};
    uint32_t m_flags = 0;
    std::string m_storageName;
    std::vector<std::string> m_directories;
    std::vector<std::string> m_files;
};

struct TAV_SOURCE_FOLDER {
    GUID m_dbid{};
    uint32_t m_typeId = 0;
    uint32_t m_folder = 0;
};

// false when size does not hold the layout.
bool TavReadObjList(const uint8_t* bytes, size_t size, TAV_OBJ_LIST* out);
bool TavReadSourceFolder(const uint8_t* bytes, size_t size, TAV_SOURCE_FOLDER* out);
bool TavReadEffect(const uint8_t* bytes, size_t size, uint32_t* out);
bool TavReadFileList(const uint8_t* bytes, size_t size, TAV_FILE_LIST* out);

// The layouts written out.
std::vector<uint8_t> TavWriteObjList(const TAV_OBJ_LIST& list);
std::vector<uint8_t> TavWriteSourceFolder(const TAV_SOURCE_FOLDER& source);
std::vector<uint8_t> TavWriteFileList(const TAV_FILE_LIST& list);
