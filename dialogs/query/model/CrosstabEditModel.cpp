/*
 * Owns the crosstab meta-query for one edit of a query, from building it to applying it or
 * dropping it. The working copy is looked up through the meta-query, so each path that ends or
 * hands over that copy fetches it first.
 */
#include "CrosstabEditModel.h"

#include <stdexcept>

#include "AtPowerQuery.h"
#include "CrosstabMetaQuery.h"
#include "dialogs/query/model/CrosstabEdges.h"

namespace querydlg {

CrosstabEditModel::CrosstabEditModel(AtPowerQuery& query, IGovernedDocument* pDocument) : m_query(query) {
    ::MetaQuery* pBuilt = BuildEditedMetaQuery(query, pDocument);
    m_pMetaQuery.reset(dynamic_cast<CrosstabMetaQuery*>(pBuilt));
    if (!m_pMetaQuery) {
        // The failed cast left the member empty, and a throwing constructor runs no destructor, so
        // the built object is deleted here.
        delete pBuilt;
        throw std::runtime_error("the query is no crosstab query");
    }
}

CrosstabEditModel::~CrosstabEditModel() {
    // The working query a page built belongs to the edit, never to the
    // report.
    AtQuery* pCopy = GetWorkingCopy();
    // The meta-query goes before the copy is ended; the pointer was fetched above because the
    // lookup needs the meta-query.
    m_pMetaQuery.reset();
    EndMetaQueryEdit(pCopy);
}

bool CrosstabEditModel::IsTemplate() const {
    if (m_pMetaQuery->IsTemplate()) return true;
    for (CrosstabList list : {CrosstabList::Rows, CrosstabList::Columns, CrosstabList::Cells})
        for (LONG nId : CrosstabListIds(*m_pMetaQuery, list))
            if (CrosstabColumnKind(m_pMetaQuery->GetColumn(nId)).IsAnyPlaceholder()) return true;
    return false;
}

QueryEditModel::Applied CrosstabEditModel::Apply() { return ApplyMetaQueryEdit(*m_pMetaQuery, m_query); }

AtQuery* CrosstabEditModel::GetWorkingCopy() const { return EditWorkingCopy(*m_pMetaQuery, m_query); }

std::unique_ptr<AtQuery> CrosstabEditModel::TakeWorkingCopy() {
    std::unique_ptr<AtQuery> pCopy(GetWorkingCopy());
    // Detached because the caller now owns the copy.
    m_pMetaQuery->SetReplacementQuery(nullptr);
    return pCopy;
}

}  // namespace querydlg
