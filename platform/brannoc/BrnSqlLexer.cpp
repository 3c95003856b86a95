/*
 * Cuts a statement into tokens in one pass from left to right. Each turn of the main loop skips
 * blanks or a comment, or reads one token whose first characters choose the branch, so the order
 * of the branches is part of the grammar. Quoted text is read by one helper, which the brace
 * branch also uses to step over quotes. The first error stops the pass with its offset; a
 * successful list closes with an End token.
 */
#include "BrnSqlLexer.h"

#include <cctype>

namespace {

// Bytes from 0x80 up count as letters, so names in UTF-8 pass through whole without being decoded.
// Callers must pass an unsigned char, as isalpha is undefined for negative values.
bool IsIdentStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool IsIdentChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80; }

constexpr std::string_view kOrderedBy = "<CExprROrderedBy>";

// A quoted run starting at s[i]: the text with doubled quotes undone, and
// the position after the closing quote; false when it never closes.
bool ReadQuoted(std::string_view s, size_t i, char q, std::string& value, size_t& end) {
    value.clear();
    size_t j = i + 1;
    while (j < s.size()) {
        if (s[j] == q) {
            // A doubled quote stands for one and does not close the run: 'it''s' yields it's. This
            // test must come before the closing one.
            if (j + 1 < s.size() && s[j + 1] == q) {
                value += q;
                j += 2;
                continue;
            }
            end = j + 1;
            return true;
        }
        value += s[j++];
    }
    return false;
}

}  // namespace

// Offsets are counted from 0 inside and from 1 in the message.
std::string BrnSqlError::Describe() const { return message + " at position " + std::to_string(pos + 1); }

// Only Word tokens can match, so a quoted "select" remains a name. The keyword must be given in
// upper case, since only the token is folded.
bool BrnSqlIsWord(const BrnSqlToken& t, std::string_view kw) {
    if (t.kind != BrnSqlTok::Word || t.text.size() != kw.size()) return false;
    for (size_t i = 0; i < kw.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(t.text[i])) != kw[i]) return false;
    return true;
}

// On failure the output still holds the tokens read before the error, so it is of use only when
// the result is true.
bool BrnSqlLex(std::string_view s, std::vector<BrnSqlToken>& out, BrnSqlError& err) {
    out.clear();
    size_t i = 0;
    auto fail = [&](size_t at, std::string msg) {
        err.pos = at;
        err.message = std::move(msg);
        return false;
    };
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (std::isspace(c)) { ++i; continue; }
        if (s.compare(i, 2, "--") == 0) {
            size_t e = s.find('\n', i);
            i = e == std::string_view::npos ? s.size() : e + 1;
            continue;
        }
        if (s.compare(i, 2, "/*") == 0) {
            size_t e = s.find("*/", i + 2);
            if (e == std::string_view::npos) return fail(i, "unterminated comment");
            i = e + 2;
            continue;
        }
        BrnSqlToken t;
        t.pos = i;
        if (c == '\'' || c == '"') {
            size_t end = 0;
            if (!ReadQuoted(s, i, static_cast<char>(c), t.text, end))
                return fail(i, c == '\'' ? "unterminated string" : "unterminated quoted name");
            t.kind = c == '\'' ? BrnSqlTok::String : BrnSqlTok::Quoted;
            i = end;
        } else if (c == '{') {
            // The text up to the matching brace, verbatim; quotes inside may
            // hold braces.
            size_t depth = 1, j = i + 1;
            while (j < s.size() && depth > 0) {
                if (s[j] == '\'' || s[j] == '"') {
                    std::string ignored;
                    size_t end = 0;
                    // The quoted text is read only to find its end; the token later takes the
                    // original characters, quotes included. A quote that never closes is reported
                    // at the opening brace.
                    if (!ReadQuoted(s, j, s[j], ignored, end)) return fail(i, "unbalanced '{'");
                    j = end;
                    continue;
                }
                if (s[j] == '{') ++depth;
                else if (s[j] == '}') --depth;
                ++j;
            }
            if (depth != 0) return fail(i, "unbalanced '{'");
            t.kind = BrnSqlTok::Verbatim;
            // Here j is just past the closing brace: for "{ab}" at offset 0 it is 4, and two
            // characters are taken from offset 1.
            t.text = std::string(s.substr(i + 1, j - i - 2));
            i = j;
        } else if (std::isdigit(c) || (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            size_t j = i;
            while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
            // The digits after the point may be missing, so "1." is a number, as is ".5".
            if (j < s.size() && s[j] == '.') {
                ++j;
                while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
            }
            if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
                size_t k = j + 1;
                if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
                // The exponent is taken only when a digit follows: "1e5" is one number, while "1e"
                // leaves j on the letter and fails just below.
                if (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) {
                    j = k;
                    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
                }
            }
            // Without this test "12abc" would split silently into a number and a word. The error
            // points at the letter, not at the number's start.
            if (j < s.size() && IsIdentStart(static_cast<unsigned char>(s[j]))) return fail(j, "malformed number");
            t.kind = BrnSqlTok::Number;
            t.text = std::string(s.substr(i, j - i));
            i = j;
        } else if (IsIdentStart(c)) {
            size_t j = i;
            while (j < s.size() && IsIdentChar(static_cast<unsigned char>(s[j]))) ++j;
            t.kind = BrnSqlTok::Word;
            t.text = std::string(s.substr(i, j - i));
            i = j;
        } else if (c == ':' && i + 1 < s.size() && s[i + 1] == ':') {
            // A single colon is not among the operators below, so the cast sign needs this branch
            // of its own.
            t.kind = BrnSqlTok::Op;
            t.text = "::";
            i += 2;
        } else if (c == ':' && i + 1 < s.size() && IsIdentStart(static_cast<unsigned char>(s[i + 1]))) {
            size_t j = i + 1;
            while (j < s.size() && IsIdentChar(static_cast<unsigned char>(s[j]))) ++j;
            t.kind = BrnSqlTok::Marker;
            t.text = std::string(s.substr(i + 1, j - i - 1));
            i = j;
        } else if (c == '?') {
            if (i + 1 < s.size() && (IsIdentStart(static_cast<unsigned char>(s[i + 1])) || s[i + 1] == '?'))
                return fail(i, "a display marker cannot be executed");
            t.kind = BrnSqlTok::Positional;
            t.text = "?";
            ++i;
        } else if (c == '<' && s.compare(i, kOrderedBy.size(), kOrderedBy) == 0) {
            // This is tested before the operators, which would otherwise break the mark into "<",
            // a word and ">".
            t.kind = BrnSqlTok::OrderedBy;
            t.text = std::string(kOrderedBy);
            i += kOrderedBy.size();
        } else {
            static const char* const kTwo[] = {"||", "<=", ">=", "<>", "!=", "=="};
            t.kind = BrnSqlTok::Op;
            // Pairs are tried before single characters, so "<=" is not split in two. An empty text
            // afterwards means that no pair matched.
            for (const char* op : kTwo)
                if (s.compare(i, 2, op) == 0) t.text = op;
            if (t.text.empty()) {
                if (std::string_view("(),.;*+-/%=<>[]&|~^").find(static_cast<char>(c)) == std::string_view::npos)
                    return fail(i, std::string("unexpected character '") + static_cast<char>(c) + "'");
                t.text = std::string(1, static_cast<char>(c));
            }
            i += t.text.size();
        }
        out.push_back(std::move(t));
    }
    // The default kind is End. An empty statement thus still yields one token, and its offset lets
    // an error point at the end of the text.
    BrnSqlToken end;
    end.pos = s.size();
    out.push_back(end);
    return true;
}
