// Literal SQL nodes: the leaves that stand for constant values (character
// strings, numbers, typed nulls, intervals, dates, times and time stamps).
// Constant tokens and prompts build them. Every value is checked against
// its type's grammar (SqlValueGrammar.h) when it is set - a value that does
// not match is refused with the conversion error - and again when it is
// written, so a value read from a damaged file is an error, never SQL.
// Character values have their quotes doubled.
//
// A number literal may hold a numbered parameter marker (":P3") instead of
// a number: outside the projection and while the run still uses numbered
// markers it writes the marker; otherwise marker mode ends for the run and
// the literal of the prompt behind the marker is written in its place.
#pragma once

#include "CExpr.h"

class CExprLiteral : public CExpr {
    DECLARE_DYNAMIC(CExprLiteral)
public:
    CExprLiteral() = default;
    BOOL IsConstant() const override { return TRUE; }
};

// The literals that keep their value as text.
class CExprTextLiteral : public CExprLiteral {
    DECLARE_DYNAMIC(CExprTextLiteral)
public:
    CExprTextLiteral() = default;
    const CString& GetValue() const { return m_value; }
    // The node part, then the value text.
    void Serialize(MFCArchive& ar) override;
    // Of this node's class, with the same text (case-sensitive).
    BOOL IsEquivalent(const CExpr* pOther) const override;

protected:
    // Stores text after the check; a text that fails it is refused with
    // the conversion error (CCExprGenerationException).
    void SetCheckedValue(int nKind, const CString& text, BOOL (*check)(const CString&));
    // Throws CSqlGenerationError when the stored text fails the check.
    void CheckBeforeWriting(BOOL (*check)(const CString&)) const;
    CString m_value;
};

// Q value Q, every Q doubled (kind 'V').
class CExprCharLiteral : public CExprTextLiteral {
    DECLARE_SERIAL(CExprCharLiteral)
public:
    CExprCharLiteral() { SetKind('V'); }
    void SetCharValue(const CString& text);
    void GenerateSql(CString& text) override;
    BOOL IsNegativeConstant() const override;
};

// A number in the program's neutral form, or a marker (kind 'W').
class CExprNumLiteral : public CExprTextLiteral {
    DECLARE_SERIAL(CExprNumLiteral)
public:
    CExprNumLiteral() { SetKind('W'); }
    void SetNumValue(const CString& text);
    BOOL IsMarker() const;
    void GenerateSql(CString& text) override;
    BOOL IsNegativeConstant() const override;
    int GetSqlDataType() const override { return 2; }
};

// A null of a data type (kind 'X'): NULL for type 0, else a CASE whose only
// branch is never taken, so its value is null and its type the branch's.
class CExprNullLiteral : public CExprLiteral {
    DECLARE_SERIAL(CExprNullLiteral)
public:
    explicit CExprNullLiteral(int nType = 0) : m_nType(nType) { SetKind('X'); }
    int GetDataType() const { return m_nType; }
    void GenerateSql(CString& text) override;
    // The node part, then the type (16 bits).
    void Serialize(MFCArchive& ar) override;
    BOOL IsEquivalent(const CExpr* pOther) const override;

private:
    int m_nType;
};

// INTERVAL [-] Q value Q (kind 'Y').
class CExprIntervalLiteral : public CExprTextLiteral {
    DECLARE_SERIAL(CExprIntervalLiteral)
public:
    CExprIntervalLiteral() { SetKind('Y'); }
    // A leading "-" becomes the negative flag.
    void SetIntervalValue(const CString& text);
    BOOL IsNegative() const { return m_bNegative; }
    void GenerateSql(CString& text) override;
    // The text, then the negative flag (16 bits).
    void Serialize(MFCArchive& ar) override;
    BOOL IsEquivalent(const CExpr* pOther) const override;
    BOOL IsNegativeConstant() const override { return m_bNegative; }

private:
    BOOL m_bNegative = FALSE;
};

// DATE Q value Q (kind 'Z').
class CExprDateLiteral : public CExprTextLiteral {
    DECLARE_SERIAL(CExprDateLiteral)
public:
    CExprDateLiteral() { SetKind('Z'); }
    void SetDateValue(const CString& text);
    void GenerateSql(CString& text) override;
};

// TIME Q value Q (kind '[').
class CExprTimeLiteral : public CExprTextLiteral {
    DECLARE_SERIAL(CExprTimeLiteral)
public:
    CExprTimeLiteral() { SetKind('['); }
    void SetTimeValue(const CString& text);
    void GenerateSql(CString& text) override;
};

// TIMESTAMP Q value Q (kind '\').
class CExprTimeStampLiteral : public CExprTextLiteral {
    DECLARE_SERIAL(CExprTimeStampLiteral)
public:
    CExprTimeStampLiteral() { SetKind('\\'); }
    void SetTimeStampValue(const CString& text);
    void GenerateSql(CString& text) override;
};

// A number literal whose value is below 1.001 (the subtraction rewrite of
// running aggregates asks it).
BOOL IsSmallNumLiteral(const CExpr* pNode);
// The literal text of a character value: Q, the value with Q doubled, Q.
CString QuoteSqlCharacters(const CString& value);
