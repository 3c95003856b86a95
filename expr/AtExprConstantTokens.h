// Constant tokens: the literal values of an expression (string, number,
// boolean, date, time, date-time, interval). Each keeps its value as text in
// the program's neutral form (numbers with "." as decimal point).
#pragma once

#include "AtExprToken.h"

class AtExprConstantToken : public AtExprToken {
    DECLARE_DYNAMIC(AtExprConstantToken)
public:
    AtExprConstantToken(int id, UINT helpStringId, const CString& value);

    BOOL GetText(CString& text, const void* context) const override;
    BOOL IsEqual(const AtExprToken& other) const override;
    // The literal node of the value (Parts of the literal nodes check the
    // value against its type's grammar and refuse it with the conversion
    // error).
    CExpr* BuildRequestNode(CObArray& operands, WORD flags) override;
    void Serialize(MFCArchive& ar) override;
    void SerializeValue(MFCArchive& ar) override;

    virtual CString GetValueText() const { return m_value; }
    virtual void SetValueText(const CString& text) { m_value = text; }

    // Whether a value text is acceptable for the constant of that id: a
    // number is [-]digits[.digits][E[+-]digits]; date, time, date-time and
    // interval texts hold only digits, blanks and - : . /; strings and
    // booleans take any text. Texts that reach SQL literals are checked
    // with it when they are set from outside input.
    static BOOL IsValidValueText(int id, const CString& text);

protected:
    // The literal node of the value; each class its own.
    virtual CExpr* BuildLiteral() const = 0;
    CString m_value;
};

class AtExprStringConstant : public AtExprConstantToken {
    DECLARE_SERIAL(AtExprStringConstant)
public:
    AtExprStringConstant();
    explicit AtExprStringConstant(const CString& value);
    BOOL GetText(CString& text, const void* context) const override;
    void GetDefinitionText(CString& text) const override;

protected:
    CExpr* BuildLiteral() const override;
};

class AtExprNumberConstant : public AtExprConstantToken {
    DECLARE_SERIAL(AtExprNumberConstant)
public:
    AtExprNumberConstant();
    explicit AtExprNumberConstant(const CString& value);
    BOOL GetText(CString& text, const void* context) const override;

protected:
    CExpr* BuildLiteral() const override;
};

class AtExprBooleanConstant : public AtExprConstantToken {
    DECLARE_SERIAL(AtExprBooleanConstant)
public:
    AtExprBooleanConstant();
    // TRUE when the value is the word for true (compared case-sensitively):
    // the literal it builds is 1, else 0.
    BOOL IsTrue() const;

protected:
    CExpr* BuildLiteral() const override;
};

class AtExprDateConstant : public AtExprConstantToken {
    DECLARE_SERIAL(AtExprDateConstant)
public:
    AtExprDateConstant();
    explicit AtExprDateConstant(const CString& value);
    // Keeps at most the first 10 characters.
    void SetValueText(const CString& text) override;
    // 1: written as a date literal; 0: as a time-stamp literal (compared
    // with a date-time). Set by the type checker, not stored.
    void SetDateLiteral(BOOL dateLiteral) override { m_dateLiteral = dateLiteral; }
    BOOL GetDateLiteral() const { return m_dateLiteral; }


protected:
    CExpr* BuildLiteral() const override;

private:
    BOOL m_dateLiteral = TRUE;
};

class AtExprTimeConstant : public AtExprConstantToken {
    DECLARE_SERIAL(AtExprTimeConstant)
public:
    AtExprTimeConstant();
    explicit AtExprTimeConstant(const CString& value);

protected:
    CExpr* BuildLiteral() const override;
};

class AtExprDateTimeConstant : public AtExprConstantToken {
    DECLARE_SERIAL(AtExprDateTimeConstant)
public:
    AtExprDateTimeConstant();
    explicit AtExprDateTimeConstant(const CString& value);

protected:
    CExpr* BuildLiteral() const override;
};

class AtExprIntervalConstant : public AtExprConstantToken {
    DECLARE_SERIAL(AtExprIntervalConstant)
public:
    AtExprIntervalConstant();
    explicit AtExprIntervalConstant(const CString& value);

protected:
    CExpr* BuildLiteral() const override;
};
