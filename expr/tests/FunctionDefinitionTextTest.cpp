// Definition texts: word splitting, what each word becomes, argument
// references, literal forms, keyword copies and the validation by the
// parser.
#include "AtExprConstantTokens.h"
#include "AtExprReferenceTokens.h"
#include "AtExprStructuralTokens.h"
#include "CBuiltInFunctionDefinitionTable.h"
#include "CDatabaseFunctionDefinitionTable.h"
#include "ExprTokenIds.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct TokenDeleter {
    void operator()(AtExprToken* token) const {
        if (token) token->Release();
    }
};
using TokenPtr = std::unique_ptr<AtExprToken, TokenDeleter>;

std::vector<CString> Words(const char* text) {
    std::vector<CString> words;
    int pos = 0;
    const CString t = text;
    for (;;) {
        CString word;
        CFunctionDefinitionTable::NextDefinitionWord(pos, t, word);
        if (word.IsEmpty()) break;
        words.push_back(word);
    }
    return words;
}

// The argument masks of a definition.
struct Masks : CUIntArray {
    Masks(std::initializer_list<UINT> masks) {
        for (UINT m : masks) Add(m);
    }
};

// The ids of a parsed text's tokens; empty when it was rejected.
std::vector<int> Ids(CFunctionDefinitionTable& table, const char* text, int resultType, const CUIntArray& masks,
                     BOOL skipBuiltIn = FALSE) {
    CObList tokens;
    std::vector<int> ids;
    if (!table.ParseDefinitionText(text, tokens, resultType, masks, skipBuiltIn, TRUE)) {
        EXPECT_TRUE(tokens.IsEmpty());
        return ids;
    }
    while (!tokens.IsEmpty()) {
        auto* token = static_cast<AtExprToken*>(tokens.RemoveHead());
        ids.push_back(token->GetId());
        token->Release();
    }
    return ids;
}

}  // namespace

TEST(FunctionDefinitionText, WordSplitting) {
    EXPECT_EQ(Words("  a\tb  c "), (std::vector<CString>{"a", "b", "c"}));
    EXPECT_EQ(Words("'three words here' x"), (std::vector<CString>{"'three words here'", "x"}));
    EXPECT_EQ(Words("'open to the end"), (std::vector<CString>{"'open to the end"}));
    EXPECT_EQ(Words("{a b} c"), (std::vector<CString>{"{a b}", "c"}));
    EXPECT_TRUE(Words("").empty());
}

TEST(FunctionDefinitionText, ArgumentReferences) {
    CBuiltInFunctionDefinitionTable table;
    const Masks masks{4, 8};
    TokenPtr second(table.CreateTokenFromText("^2", masks, FALSE, TRUE));
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->GetId(), TokId::ArgumentPlaceHolder);
    EXPECT_EQ(static_cast<AtExprArgumentPlaceHolder*>(second.get())->GetArgumentNumber(), 2);
    EXPECT_EQ(second->GetResultTypes(), 8);
    EXPECT_EQ(second->GetDataType(), 3);
    for (const char* bad : {"^0", "^", "^abc", "^3", "^-1", "^nan"})
        EXPECT_EQ(TokenPtr(table.CreateTokenFromText(bad, masks, FALSE, TRUE)), nullptr) << bad;
    // An invalid reference rejects the whole text.
    EXPECT_TRUE(Ids(table, "^1 + ^3", 2, masks).empty());
}

TEST(FunctionDefinitionText, LiteralForms) {
    CBuiltInFunctionDefinitionTable table;
    struct Case {
        const char* word;
        int id;
        const char* value;  // the constant's value text
    } cases[] = {
        {"'a b'", TokId::StringConst, "a b"},
        {"1995-04-09", TokId::DateConst, "1995-04-09"},
        {"14:52:00", TokId::TimeConst, "14:52:00"},
        {"1995-04-09:14:52:00", TokId::DateTimeConst, "1995-04-09 14:52:00"},
        {"3:04:05:06.5", TokId::IntervalConst, "3 04:05:06.5"},
        {"-12.5", TokId::NumberConst, "-12.5"},
        {"1e3", TokId::NumberConst, "1e3"},
    };
    for (const Case& c : cases) {
        TokenPtr token(table.CreateLiteralToken(c.word));
        ASSERT_NE(token, nullptr) << c.word;
        EXPECT_EQ(token->GetId(), c.id) << c.word;
        EXPECT_EQ(static_cast<AtExprConstantToken*>(token.get())->GetValueText(), c.value) << c.word;
    }
    TokenPtr braced(table.CreateLiteralToken("{a  b}"));
    ASSERT_NE(braced, nullptr);
    ASSERT_EQ(braced->GetId(), TokId::DatabasePassThrough);
    EXPECT_EQ(static_cast<AtExprDatabasePassThroughToken*>(braced.get())->GetDatabaseText(), "a  b");
    // Texts that only look like numbers never become SQL literals.
    for (const char* word : {"nan", "inf", "0x1A", "+5", "12abc"})
        EXPECT_EQ(TokenPtr(table.CreateLiteralToken(word)), nullptr) << word;
    // A date-time written with a blank is two words.
    EXPECT_EQ(Words("1995-04-09 14:52:00").size(), 2u);
}

TEST(FunctionDefinitionText, KeywordsAndFunctionsByName) {
    CBuiltInFunctionDefinitionTable table;
    TokenPtr plus(table.LookupKeywordToken("+"));
    ASSERT_NE(plus, nullptr);
    EXPECT_EQ(plus->GetId(), TokId::Plus);
    TokenPtr again(table.LookupKeywordToken("+"));
    EXPECT_NE(plus.get(), again.get());  // every lookup is a token of its own
    EXPECT_EQ(TokenPtr(table.LookupKeywordToken("AND")), nullptr);  // keys compare exactly
    TokenPtr ymd(table.LookupKeywordToken2("ymd_int_extract", FALSE));
    ASSERT_NE(ymd, nullptr);
    EXPECT_EQ(ymd->GetId(), TokId::YMDIntExtract);
    EXPECT_EQ(TokenPtr(table.LookupKeywordToken2("upper", TRUE)), nullptr);  // skipped
    EXPECT_EQ(TokenPtr(table.LookupKeywordToken2("length", FALSE)), nullptr);  // not in the name map
    TokenPtr null(table.LookupKeywordToken("null"));
    ASSERT_NE(null, nullptr);
    EXPECT_EQ(null->GetDataType(), 0);
}

TEST(FunctionDefinitionText, PassThroughNames) {
    TokenPtr named(CFunctionDefinitionTable::MakePassThroughFunctionToken("[coalesce]"));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(static_cast<AtExprDatabasePassThroughFunctionToken*>(named.get())->GetFunctionName(), "coalesce");
    TokenPtr qualified(CFunctionDefinitionTable::MakePassThroughFunctionToken("pg_catalog.lower"));
    ASSERT_NE(qualified, nullptr);
    // The name is written into SQL as it stands: nothing but an identifier.
    for (const char* word : {"[]", "x);drop", "1abc", "a b", "[a-b]", "\"q\""})
        EXPECT_EQ(TokenPtr(CFunctionDefinitionTable::MakePassThroughFunctionToken(word)), nullptr) << word;
}

TEST(FunctionDefinitionText, BuiltInAndDatabaseWordRules) {
    CBuiltInFunctionDefinitionTable builtIn;
    CDatabaseFunctionDefinitionTable database;
    const Masks masks{8};
    // An unknown word rejects a built-in definition and names a database
    // function in a database definition.
    EXPECT_TRUE(Ids(builtIn, "frobnicate ( ^1 )", 3, masks).empty());
    EXPECT_EQ(Ids(database, "frobnicate ( ^1 )", 3, masks),
              (std::vector<int>{112, TokId::DatabasePassThroughFunction, 112, 13, 113, 113}));
    // Only a bracketed word of three or more characters in a built-in one.
    EXPECT_EQ(Ids(builtIn, "[frob] ( ^1 )", 3, masks).size(), 6u);
    EXPECT_TRUE(Ids(builtIn, "[] ( ^1 )", 3, masks).empty());
    // Built-in function tokens by name, unless skipped.
    EXPECT_EQ(Ids(builtIn, "upper ( ^1 )", 3, masks), (std::vector<int>{112, TokId::Upper, 112, 13, 113, 113}));
    EXPECT_TRUE(Ids(builtIn, "upper ( ^1 )", 3, masks, TRUE).empty());
}

TEST(FunctionDefinitionText, ParserJudgesTheText) {
    CBuiltInFunctionDefinitionTable table;
    const Masks numbers{4, 4};
    EXPECT_EQ(Ids(table, "^1 * ^2", 2, numbers), (std::vector<int>{112, 13, 14, 13, 113}));
    EXPECT_TRUE(Ids(table, "^1 *", 2, numbers).empty());
    EXPECT_TRUE(Ids(table, "upper ( ^1 )", 3, numbers).empty());  // a number where a string is needed
    // A boolean result makes the text a condition.
    EXPECT_FALSE(Ids(table, "^1 > ^2", 1, numbers).empty());
    // The empty text is a pair of parentheses, which does not parse.
    EXPECT_TRUE(Ids(table, "", 2, numbers).empty());
}
