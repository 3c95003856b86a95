#include "CrosstabEditModel.h"

#include <stdexcept>

#include "AtPowerQuery.h"
#include "AtQueryBuilder.h"
#include "ColumnMap.h"
#include "CrosstabMetaQuery.h"
#include "MetaQueryBuilder.h"
#include "dialogs/query/model/CrosstabEdges.h"

namespace querydlg {

CrosstabEditModel::CrosstabEditModel(AtPowerQuery& query, IGovernedDocument* pDocument) : m_query(query) {
    MetaQueryBuildRequest request;
    request.pQuery = &query;
    request.pDocument = pDocument;
    ::MetaQuery* pBuilt = MetaQueryBuilder::Instance().BuildMetaQuery(request);
    m_pMetaQuery.reset(dynamic_cast<CrosstabMetaQuery*>(pBuilt));
    if (!m_pMetaQuery) {
        delete pBuilt;
        throw std::runtime_error("the query is no crosstab query");
    }
}

CrosstabEditModel::~CrosstabEditModel() {
    // The working query a page built belongs to the edit, never to the
    // report.
    delete GetWorkingCopy();
    m_pMetaQuery.reset();
    ColumnMap::Instance().Reset();
    AddedQueryColumns::Instance().RemoveAll();
    DiscardedQueryColumns::Instance().DeleteAll();
}

bool CrosstabEditModel::IsTemplate() const {
    if (m_pMetaQuery->IsTemplate()) return true;
    for (CrosstabList list : {CrosstabList::Rows, CrosstabList::Columns, CrosstabList::Cells})
        for (LONG nId : CrosstabListIds(*m_pMetaQuery, list))
            if (CrosstabColumnKind(m_pMetaQuery->GetColumn(nId)).IsAnyPlaceholder()) return true;
    return false;
}

QueryEditModel::Applied CrosstabEditModel::Apply() {
    if (GetWorkingCopy() != nullptr) {
        AtQueryBuilder::Instance().BuildQuery(*m_pMetaQuery);
        m_pMetaQuery->SetModified(FALSE);
        return QueryEditModel::Applied::IntoWorkingCopy;
    }
    if (!m_pMetaQuery->IsModified()) return QueryEditModel::Applied::Nothing;
    AtQueryBuilder::Instance().ApplyMetaQuery(&m_query, *m_pMetaQuery, ColumnMap::Instance());
    m_pMetaQuery->SetModified(FALSE);
    return QueryEditModel::Applied::IntoQuery;
}

AtQuery* CrosstabEditModel::GetWorkingCopy() const {
    AtQuery* pCopy = m_pMetaQuery->GetReplacementQuery();
    return pCopy != &m_query ? pCopy : nullptr;
}

std::unique_ptr<AtQuery> CrosstabEditModel::TakeWorkingCopy() {
    std::unique_ptr<AtQuery> pCopy(GetWorkingCopy());
    m_pMetaQuery->SetReplacementQuery(nullptr);
    return pCopy;
}

}  // namespace querydlg
