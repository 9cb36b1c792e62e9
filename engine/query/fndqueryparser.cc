/*
 * Parses query text by recursive descent with operator levels and builds the logic tree in place.
 * A range is a stretch of text with its own position and one token read ahead; a bracket opens a
 * nested range that ends at its matching ')', found beforehand. Words are resolved through the
 * owning query text as they are read ahead. The first error ends the parse through every level,
 * while a warning is only recorded and the parse goes on.
 */
#include "engine/query/fndqueryparser.h"

#include <utility>

#include "engine/query/fndquerytext.h"

namespace {

constexpr char kBadWord[] = "Ошибка в задании слова '";
constexpr char kNoClose[] = "Отсутствует закрывающая скобка";
constexpr char kExtraClose[] = "Лишняя закрывающая скобка";
constexpr char kBadOperator[] = "Ошибка в расстановке операций";
constexpr char kEndsWithOperator[] = "Выражение не может заканчиваться оператором";
constexpr char kTooManyFormat[] = "'%s' - слишком много подходящих слов; используется 100 первых";

// A higher level binds tighter, and and is the loosest: "a & b | c d" means a & (b | (c d)).
enum Level { kAnd = 1, kOr = 2, kNear = 3 };

}  // namespace

ClFndQueryParser::ClFndQueryParser(ClFndQueryText* owner, std::string text)
    : m_owner(owner), m_text(std::move(text))
{
    // Only an opening bracket is looked up: a text without one, as most
    // are, needs no table.
    if (m_text.find('(') == std::string::npos)
        return;
    m_close.assign(m_text.size(), std::string::npos);
    std::vector<size_t> open;
    for (size_t i = 0; i < m_text.size(); ++i) {
        if (m_text[i] == '(') {
            open.push_back(i);
        } else if (m_text[i] == ')' && !open.empty()) {
            // A ')' closes the latest '(' still open. In "(a)(b" position 0 gets 2, while position
            // 3 keeps npos, which Operand reports as a missing bracket.
            m_close[open.back()] = i;
            open.pop_back();
        }
    }
}

bool ClFndQueryParser::Parse()
{
    Range range{0, m_text.size(), 0};
    m_tree.RemoveAll(1);
    return Expression(range, kAnd, &m_tree, false);
}

// Overwrites the code and message of an earlier warning, so an error always wins.
bool ClFndQueryParser::Fail(int code, const char* message)
{
    m_error = true;
    m_code = code;
    m_message = message != nullptr ? message : "";
    return false;
}

// Resolving a word may build a large tree, so it happens once per token, however often the token
// is looked at before Consume. The reference points into range and changes with the next token
// read.
const ClFndQueryToken& ClFndQueryParser::Peek(Range& range)
{
    if (range.peeked)
        return range.token;
    range.token = FndReadToken(m_text, range.pos, range.limit);
    range.peeked = true;
    range.word.RemoveAll(1);
    if (range.token.m_kind == ClFndQueryToken::WORD) {
        bool warning = false;
        range.wordOk = m_owner->ResolveWord(range.token.m_word, range.token.m_exact, &range.word, &warning);
        // Only the first warning is kept, and m_error is left alone.
        if (warning && m_code == 0) {
            CString message;
            message.Format(kTooManyFormat, range.token.m_word.c_str());
            m_code = FND_PARSE_TOO_MANY;
            m_message = message.GetString();
        }
    }
    return range.token;
}

void ClFndQueryParser::Consume(Range& range)
{
    range.pos = range.token.m_next;
    range.peeked = false;
}

// Reads an operand, then joins on operators of minLevel or tighter. In "a b | c & d" the near
// binds a and b, the or adds c, and the and takes d last.
bool ClFndQueryParser::Expression(Range& range, int minLevel, ClFndLogicNode* out, bool afterOperator)
{
    if (!Operand(range, out, afterOperator))
        return false;
    for (;;) {
        const ClFndQueryToken& token = Peek(range);
        int level = kNear;
        switch (token.m_kind) {
        case ClFndQueryToken::END:
            return true;
        case ClFndQueryToken::CLOSE:
            return Fail(FND_PARSE_BRACKET, kExtraClose);
        case ClFndQueryToken::AND:
            level = kAnd;
            break;
        case ClFndQueryToken::OR:
            level = kOr;
            break;
        default:
            break;  // an operand right after an operand: near
        }
        // The looser operator stays unconsumed in the range for the calling level to pick up.
        if (level < minLevel)
            return true;
        // Near has no sign of its own: the token ahead is already the right operand and must not
        // be lost.
        if (level != kNear)
            Consume(range);
        auto* right = new ClFndLogicNode;
        // level + 1 stops the right side at an equal operator, so "a & b & c" groups as (a & b) &
        // c.
        if (!Expression(range, level + 1, right, true)) {
            delete right;
            return false;
        }
        // The pointer forms take the right operand over and move this
        // tree into the new node's first operand: nothing is copied.
        if (level == kAnd)
            *out &= right;
        else if (level == kOr)
            *out |= right;
        else
            *out += right;
    }
}

bool ClFndQueryParser::Operand(Range& range, ClFndLogicNode* out, bool afterOperator)
{
    const ClFndQueryToken& token = Peek(range);
    switch (token.m_kind) {
    case ClFndQueryToken::END:
        // Only an operator demands an operand here; an empty text or "()" gives an empty tree.
        if (afterOperator)
            return Fail(FND_PARSE_SYNTAX, kEndsWithOperator);
        out->RemoveAll(1);  // nothing to read: the empty tree
        return true;
    case ClFndQueryToken::CLOSE:
        return Fail(FND_PARSE_BRACKET, kExtraClose);
    case ClFndQueryToken::AND:
    case ClFndQueryToken::OR:
        return Fail(FND_PARSE_SYNTAX, kBadOperator);
    default:
        break;
    }
    // Counted over the whole text, with each bracket as one operand besides its contents.
    if (++m_operands > ClFndQueryText::kMaxOperands)
        return Fail(FND_PARSE_INTERNAL, nullptr);
    if (token.m_kind == ClFndQueryToken::WORD) {
        if (!range.wordOk)
            return Fail(FND_PARSE_SYNTAX, (kBadWord + token.m_word + "'").c_str());
        // Taken over, not copied (a template's tree is an OR of every
        // match): the range resolves its next token afresh.
        *out = std::move(range.word);
        Consume(range);
        return true;
    }
    // An opening bracket.
    const size_t close = m_close[token.m_begin];
    if (close == std::string::npos)
        return Fail(FND_PARSE_BRACKET, kNoClose);
    // Each bracket adds a round of recursion, so this bounds the stack depth.
    if (range.depth >= ClFndQueryText::kMaxNesting)
        return Fail(FND_PARSE_INTERNAL, nullptr);
    // The limit leaves the matching ')' out, so the inner expression ends on END, and any ')' that
    // is met as a token is an extra one.
    Range inner{token.m_begin + 1, close, range.depth + 1};
    if (!Expression(inner, kAnd, out, false))
        return false;
    // Consume would go on right after the '(' and read the contents twice.
    range.pos = close + 1;
    range.peeked = false;
    return true;
}
