// A reference from an expression to a column of a meta-query (the editable
// form of a query): a value that holds the column's handle and answers
// almost every value question with the column's expression. A
// value-reference token holds it; the reference holds the column counted
// (IExprColumnHandle::AddHandleReference), every copy too, so the column
// outlives every reference to it.
//
// Copies through memory archives keep the handle; the transfer form
// (archive mode 6) carries the column's name, expression and data type in
// place of the handle, and a file keeps only the value part, so its owner
// binds the column again. A reference without a column answers FALSE, null
// or an empty text.
#pragma once

#include "AtValue.h"

class IExprColumnHandle;

class AtColumnRef : public AtValue {
    DECLARE_SERIAL(AtColumnRef)
public:
    AtColumnRef();
    // column: held counted; the data type is the column's.
    AtColumnRef(IExprColumnHandle* column, AtNode* parent, const char* name, DWORD flags);
    AtColumnRef(const AtColumnRef&) = delete;
    AtColumnRef& operator=(const AtColumnRef&) = delete;
    ~AtColumnRef() override;

    IExprColumnHandle* GetColumn() const { return m_column; }
    LONG GetColumnId() const;
    // The column's data-column flag; FALSE without a column.
    BOOL GetDataColumnFlag() const;
    // What a transfer-form read brought instead of the column.
    CString GetColumnNameText() const { return m_nameText; }
    AtExpr* GetStoredExpression() const { return m_storedExpression; }
    int GetStoredDataType() const { return m_storedDataType; }

    // ---- value protocol
    void Serialize(MFCArchive& ar) override;
    AtNode* FindValueByID(const CatListID& id) override;
    AtValueKind GetValueKind() const override { return AtValueKind::ColumnRef; }
    IExprColumnHandle* GetColumnHandle() const override { return m_column; }
    AtExpr* GetReferencedExpression() const override;
    BOOL IsColumnLevelReference() const override { return !GetDataColumnFlag(); }
    void CollectTables(CObList& list) override;
    void CollectColumns(CObList& list) override;
    void GetDisplayText(CString& text) const override;
    void GetDefinitionText(CString& text) const override;
    BOOL ContainsAggregate() const override;
    BOOL IsSingleOperand() const override;
    BOOL ContainsExtendedAggregate() const override;
    BOOL CanBePushedDown() const override;
    BOOL MatchesNullFlag(int flag) const override;
    BOOL IsOrUses(const AtValue* value) const override;
    BOOL Validate(CObList* errors, BOOL quiet) override;
    void RefreshResolution() override;
    void ForgetResolvedValue() override;
    BOOL RebindToColumns(CObList*, AtQuery*) override { return FALSE; }
    BOOL CanRebindTo(CObList*, CStringList*) override { return FALSE; }
    BOOL UsesDatabaseColumn() const override { return FALSE; }
    BOOL RefersToColumn(const AtQCol*) const override { return FALSE; }
    void PinResolvedValue(BOOL) override {}
    // TRUE for a reference to a single or multiple placeholder column.
    BOOL RefersToDescribedColumn() const override;
    // A column reference builds no SQL node of its own.
    CExpr* BuildRequestExpr() override { return nullptr; }

private:
    void HoldColumn(IExprColumnHandle* column);

    IExprColumnHandle* m_column = nullptr;  // counted
    CString m_nameText;
    AtExpr* m_storedExpression = nullptr;   // owned
    int m_storedDataType = 0;
};

// TRUE when both refer to columns with the same id.
bool operator==(const AtColumnRef& a, const AtColumnRef& b);
