// ClFndQueryParser: reads one rewritten query text (engine/query/fndquerylex.h)
// into a logic tree, resolving each word through the query text that owns
// it as soon as its token is read (once, though the grammar may look at a
// token twice).
//
// Grammar: an expression is an operand followed by (operator, operand)
// pairs; the operator is '&', '|', or near when an operand follows
// directly. Near binds tighter than or, or tighter than and, each left to
// right, so "a b | c & d" is ((a near b) | c) & d. A bracket's contents are
// a whole expression of their own. The climb recurses only once per
// precedence level and per bracket, never per operand: a flat query of any
// length builds its tree in a loop.
//
// The first error stops the parse, with its code and message; a template
// warning (code 5) is kept while no error comes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/model/fndlogicnode.h"
#include "engine/query/fndquerylex.h"

class ClFndQueryText;

class ClFndQueryParser {
public:
    ClFndQueryParser(ClFndQueryText* owner, std::string text);

    // True with the tree built; false after an error, or with the
    // internal error past the caps (code 1, no message).
    bool Parse();
    ClFndLogicNode& GetTree() { return m_tree; }
    bool IsError() const { return m_error; }
    int GetCode() const { return m_code; }
    const std::string& GetMessage() const { return m_message; }

private:
    // The part of the text an expression reads: [pos, limit), and the token
    // at pos once it has been read.
    struct Range {
        size_t pos;
        size_t limit;
        int depth;
        bool peeked = false;
        ClFndQueryToken token;
        // A word token's resolution.
        ClFndLogicNode word;
        bool wordOk = false;
    };

    const ClFndQueryToken& Peek(Range& range);
    void Consume(Range& range);
    // An expression of operators binding at least as tight as minLevel
    // (1 and, 2 or, 3 near) into out; afterOperator: an operator came
    // before its first operand.
    bool Expression(Range& range, int minLevel, ClFndLogicNode* out, bool afterOperator);
    bool Operand(Range& range, ClFndLogicNode* out, bool afterOperator);
    bool Fail(int code, const char* message);

    ClFndQueryText* m_owner;
    std::string m_text;
    // The position of the ')' that closes the '(' at each position, or
    // npos when none does; empty for a text without '('.
    std::vector<size_t> m_close;
    ClFndLogicNode m_tree;
    int m_operands = 0;
    bool m_error = false;
    int m_code = 0;
    std::string m_message;
};
