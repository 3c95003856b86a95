// Tokens of the SQL notation. Comments are dropped; "{...}" comes as one
// verbatim token; ":name" and "?" are markers; the ordering mark of running
// aggregates ("<CExprROrderedBy>") is a token of its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class BrnSqlTok : unsigned char {
    End,
    Word,         // identifier or keyword, as written
    Quoted,       // "name", doubled quotes undone
    String,       // 'text', doubled quotes undone
    Number,
    Marker,       // :name (text without the colon)
    Positional,   // ?
    Verbatim,     // {text} (text without the braces)
    Op,           // punctuation and operators
    OrderedBy,    // <CExprROrderedBy>
};

struct BrnSqlToken {
    BrnSqlTok kind = BrnSqlTok::End;
    std::string text;
    size_t pos = 0;   // offset in the statement
};

struct BrnSqlError {
    size_t pos = 0;
    std::string message;
    // "message at position N" (N counts characters from 1).
    std::string Describe() const;
};

bool BrnSqlLex(std::string_view text, std::vector<BrnSqlToken>& out, BrnSqlError& err);

// Case-insensitive comparison with an upper-case keyword.
bool BrnSqlIsWord(const BrnSqlToken& t, std::string_view upperKeyword);
