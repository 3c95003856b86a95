// SQL function nodes: one call of a scalar function, written in the
// generator's one notation for every database (a fixed lower-case name and
// a parenthesised operand list; position and extract use the keyword forms
// with IN and FROM). Each node raises the run's projection-build flag while
// it writes (prompt values inside are then written as literals) and lowers
// it when it is done.
#pragma once

#include "CExpr.h"

// The class that kind tests ask for; a bare one writes its operands one
// after another.
class CExprFunction : public CExpr {
    DECLARE_SERIAL(CExprFunction)
public:
    CExprFunction() = default;
};

// A function written as name "(" operands separated by "," ")".
class CExprFnCall : public CExprFunction {
    DECLARE_DYNAMIC(CExprFnCall)
public:
    CExprFnCall() = default;
    void Init(CExpr* a) { InitUnary(GetFunctionKind(), a); }
    void Init(CExpr* a, CExpr* b) { InitBinary(GetFunctionKind(), a, b); }
    void Init(CExpr* a, CExpr* b, CExpr* c) { InitTernary(GetFunctionKind(), a, b, c); }
    void GenerateSql(CString& text) override;
    virtual int GetFunctionKind() const = 0;
    virtual const char* GetFunctionName() const = 0;

protected:
    // The text between the parentheses.
    virtual void WriteArguments(CString& text);
};

// How a node of this family passes the ordering question on.
enum FnOrdering { FN_NO_ORDERING, FN_ORDER_BY_FIRST };

#define ZEL_DECLARE_FUNCTION(class_name, kind, name, ordering)                              \
    class class_name : public CExprFnCall {                                                 \
        DECLARE_SERIAL(class_name)                                                          \
    public:                                                                                 \
        class_name() = default;                                                             \
        int GetFunctionKind() const override { return kind; }                               \
        const char* GetFunctionName() const override { return name; }                       \
        const CExpr* FindOrderingColumn(int nDirection, int& rnOut) const override {        \
            return OrderByOperand(ordering, nDirection, rnOut);                             \
        }                                                                                   \
                                                                                            \
    private:                                                                                \
        const CExpr* OrderByOperand(FnOrdering nOrdering, int nDirection, int& rnOut) const { \
            const CExpr* pFirst = GetOperand(0);                                            \
            return nOrdering == FN_ORDER_BY_FIRST && pFirst != nullptr                      \
                       ? pFirst->FindOrderingColumn(nDirection, rnOut)                      \
                       : nullptr;                                                           \
        }                                                                                   \
    };

ZEL_DECLARE_FUNCTION(CExprFnCharLength, 9, "char_length", FN_NO_ORDERING)
ZEL_DECLARE_FUNCTION(CExprFnOctetLength, 10, "octet_length", FN_NO_ORDERING)
ZEL_DECLARE_FUNCTION(CExprFnTrim, 11, "truncate", FN_ORDER_BY_FIRST)
ZEL_DECLARE_FUNCTION(CExprFnUpper, 12, "upper", FN_NO_ORDERING)
ZEL_DECLARE_FUNCTION(CExprFnLower, 13, "lower", FN_NO_ORDERING)
ZEL_DECLARE_FUNCTION(CExprFnPack, 15, "pack", FN_NO_ORDERING)
ZEL_DECLARE_FUNCTION(CExprFnSubstitute, 18, "substitute", FN_NO_ORDERING)
ZEL_DECLARE_FUNCTION(CExprFnAscii, 19, "ascii", FN_NO_ORDERING)
ZEL_DECLARE_FUNCTION(CExprFnAsciiz, 20, "asciiz", FN_NO_ORDERING)
ZEL_DECLARE_FUNCTION(CExprFnCenter, 21, "center", FN_NO_ORDERING)
ZEL_DECLARE_FUNCTION(CExprFnCharacters, 22, "characters", FN_NO_ORDERING)
ZEL_DECLARE_FUNCTION(CExprFnDecrypt, 23, "decrypt", FN_NO_ORDERING)
ZEL_DECLARE_FUNCTION(CExprFnEncrypt, 24, "encrypt", FN_NO_ORDERING)
ZEL_DECLARE_FUNCTION(CExprFnLeftJustify, 25, "leftjustify", FN_NO_ORDERING)
ZEL_DECLARE_FUNCTION(CExprFnRightJustify, 26, "rightjustify", FN_NO_ORDERING)
ZEL_DECLARE_FUNCTION(CExprFnReverse, 27, "reverse", FN_NO_ORDERING)
ZEL_DECLARE_FUNCTION(CExprFnSpread, 28, "spread", FN_NO_ORDERING)
// The name of the zero-fill function; older builds wrote it misspelt.
ZEL_DECLARE_FUNCTION(CExprFnZerofill, 29, "zerofill", FN_NO_ORDERING)
ZEL_DECLARE_FUNCTION(CExprFnChecksum, 30, "checksum", FN_NO_ORDERING)
ZEL_DECLARE_FUNCTION(CExprFnDays, 31, "days", FN_NO_ORDERING)
ZEL_DECLARE_FUNCTION(CExprFnBitExtract, 32, "bitextract", FN_NO_ORDERING)
ZEL_DECLARE_FUNCTION(CExprFnDate, 33, "date", FN_NO_ORDERING)
ZEL_DECLARE_FUNCTION(CExprFnCDate, 34, "cdate", FN_NO_ORDERING)
ZEL_DECLARE_FUNCTION(CExprFnCDateTime, 35, "cdatetime", FN_NO_ORDERING)
ZEL_DECLARE_FUNCTION(CExprFnCInterval, 36, "cinterval", FN_NO_ORDERING)
ZEL_DECLARE_FUNCTION(CExprFnDaysIntToYmdInt, 37, "daysint_to_ymdint", FN_NO_ORDERING)
ZEL_DECLARE_FUNCTION(CExprFnYmdIntToDaysInt, 38, "ymdint_to_daysint", FN_NO_ORDERING)
ZEL_DECLARE_FUNCTION(CExprFnYmdIntToDatetime, 39, "ymdint_to_datetime", FN_ORDER_BY_FIRST)
ZEL_DECLARE_FUNCTION(CExprFnDatetimeToYmdint, 40, "datetime_to_ymdint", FN_ORDER_BY_FIRST)
ZEL_DECLARE_FUNCTION(CExprFnYmdIntExtract, 41, "ymdint_extract", FN_NO_ORDERING)
ZEL_DECLARE_FUNCTION(CExprFnNConvert, 42, "nconvert", FN_NO_ORDERING)
ZEL_DECLARE_FUNCTION(CExprFnAsDate, 44, "cdate", FN_ORDER_BY_FIRST)
ZEL_DECLARE_FUNCTION(CExprFnAbsolute, 46, "absolute", FN_NO_ORDERING)
ZEL_DECLARE_FUNCTION(CExprFnCeiling, 47, "ceiling", FN_ORDER_BY_FIRST)
ZEL_DECLARE_FUNCTION(CExprFnFloor, 48, "floor", FN_ORDER_BY_FIRST)
ZEL_DECLARE_FUNCTION(CExprFnLastDay, 52, "lastday", FN_NO_ORDERING)
ZEL_DECLARE_FUNCTION(CExprFnMatchPattern, 53, "matchpattern", FN_NO_ORDERING)
ZEL_DECLARE_FUNCTION(CExprFnMod, 95, "mod", FN_NO_ORDERING)
ZEL_DECLARE_FUNCTION(CExprFnSqrt, 100, "sqrt", FN_ORDER_BY_FIRST)
ZEL_DECLARE_FUNCTION(CExprFnCtoi4, 107, "ctoi4", FN_NO_ORDERING)
ZEL_DECLARE_FUNCTION(CExprFnRCtoi4, 108, "rctoi4", FN_NO_ORDERING)
ZEL_DECLARE_FUNCTION(CExprFnCTime, 115, "ctime", FN_NO_ORDERING)
#undef ZEL_DECLARE_FUNCTION

// a " || " b, no parentheses of its own (kind 14).
class CExprFnStringConcat : public CExprFunction {
    DECLARE_SERIAL(CExprFnStringConcat)
public:
    CExprFnStringConcat() = default;
    void Init(CExpr* a, CExpr* b) { InitBinary(14, a, b); }
    void GenerateSql(CString& text) override;
    const CExpr* FindOrderingColumn(int nDirection, int& rnOut) const override;
};

// "substring(" a " from " b [" for " c] ")" (kind 16).
class CExprFnSubstring : public CExprFunction {
    DECLARE_SERIAL(CExprFnSubstring)
public:
    CExprFnSubstring() = default;
    void Init(CExpr* a, CExpr* b, CExpr* c) { InitTernary(16, a, b, c); }
    void GenerateSql(CString& text) override;
    const CExpr* FindOrderingColumn(int nDirection, int& rnOut) const override;
};

// "soundex(" a "," b-or-4 ")" (kind 17).
class CExprFnSoundex : public CExprFunction {
    DECLARE_SERIAL(CExprFnSoundex)
public:
    CExprFnSoundex() = default;
    void Init(CExpr* a, CExpr* b) { InitBinary(17, a, b); }
    void GenerateSql(CString& text) override;
};

// "cdate((" a ") * 10000 + (" b ") * 100 + (" c "))" (kind 43).
class CExprFnMakeDate : public CExprFunction {
    DECLARE_SERIAL(CExprFnMakeDate)
public:
    CExprFnMakeDate() = default;
    void Init(CExpr* a, CExpr* b, CExpr* c) { InitTernary(43, a, b, c); }
    void GenerateSql(CString& text) override;
    const CExpr* FindOrderingColumn(int nDirection, int& rnOut) const override;
};

// "DATE " and the quoted current date (kind 45); constant.
class CExprFnToday : public CExprFunction {
    DECLARE_SERIAL(CExprFnToday)
public:
    CExprFnToday() = default;
    void Init() { SetKind(45); }
    void GenerateSql(CString& text) override;
    BOOL IsConstant() const override { return TRUE; }
};

// "round(" a "," b "," mode ")" (kind 49); mode 0 nearest, 1 up, 2 down,
// 3 towards zero (16 bits after the node part).
class CExprFnRound : public CExprFunction {
    DECLARE_SERIAL(CExprFnRound)
public:
    CExprFnRound() = default;
    void Init(CExpr* a, CExpr* b, int nMode) {
        InitBinary(49, a, b);
        m_nMode = nMode;
    }
    int GetMode() const { return m_nMode; }
    void GenerateSql(CString& text) override;
    BOOL IsEquivalent(const CExpr* pOther) const override;
    void Serialize(MFCArchive& ar) override;
    const CExpr* FindOrderingColumn(int nDirection, int& rnOut) const override;

private:
    int m_nMode = 0;
};

// "POSITION(" a " IN " b ")" (kind 50).
class CExprFnPosition : public CExprFunction {
    DECLARE_SERIAL(CExprFnPosition)
public:
    CExprFnPosition() = default;
    void Init(CExpr* a, CExpr* b) { InitBinary(50, a, b); }
    void GenerateSql(CString& text) override;
};

// "extract(" field " FROM " a ")" (kind 51); field 0 YEAR ... 5 SECOND (16
// bits after the node part).
class CExprFnExtract : public CExprFunction {
    DECLARE_SERIAL(CExprFnExtract)
public:
    CExprFnExtract() = default;
    void Init(CExpr* a, int nField) {
        InitUnary(51, a);
        m_nField = nField;
    }
    int GetField() const { return m_nField; }
    void GenerateSql(CString& text) override;
    BOOL IsEquivalent(const CExpr* pOther) const override;
    void Serialize(MFCArchive& ar) override;
    const CExpr* FindOrderingColumn(int nDirection, int& rnOut) const override;

private:
    int m_nField = 0;
};

// "intdiv(" a "," b ")" (kind 94) and "power(" a "," b ")" (kind 96): the
// ordering follows the non-constant side, inverted by negative constants.
class CExprFnIntDiv : public CExprFnCall {
    DECLARE_SERIAL(CExprFnIntDiv)
public:
    CExprFnIntDiv() = default;
    int GetFunctionKind() const override { return 94; }
    const char* GetFunctionName() const override { return "intdiv"; }
    const CExpr* FindOrderingColumn(int nDirection, int& rnOut) const override;
};

class CExprFnPower : public CExprFnCall {
    DECLARE_SERIAL(CExprFnPower)
public:
    CExprFnPower() = default;
    int GetFunctionKind() const override { return 96; }
    const char* GetFunctionName() const override { return "power"; }
    const CExpr* FindOrderingColumn(int nDirection, int& rnOut) const override;
};

// "cinteger(" a ",0)" (kind 106).
class CExprFnCInteger : public CExprFnCall {
    DECLARE_SERIAL(CExprFnCInteger)
public:
    CExprFnCInteger() = default;
    int GetFunctionKind() const override { return 106; }
    const char* GetFunctionName() const override { return "cinteger"; }

protected:
    void WriteArguments(CString& text) override;
};

// The field words of extract: "YEAR" ... "SECOND" for 0 to 5; null otherwise.
const char* ExtractFieldWord(int nField);
// TRUE when the node is a function node, an opaque node marked as holding a
// function call, or has such an operand.
BOOL ContainsFunctionCall(const CExpr* pNode);
