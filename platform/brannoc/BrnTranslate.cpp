/*
 * Turns a statement in the system's notation into text the attached engine can run, with the
 * parameter names and result shapes that go with it. BrnTranslateSql clears the result and hands
 * the text to Translate, which lexes it and picks a route by its first token: braces, call, query
 * or plain text. Queries go through a parsed tree, while the other routes scan characters and
 * share the helpers that step over quoted texts and comments, so a marker inside those stays
 * untouched. TranslateCall rebuilds its call as text and sends it through TranslatePlain, which
 * numbers the markers. Parameters are numbered from 1 by their place in parmNames.
 */
#include "BrnTranslate.h"

#include "BrnBackend.h"
#include "BrnRowLayout.h"
#include "BrnSqlIntervals.h"
#include "BrnSqlLower.h"
#include "BrnSqlParser.h"
#include "BrnSqlPrinter.h"
#include "BrnSqlResolver.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Length of a quoted run starting at s[i] (quote char q, doubled inside).
size_t QuotedLength(std::string_view s, size_t i, char q) {
    // For 'it''s' the answer is 7: the doubled quote is stepped over as a pair and the closing one
    // is counted. A run that never closes reaches to the end of the text, so a caller that
    // advances by the length cannot run past it.
    size_t j = i + 1;
    while (j < s.size()) {
        if (s[j] == q) {
            if (j + 1 < s.size() && s[j + 1] == q) { j += 2; continue; }
            return j + 1 - i;
        }
        ++j;
    }
    return s.size() - i;
}

// Length of a comment starting at s[i], or 0.
size_t CommentLength(std::string_view s, size_t i) {
    if (s.compare(i, 2, "--") == 0) {
        // The newline stays outside the comment: for "-- a" followed by a line break the length is
        // 4, and the break is then copied as ordinary text, which keeps the next line out of the
        // comment.
        size_t e = s.find('\n', i);
        return (e == std::string_view::npos ? s.size() : e) - i;
    }
    if (s.compare(i, 2, "/*") == 0) {
        size_t e = s.find("*/", i + 2);
        return (e == std::string_view::npos ? s.size() : e + 2) - i;
    }
    return 0;
}

// Matches a whole word in either case. Only s is raised to upper case, so kw must be given in
// capitals. The characters on both sides are checked too: FROM is not found in "from_date" or
// "valid_from".
bool KeywordAt(std::string_view s, size_t i, std::string_view kw) {
    if (i + kw.size() > s.size()) return false;
    for (size_t k = 0; k < kw.size(); ++k)
        if (std::toupper(static_cast<unsigned char>(s[i + k])) != kw[k]) return false;
    if (i > 0 && IsIdentChar(s[i - 1])) return false;
    if (i + kw.size() < s.size() && IsIdentChar(s[i + kw.size()])) return false;
    return true;
}

std::string TrimCopy(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

}  // namespace

namespace {

// Declared ahead of its definition because TranslateCall, further up, finishes its work through
// it.
bool TranslatePlain(const BrnDialect& dialect, std::string_view text, BrnTranslation& out, std::string& error);

// The text of a quoted literal without its quotes (doubled quotes undone).
std::string Unquote(std::string_view quoted) {
    std::string v;
    for (size_t k = 1; k + 1 < quoted.size(); ++k) {
        v += quoted[k];
        // Skips the second quote of a pair, so 'a''b' gives a'b. The bound k + 2 keeps the closing
        // quote from being taken as half of a pair.
        if (quoted[k] == '\'' && k + 2 < quoted.size() && quoted[k + 1] == '\'') ++k;
    }
    return v;
}

// Typed literals of the notation: DATE 'v', TIME 'v', TIMESTAMP 'v' and
// INTERVAL [-]'v' ('v' a number of days or "D HH:MM:SS"). SQLite has no
// typed literals: dates become ISO text and intervals real days. PostgreSQL
// reads a bare interval number as seconds, so days are named. word is
// text[b, e); used gets the position after the literal when one was written.
bool RewriteTypedLiteral(const BrnDialect& dialect, std::string_view text, size_t b, size_t e, std::string& sql,
                         size_t& used, std::string& error) {
    // Three outcomes for the caller: true with used 0 means no literal was found and nothing was
    // appended, so the word is still to be copied; true with used set means the literal has been
    // written; false means an interval that cannot be read, with error filled.
    used = 0;
    std::string word;
    for (size_t k = b; k < e; ++k) word += static_cast<char>(std::toupper(static_cast<unsigned char>(text[k])));
    const bool interval = word == "INTERVAL";
    if (!interval && word != "DATE" && word != "TIME" && word != "TIMESTAMP") return true;
    size_t k = e;
    while (k < text.size() && std::isspace(static_cast<unsigned char>(text[k]))) ++k;
    bool negative = false;
    // A sign may stand between INTERVAL and the quote. It is not part of the quoted value, so it
    // travels separately as negative to both interval conversions.
    if (interval && k < text.size() && text[k] == '-') {
        negative = true;
        ++k;
        while (k < text.size() && std::isspace(static_cast<unsigned char>(text[k]))) ++k;
    }
    // Leaving with used at 0 also gives back the blanks and the minus sign passed above, since the
    // caller resumes right behind the word.
    if (k >= text.size() || text[k] != '\'') return true;   // a name or a function, not a literal
    size_t n = QuotedLength(text, k, '\'');
    std::string_view quoted = text.substr(k, n);
    std::string value = Unquote(quoted);
    used = k + n;
    const bool pg = dialect.engine == BrnEngine::Postgres;
    // MariaDB reads typed date literals; its intervals are no values, so a
    // plain interval is written as days, as on SQLite.
    const bool typedDates = pg || dialect.engine == BrnEngine::MariaDb;
    // With typed dates, date '2024-01-31' becomes DATE '2024-01-31'; otherwise only '2024-01-31'
    // remains. The quoted part is copied as written, so doubled quotes stay doubled.
    if (!interval) {
        if (typedDates) sql += word + " " + std::string(quoted);
        else sql += std::string(quoted);
        return true;
    }
    if (pg) {
        std::string v = BrnSqlPgInterval(value, negative);
        // An empty text is how a failed conversion shows here; the branch for the other engines
        // gets a bool instead.
        if (v.empty()) {
            error = "the interval " + std::string(quoted) + " cannot be read";
            return false;
        }
        sql += v;
        return true;
    }
    double days = 0;
    if (!BrnSqlIntervalDays(value, negative, days)) {
        error = "the interval " + std::string(quoted) + " cannot be read";
        return false;
    }
    sql += BrnSqlDaysText(days);
    return true;
}

// Appends the quoted text or comment that starts at i to sql and answers
// its length; 0 (nothing appended) when none starts there.
size_t CopyQuotedOrComment(std::string_view text, size_t i, std::string& sql) {
    const char c = text[i];
    const size_t n = c == '\'' || c == '"' ? QuotedLength(text, i, c) : CommentLength(text, i);
    sql.append(text.substr(i, n));
    return n;
}

// The engine's own SQL with every numbered marker ":P<n>" (outside quoted
// texts and comments) written as the engine's parameter; the markers'
// names are listed in order of first appearance.
std::string RewriteNumberedMarkers(const BrnDialect& dialect, std::string_view text, std::vector<std::string>& names) {
    // Numbers come from positions in names, so entries already in that list would keep theirs and
    // new ones follow.
    std::string sql;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (size_t n = CopyQuotedOrComment(text, i, sql)) {
            i += n;
            continue;
        }
        size_t j = i + 2;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
        // Takes ":P12" but leaves "::P1", "a:P1" and ":P1x" alone, so casts and longer names
        // survive. The range check on i + 2 comes first because j starts there, even when that
        // lies beyond the end.
        const bool marker = c == ':' && i + 2 < text.size() && text[i + 1] == 'P' && j > i + 2 &&
                            (i == 0 || (text[i - 1] != ':' && !IsIdentChar(text[i - 1]))) &&
                            (j == text.size() || !IsIdentChar(text[j]));
        if (!marker) {
            sql += c;
            ++i;
            continue;
        }
        const std::string name(text.substr(i + 1, j - i - 1));
        // A repeated marker gets the number of its first appearance, and the digits in its name
        // play no part: ":P3, :P1, :P3" becomes "$1, $2, $1" on PostgreSQL, with names P3 and P1.
        auto it = std::find(names.begin(), names.end(), name);
        if (it == names.end()) it = names.insert(names.end(), name);
        sql += dialect.engine == BrnEngine::Postgres ? "$" : "?";
        sql += std::to_string(static_cast<size_t>(it - names.begin()) + 1);
        i = j;
    }
    return sql;
}

// "call name(args) [RETURNING :STATUS]" into the engine's call.
bool TranslateCall(const BrnDialect& dialect, std::string_view text, BrnTranslation& out, std::string& error) {
    if (dialect.engine != BrnEngine::Postgres) {
        out.unsupported = true;
        error = "stored procedures are not offered by this database";
        return false;
    }
    size_t i = text.find_first_not_of(" \t\r\n") + 4;
    size_t open = text.find('(', i);
    std::string name = TrimCopy(text.substr(i, open == std::string_view::npos ? std::string_view::npos : open - i));
    if (name.empty()) { error = "the call names no procedure"; return false; }
    // The name goes into the statement as it stands: only an identifier,
    // perhaps qualified by its schema, is taken.
    if (!BrnIsProcedureName(name)) { error = "the procedure name " + name + " is not an identifier"; return false; }
    std::vector<std::string> args;
    // Without a parenthesis close stays npos, which leaves rest empty below. The name then ran to
    // the end of the text, so extra words after it have already failed the identifier check.
    size_t close = open;
    if (open != std::string_view::npos) {
        int depth = 0;
        size_t start = open + 1;
        // Starts on the opening parenthesis itself, which brings depth to 1. Commas split at that
        // depth only: p(f(a,b), c) has the arguments "f(a,b)" and "c".
        for (size_t j = open; j < text.size(); ++j) {
            char c = text[j];
            // One less than the run's length, because the loop's own ++j adds the last step.
            if (c == '\'' || c == '"') { j += QuotedLength(text, j, c) - 1; continue; }
            if (c == '(') ++depth;
            else if (c == ')' && --depth == 0) { close = j; break; }
            else if (c == ',' && depth == 1) { args.push_back(TrimCopy(text.substr(start, j - start))); start = j + 1; }
        }
        if (depth != 0) { error = "unbalanced parentheses in the call"; return false; }
        std::string last = TrimCopy(text.substr(start, close - start));
        // Keeps "p()" at no arguments instead of one empty argument.
        if (!last.empty() || !args.empty()) args.push_back(last);
    }
    std::string rest = close == std::string_view::npos ? std::string() : TrimCopy(text.substr(close + 1));
    std::string upperRest;
    for (char c : rest) upperRest += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const bool status = upperRest.find("STATUS") != std::string::npos;
    if (!rest.empty() && !status) { error = "unexpected text after the call's parameters"; return false; }
    // With a status the procedure is called in a SELECT, so its answer comes back as a row;
    // otherwise CALL is used. The text is rebuilt from the checked name and the split arguments.
    std::string call = (status ? "SELECT " : "CALL ") + name + "(";
    for (size_t k = 0; k < args.size(); ++k) {
        std::string a = args[k];
        if (!a.empty() && a[0] == ':') {
            size_t e = 1;
            while (e < a.size() && IsIdentChar(a[e])) ++e;
            // ":P1  NAME" goes into the call as ":P1". The entry in args keeps its full text,
            // which is why the loop over the arguments below cuts the marker out again.
            a = a.substr(0, e);   // the marker without the declared name after it
        }
        if (k) call += ",";
        call += a;
    }
    call += ")";
    // A separate result, because TranslatePlain empties the one it is given. Just the text and the
    // parameter names are taken over; the shapes it infers are left behind.
    BrnTranslation inner;
    if (!TranslatePlain(dialect, call, inner, error)) return false;
    out.sql = inner.sql;
    out.parmNames = inner.parmNames;
    out.isCall = true;
    if (status) {
        // The status form ends here, so callName and callArgParms stay empty for it.
        out.outputNames.push_back("STATUS");
        return true;
    }
    out.callName = name;
    // One entry per argument, in order, holding an index from 0 into parmNames. For p(:P0, 5, :P1
    // X) the entries are 0, -1 and 1.
    for (const std::string& a : args) {
        int parm = -1;
        if (a.size() > 1 && a[0] == ':') {
            size_t e = 1;
            while (e < a.size() && IsIdentChar(a[e])) ++e;
            const std::string marker = a.substr(1, e - 1);
            for (size_t k = 0; k < out.parmNames.size(); ++k)
                if (out.parmNames[k] == marker) parm = static_cast<int>(k);
        }
        out.callArgParms.push_back(parm);
    }
    return true;
}

}  // namespace

bool BrnIsProcedureName(const std::string& name) {
    size_t start = 0;
    // At most two rounds, one for each side of the point. "sales.refresh" passes; "a.b.c" fails at
    // its second point, and "sales." and the empty name fail because a round finds no character to
    // start with.
    for (int part = 0; part < 2; ++part) {
        size_t end = start;
        if (end >= name.size() || !(std::isalpha(static_cast<unsigned char>(name[end])) || name[end] == '_')) return false;
        while (end < name.size() && IsIdentChar(name[end])) ++end;
        if (end == name.size()) return true;
        if (name[end] != '.' || part == 1) return false;
        start = end + 1;
    }
    return false;
}

namespace {

// A query of the notation: parsed, resolved, lowered and printed.
bool TranslateQuery(const BrnDialect& dialect, const std::vector<BrnSqlToken>& tokens, BrnTranslation& out,
                    std::string& error, BrnSqlSchema* schema) {
    BrnSqlParseResult parsed;
    BrnSqlError err;
    if (!BrnSqlParseQuery(tokens, parsed, err)) {
        error = err.Describe();
        return false;
    }
    BrnSqlResolution resolution;
    if (!BrnSqlResolve(*parsed.query, dialect.engine, schema, resolution, err)) {
        error = err.Describe();
        return false;
    }
    BrnSqlQuery& query = *parsed.query;
    // The result columns as the outermost select describes them.
    bool star = false;
    // Read between resolving and lowering, so that there is one shape for each item of the select
    // list as it was written.
    for (const BrnSqlSelectItem& item : query.First().items) {
        star = star || item.expr->kind == BrnSqlKind::Star;
        out.resultShapes.push_back(BrnSqlShapeOfType(item.expr->type));
    }
    // One star discards the shapes of its neighbours too: in "SELECT *, a" the second shape would
    // otherwise land on whatever column the star puts second.
    if (star) out.resultShapes.clear();   // the engine alone knows what "*" stands for
    if (!BrnSqlLower(query, dialect.engine, out.loweredAggregates, err)) {
        error = err.Describe();
        return false;
    }
    auto printer = BrnSqlMakePrinter(dialect.engine);
    // Not a fault in the statement: unsupported lets the caller tell this from an SQL error.
    // Statements wholly in braces leave Translate earlier and need no printer.
    if (!printer) {
        out.unsupported = true;
        error = "the notation is not translated for the engine behind this ODBC data source; "
                "write the statement in braces in the engine's own SQL";
        return false;
    }
    if (!printer->Print(query, out.sql, err)) {
        error = err.Describe();
        return false;
    }
    out.parmNames = parsed.markerNames;
    for (size_t k = 0; k < out.parmNames.size(); ++k) {
        // markerTypes is keyed by marker number from 1, parmNames is indexed from 0. Every name
        // gets a shape, an empty one when no type was found, so both lists stay the same length.
        auto it = resolution.markerTypes.find(static_cast<int>(k) + 1);
        out.parmShapes.push_back(it == resolution.markerTypes.end() ? BrnTypeShape{} : BrnSqlShapeOfType(it->second));
    }
    out.sessionFunctions = printer->SessionFunctions();
    return true;
}

}  // namespace

namespace {

bool Translate(const BrnDialect& dialect, std::string_view text, BrnTranslation& out, std::string& error,
               BrnSqlSchema* schema) {
    std::vector<BrnSqlToken> tokens;
    BrnSqlError err;
    if (!BrnSqlLex(text, tokens, err)) {
        // Only a query is read whole; other statements (a function body in
        // dollar quotes, say) keep their text.
        const size_t b = text.find_first_not_of(" \t\r\n");
        const bool query = b != std::string_view::npos &&
                           (text[b] == '(' || KeywordAt(text, b, "SELECT") || KeywordAt(text, b, "WITH"));
        // The display marker is recognised by the exact wording of the lexer's message, so that
        // text must be changed in both places together. Other lexer errors are final for a query
        // but send any other statement to the plain route.
        if (!query && err.message != "a display marker cannot be executed") return TranslatePlain(dialect, text, out, error);
        error = err.Describe();
        return false;
    }
    const BrnSqlToken& first = tokens.front();
    // A statement wholly in braces is the engine's own SQL.
    if (first.kind == BrnSqlTok::Verbatim && tokens[1].kind == BrnSqlTok::End) {
        // Only the generator's numbered markers (values of prompts) are
        // rewritten, so that those values stay bound parameters.
        out.sql = RewriteNumberedMarkers(dialect, first.text, out.parmNames);
        // This SQL is not parsed into a tree, so the shapes are inferred from the text of the
        // select list. A statement that is no select gives none.
        for (const std::string& item : BrnSplitSelectList(out.sql))
            out.resultShapes.push_back(BrnInferExpressionShape(item));
        return true;
    }
    // The call and plain routes get the original text, not the tokens, since they copy or cut
    // pieces out of it.
    if (BrnSqlIsWord(first, "CALL")) return TranslateCall(dialect, text, out, error);
    if (BrnSqlIsWord(first, "SELECT") || BrnSqlIsWord(first, "WITH") ||
        (first.kind == BrnSqlTok::Op && first.text == "("))
        return TranslateQuery(dialect, tokens, out, error, schema);
    return TranslatePlain(dialect, text, out, error);
}

}  // namespace

bool BrnTranslateSql(const BrnDialect& dialect, std::string_view text, BrnTranslation& out, std::string& error,
                     BrnSqlSchema* schema) {
    // Clears what an earlier translation left in the same object. After a failure only sql is
    // emptied, so unsupported is still there for the caller to read.
    out = {};
    if (Translate(dialect, text, out, error, schema)) return true;
    out.sql.clear();   // nothing half translated reaches the engine
    return false;
}

namespace {

bool TranslatePlain(const BrnDialect& dialect, std::string_view text, BrnTranslation& out, std::string& error) {
    out = {};
    std::string& sql = out.sql;
    sql.reserve(text.size() + 16);
    // Answers the parameter number of a name, from 1, and appends a name not seen before. A marker
    // used twice thus shares one parameter.
    auto numberOf = [&](const std::string& name) {
        auto it = std::find(out.parmNames.begin(), out.parmNames.end(), name);
        if (it != out.parmNames.end()) return static_cast<size_t>(it - out.parmNames.begin()) + 1;
        out.parmNames.push_back(name);
        return out.parmNames.size();
    };
    auto writeMarker = [&](size_t k) {
        sql += dialect.engine == BrnEngine::Postgres ? "$" : "?";
        sql += std::to_string(k);
    };
    // Each bare "?" is a parameter of its own, named by its count. Names of ":" markers cannot
    // start with a digit, so the two never clash. "a = ? AND b = :X AND c = ?" gets the numbers 1,
    // 2, 3 and the names "1", "X", "2".
    size_t positional = 0;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (size_t n = CopyQuotedOrComment(text, i, sql)) {
            i += n;
            continue;
        }
        if (c == '{') {
            // Pass-through: the text up to the matching brace, verbatim.
            size_t depth = 1, j = i + 1;
            while (j < text.size() && depth > 0) {
                // A brace inside quotes does not count towards the depth.
                if (text[j] == '\'' || text[j] == '"') { j += QuotedLength(text, j, text[j]); continue; }
                if (text[j] == '{') ++depth;
                else if (text[j] == '}') --depth;
                ++j;
            }
            if (depth != 0) {
                error = "unbalanced '{' at position " + std::to_string(i + 1);
                return false;
            }
            // j stands one past the closing brace, so both braces are left out: for "{ab}" at 0, j
            // is 4 and two characters are copied. Markers inside stay as written.
            sql.append(text.substr(i + 1, j - i - 2));
            i = j;
            continue;
        }
        // A word is taken whole from its start, so the DATE in MYDATE is not mistaken for a typed
        // literal.
        if (IsIdentStart(c) && (i == 0 || !IsIdentChar(text[i - 1]))) {
            size_t j = i;
            while (j < text.size() && IsIdentChar(text[j])) ++j;
            size_t used = 0;
            if (!RewriteTypedLiteral(dialect, text, i, j, sql, used, error)) return false;
            if (used) { i = used; continue; }
            sql.append(text.substr(i, j - i));
            i = j;
            continue;
        }
        // In a cast such as x::int the first colon is followed by a colon and the second preceded
        // by one, so neither starts a marker.
        if (c == ':' && i + 1 < text.size() && IsIdentStart(text[i + 1]) && (i == 0 || text[i - 1] != ':')) {
            size_t j = i + 1;
            while (j < text.size() && IsIdentChar(text[j])) ++j;
            writeMarker(numberOf(std::string(text.substr(i + 1, j - i - 1))));
            i = j;
            continue;
        }
        if (c == '?') {
            if (i + 1 < text.size() && (IsIdentStart(text[i + 1]) || text[i + 1] == '?')) {
                error = "display marker at position " + std::to_string(i + 1) + " cannot be executed";
                return false;
            }
            writeMarker(numberOf(std::to_string(++positional)));
            ++i;
            continue;
        }
        sql += c;
        ++i;
    }
    // Works on the finished text, after literals and markers have been rewritten; statements other
    // than a select leave the list empty.
    for (const std::string& item : BrnSplitSelectList(out.sql)) out.resultShapes.push_back(BrnInferExpressionShape(item));
    return true;
}

}  // namespace

std::vector<std::string> BrnSplitSelectList(std::string_view s) {
    std::vector<std::string> items;
    size_t i = 0;
    // Parentheses skipped before the first keyword are not counted, so in "(SELECT a, b)" the
    // closing one takes the depth below 0 and ends the list.
    int depth = 0;
    // The statement must be a select, possibly after a WITH clause.
    while (i < s.size() && (std::isspace(static_cast<unsigned char>(s[i])) || s[i] == '(')) ++i;
    if (KeywordAt(s, i, "WITH")) {
        // The selects of the WITH clause stand in parentheses, so the first SELECT at depth 0 is
        // the main one. If none follows, the result is empty.
        while (i < s.size()) {
            if (s[i] == '\'' || s[i] == '"') { i += QuotedLength(s, i, s[i]); continue; }
            if (size_t n = CommentLength(s, i)) { i += n; continue; }
            if (s[i] == '(') ++depth;
            else if (s[i] == ')') --depth;
            else if (depth == 0 && KeywordAt(s, i, "SELECT")) break;
            ++i;
        }
    } else if (!KeywordAt(s, i, "SELECT")) {
        return items;
    }
    if (i >= s.size()) return items;
    i += 6;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (KeywordAt(s, i, "DISTINCT")) i += 8;
    else if (KeywordAt(s, i, "ALL")) i += 3;
    size_t start = i;
    depth = 0;
    auto push = [&](size_t end) {
        std::string item = TrimCopy(s.substr(start, end - start));
        // Drop a trailing " AS name".
        int d = 0;
        size_t asPos = std::string::npos;
        // Only an AS outside parentheses counts, and the last one wins: "CAST(a AS INT) AS n"
        // becomes "CAST(a AS INT)".
        for (size_t k = 0; k < item.size(); ++k) {
            if (item[k] == '\'' || item[k] == '"') { k += QuotedLength(item, k, item[k]) - 1; continue; }
            if (item[k] == '(') ++d;
            else if (item[k] == ')') --d;
            else if (d == 0 && KeywordAt(item, k, "AS")) asPos = k;
        }
        if (asPos != std::string::npos) item = TrimCopy(std::string_view(item).substr(0, asPos));
        items.push_back(item);
    };
    while (i < s.size()) {
        if (s[i] == '\'' || s[i] == '"') { i += QuotedLength(s, i, s[i]); continue; }
        if (size_t n = CommentLength(s, i)) { i += n; continue; }
        // Commas and keywords inside parentheses belong to an expression: the FROM in EXTRACT(YEAR
        // FROM d) does not end the list.
        if (s[i] == '(') ++depth;
        else if (s[i] == ')') { if (--depth < 0) break; }
        else if (depth == 0 && s[i] == ',') { push(i); start = i + 1; }
        else if (depth == 0 && (KeywordAt(s, i, "FROM") || KeywordAt(s, i, "UNION") || KeywordAt(s, i, "WHERE") ||
                                KeywordAt(s, i, "ORDER") || KeywordAt(s, i, "GROUP") || KeywordAt(s, i, "LIMIT")))
            break;
        ++i;
    }
    // The last item has no comma behind it and ends where the scan stopped.
    push(i);
    return items;
}
