// CExprParser: checks an expression's token list (infix order, explicit
// parentheses and commas) against the grammar by recursive descent,
// computes the result type and whether the database can evaluate the whole
// expression (push-down), and writes a parse annotation onto every token:
// error bits and hints about what may be inserted in front of it.
//
// It builds no tree and throws nothing: each problem is an error bit on a
// token. Untrusted input is safe: the recursion is bounded by one nesting
// limit (kMaxNesting); deeper operands are structure errors.
#pragma once

#include "wintypes.h"

#include <vector>

class AtExpr;
class AtExprToken;
class AtExprEOExpr;
class AtValue;
class CObList;

class CExprParser {
public:
    // Operands nested deeper than this (parentheses, function arguments,
    // aggregates, IF branches) are refused with a structure error.
    static constexpr int kMaxNesting = 256;

    CExprParser();
    ~CExprParser();
    CExprParser(const CExprParser&) = delete;
    CExprParser& operator=(const CExprParser&) = delete;

    // Parses a model expression; frees the annotations afterwards. TRUE when
    // no token has an error. An expression with a database pass-through
    // function is accepted unchecked (push-down 1, result type not written).
    BOOL ParseExpr(AtExpr& expr, int* resultType, int* pushDown, BOOL simpleConditionMode);
    // Parses a list that already ends with an end-of-expression token (the
    // editor's list); the annotations stay on the tokens.
    BOOL Run(const std::vector<AtExprToken*>& tokens, int kind, int* resultType, int* pushDown,
             BOOL simpleConditionMode, BOOL columnLevelOption);
    // The same over a framework list of tokens.
    BOOL Run(CObList& tokens, int kind, int* resultType, int* pushDown, BOOL simpleConditionMode,
             BOOL columnLevelOption);
    BOOL ParseTokens(const std::vector<AtExprToken*>& tokens, int kind, int* resultType, int* pushDown);

    int GetErrorCount() const { return m_errors; }

private:
    // Top rules.
    BOOL ParseFilter(int* resultType, int* pushDown);
    BOOL ParseComputation(int* resultType, int* pushDown);
    void StartAtFirstToken();
    // Grammar levels; each returns the type number parsed, 0 on failure.
    int ParseLFExp(WORD a, int* local, BOOL dbOnly);
    int ParseLTExp(WORD a, int* local, BOOL dbOnly);
    int ParseLPExp(WORD a, int* local, BOOL dbOnly);
    // One OR or AND level: operands of the next level joined by opId.
    using OperandRule = int (CExprParser::*)(WORD a, int* local, BOOL dbOnly);
    int ParseLogicalChain(int opId, OperandRule operand, WORD a, int* local, BOOL dbOnly);
    int ParseCExp(WORD a, int* local, BOOL dbOnly);
    int ParseListElement(WORD mask, int* local, BOOL dbOnly);
    int ParseAFExp(WORD a, int* local, BOOL dbOnly);
    int ParseATExp(WORD a, int* local, BOOL dbOnly);
    int ParseAPExp(WORD a, int* local, BOOL dbOnly);
    int ParseEExp(WORD a, int* local, BOOL dbOnly);
    int ParseEExpInner(AtExprToken* t, WORD a, int* local, BOOL dbOnly, bool* closingMarks);
    int ParsePExp(BOOL logical, WORD mask, int* local, BOOL dbOnly);
    bool EnterParenthesis();
    bool PassArgumentComma();
    // Operand forms.
    int ParseParenthesis(WORD a, int* local, BOOL dbOnly);
    int ParseUnknown(AtExprToken* t, WORD a, int* local, BOOL dbOnly);
    int ParseFixedArgs(int id, int* local, BOOL dbOnly);
    int ParseLookup(AtExprToken* t, WORD a, int* local, BOOL dbOnly);
    int ParseExists(BOOL dbOnly, int* local);
    int ParseIf(AtExprToken* t, WORD a, int* local, BOOL dbOnly);
    int ParseAggregate(AtExprToken* t, int* local, BOOL dbOnly);
    void ParseForList(int* local, BOOL dbOnly);
    int ParseUserFunction(AtExprToken* t, WORD a, int* local, BOOL dbOnly);
    int ParseUserFunctionArgs(AtExprToken* t, WORD a, BOOL argsDbOnly, BOOL restrictedMasks, int* l,
                              BOOL* m);
    void CheckUserArgument(AtExprToken* t, int index, int type, AtExprToken* first, BOOL* m);
    int ParsePlaceholder(AtExprToken* t, WORD a);

    // Services.
    void AdvanceToken();
    AtExprToken* PeakPrevToken() const;
    AtExprToken* PrevOf(AtExprToken* token) const;
    void Mark(AtExprToken* token, DWORD w1, DWORD w2 = 0, WORD w3 = 0);
    void Clear(AtExprToken* token, DWORD w1, DWORD w2 = 0, WORD w3 = 0);
    // In simple condition mode, replaces the insertion hints on an operand's
    // first token by the single hint `hint`.
    void MarkSimpleOperand(AtExprToken* first, DWORD hint);
    bool CurIs(int id) const;
    bool CurHasError() const;
    bool CurHasStructureError() const;
    int Compatible(int type, WORD mask, AtExprToken* markOn);
    int CompatibleTypes(int type1, int type2, AtExprToken* markOn);
    int TypeCheckBinaryOp(AtExprToken* op, int left, int right);
    int TypeCheck(AtExprToken* token, int a = 0, int b = 0, int c = 0);
    int TypeCheckOperand(AtExprToken* token);
    BOOL IsPromptComparison(AtExprToken* token) const;
    AtValue* SkipTokens(int count, BOOL overNot) const;
    AtValue* SkipTokensFrom(size_t position, int count, BOOL overNot) const;
    void CheckReferenceMix(AtExprToken* token);
    bool IsColumnLevelReference(AtExprToken* token) const;
    void ConsultPushDown(AtExprToken* token, int* local);
    void ColumnLevelAdjust(AtExprToken* token);
    static bool IsDataSetOperand(AtExprToken* token);

    std::vector<AtExprToken*> m_tokens;
    size_t m_pos = 0;                 // index of the current token
    AtExprToken* m_cur = nullptr;
    AtExprToken* m_prev = nullptr;
    int m_depth = 0;
    int m_errors = 0;
    int m_kind = 2;
    int m_refState = 0;
    BOOL m_columnLevel = FALSE;
    BOOL m_simple = FALSE;
    int m_cmpLeftType = 0;
    int m_cmpOperator = 0;
    int m_nesting = 0;
};
