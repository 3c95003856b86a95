/*
 * Visitors that classify meta-query columns, make their query columns and keep calculated
 * placeholders up to date. Control arrives through Column::Accept, which picks the visit method
 * for the body's kind. ReportQColVisitor and TemplateQColVisitor ask the shared ColumnMap which
 * query column an id already has, and file what they make in a map the caller owns, so results
 * outlive the visitor. TemplateQColVisitor runs a ColumnInfoVisitor on a placeholder to describe
 * it. CalcUpdateVisitor makes no query columns: it changes expansions first and updates the
 * grouping afterwards.
 */
#include "ColumnVisitors.h"

#include "AtExpr.h"
#include "AtQCol.h"
#include "ColumnKinds.h"
#include "ColumnMaking.h"
#include "ColumnMap.h"
#include "GroupingModel.h"

// ---------------------------------------------------------------- ColumnInfoVisitor

void ColumnInfoVisitor::SetAnswers(BOOL bDirect, BOOL bSingle, BOOL bPlaceHolder, BOOL bOption, BOOL bCalculation) {
    // Word turns TRUE into 1 and FALSE into 2, while 0 stays for a visitor that has visited
    // nothing. The Is... getters compare with 1, so both "no" and "not set" read as FALSE.
    m_nDirect = Word(bDirect);
    m_nSingleValued = Word(bSingle);
    m_nPlaceHolder = Word(bPlaceHolder);
    m_nOption = Word(bOption);
    m_nCalculation = Word(bCalculation);
}

void ColumnInfoVisitor::VisitData(DataColumn& column) {
    m_name = column.GetName();
    m_promptText.Empty();
    // Type 0 stands for a column without an expression; callers have to expect it.
    m_nDataType = column.GetExpression() != nullptr ? column.GetExpression()->GetDataType() : 0;
    SetAnswers(TRUE, TRUE, FALSE, FALSE, FALSE);
}

void ColumnInfoVisitor::VisitRef(RefColumn& column) {
    m_name = column.GetName();
    m_promptText.Empty();
    m_nDataType = column.GetExpression()->GetDataType();
    SetAnswers(FALSE, TRUE, FALSE, FALSE, FALSE);
}

void ColumnInfoVisitor::VisitSingle(SinglePlaceHolder& column) {
    m_name = column.GetName();
    m_promptText = column.GetPromptText();
    m_nDataType = column.GetDataType();
    SetAnswers(column.IsDirect(), TRUE, TRUE, column.IsOption(), FALSE);
    column.GetBoundColumns(m_bound);
}

void ColumnInfoVisitor::VisitMultiple(MultiplePlaceHolder& column) {
    m_name = column.GetName();
    m_promptText = column.GetPromptText();
    m_nDataType = column.GetDataType();
    SetAnswers(column.IsDirect(), FALSE, TRUE, column.IsOption(), FALSE);
    column.GetBoundColumns(m_bound);
}

void ColumnInfoVisitor::VisitCalc(CalcPlaceHolder& column) {
    m_name = column.GetName();
    m_promptText.Empty();
    m_nDataType = column.GetExpression() != nullptr ? column.GetExpression()->GetDataType() : 0;
    // The last column the calculation refers to decides direct and single.
    BOOL bDirect = FALSE;
    BOOL bSingle = FALSE;
    ColumnList refs;
    CollectColumnReferences(column.GetExpression(), refs);
    // Each reference gets a visitor of its own, so a reference that is itself a calculation is
    // resolved by recursion. With refs of a direct column followed by an indirect one, bDirect
    // goes TRUE, then FALSE, and FALSE is recorded. Without references both answers stay FALSE.
    for (const Column& ref : refs) {
        const ColumnInfoVisitor inner(ref);
        bDirect = inner.IsDirectColumn();
        bSingle = inner.IsSingleValued();
    }
    SetAnswers(bDirect, bSingle, FALSE, FALSE, TRUE);
    column.GetBoundColumns(m_bound);
}

void ColumnInfoVisitor::VisitSQL(SQLColumn& column) {
    m_name = column.GetName();
    m_promptText.Empty();
    m_nDataType = 0;
    SetAnswers(TRUE, TRUE, FALSE, FALSE, FALSE);
}

// ---------------------------------------------------------------- ReportQColVisitor

void ReportQColVisitor::Record(const Column& column, std::vector<AtQCol*> columns) {
    m_queryColumns.emplace(column, std::move(columns));
}

// Appends without clearing, so a caller can gather the query columns of several columns in one
// list.
void ReportQColVisitor::GetQueryColumnsOf(const Column& column, std::vector<AtQCol*>& list) const {
    const auto it = m_queryColumns.find(column);
    if (it != m_queryColumns.end()) list.insert(list.end(), it->second.begin(), it->second.end());
}

void ReportQColVisitor::VisitData(DataColumn& body) {
    const Column column(&body);
    // A column the map already knows gets neither a new query column nor an entry, so
    // GetQueryColumnsOf adds nothing for it after this visit.
    if (ColumnMap::Instance().GetItem(column.GetId()) != nullptr) return;
    AtQCol* pNew = MakeQueryColumn(column, nullptr);
    Record(column, {pNew});
    m_pairs.emplace(column, pNew);
}

// Replaces a placeholder's template query column by one query column for each bound column. A
// placeholder with three bound columns gives one record of three query columns under the
// placeholder, and a pair for each bound column. Without a template or bound columns nothing is
// recorded.
void ReportQColVisitor::BindPlaceHolder(const Column& placeHolder, const ColumnList& bound) {
    AtQCol* pTemplate = ColumnMap::Instance().GetItem(placeHolder.GetId());
    if (pTemplate == nullptr || bound.empty()) return;
    std::vector<AtQCol*> made;
    for (const Column& column : bound) {
        AtQCol* pNew = MakeQueryColumn(column, pTemplate);
        // The new query column stands for one actual column, so it must not be marked indirect or
        // multi-valued, whatever the template it is patterned on says.
        pNew->SetIndirect(FALSE);
        pNew->SetMultiValued(FALSE);
        pNew->SetTemplateColumn(pTemplate);
        made.push_back(pNew);
        // A column bound to two placeholders keeps its first pair, though the record of each
        // placeholder lists its own query column.
        m_pairs.emplace(column, pNew);
    }
    Record(placeHolder, std::move(made));
}

void ReportQColVisitor::VisitSingle(SinglePlaceHolder& body) {
    ColumnList bound;
    body.GetBoundColumns(bound);
    BindPlaceHolder(Column(&body), bound);
}

void ReportQColVisitor::VisitMultiple(MultiplePlaceHolder& body) {
    ColumnList bound;
    body.GetBoundColumns(bound);
    BindPlaceHolder(Column(&body), bound);
}

void ReportQColVisitor::VisitCalc(CalcPlaceHolder& body) {
    // Set before the early return, so SawCalculation also answers TRUE when the map has no
    // template and nothing is made.
    m_bSawCalculation = 1;
    const Column column(&body);
    AtQCol* pTemplate = ColumnMap::Instance().GetItem(column.GetId());
    if (pTemplate == nullptr) return;
    std::vector<AtQCol*> made;
    for (const Column& expansion : body.GetExpansions()) {
        AtQCol* pNew = MakeQueryColumn(expansion, pTemplate);
        pNew->SetTemplateColumn(pTemplate);
        made.push_back(pNew);
        m_pairs.emplace(expansion, pNew);
    }
    // Unlike BindPlaceHolder, this also records a placeholder without expansions, with an empty
    // list.
    Record(column, std::move(made));
}

// ---------------------------------------------------------------- TemplateQColVisitor

void TemplateQColVisitor::MakePlain(const Column& column) {
    if (ColumnMap::Instance().GetItem(column.GetId()) != nullptr) return;
    // Goes into the caller's map but not into m_pairs, so GetColumnPairs gives an empty result
    // after a template pass.
    Record(column, {MakeQueryColumn(column, nullptr)});
}

void TemplateQColVisitor::MakeDescribed(const Column& column) {
    if (ColumnMap::Instance().GetItem(column.GetId()) != nullptr) return;
    const ColumnInfoVisitor info(column);
    AtQCol* pNew = MakeDescribedQueryColumn(info.GetDataType(), info.GetName(), info.GetPromptText());
    // The query column keeps the opposite sense of the visitor's answers: a multiple placeholder
    // answers IsSingleValued FALSE and so becomes multi-valued.
    pNew->SetIndirect(!info.IsDirectColumn());
    pNew->SetMultiValued(!info.IsSingleValued());
    pNew->SetPlaceholderOption(info.IsPlaceHolderOption());
    Record(column, {pNew});
}

void TemplateQColVisitor::VisitData(DataColumn& body) { MakePlain(Column(&body)); }

void TemplateQColVisitor::VisitCalc(CalcPlaceHolder& body) {
    m_bSawCalculation = 1;
    MakePlain(Column(&body));
}

void TemplateQColVisitor::VisitSingle(SinglePlaceHolder& body) { MakeDescribed(Column(&body)); }

void TemplateQColVisitor::VisitMultiple(MultiplePlaceHolder& body) { MakeDescribed(Column(&body)); }

// ---------------------------------------------------------------- CalcUpdateVisitor

CalcUpdateVisitor::CalcUpdateVisitor(const Column& placeHolder, const Column& column, GroupingModel* pModel,
                                     const MetaQueryColumnTable& columns)
    : m_placeHolder(placeHolder), m_column(column), m_nMode(1), m_pModel(pModel), m_columns(columns) {}

// Remove mode. The table is held by reference and must outlive the visitor; the model may be null,
// which VisitCalc checks before it refreshes it.
CalcUpdateVisitor::CalcUpdateVisitor(const Column& placeHolder, GroupingModel* pModel,
                                     const MetaQueryColumnTable& columns)
    : m_placeHolder(placeHolder), m_column(placeHolder), m_nMode(0), m_pModel(pModel), m_columns(columns) {}

void CalcUpdateVisitor::VisitCalc(CalcPlaceHolder& column) {
    if (m_nMode == 1) {
        column.Expand();
    } else {
        // RemoveExpansionsUsing fills the change set, and the model takes in those removals before
        // UpdateGrouping works on it.
        ColumnChangeSet changes;
        column.RemoveExpansionsUsing(m_placeHolder, changes);
        if (m_pModel != nullptr) m_pModel->Refresh(changes);
    }
    column.UpdateGrouping(m_pModel, m_columns);
}
