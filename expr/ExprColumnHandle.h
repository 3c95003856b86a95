// What expressions need of a meta-query column (the editable form of a
// query column). The meta-query layer sits above this library; its column
// handles implement this, and column references (AtColumnRef) answer
// AtValue::GetColumnHandle with the column they hold, counted (see
// AddHandleReference).
#pragma once

#include "CString.h"
#include "wintypes.h"

class AtExpr;

class IExprColumnHandle {
public:
    virtual ~IExprColumnHandle() = default;
    // The column's id within its meta-query.
    virtual LONG GetColumnId() const = 0;
    // TRUE for a calculation column (its identity is its expression).
    virtual BOOL IsCalculation() const = 0;
    // The column's expression; null or empty for kinds without one.
    virtual AtExpr* GetColumnExpression() const = 0;
    virtual CString GetColumnName() const { return CString(); }
    // The data type a column-information visit records.
    virtual int GetColumnDataType() const { return 0; }
    // TRUE for single and multiple placeholder columns.
    virtual BOOL IsPlaceHolderColumn() const { return FALSE; }
    // FALSE for every kind but data columns, which answer their stored
    // flag; the parser tells column-level references apart by it.
    virtual BOOL GetDataColumnFlag() const { return FALSE; }
    // A column reference holds the column counted: it adds a reference
    // while it holds the column and releases it when it lets it go, so the
    // column lives as long as any reference to it. Handles that are not
    // counted keep the defaults, which do nothing.
    virtual void AddHandleReference() {}
    virtual void ReleaseHandleReference() {}
};
