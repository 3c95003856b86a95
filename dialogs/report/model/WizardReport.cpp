#include "WizardReport.h"

#include <memory>
#include <set>

#include "AtExpr.h"
#include "AtExprReferenceTokens.h"
#include "AtExprStructuralTokens.h"
#include "AtExprTokenFactory.h"
#include "AtQCol.h"
#include "AtQRef.h"
#include "AtQuery.h"
#include "layout/model/AtFrame.h"
#include "layout/model/AtRepObj.h"

namespace {

constexpr const char* kPercentFormat = "0.00%";
constexpr int kNumberType = 2;

void InsertBatch(AtRepObj& report, AtFrame* pTarget, CObList& batch, const CString& format) {
    if (batch.IsEmpty()) return;
    report.AddColumnFrames(batch, pTarget, format, nullptr, FALSE);
    batch.RemoveAll();
}

// Each index names an item; seen collects them across the edges.
bool TakeEdge(const std::vector<std::size_t>& edge, std::size_t nItems, std::set<std::size_t>& seen) {
    for (std::size_t nIndex : edge)
        if (nIndex >= nItems || !seen.insert(nIndex).second) return false;
    return true;
}

bool CheckCrosstabEdges(const WizardReportChoices& choices, std::string& why) {
    if (!choices.grouped.empty()) {
        why = "a crosstab groups by its row edge, not by list groups";
        return false;
    }
    if (choices.rows.empty() || choices.columns.empty() || choices.cells.empty()) {
        why = "a crosstab needs a row, a column and a cell item";
        return false;
    }
    std::set<std::size_t> seen;
    const std::size_t nItems = choices.items.size();
    if (!TakeEdge(choices.rows, nItems, seen) || !TakeEdge(choices.columns, nItems, seen) ||
        !TakeEdge(choices.cells, nItems, seen)) {
        why = "a crosstab edge names an item that is not chosen or is on another edge";
        return false;
    }
    if (seen.size() != nItems) {
        why = "a chosen item is on no crosstab edge";
        return false;
    }
    return true;
}

void EdgeColumns(const std::vector<std::size_t>& edge, const std::vector<AtQCol*>& added, CObList& list) {
    for (std::size_t nIndex : edge) list.AddTail(added[nIndex]);
}

// The new columns go from the query again, when the pivot was refused.
void DropAdded(AtQuery& query, std::vector<AtQCol*>& added) {
    for (AtQCol* pColumn : added) {
        query.RemoveColumn(pColumn);
        delete pColumn;
    }
    added.clear();
    query.Invalidate(FALSE);
}

// The report's query becomes a crosstab of the added columns; its frame
// follows with one column frame per crosstab column. Summaries at every
// level, as the wizard's two summary options start.
bool PivotWizardColumns(AtRepObj& report, const WizardReportChoices& choices, std::vector<AtQCol*>& added,
                        std::string& why) {
    CObList rows, columnItems, cells;
    EdgeColumns(choices.rows, added, rows);
    EdgeColumns(choices.columns, added, columnItems);
    EdgeColumns(choices.cells, added, cells);
    AtQuery* pQuery = report.GetQueryOfMediator();
    // The pivot sums the cells over the groups of both edges: the column
    // edge is grouped first, then the row edge.
    if (pQuery != nullptr) {
        int nLevel = 0;
        for (const auto* pEdge : {&choices.columns, &choices.rows})
            for (std::size_t nIndex : *pEdge) pQuery->GroupColumn(added[nIndex], nLevel++, TRUE);
        // The inner query gives one value per row and column heading: each
        // cell item summed up (counted, when it is no number) for the groups.
        for (std::size_t nIndex : choices.cells) {
            AtExpr* pItem = choices.items[nIndex];
            auto* pExpr = new AtExpr(AtExpr::KindCalculation);
            pExpr->SetName(pItem->GetName());
            pExpr->AddToken(CreateExprToken(pItem->GetDataType() == kNumberType ? TokId::Sum : TokId::Count));
            pExpr->AddToken(new AtExprLeftParenthesis);
            pExpr->AddToken(new AtExprAtValue(new AtQCatRef(pItem)));
            pExpr->AddToken(new AtExprRightParenthesis);
            pExpr->AddToken(new AtExprBreakFor);
            bool bFirst = true;
            for (const auto* pEdge : {&choices.columns, &choices.rows})
                for (std::size_t nGroup : *pEdge) {
                    if (!bFirst) pExpr->AddToken(new AtExprComma);
                    bFirst = false;
                    pExpr->AddToken(new AtExprAtValue(new AtQRef(added[nGroup])));
                }
            pExpr->Parse();
            added[nIndex]->SetExpression(pExpr, TRUE);
        }
        pQuery->Invalidate(FALSE);
    }
    report.InsertQueryColumns(columnItems, &cells, &rows, 1, 1, FALSE);
    pQuery = report.GetQueryOfMediator();
    if (pQuery == nullptr || !pQuery->IsXtabQuery()) {
        if (pQuery != nullptr) DropAdded(*pQuery, added);
        why = "the chosen items cannot be made into a crosstab";
        return false;
    }
    return true;
}

}  // namespace

bool CheckWizardChoices(const WizardReportChoices& choices, std::string& why) {
    if (choices.items.empty()) {
        why = "no catalog item was chosen";
        return false;
    }
    for (const AtExpr* pItem : choices.items)
        if (pItem == nullptr) {
            why = "a chosen catalog item is missing";
            return false;
        }
    std::set<std::size_t> seen;
    for (std::size_t nIndex : choices.grouped) {
        if (nIndex >= choices.items.size() || !seen.insert(nIndex).second) {
            why = "a grouped column is not one of the chosen items";
            return false;
        }
    }
    if (choices.nKind == WizardReportChoices::Crosstab) return CheckCrosstabEdges(choices, why);
    return true;
}

bool AddWizardColumns(AtQuery& query, const WizardReportChoices& choices, std::vector<AtQCol*>& added,
                      std::string& why) {
    added.clear();
    if (!CheckWizardChoices(choices, why)) return false;
    // Every item is parsed before the query changes, so a refusal leaves it whole.
    std::vector<std::unique_ptr<AtExpr>> expressions;
    for (AtExpr* pItem : choices.items) {
        auto pExpr = std::make_unique<AtExpr>(new AtQCatRef(pItem), nullptr, pItem->GetName(), 0);
        if (!pExpr->Parse()) {
            why = std::string("the item ") + pItem->GetName().GetString() + " does not parse";
            return false;
        }
        expressions.push_back(std::move(pExpr));
    }
    for (auto& pExpr : expressions) {
        auto* pColumn = new AtQCol(pExpr.release());
        query.AddColumn(pColumn, -1, FALSE, FALSE);
        pColumn->AddPlacement(0, nullptr);
        added.push_back(pColumn);
    }
    int nLevel = 0;
    for (std::size_t nIndex : choices.grouped) query.GroupColumn(added[nIndex], nLevel++, TRUE);
    query.Invalidate(FALSE);
    return true;
}

bool LayOutWizardColumns(AtRepObj& report, const std::vector<AtQCol*>& added, std::string& why) {
    AtFrame* pTarget = report.GetInsertTarget();
    if (pTarget == nullptr) pTarget = report.GetDataFrame();
    if (pTarget == nullptr) {
        why = "the report has no frame to take the columns";
        return false;
    }
    // Runs of equal format, in column order: a percentage gets its own format.
    CObList batch;
    CString format;
    for (AtQCol* pColumn : added) {
        const CString wanted = pColumn->HasPercentage() ? CString(kPercentFormat) : CString();
        if (wanted != format) {
            InsertBatch(report, pTarget, batch, format);
            format = wanted;
        }
        batch.AddTail(pColumn);
    }
    InsertBatch(report, pTarget, batch, format);
    return true;
}

bool BuildWizardReport(AtRepObj& report, const WizardReportChoices& choices, std::vector<AtQCol*>& added,
                       std::string& why) {
    AtQuery* pQuery = report.GetQueryOfMediator();
    if (pQuery == nullptr) {
        why = "the report has no query";
        return false;
    }
    if (report.GetInsertTarget() == nullptr && report.GetDataFrame() == nullptr) {
        why = "the report has no frame to take the columns";
        return false;
    }
    // The placeholders a template left in the query, which the chosen columns replace.
    CObList placeholders;
    for (POSITION pos = pQuery->GetColumnList().GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(pQuery->GetColumnList().GetNext(pos));
        if (pColumn->IsDescribedColumn()) placeholders.AddTail(pColumn);
    }
    const bool bCrosstab = choices.nKind == WizardReportChoices::Crosstab;
    if (!AddWizardColumns(*pQuery, choices, added, why)) return false;
    // A crosstab's frames come with the pivot, made from the crosstab's columns.
    if (!bCrosstab && !LayOutWizardColumns(report, added, why)) return false;
    // Their frames go first, while the columns they show still exist.
    if (!placeholders.IsEmpty()) report.RemoveQueryColumns(placeholders);
    for (POSITION pos = placeholders.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(placeholders.GetNext(pos));
        pQuery->RemoveColumn(pColumn);
        delete pColumn;
    }
    pQuery->Invalidate(FALSE);
    return !bCrosstab || PivotWizardColumns(report, choices, added, why);
}
