// Expression text that scripts and automation clients hand to the program
// (the calculated columns a script adds to a query) turned into the tokens
// of an expression: item and column references in square brackets, prompts
// between question marks, quoted strings, numbers, date and time literals,
// operators and keywords (in any case), and defined functions by name.
//
// The caller makes the target expression (the tokens are appended), passes
// what names in the text can refer to and where errors go, and parses the
// expression itself afterwards (with the parser's nesting limit). Every
// problem is reported with its message number; translation goes on after
// it, and the tokens made stay in the expression.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <vector>

class AtExpr;
class AtExprToken;
class AtQCol;
class AtValue;

// Message numbers of the translation errors (the automation callers own
// their texts).
namespace ExprTranslateError {
constexpr UINT UnknownReference = 268;  // bracketed name: no catalog value, no query column
constexpr UINT UnknownWord = 269;       // neither a keyword nor a defined function
constexpr UINT OpenQuote = 270;         // quote without its closing quote
constexpr UINT OpenBracket = 271;       // "[" without its "]"
constexpr UINT TwoSemicolons = 283;
constexpr UINT NumberAndTime = 284;     // a number with other characters than digits before a time
constexpr UINT SecondPoint = 285;
constexpr UINT LeadingPoint = 286;
constexpr UINT InnerMinus = 287;
constexpr UINT SecondMinus = 288;
constexpr UINT BadCharacter = 289;
constexpr UINT BadCombination = 290;    // other parts around a ";"
constexpr UINT OpenPrompt = 296;        // "?" without its closing "?"
}  // namespace ExprTranslateError

// Receives every problem of a translation.
class TranslationErrorSink {
public:
    virtual ~TranslationErrorSink() = default;
    virtual void SignalError(UINT messageNumber, const CString& text) = 0;
};

// What the names of a text can refer to: the open catalog's values and the
// query's columns (the layers above this library answer), and prompts.
class IExprTranslationNames {
public:
    virtual ~IExprTranslationNames() = default;
    // A new catalog reference to the value of the open catalog that has
    // that name or backslash path; null when there is none (or no catalog
    // is open, or the entry is no value).
    virtual AtValue* CreateCatalogReference(const CString& name) {
        (void)name;
        return nullptr;
    }
    // The query's column of that name, or null.
    virtual AtQCol* FindQueryColumn(const CString& name) {
        (void)name;
        return nullptr;
    }
    // A prompt token for the prompt of that name; by default the token
    // factory's prompt token for the text.
    virtual AtExprToken* CreatePromptToken(const CString& name);
};

// Appends the tokens of text to target and names it "default". FALSE when
// any error was reported. names may be null (no references can be made).
BOOL TranslateExpressionText(const CString& text, AtExpr& target, IExprTranslationNames* names,
                             TranslationErrorSink& sink);

// The steps of the translation, for their tests.
// Phase 1: the text split into pieces.
std::vector<CString> SplitExpressionText(const CString& text, TranslationErrorSink& sink);
// The token id of a piece that begins with a digit or a minus sign (2
// number, 4 date, 5 time, 6 date-time, 7 interval), 0 after an error.
int ClassifyLiteral(const CString& piece, TranslationErrorSink& sink);
// The token id of a keyword in any case; 0 for "null" and for a word that
// is no keyword.
int LookupExpressionKeyword(const CString& piece);
