// OvcInsertDbList: one pass over a page, directives in comments expanded
// or, inside a false conditional part, dropped with the text around them.
#include <cstring>

#include "base/texthelp.h"
#include "common/model/baselisthtml.h"
#include "common/model/baselisthtmlrows.h"
#include "common/model/nfstorageinfo.h"
#include "common/model/storagemaster.h"
#include "platform/win/fileapi.h"

namespace {

// Expands directives in the comments of an HTML page in one forward scan. Find locates each
// comment, MatchKeyword sorts it, and the main loop then inserts a generated table or opens or
// closes a conditional part. Text is copied late: it waits from the pending pointer on until a
// directive or the end of the page settles it. A nesting count, together with the level at which
// skipping began, tells which end directive brings the text back.
enum class Directive { None, InsertDbList, InsertTag, If, IfFile, IfTag, EndIf };

// In the order they are compared; each keyword ends with its space.
struct Keyword {
    const char* text;
    Directive directive;
};
// The closing space tells "OrvDbListIf " from "OrvDbListIfFile ", so neither can match in place of
// the other.
constexpr Keyword kKeywords[] = {
    {"OrvInsertDbList ", Directive::InsertDbList}, {"OrvInsertTag ", Directive::InsertTag},
    {"OrvDbListIf ", Directive::If},               {"OrvDbListIfFile ", Directive::IfFile},
    {"OrvDbListIfTag ", Directive::IfTag},         {"OrvDbListEndIf ", Directive::EndIf},
};

bool IsWhite(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

// The first place of pattern in [at, end), or null.
const char* Find(const char* at, const char* end, const char* pattern)
{
    const size_t length = std::strlen(pattern);
    // The length is checked before each comparison, so nothing at or past end is read; the page
    // needs no terminator.
    for (; static_cast<size_t>(end - at) >= length; ++at) {
        if (std::memcmp(at, pattern, length) == 0)
            return at;
    }
    return nullptr;
}

// The directive whose keyword starts at [at, end), without regard to case;
// *after is set past the keyword's space.
Directive MatchKeyword(const char* at, const char* end, const char** after)
{
    for (const Keyword& keyword : kKeywords) {
        const size_t length = std::strlen(keyword.text);
        // Here end is the start of "-->", so "<!--OrvDbListEndIf-->", without its space, is too
        // short and stays an ordinary comment.
        if (static_cast<size_t>(end - at) < length)
            continue;
        size_t i = 0;
        // The casts keep page bytes above 0x7F from being passed on as negative values.
        while (i < length && AnsiCharUpper(static_cast<BYTE>(at[i])) == AnsiCharUpper(static_cast<BYTE>(keyword.text[i])))
            ++i;
        if (i == length) {
            *after = at + length;
            return keyword.directive;
        }
    }
    return Directive::None;
}

// With an empty group id this holds when some storage has no group. Null storages never match.
bool AnyStorageInGroup(const ClNfStorageMaster* master, const CString& groupId)
{
    for (int i = 0; i < master->m_arrStorages.GetCount(); ++i) {
        if (OvcStorageInGroup(master->m_arrStorages[i], groupId))
            return true;
    }
    return false;
}

bool FileExists(ClNfStorageMaster* master, const CString& name)
{
    // Starts as the plain name, which is what gets tested when there is no ini or its section
    // can't be set.
    CString expanded = name;
    if (ISrvIniData* ini = master->GetIni()) {
        IniSectionGuard guard(ini);
        if (SUCCEEDED(ini->SetSection(master->GetMainIniSection())))
            ini->Substitute(name, &expanded);
    }
    const DWORD attributes = GetFileAttributesA(expanded);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool TagHasEntries(const ClNfStorageMaster* master, const CString& tag)
{
    const auto* entries = master->GetTaggedUrls(tag);
    return entries && entries->GetSize() > 0;
}

}  // namespace

CString* OvcInsertDbList(LPCSTR html, int length, ClNfStorageMaster* master, const GUID* dbid, DWORD flags,
                         CString* result)
{
    if (!html || length < 0 || !master)
        return nullptr;
    CString* out = result ? result : new CString;
    const char* const end = html + length;
    // Outside a skipped part, everything from here to the current comment is still to be copied.
    // While skipping it is out of date, and the end directive sets it anew.
    const char* pending = html;  // the text not yet appended
    const char* at = html;
    // Open conditional parts, including those inside skipped text.
    int nesting = 0;
    // The nesting level of the condition that failed; it counts only while skipping is true.
    int skipLevel = 0;
    bool skipping = false;
    for (;;) {
        const char* open = Find(at, end, "<!--");
        const char* close = open ? Find(open + 4, end, "-->") : nullptr;
        if (!close) {  // no further comment, or one that never closes: text
            if (!skipping)
                out->Append(pending, static_cast<int>(end - pending));
            return out;
        }
        const char* word = open + 4;
        while (word < close && IsWhite(*word))
            ++word;
        const char* argument = nullptr;
        const Directive directive = MatchKeyword(word, close, &argument);
        // Only the scan moves on. As pending stays behind, an ordinary comment is copied along
        // with the text around it.
        at = close + 3;
        if (directive == Directive::None)
            continue;  // an ordinary comment stays in the text
        while (argument < close && IsWhite(*argument))
            ++argument;
        const char* argumentEnd = argument;
        while (argumentEnd < close && !IsWhite(*argumentEnd))
            ++argumentEnd;
        // Only the first word counts: "OrvInsertTag news extra" gives "news". With no word the
        // value is empty.
        const CString value(argument, static_cast<int>(argumentEnd - argument));

        // A failed condition at level 1 sets skipLevel to 1. An inner condition raises nesting to
        // 2, so its end directive doesn't match and only lowers it to 1; the next one matches and
        // ends the skipping.
        if (directive == Directive::EndIf) {
            if (!skipping) {
                out->Append(pending, static_cast<int>(open - pending));
                pending = at;
            } else if (skipLevel == nesting) {
                skipping = false;
                pending = at;
            }
            --nesting;
            continue;
        }
        if (directive == Directive::InsertDbList || directive == Directive::InsertTag) {
            // Nothing is generated in skipped text, so a tag directive without a tag fails the
            // expansion only where it would be shown.
            if (skipping)
                continue;
            CString table;
            const bool made = directive == Directive::InsertDbList
                                  ? OvcGenerateHTMLDbList(master, value, dbid, flags, &table) != nullptr
                                  : OvcGenerateHTMLDbListByTag(master, value, flags, &table) != nullptr;
            // With a master at hand, only a tag directive with an empty value gets here. A
            // caller's string keeps what was appended before.
            if (!made) {
                if (!result)
                    delete out;
                return nullptr;
            }
            out->Append(pending, static_cast<int>(open - pending));
            *out += table;
            pending = at;
            continue;
        }
        // Counted while skipping too; otherwise an inner end directive would close the outer part.
        ++nesting;  // an opening directive
        if (skipping)
            continue;
        // This text lies before the conditional part, so it is kept whatever the condition gives.
        out->Append(pending, static_cast<int>(open - pending));
        pending = at;
        const bool holds = directive == Directive::If       ? AnyStorageInGroup(master, value)
                           : directive == Directive::IfFile ? FileExists(master, value)
                                                            : TagHasEntries(master, value);
        if (!holds) {
            skipping = true;
            skipLevel = nesting;
        }
    }
}
