// Lexeme ids are stable: fixed values for known lexemes (the word index
// stores them, so a change here breaks every existing base); equal in two
// processes, in every kit module, whatever the order of the dictionary's
// lines and whether the dictionary is stored in UTF-8 or KOI8-R; and the
// same for a lemma written with capitals or small letters.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/wordforms/tests/kitmodule.h"
#include "platform/wordforms/wflexid.h"

namespace {

const char* const kWords[] = {"стали", "мыла", "моется", "красного", "бегущий", "его", "что", "кино", "москвы"};

// Every (lemma, class, id) the kit gives for kWords, in order, as text.
std::string IdsOfWords(const char* module)
{
    ClTestKitModule kit(module);
    int handle = 0;
    if (!kit.IsLoaded() || kit.m_init(&handle) != WF_OK ||
        kit.m_openMdt(handle, "/usr/share/hunspell/ru_RU.dic") != WF_OK)
        return "not loaded";
    std::string all;
    for (const char* word : kWords) {
        for (const ClTestLexeme& l : TestLexemes(kit, handle, word).second)
            all += l.m_lemma + "/" + std::to_string(l.m_pos) + "=" + std::to_string(l.m_id) + " ";
    }
    kit.m_terminate(handle);
    return all;
}

TEST(LexemeIds, KnownLexemesKeepTheirIds)
{
    // Fixed once (checked against the formula in wfkit.h by hand); never to
    // be changed.
    struct Known {
        const char* m_lemma;
        WFPOS m_pos;
        uint32_t m_id;
    };
    const Known known[] = {
        {"сталь", WFPOS_NOUN, 554581064u},
        {"стать", WFPOS_VERB, 1188277930u},
        {"стать", WFPOS_NOUN, 4138168217u},
        {"Москва", WFPOS_NOUN, 162822051u},
        {"москва", WFPOS_NOUN, 162822051u},
        {"он", WFPOS_PRONOUN, 4253322192u},
        {"", WFPOS_UNKNOWN, 3809873841u},
    };
    for (const Known& k : known)
        EXPECT_EQ(WfLexemeId(k.m_lemma, k.m_pos), k.m_id) << TestIconv(k.m_lemma, "CP1251", "UTF-8") << " " << k.m_pos;
}

TEST(LexemeIds, EqualInAnotherProcessAndInEveryModule)
{
    unsetenv("ORV_HUNSPELL_DICT");
    const std::string here = IdsOfWords("Zezo_wf.so");
    ASSERT_NE(here, "not loaded");
    EXPECT_EQ(IdsOfWords("InWF32ML.so"), here);
    EXPECT_EQ(IdsOfWords("InWF32ML_16.so"), here);

    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        const std::string there = IdsOfWords("Zezo_wf.so");
        const ssize_t written = write(pipeEnds[1], there.data(), there.size());
        _exit(written == static_cast<ssize_t>(there.size()) ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::string there;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        there.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(there, here);
}

// The ids of the small dictionary's words, opened through ORV_HUNSPELL_DICT.
std::string IdsFromDictionary(const std::string& stem)
{
    setenv("ORV_HUNSPELL_DICT", stem.c_str(), 1);
    ClTestKitModule kit("Zezo_wf.so");
    int handle = 0;
    std::string all;
    if (kit.m_init(&handle) != WF_OK || kit.m_openMdt(handle, (stem + ".dic").c_str()) != WF_OK)
        all = "not opened";
    for (const char* word : {"стали", "столов", "кино", "москвы"}) {
        for (const ClTestLexeme& l : TestLexemes(kit, handle, word).second)
            all += l.m_lemma + "/" + std::to_string(l.m_pos) + "=" + std::to_string(l.m_id) + " ";
    }
    kit.m_terminate(handle);
    unsetenv("ORV_HUNSPELL_DICT");
    return all;
}

TEST(LexemeIds, IndependentOfLineOrderAndDictionaryEncoding)
{
    ClTestFolder folder;
    std::vector<std::string> reversed(kTestDicLines.rbegin(), kTestDicLines.rend());
    const std::string utf8 = IdsFromDictionary(TestWriteDictionary(folder, "utf", "UTF-8", "UTF-8", kTestDicLines));
    EXPECT_NE(utf8.find("стать/2"), std::string::npos) << utf8;
    EXPECT_EQ(IdsFromDictionary(TestWriteDictionary(folder, "rev", "UTF-8", "UTF-8", reversed)), utf8);
    EXPECT_EQ(IdsFromDictionary(TestWriteDictionary(folder, "koi", "KOI8-R", "KOI8-R", kTestDicLines)), utf8);
    EXPECT_EQ(IdsFromDictionary(TestWriteDictionary(folder, "win", "CP1251", "microsoft-cp1251", reversed)), utf8);
}

}  // namespace
