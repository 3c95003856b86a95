#include "SummaryChoice.h"

#include "AtExprAggregateTokens.h"
#include "AtExpr.h"
#include "dialogs/format/SummaryDialogs.h"
#include "query/AtQRef.h"
#include "view/commands/SelectionCommands.h"

#include <memory>

namespace {

// The summary command whose aggregate is of the token's kind; 0 for none.
UINT SummaryCommandOf(const AtExprToken& token) {
    if (dynamic_cast<const AtExprAggrSum*>(&token) != nullptr) return kCommandSummarySum;
    if (dynamic_cast<const AtExprAggrMin*>(&token) != nullptr) return kCommandSummaryMin;
    if (dynamic_cast<const AtExprAggrMax*>(&token) != nullptr) return kCommandSummaryMax;
    if (dynamic_cast<const AtExprAggrAvg*>(&token) != nullptr) return kCommandSummaryAvg;
    if (dynamic_cast<const AtExprAggrCount*>(&token) != nullptr) return kCommandSummaryCount;
    if (dynamic_cast<const AtExprAggrPercentage*>(&token) != nullptr) return kCommandSummaryPercentage;
    return 0;
}

}  // namespace

AtExprToken* ChooseSummaryAggregate(wxWindow* pParent, IWxModalRunner& runner, const std::vector<AtQRef*>& columns) {
    const std::vector<AtValue*> values(columns.begin(), columns.end());
    const AtExprToken* pLast = nullptr;
    // The dialog's own summary expressions are not kept: the view builds
    // the summaries of the chosen aggregate into the report.
    const std::vector<std::unique_ptr<AtExpr>> built = RunSmartSummaryDialog(pParent, runner, values, &pLast);
    if (pLast == nullptr) return nullptr;
    return MakeSummaryToken(SummaryCommandOf(*pLast)).release();
}
