// ReportQColMediator: the report layout's binding to one query column. A
// text segment, a break event, a list column, a chart series or a picture
// taken from a column holds one of these instead of the column itself, and
// reaches the column's name, type, grouping, sort and current value through
// it.
//
// A value of one pointer: copying copies the binding, two mediators are
// equal when they refer to the same column, and the mediator never owns the
// column (DeleteColumn deletes it on request).
//
// Stored form: the column as an object reference (of class AtQCol); in the
// in-memory copy modes 2 and 9 the column's address itself, which only the
// running program reads back.
#pragma once

#include "CString.h"
#include "CollLists.h"
#include "ZelObject.h"
#include "wintypes.h"

#include <map>

class AtExpr;
class AtQCol;
class AtQRef;
class AtValue;
class ISqlValueFormat;
class MFCArchive;
class ObjectID;
class QMedList;
class ReportQueryMediator;

class ReportQColMediator : public ZelObject {
    DECLARE_SERIAL(ReportQColMediator)
public:
    ReportQColMediator() = default;
    explicit ReportQColMediator(AtQCol* pColumn) : m_pColumn(pColumn) {}
    ReportQColMediator(const ReportQColMediator& other) : ZelObject(), m_pColumn(other.m_pColumn) {}
    ReportQColMediator& operator=(const ReportQColMediator& other) {
        m_pColumn = other.m_pColumn;
        return *this;
    }
    ~ReportQColMediator() override = default;

    // ---- binding ----
    void SetQCol(AtQCol* pColumn) { m_pColumn = pColumn; }
    AtQCol* GetQCol() const { return m_pColumn; }
    BOOL IsBound() const { return m_pColumn != nullptr; }
    bool operator==(const ReportQColMediator& other) const { return m_pColumn == other.m_pColumn; }
    bool operator!=(const ReportQColMediator& other) const { return m_pColumn != other.m_pColumn; }
    BOOL Equals(const ReportQColMediator& other) const { return m_pColumn == other.m_pColumn; }

    // ---- the column's query ----
    // A free-standing mediator over the column's query (it never owns it).
    ReportQueryMediator GetQueryMediator() const;
    void BindQueryMediator(ReportQueryMediator& mediator) const;
    // Moves the column to the query the mediator resolves.
    void MoveToQueryOf(const ReportQueryMediator& mediator) const;
    // A new reference to the column (the caller owns it).
    AtQRef* CreateQueryReference() const;

    // ---- expression ----
    AtExpr* GetExpression() const;
    BOOL RefersTo(const AtValue* pValue) const;
    // Every reference to the old column in the expression refers to the
    // new one; the query is invalidated first.
    void ReplaceInExpression(AtQCol* pOldColumn, AtQCol* pNewColumn) const;

    // ---- values of the current rows ----
    const BYTE* GetValuePointer(DWORD dwRow, BOOL& rbNull, int nMode) const;
    BOOL IsNull(DWORD dwRow) const;
    void GetValueText(DWORD dwRow, CString& text, const ISqlValueFormat& format) const;
    void FormatRawValue(const BYTE* pValue, BOOL bNull, CString& text, const ISqlValueFormat& format) const;

    // ---- placements the layout records while it is formatted ----
    void AddUse(int nKind, const ReportQColMediator& groupColumn) const;

    // ---- identity and names ----
    const ObjectID& GetColumnId() const;
    // The id of the query the column was made in.
    const ObjectID& GetColumnQueryId() const;
    CString GetName() const;
    int GetDataType() const;
    int GetSqlType() const;
    int GetBufferSize() const;
    int GetDescribedType() const;
    void SetDescribedType(int nType) const;
    CString GetDisplayName() const;
    CString GetDatabaseName() const;
    CString GetAlias() const;
    void SetDatabaseName(const char* lpszName) const;
    void SetAlias(const char* lpszAlias) const;
    void ClearNames() const;
    CString GetPathText() const;
    // The column's name (the default export name when it has none), in
    // capitals unless bKeepCase; with bIdentifier every character that is
    // not a letter or digit becomes "_" (double-byte characters stay).
    CString MakeExportName(BOOL bKeepCase, BOOL bIdentifier) const;

    // ---- grouping and sort ----
    int GetLevelMode() const;
    int GetLevel() const;
    BYTE GetFlags() const;
    void GetAssociatedColumn(ReportQColMediator& out) const;
    void ResetGrouping() const;
    void ClearAssociation() const;
    BOOL IsAssociatedInCrosstab(const ReportQueryMediator& mediator) const;
    int GetSortOrder() const;
    int GetSortPosition() const;
    void SetSort(int nOrder, int nPosition) const;
    BOOL IsSummary() const;
    BOOL IsDescribedColumn() const;
    BOOL IsMarkedForRemoval() const;
    // The column carries the query builders' mark (AtQCol::GetMarkWord).
    BOOL IsMarked() const;

    // ---- crosstab keys ----
    void GetKeyColumns(QMedList& list) const;
    void GetKeyValues(CPtrList& list) const;

    // Deletes the bound column and unbinds.
    void DeleteColumn();

    // ---- lists ----
    // The position of the entry for this mediator's column in a list of
    // column mediators or of query columns; null when absent.
    POSITION FindInList(const CObList& list) const;
    POSITION FindInMediatorList(const QMedList& list) const;
    // Whether the map holds a key for the same column; its value goes out.
    template <class V>
    BOOL FindInMap(const std::map<const ReportQColMediator*, V>& map, V& value) const {
        for (const auto& entry : map) {
            if (entry.first != nullptr && entry.first->m_pColumn == m_pColumn) {
                value = entry.second;
                return TRUE;
            }
        }
        return FALSE;
    }

    void Serialize(MFCArchive& ar) override;

private:
    AtQCol& Column() const;

    AtQCol* m_pColumn = nullptr;  // not owned
};
