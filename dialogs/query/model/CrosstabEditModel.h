// One edit of a crosstab query as a crosstab meta-query, for the query
// dialog's crosstab page: the meta-query built from the query, and the
// apply step of OK that writes it back (into the query, or into the
// working copy a page built, which then takes the query's place).
//
// One model lives for one run of the dialog; its destructor ends the
// build as the list query's edit does (QueryEditModel.h).
#pragma once

#include <memory>

#include "dialogs/query/model/QueryEditModel.h"

class AtPowerQuery;
class CrosstabMetaQuery;
class IGovernedDocument;

namespace querydlg {

class CrosstabEditModel {
public:
    // Throws std::runtime_error for a query that is no crosstab.
    explicit CrosstabEditModel(AtPowerQuery& query, IGovernedDocument* pDocument = nullptr);
    ~CrosstabEditModel();
    CrosstabEditModel(const CrosstabEditModel&) = delete;
    CrosstabEditModel& operator=(const CrosstabEditModel&) = delete;

    CrosstabMetaQuery& GetMetaQuery() { return *m_pMetaQuery; }
    AtPowerQuery& GetQuery() { return m_query; }
    // The crosstab holds placeholders (made from a template).
    bool IsTemplate() const;

    QueryEditModel::Applied Apply();
    AtQuery* GetWorkingCopy() const;
    std::unique_ptr<AtQuery> TakeWorkingCopy();

private:
    AtPowerQuery& m_query;
    std::unique_ptr<CrosstabMetaQuery> m_pMetaQuery;
};

}  // namespace querydlg
