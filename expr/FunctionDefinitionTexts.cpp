// Definition texts of defined functions: the words of one line of the
// expression language become tokens (argument references, literals,
// keywords, the table's own functions, built-in function tokens by name and
// database functions), which the parser then checks; and a read entry of a
// definition file becomes a definition.
#include "AtExpr.h"
#include "AtExprFunctionTokens.h"
#include "AtExprReferenceTokens.h"
#include "AtExprStructuralTokens.h"
#include "AtExprTokenFactory.h"
#include "AtExprUserFunctionToken.h"
#include "CFunctionDefinitionHolder.h"
#include "CFunctionDefinitionTable.h"
#include "ExprStrings.h"
#include "ExprTokenIds.h"
#include "ExprTypes.h"
#include "FunctionDefinitionFile.h"
#include "FunctionDefinitionStrings.h"

#include <charconv>
#include <cmath>
#include <map>
#include <string>

namespace {

// ---------------------------------------------------------------- keyword maps

// The words of the definition language and the token each stands for, in
// the order the maps are built.
struct KeywordRow {
    // The row holds the text's number rather than the word, because the word is loaded from the
    // resource library when the maps are built.
    UINT stringId;
    int tokenId;
};
// The order matters when two rows load the same word: KeywordMaps assigns by key, so the later row
// replaces the earlier one.
constexpr KeywordRow kKeywordRows[] = {
    {IDS_FUNCDEF_WORD_NULL, TokId::Null},
    {IDS_FUNCDEF_WORD_MULTIPLY, TokId::Multiply},
    {IDS_FUNCDEF_WORD_DIVIDE, TokId::Divide},
    {IDS_FUNCDEF_WORD_PLUS, TokId::Plus},
    {IDS_FUNCDEF_WORD_CONCAT, TokId::Concat},
    {IDS_FUNCDEF_WORD_MINUS, TokId::Minus},
    {IDS_FUNCDEF_WORD_EQUAL, TokId::Equal},
    {IDS_FUNCDEF_WORD_GREATER, TokId::GreaterThan},
    {IDS_FUNCDEF_WORD_GREATER_EQUAL, TokId::GreaterEqual},
    {IDS_FUNCDEF_WORD_LESS, TokId::LessThan},
    {IDS_FUNCDEF_WORD_LESS_EQUAL, TokId::LessEqual},
    {IDS_FUNCDEF_WORD_NOT_EQUAL, TokId::NotEqual},
    {IDS_FUNCDEF_WORD_IN, TokId::In},
    {IDS_FUNCDEF_WORD_ANY, TokId::Any},
    {IDS_FUNCDEF_WORD_ALL, TokId::All},
    {IDS_FUNCDEF_WORD_EXISTS, TokId::Exists},
    {IDS_FUNCDEF_WORD_BETWEEN, TokId::Between},
    {IDS_FUNCDEF_WORD_IS_MISSING, TokId::IsMissing},
    {IDS_FUNCDEF_WORD_LIKE, TokId::Like},
    {IDS_FUNCDEF_WORD_STARTS_WITH, TokId::StartsWith},
    {IDS_FUNCDEF_WORD_CONTAINS, TokId::Contains},
    {IDS_FUNCDEF_WORD_IS_NOT_MISSING, TokId::IsNotMissing},
    {IDS_FUNCDEF_WORD_IF, TokId::If},
    {IDS_FUNCDEF_WORD_THEN, TokId::Then},
    {IDS_FUNCDEF_WORD_ELSE, TokId::Else},
    {IDS_FUNCDEF_WORD_LOOKUP, TokId::Lookup},
    {IDS_FUNCDEF_WORD_DEFAULT, TokId::Default},
    {IDS_FUNCDEF_WORD_MAP, TokId::Map},
    {IDS_FUNCDEF_WORD_LEFT_PAREN, TokId::LeftParen},
    {IDS_FUNCDEF_WORD_RIGHT_PAREN, TokId::RightParen},
    {IDS_FUNCDEF_WORD_COMMA, TokId::Comma},
    {IDS_FUNCDEF_WORD_SUM, TokId::Sum},
    {IDS_FUNCDEF_WORD_MIN, TokId::Min},
    {IDS_FUNCDEF_WORD_MAX, TokId::Max},
    {IDS_FUNCDEF_WORD_AVG, TokId::Avg},
    {IDS_FUNCDEF_WORD_COUNT, TokId::Count},
    {IDS_FUNCDEF_WORD_RANK, TokId::Rank},
    {IDS_FUNCDEF_WORD_MOVSUM, TokId::MovSum},
    {IDS_FUNCDEF_WORD_MOVAVG, TokId::MovAvg},
    {IDS_FUNCDEF_WORD_NTILE, TokId::NTile},
    {IDS_FUNCDEF_WORD_VARIANCE, TokId::Variance},
    {IDS_FUNCDEF_WORD_TERTILE, TokId::Tertile},
    {IDS_FUNCDEF_WORD_STDDEV, TokId::StandardDeviation},
    {IDS_FUNCDEF_WORD_PERCENTILE, TokId::Percentile},
    {IDS_FUNCDEF_WORD_PERCENTAGE, TokId::Percentage},
    {IDS_FUNCDEF_WORD_DIFF, TokId::Diff},
    {IDS_FUNCDEF_WORD_RSUM, TokId::RSum},
    {IDS_FUNCDEF_WORD_RMIN, TokId::RMin},
    {IDS_FUNCDEF_WORD_RMAX, TokId::RMax},
    {IDS_FUNCDEF_WORD_RAVG, TokId::RAvg},
    {IDS_FUNCDEF_WORD_RCOUNT, TokId::RCount},
    {IDS_FUNCDEF_WORD_FOR, TokId::BreakFor},
    {IDS_FUNCDEF_WORD_REPORT, TokId::Report},
    {IDS_FUNCDEF_WORD_DISTINCT, TokId::Distinct},
    {IDS_FUNCDEF_WORD_NOT, TokId::Not},
    {IDS_FUNCDEF_WORD_AND, TokId::And},
    {IDS_FUNCDEF_WORD_OR, TokId::Or},
    {IDS_FUNCDEF_WORD_PREFILTER, TokId::Prefilter},
};

// The built-in functions that definition texts name by their token's name
// (the length and index functions are not among them).
constexpr int kFunctionIds[] = {
    TokId::Truncate,        TokId::Upper,           TokId::Lower,           TokId::Pack,
    TokId::Substring,       TokId::Substitute,      TokId::Soundex,         TokId::AsString,
    TokId::AsNumber,        TokId::MakeDate,        TokId::AsDate,          TokId::Today,
    TokId::Absolute,        TokId::Ceiling,         TokId::Floor,           TokId::RoundUp,
    TokId::RoundDown,       TokId::RoundNear,       TokId::RoundZero,       TokId::Year,
    TokId::Month,           TokId::Day,             TokId::Hour,            TokId::Minute,
    TokId::Second,          TokId::LastDay,         TokId::Position,        TokId::CharacterLength,
    TokId::OctetLength,     TokId::Extract,         TokId::Ascii,           TokId::Asciiz,
    TokId::Center,          TokId::Decrypt,         TokId::Encrypt,         TokId::LeftJustify,
    TokId::Reverse,         TokId::RightJustify,    TokId::Spread,          TokId::ZeroFill,
    TokId::CheckSum,        TokId::Days,            TokId::NConvert,        TokId::Round,
    TokId::BitExtract,      TokId::Date,            TokId::MatchPattern,    TokId::YMDIntToDaysInt,
    TokId::DaysIntToYMDInt, TokId::YMDIntExtract,   TokId::CDate,           TokId::CInterval,
    TokId::CYmdInterval,    TokId::Power,           TokId::Mod,             TokId::YMDIntToDateTime,
    TokId::DateTimeToYMDInt, TokId::IntDiv,         TokId::CDateTime,       TokId::CTime,
    TokId::Sqrt,            TokId::Characters,      TokId::CInteger,        TokId::Ctoi4,
    TokId::RCtoi4,
};
// Ties the list to its length, so an id added or dropped by accident stops the build; change the
// number together with the list.
static_assert(sizeof(kFunctionIds) / sizeof(kFunctionIds[0]) == 65);

// A new token of a keyword or function id (the three year-month-day
// interval functions have no factory entry).
AtExprToken* NewToken(int id) {
    // The caller receives a token of its own and has to release it or hand it on.
    switch (id) {
        case TokId::DaysIntToYMDInt: return new AtExprDaysIntToYMDIntFunction;
        case TokId::YMDIntToDaysInt: return new AtExprYMDIntToDaysIntFunction;
        case TokId::YMDIntExtract: return new AtExprYMDIntExtractFunction;
        default: return CreateExprToken(id);
    }
}

// Word to token id. Keys compare exactly. The maps hold ids rather than
// prototype tokens: every lookup hands out a token of its own.
struct KeywordMaps {
    std::map<std::string, int> keywords;
    std::map<std::string, int> functions;
    KeywordMaps() {
        for (const KeywordRow& row : kKeywordRows) {
            // A word missing from the library is skipped, so its token cannot be written in
            // definition texts; an empty key would serve no word.
            const CString word = LoadFunctionDefinitionText(row.stringId);
            if (!word.IsEmpty()) keywords[word.Str()] = row.tokenId;
        }
        for (int id : kFunctionIds) {
            // The name comes from the token itself, so the definition language follows whatever
            // GetText answers. The token is needed just for that and is released once the name is
            // in the local string; the map keeps the id.
            AtExprToken* token = NewToken(id);
            if (!token) continue;
            CString name;
            token->GetText(name, nullptr);
            token->Release();
            if (!name.IsEmpty()) functions[name.Str()] = id;
        }
    }
};

const KeywordMaps& Keywords() {
    // Built on the first call and kept until the program ends. The resource library has to be
    // available by then, since a word that is absent at that moment stays absent from the maps.
    static const KeywordMaps maps;
    return maps;
}

// ---------------------------------------------------------------- literal forms

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// from_chars does not depend on the locale and accepts neither leading blanks nor a "+". The end
// pointer has to reach the end of the text: "12abc" stops after "12" and fails. It does accept
// forms such as "1e3", "inf" and "nan", so callers that need a finite value must test for it.
bool ConvertsAsNumber(std::string_view text, double& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

bool InRange(std::string_view digits, unsigned long long high) {
    // At most ten digits keeps value below 10^10, far from overflow, while 4294967295 still fits.
    // Leading zeros count as digits, and an empty part is refused.
    if (digits.empty() || digits.size() > 10) return false;
    unsigned long long value = 0;
    for (char c : digits) {
        if (!IsDigit(c)) return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value <= high;
}

// Days, hours, minutes and seconds separated by the separator, with an
// optional "." and a fraction of up to three digits after the seconds.
bool IsIntervalLiteral(std::string_view text, char separator) {
    // "2:03:04:05.5" gives the parts "2", "03", "04" and "05.5", and the last splits into seconds
    // "05" and fraction "5". The fourth part takes all the rest, so a further separator ends up in
    // the seconds and fails the digit test.
    std::string_view parts[4];
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const size_t next = i < 3 ? text.find(separator, start) : text.size();
        if (next == std::string_view::npos) return false;
        parts[i] = text.substr(start, next - start);
        start = next + 1;
    }
    std::string_view seconds = parts[3];
    std::string_view fraction;
    const size_t dot = seconds.find('.');
    if (dot != std::string_view::npos) {
        fraction = seconds.substr(dot + 1);
        seconds = seconds.substr(0, dot);
        // The fraction is checked inside this branch because an interval without "." is valid,
        // whereas "05." with nothing after the point is refused as empty.
        if (!InRange(fraction, 999) || fraction.size() > 3) return false;
    }
    return InRange(parts[0], 4294967295ULL) && InRange(parts[1], 23) && InRange(parts[2], 59) && InRange(seconds, 59);
}

bool IsTimeForm(const CString& word, int at) {
    // Tests the shape alone: eight characters from at and the two colons, as in "12:30:00". The
    // length test has to come first, since it guards the indexing. Longer words pass too, which
    // leaves room for a fraction.
    return word.GetLength() >= at + 8 && word[at + 2] == ':' && word[at + 5] == ':';
}

// Also true for a longer word that begins with a date, such as a date with a time, so the combined
// form must be tested before this one.
bool IsDateForm(const CString& word) { return word.GetLength() >= 10 && word[4] == '-' && word[7] == '-'; }

AtExprToken* ConstantFromText(int id, const CString& text) {
    // The token value takes a pointer to a CString that is not const, so the text is copied into a
    // local that outlives the call.
    CString value = text;
    return CreateExprTokenFromValue(id, ExprTokenValue(ExprTokenValue::Text, &value));
}

}  // namespace

// ---------------------------------------------------------------- words

void CFunctionDefinitionTable::NextDefinitionWord(int& pos, const CString& text, CString& word) {
    // An empty word tells the caller that nothing but blanks was left. Words end at blanks or tabs
    // alone, so operators and parentheses need blanks around them: "substring ( ^1 , 1 , ^2 )"
    // gives eight words, while "substring(" would be a single one.
    word.Empty();
    const int length = text.GetLength();
    while (pos < length && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    if (pos >= length) return;
    const int start = pos;
    const char first = text[pos];
    // A quoted or braced word may contain blanks and keeps its delimiters, by which
    // CreateLiteralToken recognizes it. There is no escape: the next closing character ends the
    // word. From "'a b' , 1" the word is "'a b'" and pos becomes 5. Without a closer the word runs
    // to the end of the text.
    if (first == '\'' || first == '{') {
        const char close = first == '\'' ? '\'' : '}';
        const int end = text.Find(close, pos + 1);
        pos = end < 0 ? length : end + 1;
    } else {
        while (pos < length && text[pos] != ' ' && text[pos] != '\t') ++pos;
    }
    word = text.Mid(start, pos - start);
}

BOOL CFunctionDefinitionTable::ParseDefinitionText(const CString& text, CObList& tokens, int resultType,
                                                   const CUIntArray& masks, BOOL skipBuiltIn,
                                                   BOOL databaseFunctions) {
    // tokens should arrive empty: the check below covers the whole list, and a failure releases
    // everything in it. The parentheses enclose the definition, so "^1 + ^2" is checked as "( ^1 +
    // ^2 )".
    tokens.AddTail(CreateExprToken(TokId::LeftParen));
    BOOL failed = FALSE;
    int pos = 0;
    while (pos < text.GetLength()) {
        CString word;
        NextDefinitionWord(pos, text, word);
        // Reached when the text ends in blanks: pos was still inside the text, but no word
        // followed.
        if (word.IsEmpty()) break;
        AtExprToken* token = CreateTokenFromText(word, masks, skipBuiltIn, databaseFunctions);
        if (!token) {
            TraceDefinitionReader("Unrecognized token: %s\n\r", word.GetString());
            failed = TRUE;
            break;
        }
        tokens.AddTail(token);
    }
    tokens.AddTail(CreateExprToken(TokId::RightParen));
    if (!failed) {
        // A Boolean result is checked as a condition, other results as a calculation. The list
        // keeps its tokens and check works on the same objects, so they are taken out again with
        // ClearTokens(FALSE) before check is destroyed.
        AtExpr check(resultType == ExprType::Boolean ? AtExpr::KindCondition : AtExpr::KindCalculation);
        for (POSITION p = tokens.GetHeadPosition(); p;) check.AddToken(static_cast<AtExprToken*>(tokens.GetNext(p)));
        failed = !check.IsValid();
        check.ClearTokens(FALSE);
    }
    // On TRUE the caller takes over the tokens in the list. On FALSE they have been released and
    // the list is empty, so the caller has nothing to clean up.
    if (!failed) return TRUE;
    while (!tokens.IsEmpty()) static_cast<AtExprToken*>(tokens.RemoveHead())->Release();
    return FALSE;
}

AtExprToken* CFunctionDefinitionTable::CreateTokenFromText(const CString& word, const CUIntArray& masks,
                                                           BOOL skipBuiltIn, BOOL databaseFunctions) {
    // A word that begins with "^" is settled here: a bad reference such as "^9" in a function of
    // two arguments fails the definition and is not tried as a name.
    if (!word.IsEmpty() && word[0] == '^') {
        AtExprToken* placeholder = CreateArgumentPlaceholder(word, masks);
        if (!placeholder) TraceDefinitionReader("Invalid argument: %s\n\r", word.GetString());
        return placeholder;
    }
    // The first match wins, so the order sets the precedence: literals, keywords, the table's
    // functions, built-in functions and last the pass-through. A table function therefore hides a
    // built-in one of the same name, and with skipBuiltIn a built-in name goes on to the
    // pass-through.
    if (AtExprToken* token = CreateLiteralToken(word)) return token;
    if (AtExprToken* token = LookupKeywordToken(word)) return token;
    if (AtExprToken* token = CreateFunctionToken(word, databaseFunctions)) return token;
    if (AtExprToken* token = LookupKeywordToken2(word, skipBuiltIn)) return token;
    return CreatePassThroughToken(word);
}

AtExprToken* CFunctionDefinitionTable::CreateArgumentPlaceholder(const CString& word, const CUIntArray& masks) {
    double value = 0;
    // At least one character has to follow the "^", and all of it has to convert as a number.
    if (word.GetLength() < 2 || word[0] != '^' || !ConvertsAsNumber(word.View().substr(1), value)) return nullptr;
    // The range is tested on the double, because converting a value too large for int is
    // undefined. With two masks the value must be at least 1 and below 3, so n is 1 or 2 and
    // masks[n - 1] exists. isfinite is needed for "^nan", which would pass both comparisons.
    if (!std::isfinite(value) || value < 1 || value >= static_cast<double>(masks.GetSize()) + 1) return nullptr;
    const int n = static_cast<int>(value);
    auto* placeholder = new AtExprArgumentPlaceHolder;
    placeholder->SetArgumentNumber(n);
    // The masks are stored as UINT, but ReadDefinitionParameter fills them from a WORD, so the
    // cast loses nothing.
    const WORD mask = static_cast<WORD>(masks[n - 1]);
    placeholder->SetResultTypes(mask);
    placeholder->SetDataType(TypeOfMask(mask));
    return placeholder;
}

AtExprToken* CFunctionDefinitionTable::CreateLiteralToken(const CString& word) {
    const int length = word.GetLength();
    if (length == 0) return nullptr;
    // The quotes are dropped: "'abc'" has length 5, and Mid(1, 3) leaves "abc".
    if (word[0] == '\'') return ConstantFromText(TokId::StringConst, word.Mid(1, length - 2));
    // The text between the braces becomes one token as it stands; its words are not looked up
    // here.
    if (word[0] == '{' && word[length - 1] == '}')
        return new AtExprDatabasePassThroughToken(word.Mid(1, length - 2));
    if (IsTimeForm(word, 0)) return ConstantFromText(TokId::TimeConst, word);
    // Ten characters of date, one separator and eight of time make the 19. NextDefinitionWord ends
    // a word at a blank, so a definition text writes "2024-01-31:10:30:00", and the colon at index
    // 10 is turned into a blank for the constant. This has to precede the plain date test, which
    // the same word would pass.
    if (length >= 19 && IsDateForm(word) && IsTimeForm(word, 11) && (word[10] == ':' || word[10] == ' ')) {
        CString text = word;
        text.SetAt(10, ' ');
        return ConstantFromText(TokId::DateTimeConst, text);
    }
    if (IsDateForm(word)) return ConstantFromText(TokId::DateConst, word);
    if (IsIntervalLiteral(word.View(), ':')) {
        CString text = word;
        // Only the first colon, between days and hours, is replaced: "2:03:04:05" becomes "2
        // 03:04:05".
        text.SetAt(text.Find(':'), ' ');
        return ConstantFromText(TokId::IntervalConst, text);
    }
    double value = 0;
    // The conversion just decides whether the word is a number; the constant gets the text as
    // written. A lone "-" does not convert and goes on to the keyword lookup, while "-5" is one
    // number.
    if (ConvertsAsNumber(word.View(), value)) return ConstantFromText(TokId::NumberConst, word);
    return nullptr;
}

AtExprToken* CFunctionDefinitionTable::LookupKeywordToken(const CString& word) {
    const auto& keywords = Keywords().keywords;
    // A null answer is no error here; it lets CreateTokenFromText try the next kind of word.
    const auto it = keywords.find(word.Str());
    return it == keywords.end() ? nullptr : NewToken(it->second);
}

AtExprToken* CFunctionDefinitionTable::LookupKeywordToken2(const CString& word, BOOL skipBuiltIn) {
    if (skipBuiltIn) return nullptr;
    const auto& functions = Keywords().functions;
    const auto it = functions.find(word.Str());
    return it == functions.end() ? nullptr : NewToken(it->second);
}

AtExprToken* CFunctionDefinitionTable::MakePassThroughFunctionToken(const CString& word) {
    CString name = word;
    // One pair of brackets is removed, so "[name]" is checked as "name". The length test leaves
    // "[]" as it is, since nothing would remain of it.
    if (name.GetLength() > 2 && name[0] == '[' && name[name.GetLength() - 1] == ']')
        name = name.Mid(1, name.GetLength() - 2);
    if (!AtExprDatabasePassThroughFunctionToken::IsValidFunctionName(name)) return nullptr;
    return new AtExprDatabasePassThroughFunctionToken(name);
}

// ---------------------------------------------------------------- definitions

CFunctionDefinitionHolder* CFunctionDefinitionTable::BuildDefinition(BOOL skipBuiltIn, BOOL databaseFunctions,
                                                                     int kind, const FunctionDefinitionEntry& entry,
                                                                     const FunctionDefinitionCodes& codes) {
    // Expects an entry that ReadDefinitionEntry read without errors. The result of a function with
    // a type letter has mask 0 here; its letter reaches the definition through SetArgumentGroups
    // at the end.
    const int resultType = SingleTypeOfMask(entry.resultMask);
    auto* definition = new CFunctionDefinitionHolder;
    definition->SetName(entry.name);
    definition->SetDisplayName(entry.displayName);
    definition->SetHelpText(entry.helpText);
    definition->SetResultType(resultType);
    definition->SetArgumentCount(static_cast<int>(entry.argumentMasks.GetSize()));
    definition->SetArgumentTypes(entry.argumentMasks);

    CObList tokens;
    // The argument masks have to be passed along because the placeholders take their types from
    // them. After a failure the token list is already empty, so just the definition is left to
    // release.
    if (!ParseDefinitionText(entry.definitionText, tokens, resultType, entry.argumentMasks, skipBuiltIn,
                             databaseFunctions)) {
        TraceDefinitionReader("%s: function definition error\r\n", entry.name.GetString());
        definition->Release();
        return nullptr;
    }
    definition->SetKind(kind);
    // The database kind alone fills the database definition; every other kind goes to the
    // program's one.
    if (kind == FnDefKind::Database)
        definition->SetDatabaseDefinitionTokens(tokens);
    else
        definition->SetDefinitionTokens(tokens);

    CObList call;
    // Builds the pattern of a call, with a placeholder for each argument. Two arguments give
    // function, "(", placeholder, ",", placeholder, ")"; without arguments the function and the
    // two parentheses remain.
    call.AddTail(new AtExprUserFunctionToken(definition));
    call.AddTail(CreateExprToken(TokId::LeftParen));
    const INT_PTR count = entry.argumentMasks.GetSize();
    for (INT_PTR i = 0; i < count; ++i) {
        const size_t k = static_cast<size_t>(i);
        // The loop runs over the masks, so an entry with fewer names or help texts gets empty ones
        // instead of an index past the end.
        const CString name = k < entry.argumentNames.size() ? entry.argumentNames[k] : CString();
        const CString help = k < entry.argumentHelpTexts.size() ? entry.argumentHelpTexts[k] : CString();
        CObList none;
        call.AddTail(new AtExprPlaceHolder(name, help, &none, static_cast<WORD>(entry.argumentMasks[i])));
        if (i + 1 < count) call.AddTail(CreateExprToken(TokId::Comma));
    }
    call.AddTail(CreateExprToken(TokId::RightParen));
    definition->SetCallTokens(call);
    // The counts are references inside the groups of the definition text, whereas SetArgumentCount
    // above got the number of all arguments read, grouped ones included.
    definition->SetArgumentGroups(codes.plainCount, codes.markedCount, codes.resultLetter, codes.letters);
    return definition;
}
