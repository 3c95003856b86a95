// The road from a query to its SQL text: where the text comes from, the
// frame of one generation run (the run's context, the root handle, the
// failure handling), the running-aggregate decision the query takes between
// building its request tree and handing it to the transformation pipeline,
// and the pipeline's run with the SQL log.
#include <algorithm>
#include <vector>

#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "AtQuery.h"
#include "CExprAggr.h"
#include "CRqtSpecClauses.h"
#include "CRqtSpecSelect.h"
#include "CTransformationMgr.h"
#include "Exceptions.h"
#include "ExprEnvironment.h"
#include "QueryCatalogSession.h"
#include "QueryPromptList.h"
#include "QuerySnapshotTable.h"
#include "QuerySqlLog.h"
#include "QuerySqlText.h"
#include "SqlGenerationErrors.h"
#include "SqlGenerationRun.h"
#include "SqlGroupAnalyzer.h"
#include "TransformerSupport.h"
#include "ZelAppContext.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtTable.h"
#include "data/errors/QueryErrorList.h"
#include "data/errors/QueryExeError.h"
#include "data/sql/SqlEnvironment.h"
#include "data/sql/SqlQuery.h"

namespace {

// Every answer of the query's prompts, however it was given, passes the
// prompt layer's check before any SQL is built from it. A refused answer
// ends the generation: the user is told at once, a run without a user
// finds the prompt's error in the error list (the caller's, else the
// query's); the text is the error's message.
BOOL CheckQueryPromptAnswers(AtQuery& query, CString& text, CObList* pErrors) {
    CObList refused;
    if (GetQueryPromptServices().CheckPromptAnswers(query, refused)) return TRUE;
    CObList& errors = pErrors != nullptr ? *pErrors : query.GetErrorList();
    text.Empty();
    while (!refused.IsEmpty()) {
        auto* pError = static_cast<QueryExeError*>(refused.RemoveHead());
        if (text.IsEmpty()) text = pError->MessageText();
        if (query.GetCatalogSession().IsInteractive()) {
            ZelMessageBoxText(pError->MessageText(), MB_ICONEXCLAMATION);
            delete pError;
        } else {
            // The refusal of an earlier run is the same error by its code:
            // this run's takes its place.
            for (POSITION pos = errors.GetHeadPosition(); pos != nullptr;) {
                const POSITION here = pos;
                auto* pOld = dynamic_cast<QueryExeError*>(errors.GetNext(pos));
                if (pOld != nullptr && pOld->IsSame(*pError)) {
                    errors.RemoveAt(here);
                    delete pOld;
                }
            }
            AddErrorUnlessDuplicate(errors, pError);
        }
    }
    return FALSE;
}

// The query's report-reference scope for one generation: the query is the
// current one (errors found meanwhile take its id), and the outermost one
// when no other is; a query generated inside another one's run renumbers
// the tables of the query around it from that query's block meanwhile.
class GenerationScope {
public:
    explicit GenerationScope(AtQuery& query) : m_pPrevious(GetCurrentResolvingQuery()), m_current(&query) {
        if (GetOutermostQuery() == nullptr) {
            SetOutermostQuery(&query);
            m_bOutermost = TRUE;
        }
        if (query.WasOnceNested() && m_pPrevious != nullptr && m_pPrevious != &query) {
            CObList tables;
            m_pPrevious->GetTables(tables);
            m_pPrevious->NumberTablesSaving(tables);
            m_bRenumbered = TRUE;
        }
    }
    ~GenerationScope() {
        if (m_bRenumbered) m_pPrevious->RestoreTableNumbers();
        if (m_bOutermost) SetOutermostQuery(nullptr);
    }
    GenerationScope(const GenerationScope&) = delete;
    GenerationScope& operator=(const GenerationScope&) = delete;

private:
    AtQuery* m_pPrevious;
    CurrentQueryScope m_current;
    BOOL m_bOutermost = FALSE;
    BOOL m_bRenumbered = FALSE;
};

AtQCol* QueryColumnOf(const CExpr* pNode) {
    return pNode != nullptr ? dynamic_cast<AtQCol*>(pNode->GetSourceColumn()) : nullptr;
}

CString CatalogDatabaseCode(const AtQuery& query) { return query.GetCatalogSession().GetDatabaseCode(); }

// The query's attached database takes parameter markers (its feature 56).
BOOL ServerTakesMarkers(const AtQuery& query) {
    SqlEnvironmentHandle env = query.GetCatalogSession().GetSqlEnvironment();
    return !env.IsEmpty() && env->GetFeature56();
}

// The aggregates of the expression in FindAggregate order (node before
// operands, the inside of every aggregate too), split at the first one that
// follows the result order: the result-order ones, and the others met
// before the first of them.
void CollectRunningSplit(CExpr* pNode, std::vector<CExprAggr*>& resultOrder, std::vector<CExprAggr*>& others,
                         BOOL& rbStopOthers) {
    if (pNode == nullptr) return;
    if (CExprAggr* pAggregate = AsAggregate(pNode)) {
        if (FollowsResultOrder(*pAggregate)) {
            resultOrder.push_back(pAggregate);
            rbStopOthers = TRUE;
        } else if (!rbStopOthers) {
            others.push_back(pAggregate);
        }
    }
    for (int i = 0; i < pNode->GetOperandCount(); ++i)
        CollectRunningSplit(pNode->GetOperand(i), resultOrder, others, rbStopOthers);
}

void DeleteSpecs(std::vector<CSqlGroupSpec*>& specs) {
    for (CSqlGroupSpec* pSpec : specs) delete pSpec;
    specs.clear();
}

}  // namespace

// ---- where the text comes from ---------------------------------------------------------------------

BOOL AtQuery::GetSqlText(CString& text) {
    if (HasRemoteSnapshot() || !IsSnapshotCurrent()) return GetSourceSqlText(text);
    text += ZelGetString(IDS_QUERY_SNAPSHOT_SQL_PREFIX);
    auto* pPower = dynamic_cast<AtPowerQuery*>(this);
    AtQuery* pInner = pPower != nullptr ? pPower->GetInnerQuery() : nullptr;
    return pInner != nullptr ? pInner->GetSourceSqlText(text) : GetSourceSqlText(text);
}

BOOL AtQuery::GetSourceSqlText(CString& text) {
    // A run that writes markers shows them by their prompts' names; any
    // other caller sees the values.
    const SqlGenerationRun* pRun = GetCurrentSqlGenerationRun();
    const BOOL bShowNames = pRun != nullptr && pRun->GetParameterMarkerMode();
    BOOL bResult = FALSE;
    auto* pPower = dynamic_cast<AtPowerQuery*>(this);
    if (!HasRemoteSnapshot() && UsesSnapshotSource()) {
        // The SQL is that of the query the snapshot was filled from; a
        // snapshot not yet bound to it is bound first.
        if (GetSnapshotSourceQuery() == nullptr) BindSnapshotSource();
        AtQuery* pSource = GetSnapshotSourceQuery();
        return pSource != nullptr && pSource->GetSourceSqlText(text);
    }
    if (UsesStoredSql() && !IsBuildingSourceText()) {
        // Only list queries keep a stored text of their own; the copy of
        // a typed-in query sends the source text it was given.
        text += pPower != nullptr ? pPower->GetStoredSqlText() : GetSourceSqlText();
        bResult = TRUE;
    } else if (HasRemoteSnapshot() ||
               (QuerySnapshotOf(GetSnapshotTable()) != nullptr &&
                !QuerySnapshotOf(GetSnapshotTable())->GetSnapshotName().IsEmpty())) {
        const CString stored = pPower != nullptr ? pPower->GetStoredSqlText() : CString();
        text += stored.IsEmpty() ? GetSourceSqlText() : stored;
        bResult = TRUE;
    } else if (!GetSourceSqlText().IsEmpty()) {
        text += GetSourceSqlText();
        bResult = TRUE;
    } else if (GetCatalogSession().UsesServerDatabase() && ServerTakesMarkers(*this)) {
        // The prepared statement's own text: what the database runs.
        bResult = TRUE;
        if (!IsPrepared()) {
            int nState = RunNeeded;
            bResult = Prepare(nState);
        }
        if (SqlQuery* pStatement = GetStatement()) text += pStatement->GetSqlText();
    } else {
        bResult = BuildSqlText(text);
    }
    // The markers of a prepared statement stand for its prompts.
    if (HasParameters()) ShowParameters(text, bShowNames);
    return bResult;
}

void AtQuery::ShowParameters(CString& text, BOOL bShowNames) {
    SqlQuery* pStatement = GetStatement();
    if (pStatement == nullptr) return;
    const auto described = pStatement->DescribeParameters();
    if (!described) return;
    CStringArray names;
    for (const std::string& name : *described) names.Add(CString(name));
    SubstituteParameterNames(text, names, m_markers, CatalogDatabaseCode(*this), bShowNames);
}

BOOL AtQuery::BuildSqlText(CString& text) {
    CObList errors;
    const BOOL bResult = GenerateSql(text, &errors);
    while (!errors.IsEmpty()) delete errors.RemoveHead();
    return bResult;
}

BOOL AtQuery::GenerateSql(CString& text, CObList* pErrors) {
    const CatalogSessionScope session(GetCatalogSession());
    GenerationScope scope(*this);
    return BuildSql(text, pErrors);
}

BOOL AtQuery::GenerateSqlForSource(CString& text, CObList* pErrors) {
    SetQueryUse(QueryUse::NoSnapshotRedirect);
    const BOOL bResult = GenerateSql(text, pErrors);
    SetQueryUse(QueryUse::Nested);
    return bResult;
}

// ---- one generation run ----------------------------------------------------------------------------

BOOL AtQuery::BuildSql(CString& text, CObList* pErrors) {
    int nResult = 0;
    if (!PrepareReferences(nResult, FALSE) || GetQueryPromptServices().HasUnansweredPrompt(*this)) {
        text = ZelGetString(IDS_QUERY_SQL_NOT_GENERATED);
        return FALSE;
    }
    if (!CheckQueryPromptAnswers(*this, text, pErrors)) return FALSE;

    // The run's own context; a run inside another one goes on where that
    // one's markers and query-number blocks are, and hands them back.
    SqlGenerationRun run;
    SqlGenerationRun* pOuter = GetCurrentSqlGenerationRun();
    if (pOuter != nullptr) run.ContinueFrom(*pOuter);
    run.SetDatabaseCode(CatalogDatabaseCode(*this));
    run.SetDerivedTableCounter(1);
    run.SetColumnCounter(1);
    if (GetQueryUse() == QueryUse::Ordinary) run.SetQueryNumberCounter(0);
    SqlGenerationScope installed(run);

    CRqtHandle root;
    CRqtSpecZelGroupBy groupTemplate;
    CString generated;
    try {
        BuildRootRequest(root, groupTemplate, pErrors);
        TransformRequestTree(root, groupTemplate);
        root.GenerateSql(generated);
    } catch (CUserException&) {
        root.RemoveAllChildren();
        if (pOuter != nullptr) run.HandBackTo(*pOuter);
        return FALSE;
    } catch (CException&) {
        if (GetCatalogSession().IsInteractive()) {
            ZelMessageBoxById(IDS_QUERY_SQL_OVERFLOW, MB_ICONEXCLAMATION);
        } else {
            QueryExeError* pError = new SqlOverflowError(GetQueryId());
            AddErrorUnlessDuplicate(GetErrorList(), pError);
        }
        root.RemoveAllChildren();
        if (pOuter != nullptr) run.HandBackTo(*pOuter);
        return FALSE;
    }
    if (pOuter != nullptr) run.HandBackTo(*pOuter);
    text += generated;
    SetLastSqlText(generated);
    return TRUE;
}

void AtQuery::BuildRootRequest(CRqtHandle& root, CRqtSpecZelGroupBy& groupTemplate, CObList* pErrors) {
    CRqtSpecAbstractSelect* pStatement = BuildRequestTree(&groupTemplate, pErrors);
    CRqtHandle keeper;
    keeper.AddChild(pStatement);
    PrepareRunningAggregates(pStatement != nullptr ? pStatement->GetProjection() : nullptr);
    root.SetSingleChild(pStatement);
}

BOOL AtQuery::AllowsClientServerAggregates() {
    if (!IsProcessingRestricted() || UsesSnapshotSource()) return TRUE;
    const CString code = CatalogDatabaseCode(*this);
    return (code == "O6" || code == "OR") && HasFullOuterJoin();
}

void AtQuery::TransformRequestTree(CRqtHandle& root, CRqtSpecZelGroupBy& groupTemplate) {
    QuerySqlTraceLog log;
    RunTransformationPipeline(root, AllowsClientServerAggregates(), &groupTemplate, &log);
}

AtQuery* AtQuery::GetExecutingQuery() {
    auto* pPower = dynamic_cast<AtPowerQuery*>(this);
    AtQuery* pInner = pPower != nullptr ? pPower->GetInnerQuery() : nullptr;
    const int nKind = GetDataSourceKind();
    const BOOL bReadsSnapshot = nKind == 2 || nKind == 3 || (nKind == 1 && !HasRemoteSnapshot());
    // A query that reads its local snapshot runs, against the database,
    // only what its source query ran to fill it.
    if (pInner == nullptr && bReadsSnapshot) pInner = GetSnapshotSourceQuery();
    if (pInner == nullptr) return this;
    if (bReadsSnapshot || (IsXtabQuery() && nKind != 1)) return pInner->GetExecutingQuery();
    return this;
}

// ---- the running-aggregate decision -----------------------------------------------------------------

void AtQuery::PrepareRunningAggregates(CRqtSpecProject* pSelectList) {
    if (pSelectList == nullptr) {
        CObList columns;
        GetReportColumns(columns);
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
            static_cast<AtQCol*>(columns.GetNext(pos))->SetResultOrderMark(FALSE);
        return;
    }
    const BOOL bAllowClientServer = AllowsClientServerAggregates();
    const int nMaxGroup = GetMaxGroupLevel();
    BOOL bSqlCandidate = nMaxGroup != 0;
    BOOL bLevelsOk = TRUE;
    int nMaxLevel = 0;
    BOOL bOthersSeen = FALSE;
    std::vector<CExprAggr*> running;

    for (int c = 0; c < pSelectList->GetColumnCount(); ++c) {
        CDerivedColumn* pColumn = pSelectList->GetColumn(c);
        CExpr* pExpression = pColumn != nullptr ? pColumn->GetExpression() : nullptr;
        if (pExpression == nullptr) continue;
        AtQCol* pQueryColumn = QueryColumnOf(pExpression);

        if (bLevelsOk) {
            MSqlGrpExprAnalyzer analyzer;
            std::vector<CSqlGroupSpec*> specs;
            analyzer.CollectGroupSpecs(pExpression, specs);
            for (const CSqlGroupSpec* pSpec : specs) {
                if (pSpec->GetLevel() != 32767) continue;
                for (const CSqlGroupSpec::FoundItem& item : pSpec->GetFound()) {
                    ISqlQueryColumn* pOwner = item.pNode != nullptr ? item.pNode->GetSourceQueryColumn() : nullptr;
                    if (pOwner != nullptr && pOwner->GetSqlGroupLevel() == 0) bLevelsOk = FALSE;
                }
            }
            DeleteSpecs(specs);
        }
        pExpression->RewriteOperands();

        std::vector<CExprAggr*> resultOrder;
        std::vector<CExprAggr*> others;
        BOOL bStop = FALSE;
        CollectRunningSplit(pExpression, resultOrder, others, bStop);
        for (CExprAggr* pAggregate : resultOrder) {
            if (pQueryColumn != nullptr && pQueryColumn->NeedsLocalComputation()) {
                pAggregate->SetRunning(FALSE);
                continue;
            }
            const CExpr* pFor = pAggregate->GetForList();
            nMaxLevel = std::max(nMaxLevel, pFor != nullptr ? pFor->GetOperandCount() : 0);
            running.push_back(pAggregate);
        }
        BOOL bReportLevel = FALSE;
        const BOOL bAtReportLevel = pQueryColumn != nullptr && pQueryColumn->ComputeSmartLevel(bReportLevel, FALSE) == 0;
        for (CExprAggr* pAggregate : others)
            if (bSqlCandidate && bAtReportLevel && pAggregate->IsWithinGroupAggregate() && !pAggregate->HasNestedAggregate())
                bSqlCandidate = FALSE;
        if (!others.empty()) bOthersSeen = TRUE;
        if (pQueryColumn != nullptr) pQueryColumn->SetResultOrderMark(ContainsResultOrderAggregate(pExpression));
    }

    for (CExprAggr* pAggregate : running) {
        const CExpr* pFor = pAggregate->GetForList();
        const int nLength = pFor != nullptr ? pFor->GetOperandCount() : 0;
        GroupLevelAnalysis analysis;
        FindDeepestGroupLevel(pAggregate->GetExpression(), analysis);
        BOOL bPlain = bSqlCandidate && bLevelsOk && !(analysis.nLevel != 0 && !analysis.bDetail);
        if (!bOthersSeen) {
            if (bPlain || (nMaxLevel == 0 && !bAllowClientServer))
                pAggregate->SetRunning(FALSE);
            else if (!pAggregate->IsDistinctForm() || (bAllowClientServer && nLength != nMaxLevel))
                ClearResultOrder(*pAggregate);
            else
                pAggregate->SetRunning(FALSE);
            continue;
        }
        // Settled on the aggregates that stand in its place afterwards.
        std::vector<CExprAggr*> settled{pAggregate};
        if (bPlain && nLength < nMaxGroup && !pAggregate->IsDistinct() && !pAggregate->HasNestedAggregate() &&
            !pAggregate->MustComputeInProgram()) {
            CObList groupNodes;
            BuildSqlGroupColumns(groupNodes);
            CExprColList groupList;
            groupList.SetItems(groupNodes);
            if (CExpr* pNew = pAggregate->SplitByList(groupList)) {
                if (pNew != pAggregate) {
                    std::vector<CExprAggr*> inNew;
                    CollectAllAggregates(pNew, inNew);
                    settled.clear();
                    for (CExprAggr* p : inNew)
                        if (FollowsResultOrder(*p)) settled.push_back(p);
                    CRqtSpecComposite::ReplaceInParents(pAggregate, pNew, nullptr);
                }
                bPlain = FALSE;
            }
        }
        for (CExprAggr* pSettled : settled) {
            if (bPlain || (pSettled->IsDistinctForm() && !bAllowClientServer))
                pSettled->SetRunning(FALSE);
            else
                ClearResultOrder(*pSettled);
        }
    }
}

// ---- the query as the transformers see it -----------------------------------------------------------

void AtQuery::BuildSqlGroupColumns(CObList& list) {
    std::vector<AtQCol*> levels;
    GetGroupColumnsByLevel(levels);
    for (AtQCol* pColumn : levels)
        if (pColumn != nullptr)
            if (CExpr* pNode = pColumn->BuildSqlExpression()) list.AddTail(pNode);
}

// A crosstab reads its pivot from local tables: the grouping of its
// subtotals joins them through their first column, the number of the
// crosstab row.
CRqtSpecTable* AtQuery::MakeSqlTableEntry(CObject* pTable) {
    // Another query's snapshot source is read through the snapshot table.
    if (!IsXtabQuery()) {
        IQuerySnapshotTable* pSource = QuerySnapshotOf(pTable);
        if (pSource == nullptr) throw CSqlGenerationError(CSqlGenerationError::nMissingColumn);
        return pSource->MakeTableEntry();
    }
    auto* pSnapshot = dynamic_cast<AtTable*>(pTable);
    if (pSnapshot == nullptr) throw CSqlGenerationError(CSqlGenerationError::nMissingColumn);
    return pSnapshot->CreateRequestSpecNode();
}

CExpr* AtQuery::MakeSqlFirstColumnReference(CObject* pTable) {
    if (!IsXtabQuery()) {
        IQuerySnapshotTable* pSource = QuerySnapshotOf(pTable);
        CExpr* pNode = pSource != nullptr ? pSource->MakeColumnReference(nullptr) : nullptr;
        if (pNode == nullptr) throw CSqlGenerationError(CSqlGenerationError::nMissingColumn);
        return pNode;
    }
    auto* pSnapshot = dynamic_cast<AtTable*>(pTable);
    auto* pFirst = pSnapshot != nullptr && !pSnapshot->GetChildList().IsEmpty()
                       ? dynamic_cast<AtMeta*>(pSnapshot->GetChildList().GetHead())
                       : nullptr;
    CExpr* pNode = pFirst != nullptr ? GetCatalogSession().GetExprEnvironment().CreateColumnNode(pFirst) : nullptr;
    if (pNode == nullptr) throw CSqlGenerationError(CSqlGenerationError::nMissingColumn, "XtabSnapShotRowID");
    return pNode;
}

CRqtSpecJoin* AtQuery::BuildSqlJoinList(const CObList& tables) {
    auto* pPower = dynamic_cast<AtPowerQuery*>(this);
    // Only list and grouped queries join catalog tables.
    if (pPower == nullptr) ZEL_NOT_BUILT();
    CObList copy;
    copy.AddTail(const_cast<CObList*>(&tables));
    CObList messages;
    CRqtSpecJoin* pJoin = pPower->BuildJoinList(copy, &messages);
    while (!messages.IsEmpty()) delete messages.RemoveHead();
    return pJoin;
}
