/*
 * Turns typed expression text into tokens for an AtExpr in two passes. SplitExpressionText first
 * cuts the whole text into pieces, leaving quotes, brackets and question marks on them;
 * TranslateExpressionText then picks the kind of token from the first character of each piece.
 * Pieces that start with a digit go through ClassifyLiteral, bracketed and prompt names through
 * the caller's IExprTranslationNames, and other words through the keyword map and then the
 * function table. Grammar and precedence are not checked here. Errors go to the sink without
 * stopping the work, so one text can report several.
 */
#include "ExprTextTranslator.h"

#include "AtExpr.h"
#include "AtExprToken.h"
#include "AtExprTokenFactory.h"
#include "ExprTokenIds.h"

#include <map>
#include <string>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The keywords of expression text, lower case.
const std::map<std::string, int>& KeywordMap() {
    // Built on the first call and shared afterwards. Keys must be lower case, because
    // LookupExpressionKeyword lowers the piece before searching, and must be something
    // SplitExpressionText yields as one piece; a key with a space would never match. These
    // spellings are separate from the built-in texts: "min" and "-->" here, "minimum" and "->"
    // there.
    static const std::map<std::string, int> map = {
        {"*", TokId::Multiply},       {"/", TokId::Divide},         {"+", TokId::Plus},
        {"-", TokId::Minus},          {"=", TokId::Equal},          {">", TokId::GreaterThan},
        {">=", TokId::GreaterEqual},  {"<", TokId::LessThan},       {"<=", TokId::LessEqual},
        {"<>", TokId::NotEqual},      {"not", TokId::Not},          {"or", TokId::Or},
        {"and", TokId::And},          {"in", TokId::In},            {"between", TokId::Between},
        {"ismissing", TokId::IsMissing}, {"startswith", TokId::StartsWith}, {"contains", TokId::Contains},
        {"isnotmissing", TokId::IsNotMissing}, {"like", TokId::Like}, {"lookup", TokId::Lookup},
        {"if", TokId::If},            {"then", TokId::Then},        {"else", TokId::Else},
        {"(", TokId::LeftParen},      {")", TokId::RightParen},     {"total", TokId::Sum},
        {"min", TokId::Min},          {"max", TokId::Max},          {"avg", TokId::Avg},
        {"count", TokId::Count},      {"rank", TokId::Rank},        {"percentile", TokId::Percentile},
        {"percentage", TokId::Percentage}, {"rsum", TokId::RSum},   {"rmin", TokId::RMin},
        {"rmax", TokId::RMax},        {"ravg", TokId::RAvg},        {"rcount", TokId::RCount},
        {"stddev", TokId::StandardDeviation}, {"for", TokId::BreakFor}, {"distinct", TokId::Distinct},
        {"report", TokId::Report},    {",", TokId::Comma},          {"-->", TokId::Map},
        {"dataset", TokId::DataSet},  {"null", TokId::Null},        {"default", TokId::Default},
        {"prefilter", TokId::Prefilter}, {"any", TokId::Any},       {"all", TokId::All},
        {"exists", TokId::Exists},    {"tertile", TokId::Tertile},  {"variance", TokId::Variance},
        {"quantile", TokId::NTile},   {"movavg", TokId::MovAvg},    {"movsum", TokId::MovSum},
        {"rdiff", TokId::Diff},
    };
    return map;
}

CString Lower(const CString& text) {
    CString lower = text;
    lower.MakeLower();
    return lower;
}

// The position of the closing character of a run opened at open; -1 when
// there is none. A closer right after a backslash does not close, unless
// that backslash itself follows a backslash.
int FindCloser(const CString& text, int open, char closer) {
    for (int j = open + 1; j < text.GetLength(); ++j) {
        if (text[j] != closer) continue;
        // In 'it\'s' the quote after the backslash is skipped and the last one closes. In 'a\\'
        // the quote follows two backslashes, an escaped backslash, so it does close.
        const bool escaped = text[j - 1] == '\\' && !(j - 2 > open && text[j - 2] == '\\');
        if (!escaped) return j;
    }
    return -1;
}

// Strips the delimiters at both ends. The length test covers the lone "?" that SplitExpressionText
// keeps when a prompt is not closed: it gives an empty name.
CString Inner(const CString& piece) { return piece.GetLength() >= 2 ? piece.Mid(1, piece.GetLength() - 2) : CString(); }

AtExprToken* TokenFromText(int id, const CString& text) {
    // ExprTokenValue gets a pointer to this local copy, valid only until the function returns.
    CString value = text;
    return CreateExprTokenFromValue(id, ExprTokenValue(ExprTokenValue::Text, &value));
}

// A user-function token of the current function table: the name as
// written, then with every "_" made "-" (names holding "-" can so be
// written).
AtExprToken* CreateFunctionTokenFromName(const CString& piece) {
    if (AtExprToken* token = TokenFromText(TokId::UserFunction, piece)) return token;
    CString dashed = piece;
    // "-" ends a word in SplitExpressionText, so a dashed name can only arrive with underscores.
    // All of them change together: a_b_c is tried as a-b-c, not as a-b_c. With no underscore there
    // is no second spelling to try.
    if (dashed.Replace('_', '-') == 0) return nullptr;
    return TokenFromText(TokId::UserFunction, dashed);
}

// A number part: digits with at most one "." (not first) and one "-"
// (first only).
int ClassifyNumber(const CString& part, TranslationErrorSink& sink, const CString& piece) {
    bool point = false;
    bool minus = false;
    for (int i = 0; i < part.GetLength(); ++i) {
        const char c = part[i];
        UINT error = 0;
        if (c == '.') {
            if (i == 0)
                error = ExprTranslateError::LeadingPoint;
            else if (point)
                error = ExprTranslateError::SecondPoint;
            point = true;
        } else if (c == '-') {
            if (minus)
                error = ExprTranslateError::SecondMinus;
            else if (i != 0)
                error = ExprTranslateError::InnerMinus;
            minus = true;
        } else if (!IsDigit(c)) {
            error = ExprTranslateError::BadCharacter;
        }
        // The first bad character ends the check, so a part gives at most one error: "1.2.3" stops
        // at the second point, "5-3" at the inner minus. The sink gets the whole piece, not just
        // the part.
        if (error != 0) {
            sink.SignalError(error, piece);
            return 0;
        }
    }
    // An empty part answers 0 without signalling; ClassifyLiteral then reports it as a bad
    // combination, as for "5;".
    return part.IsEmpty() ? 0 : TokId::NumberConst;
}

bool Matches(const CString& text, const char* pattern) {
    // 'd' stands for a digit; every other character for itself.
    const int length = static_cast<int>(std::char_traits<char>::length(pattern));
    if (text.GetLength() != length) return false;
    for (int i = 0; i < length; ++i) {
        // Only the shape is compared, not the range of the digits: 2024-99-99 passes as a date
        // here.
        if (pattern[i] == 'd' ? !IsDigit(text[i]) : text[i] != pattern[i]) return false;
    }
    return true;
}

int ClassifyPart(const CString& part, TranslationErrorSink& sink, const CString& piece) {
    // The fixed shapes must be tried before the number, which would reject the inner "-" of a date
    // and the ":" of a time. A time needs its three decimals: 10:30:00 matches no shape and fails
    // as a number.
    if (Matches(part, "dddd-dd-dd")) return TokId::DateConst;
    if (Matches(part, "dd:dd:dd.ddd")) return TokId::TimeConst;
    return ClassifyNumber(part, sink, piece);
}

bool AllDigits(const CString& text) {
    if (text.IsEmpty()) return false;
    for (char c : text.View())
        if (!IsDigit(c)) return false;
    return true;
}

// Splitting state: the pieces and the word being collected.
struct Splitter {
    std::vector<CString> pieces;
    CString pending;
    void EndWord() {
        // Skipping an empty word keeps empty pieces out of the list; TranslateExpressionText reads
        // piece[0] without a test.
        if (!pending.IsEmpty()) pieces.push_back(pending);
        pending.Empty();
    }
};

}  // namespace

AtExprToken* IExprTranslationNames::CreatePromptToken(const CString& name) { return TokenFromText(TokId::Prompt, name); }

// Answers 0 for a word that is not a keyword. The whole piece must match, in upper or lower case.
int LookupExpressionKeyword(const CString& piece) {
    const auto& map = KeywordMap();
    const auto it = map.find(Lower(piece).Str());
    return it == map.end() ? 0 : it->second;
}

std::vector<CString> SplitExpressionText(const CString& text, TranslationErrorSink& sink) {
    Splitter s;
    const int n = text.GetLength();
    int i = 0;
    while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
    // A number piece: its first character, then digits, ":", ";", "." and "-".
    auto numberPiece = [&]() {
        // The first character is taken unseen because it may be the minus sign. Inner "-" and ";"
        // are taken too, so 2024-01-15;10:30:00.000 stays one piece; for the same reason "5-3" is
        // one piece, while "5 - 3" is three.
        int j = i + 1;
        while (j < n && (IsDigit(text[j]) || text[j] == ':' || text[j] == ';' || text[j] == '.' || text[j] == '-')) ++j;
        s.pieces.push_back(text.Mid(i, j - i));
        i = j;
    };
    // A run from an opener to its closer, both kept; without a closer the
    // error, and the opener is dropped (or, for "?", kept alone).
    auto run = [&](char closer, UINT error, bool keepLoneOpener) {
        const int close = FindCloser(text, i, closer);
        if (close < 0) {
            sink.SignalError(error, text.Mid(i));
            if (keepLoneOpener) s.pieces.push_back(text.Mid(i, 1));
            // Only the opener is passed over, so the text behind it is still split: "[abc" signals
            // the error and then yields the word abc.
            ++i;
            return;
        }
        s.pieces.push_back(text.Mid(i, close - i + 1));
        i = close + 1;
    };
    while (i < n) {
        const char c = text[i];
        const bool afterBackslash = i > 0 && text[i - 1] == '\\';
        switch (c) {
            case ' ':
                s.EndWord();
                ++i;
                continue;
            case '(': case ')': case '*': case '+': case ',': case '/': case '=':
                // The collected word must be stored before the operator to keep text order: "a+b"
                // gives a, +, b.
                s.EndWord();
                s.pieces.push_back(CString(c));
                ++i;
                continue;
            case '<':
                s.EndWord();
                // The two-character operators are tested first; otherwise "<=" would fall apart
                // into "<" and "=".
                if (i + 1 < n && (text[i + 1] == '=' || text[i + 1] == '>')) {
                    s.pieces.push_back(text.Mid(i, 2));
                    i += 2;
                } else {
                    s.pieces.push_back("<");
                    ++i;
                }
                continue;
            case '>':
                s.EndWord();
                if (i + 1 < n && text[i + 1] == '=') {
                    s.pieces.push_back(">=");
                    i += 2;
                } else {
                    s.pieces.push_back(">");
                    ++i;
                }
                continue;
            case '-':
                s.EndWord();
                if (i + 1 < n && IsDigit(text[i + 1])) {
                    numberPiece();
                } else if (i + 2 < n && text[i + 1] == '-' && text[i + 2] == '>') {
                    s.pieces.push_back("-->");
                    i += 3;
                } else {
                    s.pieces.push_back("-");
                    ++i;
                }
                continue;
            case '\'':
            case '[':
            case '?':
                // An opener right after a backslash starts no run and joins the current word as an
                // ordinary character.
                if (afterBackslash) break;
                s.EndWord();
                if (c == '\'')
                    run('\'', ExprTranslateError::OpenQuote, false);
                else if (c == '[')
                    run(']', ExprTranslateError::OpenBracket, false);
                else
                    run('?', ExprTranslateError::OpenPrompt, true);
                continue;
            default:
                // A digit inside a word belongs to the word.
                if (IsDigit(c) && s.pending.IsEmpty()) {
                    s.EndWord();
                    numberPiece();
                    continue;
                }
                break;
        }
        s.pending += c;
        ++i;
    }
    // Text that ends in a word has no separator after it; without this call that word would be
    // lost.
    s.EndWord();
    return s.pieces;
}

int ClassifyLiteral(const CString& piece, TranslationErrorSink& sink) {
    const int semicolon = piece.Find(';');
    if (semicolon < 0) return ClassifyPart(piece, sink, piece);
    if (piece.Find(';', semicolon + 1) >= 0) {
        sink.SignalError(ExprTranslateError::TwoSemicolons, piece);
        return 0;
    }
    const CString before = piece.Left(semicolon);
    const CString after = piece.Mid(semicolon + 1);
    // Both halves are classified before the combination is judged, so a bad half can signal its
    // own error and BadCombination after it.
    const int first = ClassifyPart(before, sink, piece);
    const int second = ClassifyPart(after, sink, piece);
    if (first == TokId::DateConst && second == TokId::TimeConst) return TokId::DateTimeConst;
    // Days and time: "3;10:30:00.000" is an interval. This must stand before the next test,
    // because "3" is also a number; what reaches that test is a count such as "3.5", which is
    // refused.
    if (second == TokId::TimeConst && AllDigits(before)) return TokId::IntervalConst;
    if (second == TokId::TimeConst && first == TokId::NumberConst) {
        sink.SignalError(ExprTranslateError::NumberAndTime, piece);
        return 0;
    }
    sink.SignalError(ExprTranslateError::BadCombination, piece);
    return 0;
}

BOOL TranslateExpressionText(const CString& text, AtExpr& target, IExprTranslationNames* names,
                             TranslationErrorSink& sink) {
    // Counts what reaches the sink, so the answer says whether anything went
    // wrong.
    class CountingSink : public TranslationErrorSink {
    public:
        explicit CountingSink(TranslationErrorSink& next) : m_next(next) {}
        void SignalError(UINT number, const CString& errorText) override {
            ++count;
            m_next.SignalError(number, errorText);
        }
        int count = 0;

    private:
        TranslationErrorSink& m_next;
    } counting(sink);
    IExprTranslationNames none;
    IExprTranslationNames& lookup = names ? *names : none;

    // The splitter and ClassifyLiteral get the counting sink, not the caller's, so their errors
    // also turn the answer to FALSE. The text is split completely first, so splitting errors are
    // signalled before those of single pieces.
    for (const CString& piece : SplitExpressionText(text, counting)) {
        const char first = piece[0];
        AtExprToken* token = nullptr;
        if (first == '\'') {
            CString value = piece;
            // The escapes are resolved while the delimiters are still on: 'it\'s' becomes 'it's'
            // and Inner leaves it's.
            value.Replace("\\'", "'");
            value.Replace("\\\\", "\\");
            token = TokenFromText(TokId::StringConst, Inner(value));
        } else if (first == '[') {
            CString name = piece;
            name.Replace("\\]", "]");
            name.Replace("\\[", "[");
            name.Replace("\\\\", "\\");
            name = Inner(name);
            // The catalog has precedence: a query column is looked up only when no catalog
            // reference comes back for the name.
            if (AtValue* value = lookup.CreateCatalogReference(name))
                token = CreateExprTokenFromValue(TokId::AtValue, ExprTokenValue(ExprTokenValue::CatalogRef, value));
            else if (AtQCol* column = lookup.FindQueryColumn(name))
                token = CreateExprTokenFromValue(TokId::AtValue, ExprTokenValue(ExprTokenValue::QueryColumn, column));
            if (!token) counting.SignalError(ExprTranslateError::UnknownReference, piece);
        } else if (first == '?') {
            CString name = Inner(piece);
            name.Replace("\\?", "?");
            name.Replace("\\\\", "\\");
            token = lookup.CreatePromptToken(name);
        } else if (IsDigit(first)) {
            const int id = ClassifyLiteral(piece, counting);
            // ClassifyLiteral has already signalled the reason, so a second error here would count
            // the piece twice.
            if (id == 0) continue;
            CString value = piece;
            const int semicolon = value.Find(';');
            // The semicolon holds date and time together only while splitting; the constant is
            // built from "2024-01-15 10:30:00.000".
            if (semicolon >= 0) value.SetAt(semicolon, ' ');
            token = TokenFromText(id, value);
            // A value the constant refuses would reach SQL malformed.
            if (!token) counting.SignalError(ExprTranslateError::BadCharacter, piece);
        } else if (first == '-' && piece.GetLength() > 1 && piece != "-->") {
            // Signed numbers skip ClassifyLiteral, so the token factory alone decides whether the
            // text is a number.
            token = TokenFromText(TokId::NumberConst, piece);
            if (!token) counting.SignalError(ExprTranslateError::BadCharacter, piece);
        } else {
            const int id = LookupExpressionKeyword(piece);
            // An id of 0 stands for "no keyword", so "null" is tested by its word as well and
            // reaches CreateExprToken whatever the value of its id.
            if (id != 0 || Lower(piece) == "null") {
                token = CreateExprToken(id);
                if (!token) counting.SignalError(ExprTranslateError::UnknownWord, piece);
            } else {
                token = CreateFunctionTokenFromName(piece);
                if (!token) counting.SignalError(ExprTranslateError::UnknownWord, piece);
            }
        }
        // Pieces without a token are left out and the rest still go in, so after FALSE the target
        // may hold part of the expression.
        if (token) target.AddToken(token);
    }
    target.SetName("default");
    return counting.count == 0;
}
