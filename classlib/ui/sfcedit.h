// ClSfcEdit: an edit control whose Alt+Up and Alt+Down change the case of
// the selection, or of the whole text when nothing is selected (the rules
// are in "classlib/ui/sfccaseconv.h"). The converted text is put back, the
// selection restored, the caret scrolled into view and the control marked
// modified; the key goes no further.
#pragma once

#include "platform/ui/uiedit.h"

class ClSfcEdit : public CEdit {
    DECLARE_DYNAMIC(ClSfcEdit)

public:
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void ConvertString(char* text, BOOL up);
};
