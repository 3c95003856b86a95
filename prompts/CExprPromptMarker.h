// Prompt markers: SQL nodes that stand for a prompt value inside a
// condition until the drill filter that built the condition resolves it
// against its list of values. A value marker and the end marker of a range
// take the value (mark it used); the start marker of a range leaves it for
// its end marker; an expression marker stands for the column itself.
//
// A marker is never written into a statement: resolution puts literals in
// its place, and writing one is an error.
#pragma once

#include "CExpr.h"
#include "CString.h"
#include "wintypes.h"

class CObList;
class PromptValueExpr;

class CExprPromptMarker : public CExpr {
    DECLARE_DYNAMIC(CExprPromptMarker)
public:
    CExprPromptMarker() = default;

    // Name, data-type code and value kind (the marker classes first set
    // their kind word).
    virtual void Set(const char* name, int dataType, int valueKind);
    // The node that takes the marker's place for the value.
    virtual CExpr* BuildReplacement(PromptValueExpr& value) const = 0;

    // Same name (case-sensitive) and kind, and, with usedCheck, not used yet.
    BOOL MatchesValue(const PromptValueExpr& value, BOOL usedCheck) const;
    // A literal of the data-type code holding text; date-times of a date
    // alone get the first or (endOfDay) the last instant of that day.
    static CExpr* BuildLiteral(int dataType, const CString& text, BOOL endOfDay);

    const CString& GetName() const { return m_name; }
    int GetMarkerDataType() const { return m_dataType; }
    int GetValueKind() const { return m_valueKind; }

    // Every marker answers (of any name and kind).
    BOOL ContainsPromptMarker(int nKind) const override;
    // The replacement from the first unused value of the current resolution
    // that the marker matches; null when none does or the value is not a
    // value of its type.
    CExpr* ResolvePromptMarkers(int nKind) const override;
    void GenerateSql(CString& text) override;
    // The node part, name, data-type code and kind (16 bits each).
    void Serialize(MFCArchive& ar) override;

private:
    CString m_name;
    int m_dataType = 0;
    int m_valueKind = 0;
};

class CExprPromptValueMarker : public CExprPromptMarker {
    DECLARE_SERIAL(CExprPromptValueMarker)
public:
    CExprPromptValueMarker() { SetKind(98); }
    // A literal of the pair's value; marks it used.
    CExpr* BuildReplacement(PromptValueExpr& value) const override;
};

class CExprPromptStartValueMarker : public CExprPromptMarker {
    DECLARE_SERIAL(CExprPromptStartValueMarker)
public:
    CExprPromptStartValueMarker() { SetKind(103); }
    CExpr* BuildReplacement(PromptValueExpr& value) const override;
};

class CExprPromptEndValueMarker : public CExprPromptMarker {
    DECLARE_SERIAL(CExprPromptEndValueMarker)
public:
    CExprPromptEndValueMarker() { SetKind(104); }
    CExpr* BuildReplacement(PromptValueExpr& value) const override;
};

// Stands for its one operand, the column expression.
class CExprPromptExprMarker : public CExprPromptMarker {
    DECLARE_SERIAL(CExprPromptExprMarker)
public:
    CExprPromptExprMarker() { SetKind(105); }
    // Takes the operand over.
    void InitOperand(CExpr* column) { InitUnary(105, column); }
    // A copy of the operand.
    CExpr* BuildReplacement(PromptValueExpr& value) const override;
    // The marker part, then the template text. A stored template would be
    // SQL read from a file: a text that is not empty is refused.
    void Serialize(MFCArchive& ar) override;
};

// The values that markers resolve against, for the lifetime of the scope
// (the drill filter's builder installs its values, then resolves its
// conditions with ResolvePromptMarkers).
class PromptMarkerResolution {
public:
    explicit PromptMarkerResolution(const CObList& values);
    ~PromptMarkerResolution();
    PromptMarkerResolution(const PromptMarkerResolution&) = delete;
    PromptMarkerResolution& operator=(const PromptMarkerResolution&) = delete;
    // The values of the innermost scope, or null.
    static const CObList* Current();

private:
    const CObList* m_previous;
};

// TRUE when the node or one of its operands is a prompt marker of that name.
BOOL ContainsPromptMarkerNamed(const CExpr* node, const CString& name);
