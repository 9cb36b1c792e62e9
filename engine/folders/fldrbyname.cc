#include "engine/folders/fldrbyname.h"

#include <cstring>
#include <string>

#include "classlib/services/errchain.h"
#include "engine/folders/folderdb.h"

namespace {

// Byte order, as the name index keeps its keys.
int ByteCompare(const char* a, const char* b)
{
    return std::strcmp(a, b);
}

// The greater bound: the text (at most length - 2 bytes) then 0xFF bytes
// up to the field's last byte, which ends the text.
std::string UpperBound(const char* upper, unsigned int length)
{
    if (length < 2)
        return {};
    std::string bound(upper, std::min<size_t>(std::strlen(upper), length - 2));
    bound.resize(length - 1, '\xFF');
    return bound;
}

}  // namespace

int FldrEnumerateByName(FOLDER_DATA_BASE* db, const char* lower, const char* upper, FLDR_NAME_CALLBACK callback,
                        void* user)
{
    if (IsError() || !db || !callback)
        return 0;
    lower = lower ? lower : "";
    upper = upper ? upper : "";
    if (ByteCompare(lower, upper) > 0)
        std::swap(lower, upper);
    FOLDER_RECORD* record = db->GetFolderRecord();
    SYS_FOLDER_NAME* index = db->GetNameIndex();
    if (!record || !index)
        return 0;
    if (!index->IsOpen() && index->OpenIndex(db->GetSystemDba()) != 0)
        return 0;

    const std::string bound = UpperBound(upper, record->NameField().GetMaxLength());
    int found = index->FindName(bound.c_str(), kFldrFindLastNotAbove);
    if (found != 0)
        return found == 1 ? 1 : 0;
    const uint32_t last = index->GetCurrentDba();
    found = index->FindName(lower, kFldrFindFirstNotBelow);
    if (found != 0)
        return found == 1 ? 1 : 0;
    uint32_t current = index->GetCurrentDba();

    const char* lastName = record->GetName(last);
    const std::string lastText = lastName ? lastName : "";
    const char* firstName = record->GetName(current);
    if (!lastName || !firstName)
        return 0;
    if (ByteCompare(firstName, lastText.c_str()) > 0)
        return 1;

    for (;;) {
        const char* name = record->GetName(current);
        if (!name)
            return 0;
        const std::string currentName = name;
        const int answer = callback(current, user);
        if (answer == 0 || current == last)
            return answer;
        // The callback may have moved the index: find the folder again by
        // its name (among folders of the same name), then step on.
        if (index->FindName(currentName.c_str(), kFldrFindFirstNotBelow) != 0)
            return 0;
        while (index->GetCurrentDba() != current) {
            if (index->GetRec(kFldrStepNext, 1) != 0)
                return 0;
        }
        if (index->GetRec(kFldrStepNext, 1) != 0)
            return 0;
        current = index->GetCurrentDba();
    }
}
