// The word-form kit loader against the fake kit: loading by kind from the
// module folder and the 12 for a missing kind, file or function; the order
// of the kit's opening and closing calls and what a failed opening undoes;
// each cleaning rule of the lexeme call shown by a case of a table (the
// "+е" retry, participles after a verb, reflexive duplicates, duplicate ids,
// short texts, stop pairs, function words and the white list, hyphenated
// words); the LexForm record; and the word forms of kind 3 with their
// capacity checks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/tests/zezotestkit.h"
#include "base/zezo.h"

namespace {

using zezotest::FakeKit;
using zezotest::ModuleFileOfKind;
using zezotest::SplitForms;

// Drives ClZezo against a scripted kit and checks two sides: what ClZezo returns, and which kit
// functions it called, read from the log in Calls(). Where a test uses the fake kit, it is set up
// before Init, because Init is what loads the module, and its answers are given before the word is
// looked up. The kit is also declared before the ClZezo, so it outlives it and can still record
// the closing calls of the destructor. Reset() between two steps leaves only the later calls in
// the log.
const unsigned char kMainPath[] = "C:\\dic\\main.dic";
const unsigned char kUser[] = "C:\\dic\\user.dic";

struct LoadCase {
    const char* name;
    int kind;
    const char* folder;
    // Null leaves the path as the kit's set-up arranged it; only the case of a path without a
    // separator sets it.
    const char* ownPath;  // stands for KitCom's path when set
    int expected;
};

class ZezoLoad : public testing::TestWithParam<LoadCase> {};

TEST_P(ZezoLoad, GivesTheResultOfItsKindAndModule) {
    const LoadCase& c = GetParam();
    FakeKit kit(c.folder, ModuleFileOfKind(c.kind));
    // Has to come after the kit's set-up and before Init, which takes the module's folder from
    // this path.
    if (c.ownPath) ClZezo::TestSetOwnPath(c.ownPath);
    {
        // The inner block ends the object before the log is read below, so the check on a refused
        // Init covers the destructor as well.
        ClZezo zezo;
        EXPECT_EQ(zezo.Init(c.kind, kMainPath, nullptr, nullptr, 0), c.expected);
        // The record is never null, even after a refused Init, so callers can read its count
        // without checking the result first. For the loaded kinds the count is 0 because the kit
        // was given no answer for this word.
        _LexForms* forms = zezo.LexForm("кот");
        EXPECT_EQ(forms->count, 0);
    }
    // A refused Init calls nothing of the kit, not even at destruction.
    if (c.expected != 0 && kit.Loaded()) {
        EXPECT_EQ(kit.Calls(), "");
    }
}

// Kinds 0 and 4 lie just outside the accepted 1 to 3. The partial folder makes each kind fail in
// its own way, yet the result is the same 12, so a caller cannot tell a bad kind from an
// incomplete module. A bare file name as the path leaves no folder to search.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZezoLoad,
    testing::Values(LoadCase{"Kind1", 1, "fakekit", nullptr, 0}, LoadCase{"Kind2", 2, "fakekit", nullptr, 0},
                    LoadCase{"Kind3", 3, "fakekit", nullptr, 0}, LoadCase{"Kind0", 0, "fakekit", nullptr, 12},
                    LoadCase{"Kind4", 4, "fakekit", nullptr, 12},
                    LoadCase{"MissingFile", 1, "fakekit_partial", nullptr, 12},
                    LoadCase{"MissingCloseUdr", 2, "fakekit_partial", nullptr, 12},
                    LoadCase{"MissingAllFormsOfKind3", 3, "fakekit_partial", nullptr, 12},
                    LoadCase{"PathWithoutSeparator", 1, "fakekit", "libKitCom.so", 12}),
    [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST(ZezoLoad, RealOwnFolderIsKitComsFolder) {
    // KitCom's own folder is the build's bin, where the real kit lies.
    ClZezo zezo;
    // No fake stands in here, so the test needs this dictionary to be installed on the machine
    // that runs it. The string is a named local because Init receives a pointer into it.
    const std::string dictionary = "/usr/share/hunspell/ru_RU.dic";
    EXPECT_EQ(zezo.Init(1, reinterpret_cast<const unsigned char*>(dictionary.c_str()), nullptr, nullptr, 0), 0);
}

TEST(ZezoOpen, OpensTheDictionariesAndClosesInOrder) {
    FakeKit kit("fakekit", "Zezo_wf.so");
    {
        ClZezo zezo;
        ASSERT_EQ(zezo.Init(1, kMainPath, kUser, nullptr, 0), 0);
        EXPECT_EQ(kit.Calls(), "WFInit();WFOpenMdt(C:\\dic\\main.dic);WFOpenUdr(C:\\dic\\user.dic);");
        // Clears the opening calls, so that the check after the block sees only what the
        // destructor does.
        kit.Reset();
    }
    // Both dictionaries are closed, the main one first, and the kit is terminated last.
    EXPECT_EQ(kit.Calls(), "WFCloseMdt(7);WFCloseUdr(7);WFTerminate(7);");
}

TEST(ZezoOpen, WithoutUserDictionaryOpensOnlyTheMain) {
    FakeKit kit("fakekit", "InWF32ML.so");
    ClZezo zezo;
    ASSERT_EQ(zezo.Init(2, kMainPath, nullptr, nullptr, 0), 0);
    // The log is read while the object is still alive, so it holds no closing calls. A null user
    // dictionary must lead to no WFOpenUdr at all, not to a call with an empty name.
    EXPECT_EQ(kit.Calls(), "WFInit();WFOpenMdt(C:\\dic\\main.dic);");
}

TEST(ZezoOpen, InitAgainClosesTheKitLoadedBefore) {
    FakeKit kit("fakekit", "Zezo_wf.so");
    ClZezo zezo;
    ASSERT_EQ(zezo.Init(1, kMainPath, nullptr, nullptr, 0), 0);
    kit.Reset();
    // The loaded kit is closed before the new kind is judged, so a refused Init does not leave the
    // old kit in use: the object is then without any kit. WFCloseUdr is called although no user
    // dictionary was opened.
    EXPECT_EQ(zezo.Init(4, kMainPath, nullptr, nullptr, 0), 12);
    EXPECT_EQ(kit.Calls(), "WFCloseMdt(7);WFCloseUdr(7);WFTerminate(7);");
    EXPECT_EQ(zezo.LexForm("кот")->count, 0);
}

struct OpenFailure {
    const char* name;
    int init, openMdt, openUdr;
    const char* calls;  // the kit's calls from Init to the end of the ClZezo
};

class ZezoOpenFailure : public testing::TestWithParam<OpenFailure> {};

TEST_P(ZezoOpenFailure, ReturnsTheFirstFailureAndTerminatesWithoutClosing) {
    const OpenFailure& c = GetParam();
    FakeKit kit("fakekit", "Zezo_wf.so");
    kit.SetOpenResults(c.init, c.openMdt, c.openUdr);
    // Follows the order of the calls, where the first failure ends the opening: results of 0, 2, 0
    // give 2, and a later one would never be asked for.
    const int expected = c.init ? c.init : (c.openMdt ? c.openMdt : c.openUdr);
    {
        ClZezo zezo;
        EXPECT_EQ(zezo.Init(1, kMainPath, kUser, nullptr, 0), expected);
        EXPECT_EQ(zezo.LexForm("кот")->count, 0);
        // After a failed opening the object behaves as if nothing was loaded, so lookups answer
        // kMissing and do not reach the kit. The exact log at the end would show such a call.
        EXPECT_EQ(zezo._LexForm("кот", 1), ClZezo::kMissing);
    }
    EXPECT_EQ(kit.Calls(), c.calls);
}

// Each log stops at the call that failed and then has WFTerminate alone. In the last row the main
// dictionary was opened successfully, and still no WFCloseMdt follows.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZezoOpenFailure,
    testing::Values(OpenFailure{"Init", 5, 0, 0, "WFInit();WFTerminate(7);"},
                    OpenFailure{"OpenMdt", 0, 2, 0, "WFInit();WFOpenMdt(C:\\dic\\main.dic);WFTerminate(7);"},
                    OpenFailure{"OpenUdr", 0, 0, 3,
                                "WFInit();WFOpenMdt(C:\\dic\\main.dic);WFOpenUdr(C:\\dic\\user.dic);WFTerminate(7);"}),
    [](const testing::TestParamInfo<OpenFailure>& info) { return std::string(info.param.name); });

// One cleaning case: the kit's answers (the word's and, for the retry, the
// longer word's), the lists in force, the result and the entries left.
struct Answer {
    // The word is matched as the kit receives it, so a retry with a letter added needs an Answer
    // of its own under the longer word.
    std::string word;
    int result;
    std::vector<FakeKitEntry> entries;
};
struct Kept {
    std::string text;
    int pos;
    unsigned id;
};
struct CleanCase {
    const char* name;
    int kind;
    std::string word;
    std::vector<Answer> answers;
    int expected;
    std::vector<Kept> kept;
    // Both lists default to empty so that most rows can leave them out. The fields are filled by
    // position, which is why the row with a white list needs an empty pair of braces for the stop
    // list first.
    std::vector<STOPPAIR> stopList = {};
    std::vector<DWORD> whiteList = {};
};

class ZezoClean : public testing::TestWithParam<CleanCase> {};

TEST_P(ZezoClean, LeavesTheEntriesItsRulesKeep) {
    const CleanCase& c = GetParam();
    FakeKit kit("fakekit", ModuleFileOfKind(c.kind));
    // Must precede the lookups. A word without an answer gives 7, as the row UnknownWord relies
    // on, and so do the rows whose retry is expected not to happen.
    for (const Answer& a : c.answers) kit.Answer(a.word.c_str(), a.result, a.entries);
    ClZezo zezo;
    ASSERT_EQ(zezo.Init(c.kind, kMainPath, nullptr, nullptr, 0), 0);
    // The stop list is set even when it is empty, while the white list is set only when the row
    // gives one; the other rows run with the list the object already has.
    zezo.TestSetStopList(c.stopList.data(), static_cast<int>(c.stopList.size()));
    if (!c.whiteList.empty()) zezo.TestSetWhiteList(c.whiteList.data(), static_cast<int>(c.whiteList.size()));

    // The word is looked up twice, first for the plain result and then for the record, so the
    // cleaning runs again from the kit's full answer. The status is 1 only for a refusal; results
    // such as 7 or 9 leave it 0.
    EXPECT_EQ(zezo._LexForm(c.word.c_str(), 1), c.expected);
    _LexForms* forms = zezo.LexForm(c.word.c_str());
    EXPECT_EQ(forms->status, c.expected == ClZezo::kRefused ? 1 : 0);
    std::vector<std::string> got;
    // Joining text, pos and id into one string makes a mismatch print both lists whole. The order
    // counts too, so cleaning must keep the remaining entries in the kit's order.
    for (int i = 0; i < forms->count; ++i)
        got.push_back(std::string(forms->entries[i].text) + "/" + std::to_string(forms->entries[i].pos) + "/" +
                      std::to_string(forms->entries[i].id));
    std::vector<std::string> want;
    for (const Kept& k : c.kept) want.push_back(k.text + "/" + std::to_string(k.pos) + "/" + std::to_string(k.id));
    EXPECT_EQ(got, want);
}

// With the added е and the NUL, 198 bytes make exactly 200, and the 199 bytes of the next constant
// make 201. The pair therefore sits on both sides of the limit for the retry.
const std::string kLong198 = std::string(197, '\xE0') + "о";  // 198 bytes ending in о
const std::string kLong199 = std::string(198, '\xE0') + "о";

// In RetryWithEKeepsNouns the word itself has no answer, so кафое is asked; its entry of pos 3
// goes and the two of pos 1 stay. When the retry fails as well, the first result stands, as with
// 9. A reflexive entry goes wherever its base stands: мыться comes before мыть and is still
// dropped. StopPairShieldsFunctionWord has no entry 99, so the pair does not drop entry 60, but
// being listed saves the word from the refusal that FunctionWordRefusesWord shows.
INSTANTIATE_TEST_SUITE_P(
    Rules, ZezoClean,
    testing::Values(
        CleanCase{"OneLetterWordRefused", 1, "я", {{"я", 0, {{"я", 4, 1}}}}, 11, {}},
        CleanCase{"LeadingHyphenRefused", 1, "-то", {{"-то", 0, {{"то", 1, 1}}}}, 11, {}},
        CleanCase{"UnknownWord", 1, "кыш", {}, 7, {}},
        CleanCase{"NotAWord", 2, "ab1", {{"ab1", 9, {}}}, 9, {}},
        CleanCase{"Kind3EmptyAnswerIsNoLexeme", 3, "кот", {{"кот", 0, {}}}, 7, {}},
        CleanCase{"Kind1EmptyAnswerIsNoLexeme", 1, "кот", {{"кот", 0, {}}}, 7, {}},
        CleanCase{"OtherKitFailureStands", 1, "кот", {{"кот", 4, {}}}, 4, {}},
        CleanCase{"PlainNounKept", 1, "коты", {{"коты", 0, {{"кот", 1, 10}}}}, 0, {{"кот", 1, 10}}},
        // "+е": kind 3 retries a word ending in о or е and keeps its nouns.
        CleanCase{"RetryWithEKeepsNouns", 3, "кафо",
                  {{"кафое", 0, {{"кафое", 1, 20}, {"кафой", 3, 21}, {"кафа", 1, 22}}}}, 0,
                  {{"кафое", 1, 20}, {"кафа", 1, 22}}},
        CleanCase{"RetryAfterE", 3, "сине", {{"сине", 9, {}}, {"синее", 0, {{"синее", 1, 5}}}}, 0,
                  {{"синее", 1, 5}}},
        CleanCase{"RetryWithoutNounIsNoLexeme", 3, "кафо", {{"кафое", 0, {{"кафой", 3, 21}}}}, 7, {}},
        CleanCase{"FailedRetryKeepsFirstResult", 3, "сино", {{"сино", 9, {}}}, 9, {}},
        CleanCase{"NoRetryForKind1", 1, "кафо", {{"кафое", 0, {{"кафое", 1, 20}}}}, 7, {}},
        CleanCase{"NoRetryAfterOtherLetter", 3, "стул", {{"стуле", 0, {{"стуле", 1, 20}}}}, 7, {}},
        CleanCase{"RetryOfLongestWord", 3, kLong198, {{kLong198 + "е", 0, {{"длин", 1, 3}}}}, 0, {{"длин", 1, 3}}},
        CleanCase{"NoRetryPastBuffer", 3, kLong199, {{kLong199 + "е", 0, {{"длин", 1, 3}}}}, 7, {}},
        // A participle after a verb goes; one before it stays.
        CleanCase{"ParticipleAfterVerbDropped", 1, "читая",
                  {{"читая", 0, {{"читать", 2, 1}, {"читающий", 8, 2}, {"читка", 1, 3}}}}, 0,
                  {{"читать", 2, 1}, {"читка", 1, 3}}},
        CleanCase{"ParticipleBeforeVerbKept", 1, "читая", {{"читая", 0, {{"читающий", 8, 2}, {"читать", 2, 1}}}},
                  0, {{"читающий", 8, 2}, {"читать", 2, 1}}},
        // The reflexive form goes when its base of the same pos is present.
        CleanCase{"ReflexiveVerbDuplicateDropped", 1, "мыл", {{"мыл", 0, {{"мыться", 2, 1}, {"мыть", 2, 2}}}}, 0,
                  {{"мыть", 2, 2}}},
        CleanCase{"ReflexiveParticipleDropped", 2, "учащ",
                  {{"учащ", 0, {{"учащий", 8, 2}, {"учащийсь", 8, 1}}}}, 0, {{"учащий", 8, 2}}},
        CleanCase{"ReflexiveOfOtherPosKept", 1, "мыл", {{"мыл", 0, {{"мыться", 2, 1}, {"мыть", 1, 2}}}}, 0,
                  {{"мыться", 2, 1}, {"мыть", 1, 2}}},
        CleanCase{"ReflexiveWithoutBaseKept", 1, "смеялся", {{"смеялся", 0, {{"смеяться", 2, 1}}}}, 0,
                  {{"смеяться", 2, 1}}},
        CleanCase{"DuplicateIdDropped", 1, "стали",
                  {{"стали", 0, {{"сталь", 1, 5}, {"стать", 2, 6}, {"сталь", 1, 5}}}}, 0,
                  {{"сталь", 1, 5}, {"стать", 2, 6}}},
        CleanCase{"ShortTextDropped", 1, "кот", {{"кот", 0, {{"к", 1, 1}, {"кот", 1, 2}}}}, 0, {{"кот", 1, 2}}},
        CleanCase{"LastEntryNotDroppedButRefused", 1, "кот", {{"кот", 0, {{"к", 1, 1}}}}, 11, {}},
        // Stop pairs: (x, 0) always, (x, y) only beside y.
        CleanCase{"StopPairWithZeroDrops", 1, "бор", {{"бор", 0, {{"бор", 1, 50}, {"бора", 1, 51}}}}, 0,
                  {{"бора", 1, 51}}, {{50, 0}}},
        CleanCase{"StopPairBesideOtherDrops", 1, "бор", {{"бор", 0, {{"бор", 1, 50}, {"бора", 1, 51}}}}, 0,
                  {{"бора", 1, 51}}, {{50, 51}}},
        CleanCase{"StopPairWithoutOtherKeeps", 1, "бор", {{"бор", 0, {{"бор", 1, 50}, {"бора", 1, 51}}}}, 0,
                  {{"бор", 1, 50}, {"бора", 1, 51}}, {{50, 99}}},
        CleanCase{"StopPairShieldsFunctionWord", 1, "под", {{"под", 0, {{"под", 5, 60}, {"пода", 1, 61}}}}, 0,
                  {{"под", 5, 60}, {"пода", 1, 61}}, {{60, 99}}},
        // Function words refuse a plain word; the white list keeps them.
        CleanCase{"FunctionWordRefusesWord", 2, "под", {{"под", 0, {{"пода", 1, 61}, {"под", 5, 60}}}}, 11, {}},
        CleanCase{"WhiteListedFunctionWordKept", 3, "под", {{"под", 0, {{"под", 5, 60}}}}, 0, {{"под", 5, 60}},
                  {}, {60}},
        // A hyphenated word keeps the entries whose text has a '-'.
        CleanCase{"HyphenatedKeepsHyphenatedTexts", 1, "северо-запад",
                  {{"северо-запад", 0, {{"север", 1, 1}, {"северо-запад", 1, 2}, {"запад", 1, 3}}}}, 0,
                  {{"северо-запад", 1, 2}}},
        CleanCase{"HyphenatedDropsFunctionWords", 1, "как-то",
                  {{"как-то", 0, {{"как", 14, 1}, {"как-то", 6, 2}}}}, 0, {{"как-то", 6, 2}}},
        CleanCase{"HyphenatedWithoutHyphenatedTextRefused", 1, "из-за",
                  {{"из-за", 0, {{"из", 5, 1}, {"за", 5, 2}}}}, 11, {}}),
    [](const testing::TestParamInfo<CleanCase>& info) { return std::string(info.param.name); });

TEST(ZezoLexForm, RecordAfterRefusalAndNullWord) {
    FakeKit kit("fakekit", "Zezo_wf.so");
    kit.Answer("кот", 0, {{"кот", 1, 2}});
    ClZezo zezo;
    ASSERT_EQ(zezo.Init(1, kMainPath, nullptr, nullptr, 0), 0);
    _LexForms* forms = zezo.LexForm("я");
    EXPECT_EQ(forms->count, 0);
    EXPECT_EQ(forms->status, 1);
    // The same record is returned for each call on this object, so a caller must copy what it
    // needs before the next lookup. A null word empties it but leaves the status of the call
    // before.
    EXPECT_EQ(zezo.LexForm(nullptr), forms);
    EXPECT_EQ(forms->count, 0);
    EXPECT_EQ(forms->status, 1) << "a null word keeps the status";
    forms = zezo.LexForm("кот");
    EXPECT_EQ(forms->status, 0);
    ASSERT_EQ(forms->count, 1);
    EXPECT_EQ(forms->entries[0].idHigh, 100u);
    // The refusal is decided before the kit is asked and not by cleaning its answer.
    EXPECT_EQ(kit.Calls().find("WFLexForm(я)"), std::string::npos) << "a one-letter word never reaches the kit";
}

TEST(ZezoLexForm, DeleteFormMovesEveryFieldDown) {
    FakeKit kit("fakekit", "Zezo_wf.so");
    kit.Answer("кот", 0, {{"кот", 1, 1}, {"кота", 1, 2}, {"коты", 1, 3}});
    ClZezo zezo;
    ASSERT_EQ(zezo.Init(1, kMainPath, nullptr, nullptr, 0), 0);
    _LexForms* forms = zezo.LexForm("кот");
    ASSERT_EQ(forms->count, 3);
    // Remembered to show that the entry keeps its own buffer. Moving the pointer down instead of
    // the characters would leave two entries with one buffer.
    char* lowerBuffer = forms->entries[1].text;
    int index = 1;
    zezo.DeleteFormA(index);
    // The index is taken by reference and stepped back, so that a loop's own increment lands on
    // the entry that moved into the gap: 1 becomes 0, then 1 again, which is now the former third
    // entry.
    EXPECT_EQ(index, 0);
    ASSERT_EQ(forms->count, 2);
    EXPECT_EQ(forms->entries[1].text, lowerBuffer) << "texts are copied into the lower buffer";
    EXPECT_STREQ(forms->entries[1].text, "коты");
    EXPECT_EQ(forms->entries[1].id, 3u);
    EXPECT_EQ(forms->entries[1].idHigh, 102u);
    // An index equal to the count is out of range; nothing is deleted and the index is not stepped
    // back.
    index = 2;
    zezo.DeleteFormA(index);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(forms->count, 2);
}

TEST(ZezoAllForms, OnlyKind3GivesForms) {
    FakeKit kit("fakekit", "Zezo_wf.so");
    ClZezo zezo;
    ASSERT_EQ(zezo.Init(1, kMainPath, nullptr, nullptr, 0), 0);
    EXPECT_EQ(zezo.AllForms("кот"), nullptr);
    char buffer[8] = {};
    char* cursor = buffer;
    // For the other kinds the result is 0, as for success, though nothing is written. Only the
    // unmoved cursor tells the caller that there are no forms.
    EXPECT_EQ(zezo._AllForms("кот", WFPOS_NOUN, cursor, buffer + sizeof(buffer)), 0);
    EXPECT_EQ(cursor, buffer);
}

TEST(ZezoAllForms, FormsOfEveryLexemeAndReflexiveVerbs) {
    FakeKit kit("fakekit", "InWF32ML_16.so");
    kit.Answer("стали", 0, {{"сталь", 1, 1}, {"стать", 2, 2}});
    kit.Forms("сталь", 1, "сталь|стали");
    kit.Forms("стать", 2, "стать|стали|стал");
    kit.Answer("статься", 0, {{"статься", 2, 3}, {"статья", 1, 4}});
    kit.Forms("статься", 2, "статься|сталось");
    kit.Forms("статья", 1, "статья");
    ClZezo zezo;
    ASSERT_EQ(zezo.Init(3, kMainPath, nullptr, nullptr, 0), 0);
    // The forms come lexeme by lexeme and repeats stay, so стали appears twice. For the verb стать
    // the reflexive статься is looked up as well, and only its entry of pos 2 adds forms: статья,
    // of pos 1, has forms in the kit but is missing here.
    EXPECT_EQ(SplitForms(zezo.AllForms("стали")),
              (std::vector<std::string>{"сталь", "стали", "стать", "стали", "стал", "статься", "сталось"}));
    // The ending сь is tried first and ся only after it has given no lexeme.
    EXPECT_NE(kit.Calls().find("WFLexForm(статьсь);WFLexForm(статься);"), std::string::npos);
}

TEST(ZezoAllForms, UnknownWordStandsForItself) {
    FakeKit kit("fakekit", "InWF32ML_16.so");
    ClZezo zezo;
    ASSERT_EQ(zezo.Init(3, kMainPath, nullptr, nullptr, 0), 0);
    // A word the kit does not know gives a list of just that word, so a caller gets null here only
    // for a null word.
    EXPECT_EQ(SplitForms(zezo.AllForms("кыш")), std::vector<std::string>{"кыш"});
    EXPECT_EQ(zezo.AllForms(nullptr), nullptr);
}

TEST(ZezoAllForms, FormsThatDoNotFitAreLeftOut) {
    FakeKit kit("fakekit", "InWF32ML_16.so");
    kit.Answer("бег", 0, {{"бег", 1, 1}, {"бега", 1, 2}, {"беги", 1, 3}});
    // With their NULs these two forms take 20,001 and 4 bytes. The next lexeme would add 6,001 and
    // reach 26,006, so it is left out, but the search goes on and the short last one still fits.
    kit.Forms("бег", 1, std::string(20000, 'a') + "|бег");
    kit.Forms("бега", 1, std::string(6000, 'b'));  // would cross the 25,000 bytes
    kit.Forms("беги", 1, "беги");
    ClZezo zezo;
    ASSERT_EQ(zezo.Init(3, kMainPath, nullptr, nullptr, 0), 0);
    EXPECT_EQ(SplitForms(zezo.AllForms("бег")), (std::vector<std::string>{std::string(20000, 'a'), "бег", "беги"}));
}

TEST(ZezoAllForms, ReflexiveLemmaMustFitATextBuffer) {
    // A 197-byte verb lemma with "сь" and its NUL fills 200 bytes; a
    // 198-byte one would not fit and is not looked up.
    for (size_t length : {197u, 198u}) {
        FakeKit kit("fakekit", "InWF32ML_16.so");
        const std::string lemma(length, '\xE0');
        // The lemma's own forms exist at both lengths, so the call succeeds each time and only the
        // log can show whether the reflexive word was asked for.
        kit.Forms(lemma.c_str(), 2, "x1");
        ClZezo zezo;
        ASSERT_EQ(zezo.Init(3, kMainPath, nullptr, nullptr, 0), 0);
        char buffer[64] = {};
        char* cursor = buffer;
        EXPECT_EQ(zezo._AllForms(lemma.c_str(), WFPOS_VERB, cursor, buffer + sizeof(buffer)), 0);
        EXPECT_EQ(SplitForms(buffer), std::vector<std::string>{"x1"});
        const bool lookedUp = kit.Calls().find("WFLexForm(" + lemma + "сь)") != std::string::npos;
        EXPECT_EQ(lookedUp, length == 197) << length;
    }
}

TEST(ZezoAllForms, FailureLeavesTheListWhole) {
    FakeKit kit("fakekit", "InWF32ML_16.so");
    kit.Forms("кот", 1, "кот|кота");
    ClZezo zezo;
    ASSERT_EQ(zezo.Init(3, kMainPath, nullptr, nullptr, 0), 0);
    char buffer[16];
    std::memset(buffer, 'z', sizeof(buffer));
    // A zero first byte is the empty list. The 'z' bytes behind it would show up in the result if
    // a terminator were not written.
    buffer[0] = 0;
    char* cursor = buffer;
    EXPECT_EQ(zezo._AllForms("пёс", WFPOS_NOUN, cursor, buffer + sizeof(buffer)), WF_NO_LEXEME);
    EXPECT_EQ(cursor, buffer);
    // The forms take 4 and 5 bytes with their NULs, and one more NUL ends the list, which makes
    // 10. An end at 9 must refuse the whole set and not write the first form alone.
    EXPECT_EQ(zezo._AllForms("кот", WFPOS_NOUN, cursor, buffer + 9), WF_ERR_SPACE) << "needs 10 bytes";
    EXPECT_EQ(cursor, buffer);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(zezo._AllForms("кот", WFPOS_NOUN, cursor, buffer + 10), 0);
    // The cursor stops on the NUL that ends the list, not behind it, so that a further call
    // overwrites that NUL and carries the same list on.
    EXPECT_EQ(cursor, buffer + 9);
    EXPECT_EQ(SplitForms(buffer), (std::vector<std::string>{"кот", "кота"}));
}

}  // namespace
