// ClTavFavDbAttr ("Z9-Kq.DbTavFavDbAttr.1"): a favourite base in a list of
// favourites. The attribute's value is the object address of the base;
// the text is the base's name as the configuration's storage master knows
// it, with a request for its disc when the disc is not in its drive, and
// the image tells the three states apart (0 not installed, 1 disc
// missing, 2 usable). A folder object shows the ordinary attribute text.
//
// The text lives in a 256-byte buffer shared by every such attribute,
// overwritten by the next call: at most 255 characters, cut by the rule of
// TavFavDbDiscText when a disc is asked for, else at the buffer's end.
// GUI thread only.
#pragma once

#include "storage/objects/tavattrib.h"

class ClNfDataBase;

class ClTavFavDbAttr : public ClTavAttrib {
    DECLARE_DYNCREATE(ClTavFavDbAttr)

public:
    // The shared text buffer's size, its NUL included.
    static constexpr int kTextSize = 256;

    BOOL AllowsNoAttribute() override;
    const char* GetValueText(char separator) override;
    int GetImageIndex() override;
    HRESULT IsComputed() override;

private:
    // The storage master's entry of the base the current document names;
    // null for a folder object, without a master or at any failing step.
    ClNfDataBase* FindEntry();
};

// The text of a favourite whose disc is missing, into out (kTextSize
// bytes): name, then "\r*** Требуется CD «title» *** ". When the request
// alone has 256 characters or more it is cut to 252 and "..." follows;
// else when name and request together have 256 or more the name is cut so
// that the name, "..." and the request make 255. Returns out.
const char* TavFavDbDiscText(const char* name, const char* discTitle, char* out);
