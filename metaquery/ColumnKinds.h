// The column bodies behind the Column handle:
//   DataColumn          a query column defined by an expression (a catalog
//                       item, a database column, or a calculation that uses
//                       no placeholder);
//   RefColumn           a bare reference by id (and name) to a column or a
//                       reserved grouping level; the null column is one;
//   SinglePlaceHolder   a template column waiting for exactly one column;
//   MultiplePlaceHolder a template column for any number of columns;
//   CalcPlaceHolder     a calculation over placeholders, expanded into one
//                       concrete calculation per combination of bound columns;
//   SQLColumn           a result column of a typed-in SQL query (a name).
//
// Bodies are counted. The links that point back (a bound column's link to
// its placeholder, an expansion's link to its calculation) are weak, so a
// placeholder and what it holds never keep each other alive.
#pragma once

#include <map>
#include <vector>

#include "Column.h"
#include "CString.h"
#include "ExprColumnHandle.h"
#include "wintypes.h"

class AtExpr;
class ColumnChangeSet;
class ColumnVisitor;
class GroupingModel;
struct ColumnWeakBlock;

// A link that does not keep its column alive: it answers the null column
// once the column is gone.
class WeakColumn {
public:
    WeakColumn() = default;
    explicit WeakColumn(const Column& column);
    WeakColumn(const WeakColumn& other);
    WeakColumn& operator=(const WeakColumn& other);
    ~WeakColumn();

    Column Lock() const;

private:
    void Reset(ColumnWeakBlock* pBlock);
    ColumnWeakBlock* m_pBlock = nullptr;
};

class ColumnImpl : public IExprColumnHandle {
public:
    ColumnImpl(const ColumnImpl&) = delete;
    ColumnImpl& operator=(const ColumnImpl&) = delete;
    ~ColumnImpl() override;

    void AddRef() { ++m_nRefs; }
    // Deletes the body with its last reference.
    void Release();
    LONG GetRefCount() const { return m_nRefs; }

    virtual CString GetName() const { return CString(); }
    LONG GetId() const { return m_nId; }
    virtual AtExpr* GetExpression() const;
    virtual void SetExpression(AtExpr* pExpr) = 0;
    virtual BOOL CanBind(const Column& column) const;
    virtual void Accept(ColumnVisitor& visitor) = 0;
    virtual Column GetLinkedColumn() const { return GetNullColumn(); }
    virtual void SetLinkedColumn(const Column& column) { (void)column; }
    virtual BOOL IsNew() const { return FALSE; }
    virtual BOOL IsCrosstabMember() const { return FALSE; }
    virtual BOOL IsCrosstabCalculation() const { return FALSE; }
    virtual BOOL IsDropped() const { return FALSE; }
    virtual void SetNew(BOOL b) { (void)b; }
    virtual void SetCrosstabMember(BOOL b) { (void)b; }
    virtual void SetCrosstabCalculation(BOOL b) { (void)b; }
    virtual void SetDropped(BOOL b) { (void)b; }
    virtual BOOL IsBound() const = 0;
    virtual void GetBoundColumns(ColumnList& list) const = 0;

    // ---- IExprColumnHandle: what expressions ask of the column
    LONG GetColumnId() const override { return m_nId; }
    // A calculation: a calculated placeholder, or a column whose expression
    // is of the calculated kind.
    BOOL IsCalculation() const override;
    AtExpr* GetColumnExpression() const override { return GetExpression(); }
    CString GetColumnName() const override { return GetName(); }
    // The data type a column-information visit records.
    int GetColumnDataType() const override;
    BOOL IsPlaceHolderColumn() const override;
    void AddHandleReference() override { AddRef(); }
    void ReleaseHandleReference() override { Release(); }

protected:
    // Draws the next id from the current session.
    ColumnImpl();
    // A reference column, and a placeholder that keeps an id, take the id
    // they are given after drawing one.
    void SetReferenceId(LONG nId) { m_nId = nId; }

private:
    friend class Column;
    friend class WeakColumn;

    LONG m_nRefs = 1;
    LONG m_nId;
    ColumnWeakBlock* m_pWeak = nullptr;
};

// A column defined by an expression.
class DataColumn : public ColumnImpl {
public:
    // Takes over the expression (null allowed).
    explicit DataColumn(AtExpr* pExpr);
    ~DataColumn() override;

    CString GetName() const override;
    AtExpr* GetExpression() const override { return m_pExpr; }
    void SetExpression(AtExpr* pExpr) override;
    void Accept(ColumnVisitor& visitor) override;
    Column GetLinkedColumn() const override { return m_linked.Lock(); }
    void SetLinkedColumn(const Column& column) override { m_linked = WeakColumn(column); }
    BOOL IsNew() const override { return m_bNew; }
    BOOL IsCrosstabMember() const override { return m_bCrosstabMember; }
    BOOL IsCrosstabCalculation() const override { return m_bCrosstabCalculation; }
    BOOL IsDropped() const override { return m_bDropped; }
    void SetNew(BOOL b) override { m_bNew = b ? 1 : 0; }
    void SetCrosstabMember(BOOL b) override { m_bCrosstabMember = b ? 1 : 0; }
    void SetCrosstabCalculation(BOOL b) override { m_bCrosstabCalculation = b ? 1 : 0; }
    void SetDropped(BOOL b) override { m_bDropped = b ? 1 : 0; }
    BOOL IsBound() const override { return TRUE; }
    void GetBoundColumns(ColumnList&) const override {}

private:
    AtExpr* m_pExpr;  // owned
    WeakColumn m_linked;
    BYTE m_bNew = 0;
    BYTE m_bCrosstabMember = 0;
    BYTE m_bCrosstabCalculation = 0;
    BYTE m_bDropped = 0;
};

// A reference by id to a column or a reserved level.
class RefColumn : public ColumnImpl {
public:
    RefColumn(LONG nId, const CString& name);

    CString GetName() const override { return m_name; }
    void SetExpression(AtExpr*) override {}
    void Accept(ColumnVisitor& visitor) override;
    BOOL IsBound() const override { return TRUE; }
    void GetBoundColumns(ColumnList&) const override {}

private:
    CString m_name;
};

// The base of the two template placeholders.
class PlaceHolder : public ColumnImpl {
public:
    // The name, or the prompt text when the name is empty.
    CString GetName() const override { return m_name.IsEmpty() ? m_promptText : m_name; }
    void SetExpression(AtExpr*) override {}
    void GetBoundColumns(ColumnList&) const override {}
    virtual BOOL Bind(const Column& column) = 0;
    virtual BOOL Unbind(const Column& column) = 0;

    const CString& GetOwnName() const { return m_name; }
    const CString& GetPromptText() const { return m_promptText; }
    int GetDataType() const { return m_nDataType; }
    BOOL IsDirect() const { return m_bDirect; }
    BOOL IsOption() const { return m_bOption; }
    void SetOption(BOOL b) { m_bOption = b ? 1 : 0; }

protected:
    PlaceHolder(const CString& name, const CString& promptText, int nDataType, BOOL bDirect);
    // The data type is 0 (any) or that of the column's expression.
    BOOL AcceptsType(const Column& column) const;

private:
    BYTE m_bDirect = 1;
    int m_nDataType;
    CString m_name;
    CString m_promptText;
    BYTE m_bOption = 0;
};

class SinglePlaceHolder : public PlaceHolder {
public:
    SinglePlaceHolder(const CString& name, const CString& promptText, int nDataType, BOOL bDirect)
        : PlaceHolder(name, promptText, nDataType, bDirect) {}

    BOOL CanBind(const Column& column) const override;
    void Accept(ColumnVisitor& visitor) override;
    BOOL IsBound() const override { return !m_bound.IsNull(); }
    void GetBoundColumns(ColumnList& list) const override;
    BOOL Bind(const Column& column) override;
    BOOL Unbind(const Column& column) override;

private:
    Column m_bound = GetNullColumn();
};

class MultiplePlaceHolder : public PlaceHolder {
public:
    MultiplePlaceHolder(const CString& name, const CString& promptText, int nDataType, BOOL bDirect)
        : PlaceHolder(name, promptText, nDataType, bDirect) {}

    BOOL CanBind(const Column& column) const override { return AcceptsType(column); }
    void Accept(ColumnVisitor& visitor) override;
    BOOL IsBound() const override { return !m_bound.empty(); }
    void GetBoundColumns(ColumnList& list) const override;
    BOOL Bind(const Column& column) override;
    BOOL Unbind(const Column& column) override;

private:
    ColumnList m_bound;
};

// A calculation over placeholders and the concrete calculations made from
// it. Its expression is the only record of the columns it uses.
class CalcPlaceHolder : public ColumnImpl {
public:
    // Takes over the expression.
    explicit CalcPlaceHolder(AtExpr* pExpr);
    ~CalcPlaceHolder() override;

    CString GetName() const override;
    AtExpr* GetExpression() const override { return m_pExpr; }
    void SetExpression(AtExpr* pExpr) override;
    void Accept(ColumnVisitor& visitor) override;
    // Bound when every column the expression refers to is bound
    // (calculations recursively); an expression without tokens is bound.
    BOOL IsBound() const override;
    // The expansions, in order.
    void GetBoundColumns(ColumnList& list) const override;

    // Makes the expansions of the combinations of bound columns not made
    // yet; TRUE when one was made. Nothing changes when a referenced column
    // is not bound.
    BOOL Expand();
    // Every expansion that uses the placeholder goes into the change set's
    // removed list and leaves the expansions; TRUE when one did.
    BOOL RemoveExpansionsUsing(const Column& placeHolder, ColumnChangeSet& changes);
    // Keeps the grouping items of the expansions in step with the level the
    // calculation sits under; TRUE when copies were made.
    BOOL UpdateGrouping(GroupingModel* pModel, const MetaQueryColumnTable& columns);
    // Whether the column's expression refers to the target, following
    // calculations that use calculations.
    static BOOL UsesColumn(const Column& column, const Column& target);

    const ColumnList& GetExpansions() const { return m_expansions; }
    const std::map<Column, ColumnList>& GetExpansionMap() const { return m_expansionMap; }

private:
    AtExpr* m_pExpr;  // owned
    ColumnList m_expansions;
    std::map<Column, ColumnList> m_expansionMap;
};

// A result column of a typed-in SQL query.
class SQLColumn : public ColumnImpl {
public:
    explicit SQLColumn(const CString& name) : m_name(name) {}

    CString GetName() const override { return m_name; }
    void SetExpression(AtExpr*) override {}
    void Accept(ColumnVisitor& visitor) override;
    BOOL IsBound() const override { return TRUE; }
    void GetBoundColumns(ColumnList&) const override {}

private:
    CString m_name;
};

// The column references of an expression (AtColumnRef values of its
// value-reference tokens), in token order; a reference met twice is listed
// twice.
void CollectColumnReferences(const AtExpr* pExpr, ColumnList& list);
