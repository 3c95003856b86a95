// ExprExpert: whether a list or grouped query can be answered from the
// rows of its snapshot table, and the pieces of that answer. It maps the
// query's column expressions and filter conditions onto the snapshot's
// columns, works out which conditions still have to be applied to the
// snapshot's rows (the snapshot was taken with fewer of them), and tells
// whether the rows already come in the order the query sorts by.
//
// One expert serves one request-tree build and runs inside its SQL
// generation run: it builds the projection of the snapshot's own query
// once, on first use. Every negative answer is a plain false or null; the
// caller then reads the database as usual.
#pragma once

#include <memory>

#include "CObject.h"
#include "CollLists.h"
#include "wintypes.h"

class AtPowerQuery;
class CExpr;
class CRqtSpecOrderBy;
class CRqtSpecProject;
class IQuerySnapshotTable;

class ExprExpert : public CObject {
public:
    // The query and its snapshot table (neither owned; the table may be
    // null, and then nothing can be answered from it).
    ExprExpert(AtPowerQuery& query, CObject* pSnapshotTable);
    ~ExprExpert() override;
    ExprExpert(const ExprExpert&) = delete;
    ExprExpert& operator=(const ExprExpert&) = delete;

    // The query can be answered from the snapshot; worked out once.
    BOOL Analyze();
    // A new node over the snapshot's columns that computes the expression,
    // or null when the snapshot's columns cannot express it or the query
    // does not read from its snapshot. The caller owns the result.
    CExpr* Translate(const CExpr* pExpression);
    // Runs the analysis and hands out the conditions still to apply to the
    // snapshot rows before (detail) and after (summary) grouping, null when
    // none; with bTake the caller owns them from then on. Answers whether
    // the query's conditions could be mapped onto the snapshot at all.
    BOOL GetLocalFilters(CExpr*& rpDetail, CExpr*& rpSummary, BOOL bTake);
    // Some translated expression or local summary condition holds an
    // aggregate: the snapshot's rows must be aggregated again.
    BOOL HasLocalAggregation() const { return m_bLocalAggregation; }
    // The query's detail filter is not the one the snapshot was taken with.
    BOOL FiltersDiffer() const { return m_bFiltersDiffer; }
    // The snapshot's rows are already in the order of the given ORDER BY
    // (null: none), so the caller may drop it.
    BOOL IsSortRedundant(const CRqtSpecOrderBy* pOrderBy);

private:
    BOOL Prepare();
    BOOL MatchConjuncts(const CObList& snapshotList, const CObList& queryList, CObList& result);
    static BOOL ComputeFiltersDiffer(AtPowerQuery& query, IQuerySnapshotTable* pSnapshot);

    IQuerySnapshotTable* m_pSnapshot;
    AtPowerQuery& m_query;
    AtPowerQuery* m_pSnapshotQuery = nullptr;   // the query whose rows the table holds
    std::unique_ptr<CRqtSpecProject> m_pSnapshotProjection;
    CObList m_snapshotColumns;                   // its report columns, in projection order
    BOOL m_bPrepared = FALSE;
    BOOL m_bAnalysed = FALSE;
    BOOL m_bUsable = FALSE;
    BOOL m_bFiltersMapped = FALSE;
    BOOL m_bFiltersTaken = FALSE;
    CExpr* m_pLocalDetail = nullptr;
    CExpr* m_pLocalSummary = nullptr;
    BOOL m_bLocalAggregation = FALSE;
    BOOL m_bFiltersDiffer = FALSE;
};
