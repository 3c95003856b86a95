// Visitors of meta-query columns: code outside the column model tells the
// kinds apart only through them (Column::Accept calls the one visit
// operation of the body's kind).
//   ColumnInfoVisitor   records what a column is;
//   ReportQColVisitor   makes the query columns for meta-query columns when
//                       a meta-query that is not a template is written back;
//   TemplateQColVisitor the same for a meta-query that edits a template;
//   CalcUpdateVisitor   the calculation update pass after a placeholder was
//                       bound or unbound.
// The visitor that fills the column tree of the query pages is in
// ColumnDisplayVisitor.h. Visitors live on the stack for one pass.
#pragma once

#include <map>
#include <vector>

#include "Column.h"
#include "CString.h"
#include "wintypes.h"

class AtQCol;
class CalcPlaceHolder;
class DataColumn;
class GroupingModel;
class MultiplePlaceHolder;
class RefColumn;
class SinglePlaceHolder;
class SQLColumn;

class ColumnVisitor {
public:
    virtual ~ColumnVisitor() = default;
    virtual void VisitData(DataColumn& column) = 0;
    virtual void VisitRef(RefColumn& column) = 0;
    virtual void VisitSingle(SinglePlaceHolder& column) = 0;
    virtual void VisitMultiple(MultiplePlaceHolder& column) = 0;
    virtual void VisitCalc(CalcPlaceHolder& column) = 0;
    virtual void VisitSQL(SQLColumn& column) = 0;
};

// What a column is. A visitor serves one column: visiting another one
// overwrites the answers but lets the bound-column list grow.
class ColumnInfoVisitor : public ColumnVisitor {
public:
    ColumnInfoVisitor() = default;
    // Visits the column at once.
    explicit ColumnInfoVisitor(const Column& column) { column.Accept(*this); }

    void VisitData(DataColumn& column) override;
    void VisitRef(RefColumn& column) override;
    void VisitSingle(SinglePlaceHolder& column) override;
    void VisitMultiple(MultiplePlaceHolder& column) override;
    void VisitCalc(CalcPlaceHolder& column) override;
    void VisitSQL(SQLColumn& column) override;

    BOOL IsDirectColumn() const { return m_nDirect == kYes; }
    BOOL IsSingleValued() const { return m_nSingleValued == kYes; }
    BOOL IsPlaceHolder() const { return m_nPlaceHolder == kYes; }
    BOOL IsPlaceHolderOption() const { return m_nOption == kYes; }
    BOOL IsCalculation() const { return m_nCalculation == kYes; }
    const CString& GetName() const { return m_name; }
    const CString& GetPromptText() const { return m_promptText; }
    int GetDataType() const { return m_nDataType; }
    const ColumnList& GetBoundColumns() const { return m_bound; }

private:
    // Each answer is 0 (not set), 1 (yes) or 2 (no).
    static constexpr int kYes = 1;
    static constexpr int kNo = 2;
    static int Word(BOOL b) { return b ? kYes : kNo; }
    void SetAnswers(BOOL bDirect, BOOL bSingle, BOOL bPlaceHolder, BOOL bOption, BOOL bCalculation);

    CString m_name;
    CString m_promptText;
    int m_nDataType = 0;
    int m_nDirect = 0;
    int m_nSingleValued = 0;
    int m_nPlaceHolder = 0;
    int m_nOption = 0;
    int m_nCalculation = 0;
    ColumnList m_bound;
};

// The query columns made for each meta-query column while one write runs.
using QueryColumnsOfColumns = std::map<Column, std::vector<AtQCol*>>;
// The one query column made for each column that got a new one.
using ColumnPairs = std::map<Column, AtQCol*>;

// Makes the query columns for a meta-query that is not a template: one for
// each data column without a query column, one for each bound column of a
// placeholder whose template query column the map knows (patterned on it),
// one for each expansion of a calculated placeholder whose query column the
// map knows. Both maps keep the first entry made for a column.
class ReportQColVisitor : public ColumnVisitor {
public:
    explicit ReportQColVisitor(QueryColumnsOfColumns& queryColumns) : m_queryColumns(queryColumns) {}

    void VisitData(DataColumn& column) override;
    void VisitRef(RefColumn&) override {}
    void VisitSingle(SinglePlaceHolder& column) override;
    void VisitMultiple(MultiplePlaceHolder& column) override;
    void VisitCalc(CalcPlaceHolder& column) override;
    void VisitSQL(SQLColumn&) override {}

    // TRUE once a calculated placeholder was visited.
    virtual BOOL SawCalculation() const { return m_bSawCalculation; }
    void GetColumnPairs(ColumnPairs& pairs) const { pairs = m_pairs; }
    // Appends the query columns recorded for the column (none without an
    // entry).
    void GetQueryColumnsOf(const Column& column, std::vector<AtQCol*>& list) const;

protected:
    void Record(const Column& column, std::vector<AtQCol*> columns);
    void BindPlaceHolder(const Column& placeHolder, const ColumnList& bound);

    QueryColumnsOfColumns& m_queryColumns;
    ColumnPairs m_pairs;
    BYTE m_bSawCalculation = 0;
};

// Makes the query columns for a meta-query that edits a template: only for
// columns without a query column in the map, and only in the caller's map
// (a described query column for a placeholder).
class TemplateQColVisitor : public ReportQColVisitor {
public:
    explicit TemplateQColVisitor(QueryColumnsOfColumns& queryColumns) : ReportQColVisitor(queryColumns) {
        m_bSawCalculation = 0;
    }

    void VisitData(DataColumn& column) override;
    void VisitSingle(SinglePlaceHolder& column) override;
    void VisitMultiple(MultiplePlaceHolder& column) override;
    void VisitCalc(CalcPlaceHolder& column) override;

private:
    void MakePlain(const Column& column);
    void MakeDescribed(const Column& column);
};

// After a placeholder was bound (expand mode) or unbound (remove mode):
// every calculated placeholder it visits is expanded, or loses the
// expansions that use the placeholder, and keeps its grouping in step.
class CalcUpdateVisitor : public ColumnVisitor {
public:
    CalcUpdateVisitor(const Column& placeHolder, const Column& column, GroupingModel* pModel,
                      const MetaQueryColumnTable& columns);
    CalcUpdateVisitor(const Column& placeHolder, GroupingModel* pModel, const MetaQueryColumnTable& columns);

    void VisitData(DataColumn&) override {}
    void VisitRef(RefColumn&) override {}
    void VisitSingle(SinglePlaceHolder&) override {}
    void VisitMultiple(MultiplePlaceHolder&) override {}
    void VisitCalc(CalcPlaceHolder& column) override;
    void VisitSQL(SQLColumn&) override {}

private:
    Column m_placeHolder;
    Column m_column;
    int m_nMode;  // 1 expand, 0 remove
    GroupingModel* m_pModel;
    const MetaQueryColumnTable& m_columns;
};
