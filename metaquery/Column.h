// Column: the value-type handle of a meta-query column. The query dialog
// edits the columns of a meta-query, not those of the query: light,
// counted bodies of several kinds (ColumnKinds.h) behind this one handle.
// A column knows its id, its name, its expression when it has one, the
// column it was made for (its linked column) and, for template
// placeholders, what it is bound to. Other code tells the kinds apart only
// through a ColumnVisitor (ColumnVisitors.h).
//
// Every handle holds one reference to its body; the body dies with its
// last handle. Handles compare by the ids of their bodies only, so a handle
// made from an id finds the column of that id in an ordered container.
//
// User-interface thread only; nothing here is stored in files.
#pragma once

#include <map>
#include <vector>

#include "CString.h"
#include "wintypes.h"

class AtExpr;
class ColumnImpl;
class ColumnVisitor;

// Column ids that never belong to a real column.
namespace ColumnIds {
constexpr LONG Null = -1;                // the null column, the null item
constexpr LONG NamedLevel = -2;          // the report-wide level
constexpr LONG DetailSummaryLevel = -3;  // the level of the detail summaries
constexpr LONG DetailLevel = -4;         // the detail rows
constexpr LONG GroupedMarker = -5;       // the parent of a grouping level
}  // namespace ColumnIds

class Column {
public:
    // A new reference column with id -1 and no name.
    Column();
    // A new reference column with that id (and name).
    explicit Column(LONG nId);
    Column(LONG nId, const CString& name);
    // Wraps the body and adds a reference (a body hands out handles on
    // itself this way). Null gives the null column's body.
    explicit Column(ColumnImpl* pBody);
    // The column factory: a typed-in SQL column without an expression; a
    // calculated placeholder when the expression uses a single or multiple
    // placeholder, or when bForceCalculation; a data column otherwise. The
    // body takes over the expression; a non-empty name becomes its name.
    Column(AtExpr* pExpr, const CString& name, BOOL bForceCalculation);
    // The placeholder factory: a single or multiple placeholder.
    Column(const CString& name, const CString& promptText, int nDataType, BOOL bDirect, BOOL bSingle, BOOL bOption);
    // The same, keeping an id (a placeholder replaced by the template pages).
    Column(LONG nId, const CString& name, const CString& promptText, int nDataType, BOOL bDirect, BOOL bSingle,
           BOOL bOption);
    Column(const Column& other);
    Column& operator=(const Column& other);
    ~Column();

    bool operator==(const Column& other) const { return GetId() == other.GetId(); }
    bool operator!=(const Column& other) const { return GetId() != other.GetId(); }
    bool operator<(const Column& other) const { return GetId() < other.GetId(); }
    bool operator>(const Column& other) const { return GetId() > other.GetId(); }

    // Columns have no position of their own: -1 always.
    void SetPosition(int) {}
    int GetPosition() const { return -1; }

    // ---- forwarded to the body
    CString GetName() const;
    LONG GetId() const;
    AtExpr* GetExpression() const;
    void SetExpression(AtExpr* pExpr);
    BOOL CanBind(const Column& column) const;
    void Accept(ColumnVisitor& visitor) const;
    Column GetLinkedColumn() const;
    void SetLinkedColumn(const Column& column) const;
    BOOL IsNew() const;
    BOOL IsCrosstabMember() const;
    BOOL IsCrosstabCalculation() const;
    BOOL IsDropped() const;
    void SetNew(BOOL b) const;
    void SetCrosstabMember(BOOL b) const;
    void SetCrosstabCalculation(BOOL b) const;
    void SetDropped(BOOL b) const;
    BOOL IsBound() const;
    // Appends; never clears the list.
    void GetBoundColumns(std::vector<Column>& list) const;
    // Placeholders only; FALSE (nothing changed) for every other kind.
    BOOL Bind(const Column& column) const;
    BOOL Unbind(const Column& column) const;

    // TRUE for id -1 (unbound, unlinked, not found).
    BOOL IsNull() const { return GetId() == ColumnIds::Null; }
    ColumnImpl* GetBody() const { return m_pBody; }

private:
    ColumnImpl* m_pBody;
};

using ColumnList = std::vector<Column>;
// A meta-query's columns by id, in ascending id order (MetaQuery::GetColumnTable).
using MetaQueryColumnTable = std::map<LONG, Column>;

// The process-wide null column (a reference column with id -1).
const Column& GetNullColumn();
// The process-wide empty expression (kind 0, no tokens) that columns
// without an expression of their own answer; nothing changes or deletes it.
AtExpr* GetEmptyExpression();

// A handle on the column that an expression's column reference holds
// (AtColumnRef), or the null column when the value holds none of ours.
class AtValue;
Column ColumnOfReference(const AtValue* pValue);
