// The file attributes: the name and the full path of the current object's
// file (a row of a file list, a file of a folder storage), which the
// object gives as a folder path and a file name under it (TavCurObj slot
// 8).
//
// ClTavFileAttrib, their common base, reads only "TypeId" (its own TypeId
// and, when the base defines it, the bound attribute), "ImageList" and
// "DefaultText"; the attribute is read only. ClTavFName ("Z9-Kq.FileName.1")
// shows the part of the file name after its last "\"; ClTavFPath
// ("Z9-Kq.FilePath.1") the folder path and the file name joined by one
// "\", or for a document of a base the ordinary attribute text.
//
// The texts of both kinds are built in one process-wide buffer of 260
// bytes, overwritten by the next call of either: a longer text is cut at
// the buffer. Without a current object, file strings or a file name the
// text is null. GUI thread only.
#pragma once

#include <cstdint>

#include "storage/objects/tavattrib.h"

class ClTavFileAttrib : public ClTavAttrib {
    DECLARE_DYNCREATE(ClTavFileAttrib)

public:
    // The shared text buffer's size, its NUL included.
    static constexpr int kTextSize = 260;

    HRESULT Init(LPBYTE data, int length) override;
    LONG GetTypeId() override;
    const char* GetValueText(char separator) override;
    HRESULT GetValue(const void** out) override;
    HRESULT SetValueText(const char* text) override;
    HRESULT SetValue(const void* value) override;

    // The text of a folder object and of a file; null here.
    virtual const char* GetFolderText(char separator);
    virtual const char* GetFileText(char separator);

protected:
    // The current object's folder path and file name (two strings); null
    // without them.
    const CString* m_pNames = nullptr;
    // text copied into the shared buffer, cut at its end.
    static const char* Keep(const char* text);

private:
    int32_t m_nTypeId = 0;
};

class ClTavFName : public ClTavFileAttrib {
    DECLARE_DYNCREATE(ClTavFName)

public:
    const char* GetFolderText(char separator) override;
    const char* GetFileText(char separator) override;
};

class ClTavFPath : public ClTavFileAttrib {
    DECLARE_DYNCREATE(ClTavFPath)

public:
    const char* GetFolderText(char separator) override;
    const char* GetFileText(char separator) override;
};
