#include "WizardReport.h"

#include <memory>
#include <set>

#include "AtExpr.h"
#include "AtQCol.h"
#include "AtQRef.h"
#include "AtQuery.h"
#include "NotBuilt.h"
#include "layout/model/AtFrame.h"
#include "layout/model/AtRepObj.h"

namespace {

constexpr const char* kPercentFormat = "0.00%";

void InsertBatch(AtRepObj& report, AtFrame* pTarget, CObList& batch, const CString& format) {
    if (batch.IsEmpty()) return;
    report.AddColumnFrames(batch, pTarget, format, nullptr, FALSE);
    batch.RemoveAll();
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
    // The crosstab edges are laid out by the crosstab page, not built yet.
    if (choices.nKind == WizardReportChoices::Crosstab) ZEL_NOT_BUILT();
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
    if (!AddWizardColumns(*pQuery, choices, added, why) || !LayOutWizardColumns(report, added, why)) return false;
    // Their frames go first, while the columns they show still exist.
    if (!placeholders.IsEmpty()) report.RemoveQueryColumns(placeholders);
    for (POSITION pos = placeholders.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(placeholders.GetNext(pos));
        pQuery->RemoveColumn(pColumn);
        delete pColumn;
    }
    pQuery->Invalidate(FALSE);
    return true;
}
