/*
 * Opens a report just for the call, picks the query that counts and copies out its columns' names,
 * types and positions. The list is cleared first, so it is empty whenever the result is FALSE.
 */
#include "DataSetColumns.h"

#include <memory>

#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "AtQuery.h"
#include "PromptQueryServices.h"
#include "PromptServices.h"

BOOL ListDataSetColumns(const CString& path, WORD typeMask, std::vector<DataSetColumnEntry>& columns) {
    columns.clear();
    if (path.IsEmpty()) return FALSE;
    std::unique_ptr<IPromptReport> report = GetPromptServices().OpenReport(path);
    AtQuery* query = QueryOfReport(report.get());
    if (query == nullptr || query->IsTypeInQuery()) return FALSE;
    if (query->IsXtabQuery()) {
        auto* crosstab = dynamic_cast<AtPowerQuery*>(query);
        query = crosstab != nullptr ? crosstab->GetInnerQuery() : nullptr;
        if (query == nullptr) return FALSE;
    }
    int number = 0;
    const CObList& list = query->GetOwnColumns();
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const auto* column = static_cast<const AtQCol*>(const_cast<CObList&>(list).GetNext(pos));
        // Counted before the type test: types 4, 2, 4 with a mask for 4 give positions 1 and 3.
        ++number;
        const int type = column->GetDataType();
        // The range test guards the shift; types outside 0 to 15 pass only with mask 0.
        if (typeMask != 0 && (type < 0 || type > 15 || (typeMask & (1u << type)) == 0)) continue;
        columns.push_back({column->GetName(), type, number});
    }
    return !columns.empty();
}
