// AtTypeInQuery: a query whose statement the user typed in, or a call of a
// stored procedure. The statement is kept as an expression of typed SQL
// pieces (AtTypeInSqlToken) and prompt tokens in text order; it goes to the
// database as one opaque select, and the query's columns are whatever the
// database describes after preparing it. It has no grouping, filters or
// sort of its own.
//
// Prompt answers never become statement text: a prompt token writes a
// bound parameter marker (a prompt that takes several values writes its
// checked literals). A procedure call binds its prompts as typed
// parameters and writes the output parameters back into the prompts.
//
// Running typed SQL needs the user class's right to enter SQL directly
// (AtQuery::CheckGovernorBeforeRun refuses it otherwise).
//
// Ownership: the typed SQL and its tokens are owned.
// User-interface thread only.
#pragma once

#include <vector>

#include "AtQuery.h"
#include "ObjectID.h"

class AtExpr;
class AtExprToken;
class CRqtSpecOpaqueSelect;

// What a report object remembers of the query columns it shows: the
// query's identifier and the identifiers of the columns.
struct QueryColumnRecord {
    ObjectID queryId;
    std::vector<ObjectID> columnIds;
};

class AtTypeInQuery : public AtQuery {
    DECLARE_SERIAL(AtTypeInQuery)
public:
    AtTypeInQuery();
    ~AtTypeInQuery() override;

    // The query part, then the typed SQL, the unwrapped-text flag (16 bits)
    // and the procedure-call flag (one byte). Old reports lack the flags.
    void Serialize(MFCArchive& ar) override;

    // ---- the statement ------------------------------------------------------------------
    // Replaces the typed SQL by the text, split at its prompt references;
    // bInvalidate first drops the run state.
    void SetSqlText(const char* lpszText, BOOL bInvalidate);
    void SetSqlTextInvalidating(const char* lpszText) { SetSqlText(lpszText, TRUE); }
    // The next prompt reference at or after nStart: "?name?" outside
    // quotes, "??" inside a name standing for one "?", naming a prompt of
    // the query. Answers a new prompt token for it (owned by the caller) and
    // the positions of its opening and closing "?"; null when none.
    AtExprToken* FindNextPromptReference(const CString& text, int nStart, int& rnBegin, int& rnEnd);
    // The typed SQL's tokens, in text order.
    const std::vector<AtExprToken*>& GetSqlTokens() const;
    AtExpr& GetSqlExpression() { return *m_pSql; }

    // The text is not wrapped in native-SQL braces: it goes through the
    // translation of the statement notation and follows the user class's
    // processing level like generated SQL.
    void SetUnwrappedText(BOOL bFlag) { m_nUnwrappedText = bFlag ? 1 : 0; }
    BOOL IsUnwrappedText() const { return m_nUnwrappedText != 0; }
    BOOL IsUnwrappedTypedSql() const override { return IsUnwrappedText(); }
    // The same flag as the governor sees it: while it is off the query's
    // processing level is fixed at 1.
    void SetProcessingSwitch(BOOL bFlag) { SetUnwrappedText(bFlag); }
    BOOL GetProcessingSwitch() const override { return IsUnwrappedText(); }
    // The stored words behind the two flags, as the SQL meta-query copies
    // them.
    int GetStatementKind() const { return m_nUnwrappedText; }
    void SetStatementKind(int nKind) { m_nUnwrappedText = nKind; }
    BYTE GetStatementOption() const { return m_bProcedureCall; }
    void SetStatementOption(BYTE bOption) { m_bProcedureCall = bOption; }

    void SetProcedureCall(BOOL bFlag) override { m_bProcedureCall = bFlag ? 1 : 0; }
    BOOL IsProcedureCall() const override { return m_bProcedureCall != 0; }
    // The output parameters of a procedure call go into the prompts behind
    // their markers; FALSE when there are none or they cannot be read.
    int ReadOutputParameters() override;

    // A test prepare (the SQL page) prepares without running.
    void BeginTestPrepare() { ++m_nTestPrepare; }
    void EndTestPrepare() {
        if (m_nTestPrepare > 0) --m_nTestPrepare;
    }
    BOOL IsTestPreparing() const { return m_nTestPrepare != 0; }

    // ---- columns ----------------------------------------------------------------------------
    // Columns from the prepared statement's description (none when the
    // statement has no result columns).
    BOOL DescribeColumns();
    // One column per result column: empty and repeated names get unique
    // generated ones; a column of the same type and name is kept.
    BOOL RebuildColumns();
    // Each column of the list loses its query; the list is emptied.
    static void DetachColumns(CObList& list);
    // Turns the query into a template whose columns the database
    // describes: no columns, no statement ("call " for a procedure call).
    void FixColumnList() override;
    // TRUE when the record lists no columns, or names this query and only
    // columns it has.
    BOOL MatchesColumnRecord(const QueryColumnRecord& record) const;

    // ---- run ----------------------------------------------------------------------------------
    BOOL Prepare(int& rnState) override;
    BOOL BindAndOpen(DWORD dwElapsedSeconds) override;

    // ---- what a typed-in query answers of the query interface -----------------------------------
    void GetTables(CObList& list) override;
    void DropCatalogBindings() override {}
    BOOL GetOptionFlag() const override { return FALSE; }
    void SetOptionFlag(BOOL) override {}
    BOOL AreMainColumns(const CObList& columns) const override;
    BOOL NormalizeGrouping() override { return TRUE; }
    void ClearCatalogBindings() override {}
    void SetCatalogBinding(BOOL bBound) override;
    BOOL CollectPromptExpressions(CObList& list, BOOL bAdd) override;
    void SetPreferenceFlag(BOOL) override {}
    BOOL GetPreferenceFlag() const override { return FALSE; }
    void SetDistinct(BOOL) override {}
    BOOL IsDistinct() const override { return FALSE; }
    AtExpr* GetDetailFilter() const override { return nullptr; }
    AtExpr* GetSummaryFilter() const override { return nullptr; }
    BOOL DetailFilterAccepts() override { return FALSE; }
    BOOL SummaryFilterAccepts() override { return FALSE; }
    BOOL ResolveReferences(int& rnResult, BOOL bForce) override;
    // An opaque select of the typed SQL's pieces, each followed by a blank;
    // for a query that reads its local snapshot, a select of the snapshot's
    // columns.
    CRqtSpecAbstractSelect* BuildRequestTree(CRqtSpecZelGroupBy* pGroupTemplate, CObList* pErrors) override;
    // Gives the drill filter's values to the prompts of the typed SQL.
    void ApplyDrillFilter(CObject* pDrillFilter) override;

private:
    // Empties the typed SQL, deleting its tokens.
    void ClearSql();
    // The select that reads the query's rows back from its local snapshot
    // (caller owns it); throws a generation error when there is no table.
    CRqtSpecOpaqueSelect* BuildSnapshotReadSelect();

    AtExpr* m_pSql = nullptr;  // owned
    int m_nUnwrappedText = 0;
    BYTE m_bProcedureCall = 0;
    int m_nTestPrepare = 0;  // not stored
};
