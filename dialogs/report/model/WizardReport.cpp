#include "WizardReport.h"

#include <algorithm>
#include <memory>
#include <set>

#include "AtExpr.h"
#include "AtExprReferenceTokens.h"
#include "AtExprStructuralTokens.h"
#include "AtExprTokenFactory.h"
#include "AtQCol.h"
#include "AtQRef.h"
#include "AtPowerQuery.h"
#include "AtQuery.h"
#include "CrosstabQueryColumns.h"
#include "Cloning.h"
#include "DetailSpec.h"
#include "catalog/model/AtFolder.h"
#include "GdiDefs.h"
#include "layout/model/AtFrame.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtRepObj.h"
#include "layout/props/AtAlign.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/xtab/AtXtabQuery.h"
#include "view/commands/CrosstabSubtotalCells.h"

namespace {

constexpr const char* kPercentFormat = "0.00%";
constexpr int kNumberType = 2;
// In-memory copies that stay in this process.
constexpr int kCloneInProcess = 2;
// A total's text frame: a line of a footer, wide enough for a sum.
constexpr SIZE kTotalSize{400, 50};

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
// columns[i] is the query column of item i (its own, or the placeholder it
// filled); added the plain items' new columns, which go again on a refusal.
bool PivotWizardColumns(AtRepObj& report, const WizardReportChoices& choices, const std::vector<AtQCol*>& columns,
                        std::vector<AtQCol*>& added, std::string& why) {
    CObList rows, columnItems, cells;
    EdgeColumns(choices.rows, columns, rows);
    EdgeColumns(choices.columns, columns, columnItems);
    EdgeColumns(choices.cells, columns, cells);
    AtQuery* pQuery = report.GetQueryOfMediator();
    // The pivot sums the cells over the groups of both edges: the column
    // edge is grouped first, then the row edge.
    if (pQuery != nullptr) {
        int nLevel = 0;
        for (const auto* pEdge : {&choices.columns, &choices.rows})
            for (std::size_t nIndex : *pEdge) pQuery->GroupColumn(columns[nIndex], nLevel++, TRUE);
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
                    pExpr->AddToken(new AtExprAtValue(new AtQRef(columns[nGroup])));
                }
            pExpr->Parse();
            columns[nIndex]->SetExpression(pExpr, TRUE);
        }
        pQuery->Invalidate(FALSE);
    }
    // The column edge is the one added to the grouping, the row edge the
    // one kept: summaries at the kept level sum each row over the column
    // edge, those at the added level each column over the rows.
    report.InsertQueryColumns(columnItems, &cells, &rows, choices.bColumnSummary ? 1 : 0, choices.bRowSummary ? 1 : 0,
                              FALSE);
    pQuery = report.GetQueryOfMediator();
    if (pQuery == nullptr || !pQuery->IsXtabQuery()) {
        if (pQuery != nullptr) DropAdded(*pQuery, added);
        why = "the chosen items cannot be made into a crosstab";
        return false;
    }
    // Each column summed over the rows: the totals row in the list's
    // footer, one total under each column the pivot made of a cell (the
    // cells ask for it by their row-overall switch, which the column
    // summary sets).
    auto* pCrosstab = dynamic_cast<AtXtabQuery*>(pQuery);
    auto* pList = dynamic_cast<AtListFr*>(report.GetDataFrame());
    if (choices.bColumnSummary && pCrosstab != nullptr && pList != nullptr && pList->HasColumns())
        RebuildCrosstabSubtotalCells(*pList, *pCrosstab);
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

namespace {

// The sum of the column's catalog item over the groups (none: the whole
// report). The item itself is summed: a sum of the query's own column would
// be a running sum.
AtQCol* AddSum(AtQuery& query, AtQCol& column, AtExpr& item, const std::vector<AtQCol*>& groups) {
    auto* pExpr = new AtExpr(AtExpr::KindCalculation);
    CString name = CString("Sum of ") + column.GetName();
    for (AtQCol* pGroup : groups) name += CString(" by ") + pGroup->GetName();
    pExpr->SetName(name);
    pExpr->AddToken(CreateExprToken(TokId::Sum));
    pExpr->AddToken(new AtExprLeftParenthesis);
    pExpr->AddToken(new AtExprAtValue(new AtQCatRef(&item)));
    pExpr->AddToken(new AtExprRightParenthesis);
    if (!groups.empty()) pExpr->AddToken(new AtExprBreakFor);
    for (std::size_t n = 0; n < groups.size(); ++n) {
        if (n > 0) pExpr->AddToken(new AtExprComma);
        pExpr->AddToken(new AtExprAtValue(new AtQRef(groups[n])));
    }
    pExpr->Parse();
    auto* pSum = new AtQCol(pExpr);
    query.AddColumn(pSum, -1, FALSE, FALSE);
    return pSum;
}

// A total that ends where its column's cells end: the column's widths are
// not known yet (new columns grow to their values when they are shown), so
// the footer places it by its alignment to the column each time it is laid
// out, and a widened column takes its totals along.
AtTextFr* TotalUnder(AtRepObj& columnBody, AtQCol* pSum) {
    auto* pTotal = new AtTextFr(SIZE{std::max<int>(columnBody.GetWidth(), kTotalSize.cx), kTotalSize.cy},
                                ReportQColMediator(pSum), FALSE);
    pTotal->SetAlignment(DT_RIGHT);
    AtAlign align;
    align.Set(ALIGN_HORZ_RIGHT, ALIGN_REF_OBJECT, &columnBody, 0, 0);
    pTotal->SetAlign(align);
    return pTotal;
}

// Under each summed column of the list: its sum in the footer of each
// group (made when missing), over that group and the groups around it, and
// its sum over the report in the list's footer.
void AddNumberTotals(AtRepObj& report, const WizardReportChoices& choices, const std::vector<AtQCol*>& added) {
    const std::vector<AtRepObj*> targets = WizardSumTargets(report, choices);
    auto* pList = dynamic_cast<AtListFr*>(report.GetDataFrame());
    AtQuery* pQuery = report.GetQueryOfMediator();
    if (targets.empty() || pList == nullptr || pQuery == nullptr) return;
    CObList grouped;
    pQuery->GetGroupedColumns(grouped);
    std::vector<AtQCol*> groups;
    for (POSITION pos = grouped.GetHeadPosition(); pos != nullptr;) groups.push_back(static_cast<AtQCol*>(grouped.GetNext(pos)));
    for (AtRepObj* pBody : targets) {
        QMedList columns;
        pBody->CollectColumnMediators(columns, FALSE, 0);
        AtQCol* pColumn = columns.MediatorAt(columns.GetHeadPosition())->GetQCol();
        const auto found = std::find(added.begin(), added.end(), pColumn);
        if (pColumn == nullptr || found == added.end()) continue;
        AtExpr& item = *choices.items[static_cast<std::size_t>(found - added.begin())];
        // Each group's footer, innermost first (each made when missing),
        // then the list's footer.
        for (std::size_t n = groups.size(); n > 0; --n) {
            const ReportQColMediator level(groups[n - 1]);
            if (pList->FindGroupFrameFor(level, FALSE) == nullptr) pList->AddGroupFrame(level, FALSE);
            AtFormFr* pBand = pList->FindGroupFrameFor(level, FALSE);
            if (pBand == nullptr) continue;
            AtQCol* pSum = AddSum(*pQuery, *pColumn, item,
                                  std::vector<AtQCol*>(groups.begin(), groups.begin() + static_cast<long>(n)));
            pBand->AddChild(TotalUnder(*pBody, pSum), SIZE{0, 0});
        }
        if (pList->GetFooterObject() == nullptr) pList->CreateFooterBand();
        if (AtFormFr* pFooter = pList->GetFooterObject())
            pFooter->AddChild(TotalUnder(*pBody, AddSum(*pQuery, *pColumn, item, {})), SIZE{0, 0});
    }
    pQuery->Invalidate(FALSE);
}

// A new catalog-item expression for a column; null when it does not parse.
std::unique_ptr<AtExpr> ItemExpression(AtExpr& item) {
    auto pExpr = std::make_unique<AtExpr>(new AtQCatRef(&item), nullptr, item.GetName(), 0);
    if (!pExpr->Parse()) return nullptr;
    return pExpr;
}

INT_PTR IndexOfColumn(AtQuery& query, const AtQCol* pColumn) {
    INT_PTR n = 0;
    for (POSITION pos = query.GetColumnList().GetHeadPosition(); pos != nullptr; ++n)
        if (query.GetColumnList().GetNext(pos) == pColumn) return n;
    return -1;
}

// The objects of each placeholder that took several columns give way to
// one copy per column, in order, where the placeholder's stood.
void FanOutSeveral(AtRepObj& report, const std::vector<std::pair<AtQCol*, std::vector<AtQCol*>>>& several) {
    auto* pReport = dynamic_cast<AtRepFr*>(report.GetReportFrame());
    if (pReport == nullptr) return;
    std::vector<std::unique_ptr<ReportQColMediator>> mediators;
    ReportColumnFanOut map;
    for (const auto& [pPlaceholder, columns] : several) {
        if (columns.size() < 2) continue;
        mediators.push_back(std::make_unique<ReportQColMediator>(pPlaceholder));
        const ReportQColMediator* pKey = mediators.back().get();
        for (AtQCol* pColumn : columns) {
            mediators.push_back(std::make_unique<ReportQColMediator>(pColumn));
            map[pKey].push_back(mediators.back().get());
        }
    }
    pReport->FanOutColumns(map);
}

bool IsColumnOf(AtQuery& query, const AtQCol* pColumn) {
    for (POSITION pos = query.GetColumnList().GetHeadPosition(); pos != nullptr;)
        if (query.GetColumnList().GetNext(pos) == pColumn) return true;
    return false;
}

// The bindings split the items: the first item of each placeholder fills
// it (filling[i] names the placeholder), and so does every further item of
// a placeholder that takes several columns; every other item is a plain
// column. FALSE with the reason for a binding the query cannot take.
bool SplitBindings(AtQuery& query, const WizardReportChoices& choices, std::vector<AtQCol*>& filling,
                   std::string& why) {
    filling.assign(choices.items.size(), nullptr);
    std::set<AtQCol*> filled;
    for (const WizardReportChoices::Binding& binding : choices.bindings) {
        if (binding.nItem >= choices.items.size() || binding.pPlaceholder == nullptr ||
            !binding.pPlaceholder->IsDescribedColumn() || !IsColumnOf(query, binding.pPlaceholder)) {
            why = "a placeholder binding names no placeholder of the report's query or no chosen item";
            return false;
        }
        if (!PlaceholderTakes(*binding.pPlaceholder, *choices.items[binding.nItem])) {
            why = std::string("the placeholder ") + binding.pPlaceholder->GetName().GetString() +
                  " does not take an item of that type";
            return false;
        }
        if (filled.insert(binding.pPlaceholder).second || binding.pPlaceholder->IsMultiValued())
            filling[binding.nItem] = binding.pPlaceholder;
    }
    return true;
}

// The choices without the items that fill placeholders; group indexes
// follow, and index[i] is item i's among them (SIZE_MAX for a filling
// one). A crosstab's plain items are added as a list's: the pivot takes
// the edges over every item.
WizardReportChoices PlainChoices(const WizardReportChoices& choices, const std::vector<AtQCol*>& filling,
                                 std::vector<std::size_t>& index) {
    WizardReportChoices plain = choices;
    plain.items.clear();
    plain.grouped.clear();
    plain.bindings.clear();
    if (plain.nKind == WizardReportChoices::Crosstab) {
        plain.nKind = WizardReportChoices::List;
        plain.rows.clear();
        plain.columns.clear();
        plain.cells.clear();
    }
    index.assign(choices.items.size(), SIZE_MAX);
    for (std::size_t n = 0; n < choices.items.size(); ++n)
        if (filling[n] == nullptr) {
            index[n] = plain.items.size();
            plain.items.push_back(choices.items[n]);
        }
    for (std::size_t nGroup : choices.grouped)
        if (nGroup < index.size() && index[nGroup] != SIZE_MAX) plain.grouped.push_back(index[nGroup]);
    return plain;
}

// The calculations of the query that compute from the column (not the
// column itself, nor a placeholder), in column order.
std::vector<AtQCol*> CalculationsFrom(AtQuery& query, const AtQCol* pColumn) {
    std::vector<AtQCol*> calculations;
    for (POSITION pos = query.GetColumnList().GetHeadPosition(); pos != nullptr;) {
        auto* pCandidate = static_cast<AtQCol*>(query.GetColumnList().GetNext(pos));
        const AtExpr* pExpr = pCandidate->GetExpression();
        if (pCandidate == pColumn || pCandidate->IsDescribedColumn() || pExpr == nullptr ||
            pExpr->GetKind() != AtExpr::KindCalculation || !pCandidate->RefersToColumn(pColumn))
            continue;
        calculations.push_back(pCandidate);
    }
    return calculations;
}

// The name of a calculation made for a placeholder's item: every
// occurrence of the placeholder's name replaced by the item's ("Total X"
// of X bound to Sales is "Total Sales").
CString RenamedFor(const CString& name, const CString& placeholderName, const CString& itemName) {
    CString renamed = name;
    if (!placeholderName.IsEmpty()) renamed.Replace(placeholderName.GetString(), itemName.GetString());
    return renamed;
}

// A filled placeholder's columns, one per item bound to it (the first is
// the placeholder itself), with the items' names.
struct FilledPlaceholder {
    AtQCol* pPlaceholder = nullptr;
    CString name;  // the placeholder's, before it was filled
    std::vector<AtQCol*> columns;
    std::vector<CString> itemNames;
};

// The calculations that compute from a filled placeholder follow its items:
// each is renamed for the first item, and a copy computing from each further
// item's column (renamed for that item) follows it in the query; fanned
// receives each calculation with its copies, for the layout.
void FollowFilledPlaceholders(AtQuery& query, const std::vector<FilledPlaceholder>& filled,
                              std::vector<std::pair<AtQCol*, std::vector<AtQCol*>>>& fanned) {
    for (const FilledPlaceholder& placeholder : filled) {
        for (AtQCol* pCalculation : CalculationsFrom(query, placeholder.pPlaceholder)) {
            const CString name = pCalculation->GetName();
            std::vector<AtQCol*> copies{pCalculation};
            pCalculation->SetName(RenamedFor(name, placeholder.name, placeholder.itemNames.front()));
            for (size_t n = 1; n < placeholder.columns.size(); ++n) {
                auto* pCopy = new AtQCol(CloneAs<AtExpr>(pCalculation->GetExpression(), kCloneInProcess));
                pCopy->GetExpression()->ReplaceColumnReference(placeholder.pPlaceholder, placeholder.columns[n]);
                pCopy->SetName(RenamedFor(name, placeholder.name, placeholder.itemNames[n]));
                pCopy->SetTemplateColumn(pCalculation);
                query.AddColumn(pCopy, static_cast<int>(IndexOfColumn(query, copies.back())) + 1, FALSE, FALSE);
                copies.push_back(pCopy);
            }
            fanned.push_back({pCalculation, copies});
        }
    }
}

// The placeholders left unfilled, with every calculation that computes from
// them (directly or through another): none of them can be computed.
std::vector<AtQCol*> UnfilledWithTheirCalculations(AtQuery& query) {
    std::vector<AtQCol*> going = PlaceholderColumns(query);
    for (size_t n = 0; n < going.size(); ++n)
        for (AtQCol* pCalculation : CalculationsFrom(query, going[n]))
            if (std::find(going.begin(), going.end(), pCalculation) == going.end()) going.push_back(pCalculation);
    return going;
}

// A crosstab's report back on its inner query, whose columns go with their
// frames (a template's placeholders stay): the wizard's edges make the
// crosstab anew.
bool RevertToBareInnerQuery(AtRepObj& report, AtQuery*& pQuery, std::string& why) {
    CObList none;
    report.InsertQueryColumns(none, nullptr, nullptr, 1, 0, FALSE);
    pQuery = report.GetQueryOfMediator();
    if (pQuery == nullptr || pQuery->IsXtabQuery()) {
        why = "the report's crosstab does not give back its inner query";
        return false;
    }
    CObList old;
    for (POSITION pos = pQuery->GetColumnList().GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(pQuery->GetColumnList().GetNext(pos));
        if (!pColumn->IsDescribedColumn()) old.AddTail(pColumn);
    }
    if (old.IsEmpty()) return true;
    report.RemoveQueryColumns(old);
    // A calculation goes before what it computes from.
    for (POSITION pos = old.GetTailPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(old.GetPrev(pos));
        pQuery->RemoveColumn(pColumn);
        delete pColumn;
    }
    pQuery->Invalidate(FALSE);
    return true;
}

}  // namespace

AtExpr* CatalogItemOfColumn(const AtQCol& column, AtCatList& catalog) {
    const AtExpr* pExpr = column.GetExpression();
    if (pExpr == nullptr) return nullptr;
    for (const AtExprToken* pToken : pExpr->GetTokens()) {
        auto* pRef = dynamic_cast<AtQCatRef*>(pToken != nullptr ? pToken->GetReferencedValue() : nullptr);
        if (pRef == nullptr) continue;
        AtNode* pFound = pRef->GetID().IsNull() ? nullptr : catalog.FindValueByID(pRef->GetID());
        if (pFound == nullptr && !pRef->GetStoredPath().IsEmpty())
            pFound = catalog.FindByName(pRef->GetStoredPath().GetString(), RUNTIME_CLASS(AtValue));
        return dynamic_cast<AtExpr*>(pFound);
    }
    return nullptr;
}

bool CrosstabEdgeItems(AtQuery& query, AtCatList& catalog, std::array<std::vector<AtExpr*>, 3>& edges) {
    for (auto& edge : edges) edge.clear();
    auto* pCrosstab = dynamic_cast<AtXtabQuery*>(&query);
    if (pCrosstab == nullptr) return false;
    const auto take = [&](const AtQCol* pColumn, std::vector<AtExpr*>& edge) {
        if (pColumn == nullptr) return;
        if (AtExpr* pItem = CatalogItemOfColumn(*pColumn, catalog)) edge.push_back(pItem);
    };
    for (POSITION pos = pCrosstab->GetRowItems().GetHeadPosition(); pos != nullptr;)
        take(static_cast<AtQCol*>(pCrosstab->GetRowItems().GetNext(pos)), edges[0]);
    for (POSITION pos = pCrosstab->GetColumnItems().GetHeadPosition(); pos != nullptr;)
        take(static_cast<AtQCol*>(pCrosstab->GetColumnItems().GetNext(pos)), edges[1]);
    std::set<const AtQCol*> onEdges;
    for (const CObList* pEdge : {&pCrosstab->GetRowItems(), &pCrosstab->GetColumnItems()})
        for (POSITION pos = pEdge->GetHeadPosition(); pos != nullptr;) onEdges.insert(static_cast<AtQCol*>(pEdge->GetNext(pos)));
    for (POSITION pos = pCrosstab->GetCellSpecs().GetHeadPosition(); pos != nullptr;)
        if (auto* pSpec = dynamic_cast<DetailSpec*>(pCrosstab->GetCellSpecs().GetNext(pos))) {
            take(pSpec->GetColumn(), edges[2]);
            onEdges.insert(pSpec->GetColumn());
        }
    // The inner query's other columns are cells too, unless their item is
    // placed already: the rebuild keeps what the crosstab computed.
    AtQuery* pInner = pCrosstab->GetInnerQuery();
    if (pInner == nullptr) return true;
    const auto placed = [&](const AtExpr* pItem) {
        return std::any_of(edges.begin(), edges.end(), [pItem](const std::vector<AtExpr*>& edge) {
            return std::find(edge.begin(), edge.end(), pItem) != edge.end();
        });
    };
    for (POSITION pos = pInner->GetColumnList().GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(pInner->GetColumnList().GetNext(pos));
        if (onEdges.count(pColumn) != 0) continue;
        if (AtExpr* pItem = CatalogItemOfColumn(*pColumn, catalog); pItem != nullptr && !placed(pItem))
            edges[2].push_back(pItem);
    }
    return true;
}

bool CrosstabSummaryStates(AtQuery& query, std::size_t nRows, std::size_t nColumns, WizardSummaryStates& states) {
    auto* pCrosstab = dynamic_cast<AtXtabQuery*>(&query);
    if (pCrosstab == nullptr) return false;
    std::vector<AtQCol*> groups;
    pCrosstab->GetGroupColumnsByLevel(groups);
    const std::size_t nLevels = groups.size();
    const std::vector<AtQCol*> summaries = CrosstabSummaryColumns(*pCrosstab);
    // Per cell: whether it is totalled across the whole column edge, at how
    // many of the column edge's levels, whether its grand total exists and
    // at how many row levels it is summed (the innermost row level, a
    // single pivot row, counts as summed).
    std::size_t nCells = 0, nOveralls = 0, nColumnLevels = 0, nGrandTotals = 0, nRowLevels = 0;
    for (POSITION pos = pCrosstab->GetCellSpecs().GetHeadPosition(); pos != nullptr;) {
        const auto* pSpec = dynamic_cast<const DetailSpec*>(pCrosstab->GetCellSpecs().GetNext(pos));
        const AtQCol* pCell = pSpec != nullptr ? pSpec->GetColumn() : nullptr;
        if (pCell == nullptr) continue;
        ++nCells;
        if (pSpec->GetColumnOverall()) ++nOveralls;
        for (std::size_t k = 0; k < nColumns; ++k)
            if (pSpec->GetLevelFlag(static_cast<int>(k))) ++nColumnLevels;
        if (nLevels == 0) continue;
        std::vector<BYTE> summed(nLevels, 0);
        summed[0] = 1;
        bool bGrandTotal = false;
        for (const AtQCol* pSummary : summaries) {
            const std::size_t nLevel = static_cast<std::size_t>(pSummary->GetLevel());
            std::vector<AtQCol*> values;
            if (pSummary->GetExpression() != nullptr) pSummary->GetExpression()->CollectReferencedValues(values);
            for (const AtQCol* pValue : values) {
                if (pValue->GetAssociatedColumn() != pCell) continue;
                if (nLevel == 0)
                    bGrandTotal = true;
                else if (nLevel <= nLevels)
                    summed[nLevels - nLevel] = 1;
            }
        }
        if (bGrandTotal) ++nGrandTotals;
        if (!summaries.empty())
            for (BYTE by : summed) nRowLevels += by;
    }
    const auto decide = [nCells](std::size_t nWhole, std::size_t nAtLevels, std::size_t nEdge) {
        if (nEdge == 0) return WizardSummaryState::Unchecked;
        if (nWhole == nCells && nAtLevels / nEdge == nCells) return WizardSummaryState::Checked;
        return nWhole > 0 || nAtLevels > 0 ? WizardSummaryState::Mixed : WizardSummaryState::Unchecked;
    };
    states.row = decide(nOveralls, nColumnLevels, nColumns);
    states.column = decide(nGrandTotals, nRowLevels, nRows);
    return true;
}

bool IsRequiredPlaceholder(const AtQCol& column) { return column.IsDescribedColumn() && !column.IsIndirect(); }

bool PlaceholderTakes(const AtQCol& placeholder, const AtExpr& item) {
    const int nType = placeholder.GetDescribedType();
    return nType == 0 || nType == item.GetDataType();
}

std::vector<AtQCol*> PlaceholderColumns(AtQuery& query) {
    std::vector<AtQCol*> placeholders;
    for (POSITION pos = query.GetColumnList().GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(query.GetColumnList().GetNext(pos));
        if (pColumn->IsDescribedColumn()) placeholders.push_back(pColumn);
    }
    return placeholders;
}

bool BuildWizardReport(AtRepObj& report, const WizardReportChoices& choices, std::vector<AtQCol*>& added,
                       std::string& why) {
    added.clear();
    AtQuery* pQuery = report.GetQueryOfMediator();
    if (pQuery == nullptr) {
        why = "the report has no query";
        return false;
    }
    if (report.GetInsertTarget() == nullptr && report.GetDataFrame() == nullptr) {
        why = "the report has no frame to take the columns";
        return false;
    }
    if (!CheckWizardChoices(choices, why)) return false;
    std::vector<AtQCol*> filling;
    if (!SplitBindings(*pQuery, choices, filling, why)) return false;
    // Every binding's expression is made before the query changes.
    std::vector<std::unique_ptr<AtExpr>> fills(choices.items.size());
    for (std::size_t n = 0; n < choices.items.size(); ++n)
        if (filling[n] != nullptr && !(fills[n] = ItemExpression(*choices.items[n]))) {
            why = std::string("the item ") + choices.items[n]->GetName().GetString() + " does not parse";
            return false;
        }
    std::vector<std::size_t> plainIndex;
    const WizardReportChoices plain = PlainChoices(choices, filling, plainIndex);
    const bool bCrosstab = choices.nKind == WizardReportChoices::Crosstab;
    if (bCrosstab && pQuery->IsXtabQuery() && !RevertToBareInnerQuery(report, pQuery, why)) return false;
    if (!plain.items.empty() && !AddWizardColumns(*pQuery, plain, added, why)) return false;
    // The query column of each item: its own, or the placeholder it fills.
    std::vector<AtQCol*> columnOf(choices.items.size(), nullptr);
    for (std::size_t n = 0; n < choices.items.size(); ++n)
        if (plainIndex[n] != SIZE_MAX) columnOf[n] = added[plainIndex[n]];
    // A crosstab's frames come with the pivot, made from the crosstab's columns.
    if (!bCrosstab && !added.empty() && !LayOutWizardColumns(report, added, why)) return false;
    // A filled placeholder keeps its place in the query and its frames: it
    // becomes its first item's column. Each further item of a placeholder
    // that takes several gets a column of its own after the ones before it,
    // and the placeholder's objects are shown once for each.
    std::vector<FilledPlaceholder> filled;
    for (std::size_t n = 0; n < choices.items.size(); ++n) {
        if (filling[n] == nullptr) continue;
        AtQCol* pPlaceholder = filling[n];
        const CString itemName = choices.items[n]->GetName();
        auto known = std::find_if(filled.begin(), filled.end(), [&](const auto& f) { return f.pPlaceholder == pPlaceholder; });
        if (known == filled.end()) {
            const CString name = pPlaceholder->GetName();
            pPlaceholder->SetExpression(fills[n].release(), TRUE);
            pPlaceholder->ClearDescribedNames();
            pPlaceholder->SetIndirect(FALSE);
            pPlaceholder->SetMultiValued(FALSE);
            pPlaceholder->SetPlaceholderOption(FALSE);
            filled.push_back({pPlaceholder, name, {pPlaceholder}, {itemName}});
            columnOf[n] = pPlaceholder;
            continue;
        }
        auto* pColumn = new AtQCol(fills[n].release());
        pColumn->SetTemplateColumn(pPlaceholder);
        const int nAfter = static_cast<int>(IndexOfColumn(*pQuery, known->columns.back()));
        pQuery->AddColumn(pColumn, nAfter + 1, FALSE, FALSE);
        // A grouped placeholder groups by each of its items, the next one
        // a level inside the one before.
        if (pPlaceholder->GetGroupingKind() == QColGrouping::Grouped)
            pQuery->GroupColumn(pColumn, known->columns.back()->GetLevel() + 1, TRUE);
        known->columns.push_back(pColumn);
        known->itemNames.push_back(itemName);
        columnOf[n] = pColumn;
    }
    std::vector<std::pair<AtQCol*, std::vector<AtQCol*>>> several;
    for (const FilledPlaceholder& placeholder : filled) several.push_back({placeholder.pPlaceholder, placeholder.columns});
    FollowFilledPlaceholders(*pQuery, filled, several);
    FanOutSeveral(report, several);
    // The placeholders left unfilled go with the calculations over them,
    // their frames first while the columns they show still exist.
    CObList placeholders;
    for (AtQCol* pColumn : UnfilledWithTheirCalculations(*pQuery)) placeholders.AddTail(pColumn);
    if (!placeholders.IsEmpty()) report.RemoveQueryColumns(placeholders);
    // The calculations (listed after what they compute from) go first.
    for (POSITION pos = placeholders.GetTailPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(placeholders.GetPrev(pos));
        pQuery->RemoveColumn(pColumn);
        delete pColumn;
    }
    if (choices.pFilter != nullptr) {
        if (auto* pList = dynamic_cast<AtPowerQuery*>(pQuery))
            pList->SetDetailFilter(CloneAs<AtExpr>(choices.pFilter.get(), kCloneInProcess), FALSE);
    }
    pQuery->Invalidate(FALSE);
    if (bCrosstab) return PivotWizardColumns(report, choices, columnOf, added, why);
    AddNumberTotals(report, plain, added);
    return true;
}

std::vector<AtRepObj*> WizardSumTargets(AtRepObj& report, const WizardReportChoices& choices) {
    std::vector<AtRepObj*> targets;
    auto* pList = dynamic_cast<AtListFr*>(report.GetDataFrame());
    if (!choices.bSumNumbers || choices.nKind != WizardReportChoices::List || pList == nullptr) return targets;
    for (POSITION pos = pList->GetColumns().GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtDetail*>(pList->GetColumns().GetNext(pos));
        AtRepObj* pBody = pColumn->GetBody();
        if (pBody == nullptr) continue;
        QMedList columns;
        pBody->CollectColumnMediators(columns, FALSE, 0);
        if (columns.GetCount() != 1) continue;
        const ReportQColMediator* pMediator = columns.MediatorAt(columns.GetHeadPosition());
        if (pMediator->GetDataType() == kNumberType && pMediator->GetLevel() == 0) targets.push_back(pBody);
    }
    return targets;
}
