// The lexeme id of a lemma and its part of speech: 32-bit FNV-1a over the
// lemma lowered by Cp1251FoldCase, then over the 4 bytes of the part of
// speech, least significant first; 0 becomes 1. wfkit.h states the formula
// in full. The word index stores these ids: never change them.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/wordforms/wfkit.h"

uint32_t WfLexemeId(std::string_view lemma, WFPOS pos);
