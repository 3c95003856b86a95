// The state of one SQL generation run: the name counters (select-list
// columns c1, c2 ...; derived tables D1, D2 ...), the query-number counter
// that hands blocks to nested queries, the flags that the request builder
// sets for the writers (full outer join, snapshot tables, projection build),
// the case rendering mode that each select sets before it lets a part write
// itself, the parameter-marker mode with its counter and the markers written
// so far, the chain of data sets being expanded, and the correlation numbers
// the run gave the catalog's tables.
//
// One object per run: the run that generates a statement creates it and
// installs it for its own thread with a SqlGenerationScope, which removes it
// again on every exit (exceptions included). A nested run (a data-set
// sub-query, a remote snapshot) installs a context of its own and the outer
// one comes back when it ends. Two threads that generate at once never see
// each other's state. The free functions below are the writers' accessors
// over the current run.
//
// The correlation numbers ("T3") are the run's, not the tables': a table is
// one object of the catalog that every thread reads, so the number a
// statement gives it lives in the run that writes the statement. A run
// installed inside another one of the same thread shares the outer run's
// numbers, since the inner statement names the outer one's tables.
#pragma once

#include <map>
#include <vector>

#include "CString.h"
#include "wintypes.h"

class CExpr;

// A prompt behind a parameter marker, as the literal writer needs it.
class ISqlMarkerPrompt {
public:
    virtual ~ISqlMarkerPrompt() = default;
    // A new literal node of the prompt's data type holding its current
    // value (for a pick list that takes several values, its first selected
    // value); the caller owns it. Null when the prompt has no value.
    virtual CExpr* CreateMarkerLiteral() = 0;
};

// One marker written during a run, by its name without the colon ("P3").
struct SqlMarkerEntry {
    CString promptName;
    ISqlMarkerPrompt* pPrompt = nullptr;  // not owned
    // Recorded by the like node that writes the marker: "C" (wildcards
    // before and after) or "S" (after), then the escape character or a
    // blank; empty when the marker is no like pattern.
    CString likeKind;
};

class SqlGenerationRun {
public:
    SqlGenerationRun() = default;
    SqlGenerationRun(const SqlGenerationRun&) = delete;
    SqlGenerationRun& operator=(const SqlGenerationRun&) = delete;

    // ---- name counters (both start at 1) ----
    // The next number, then the counter moves on.
    DWORD NextColumnNumber() { return m_nColumnCounter++; }
    DWORD NextDerivedTableNumber() { return m_nDerivedTableCounter++; }
    DWORD GetColumnCounter() const { return m_nColumnCounter; }
    void SetColumnCounter(DWORD n) { m_nColumnCounter = n; }
    DWORD GetDerivedTableCounter() const { return m_nDerivedTableCounter; }
    void SetDerivedTableCounter(DWORD n) { m_nDerivedTableCounter = n; }
    // Nested queries number their tables from blocks of 256.
    WORD GetQueryNumberCounter() const { return m_nQueryNumberCounter; }
    void SetQueryNumberCounter(WORD n) { m_nQueryNumberCounter = n; }
    // The first number of a new block.
    WORD TakeQueryNumberBlock();

    // ---- flags of the request builder ----
    BOOL HasFullOuterJoin() const { return m_bFullOuterJoin; }
    void SetFullOuterJoin(BOOL b) { m_bFullOuterJoin = b ? TRUE : FALSE; }
    BOOL HasSnapshotTable() const { return m_bSnapshotTable; }
    void SetSnapshotTable(BOOL b) { m_bSnapshotTable = b ? TRUE : FALSE; }
    BOOL IsProjectionBuild() const { return m_bProjectionBuild; }
    void SetProjectionBuild(BOOL b) { m_bProjectionBuild = b ? TRUE : FALSE; }

    // ---- the database the statement is written for ----
    // The two-letter code of the catalog's database definition; empty when
    // none is known. Only the conditional forms consult it (decode forms
    // for "O6" and "OR").
    const CString& GetDatabaseCode() const { return m_databaseCode; }
    void SetDatabaseCode(const CString& code) { m_databaseCode = code; }

    // ---- case rendering mode (the decode context) ----
    // 1 forbids decode forms, 0 lets only aggregates computed by the
    // database through, 2 forbids any aggregate in a decode form.
    int GetCaseRenderingMode() const { return m_nCaseRenderingMode; }
    void SetCaseRenderingMode(int nMode) { m_nCaseRenderingMode = nMode; }

    // ---- parameter markers ----
    BOOL GetParameterMarkerMode() const { return m_bMarkerMode; }
    // Switching the mode off also ends numbered markers for the run.
    void SetParameterMarkerMode(BOOL bOn);
    BOOL UsesNumberedMarkers() const { return m_bMarkerMode && m_bNumberedMarkers; }
    void SetNumberedMarkers(BOOL b) { m_bNumberedMarkers = b ? TRUE : FALSE; }
    // Records a new numbered marker for the prompt and answers its text
    // (":P1", ":P2" ...).
    CString AddMarker(const CString& promptName, ISqlMarkerPrompt* pPrompt);
    // The like kind of a known marker, recorded the first time only.
    void RecordLikeKind(const CString& name, const CString& likeKind);
    // The marker of that name (without the colon), or null.
    const SqlMarkerEntry* FindMarker(const CString& name) const;
    const std::map<CString, SqlMarkerEntry>& GetMarkers() const { return m_markers; }

    // ---- data sets being expanded (a data set met again is a cycle) ----
    BOOL IsDataSetInChain(const void* pDataSet) const;
    void PushDataSet(const void* pDataSet) { m_dataSetChain.push_back(pDataSet); }
    void PopDataSet() {
        if (!m_dataSetChain.empty()) m_dataSetChain.pop_back();
    }

    // ---- correlation numbers of tables (the key is the table object) ----
    // Whether the run numbered the table, and the number it gave it.
    BOOL LookupCorrelationNumber(const void* pTable, WORD& wNumber) const;
    void SetCorrelationNumber(const void* pTable, WORD wNumber) { (*m_pCorrelations)[pTable] = wNumber; }
    // A table that goes away takes its number with it (a new table at its
    // address starts without one).
    void ForgetCorrelationNumber(const void* pTable) { m_pCorrelations->erase(pTable); }
    // From now on the run reads and writes the outer run's numbers.
    void ShareCorrelationNumbersOf(SqlGenerationRun& outer) { m_pCorrelations = outer.m_pCorrelations; }

    // ---- nested runs (a query generated inside another's run) ----
    // A nested run goes on where the outer one is: the same database code,
    // marker mode, marker numbering, query-number blocks and data-set
    // chain; its name counters are its own.
    void ContinueFrom(const SqlGenerationRun& outer);
    // The outer run takes over what the nested run recorded: its markers
    // and where the marker numbering and the query-number blocks stand.
    void HandBackTo(SqlGenerationRun& outer) const;

private:
    DWORD m_nColumnCounter = 1;
    DWORD m_nDerivedTableCounter = 1;
    WORD m_nQueryNumberCounter = 0;
    BOOL m_bFullOuterJoin = FALSE;
    BOOL m_bSnapshotTable = FALSE;
    BOOL m_bProjectionBuild = FALSE;
    int m_nCaseRenderingMode = 0;
    CString m_databaseCode;
    BOOL m_bMarkerMode = FALSE;
    BOOL m_bNumberedMarkers = FALSE;
    DWORD m_nMarkerCounter = 0;
    std::map<CString, SqlMarkerEntry> m_markers;
    std::vector<const void*> m_dataSetChain;
    std::map<const void*, WORD> m_correlations;
    // This run's own numbers, or those of the run it is installed inside.
    std::map<const void*, WORD>* m_pCorrelations = &m_correlations;
};

// Installs a run for the current thread for the lifetime of the scope; the
// run installed before comes back when the scope ends. A run installed
// inside another shares its correlation numbers.
class SqlGenerationScope {
public:
    explicit SqlGenerationScope(SqlGenerationRun& run);
    ~SqlGenerationScope();
    SqlGenerationScope(const SqlGenerationScope&) = delete;
    SqlGenerationScope& operator=(const SqlGenerationScope&) = delete;

private:
    SqlGenerationRun* m_pPrevious;
};

// Raises the current run's projection-build flag while a function or an
// aggregate writes itself (prompt values inside are then written as
// literals). At the end the function and aggregate nodes lower it: the flag
// is one flag, not a count, so a nested writer lowers it for the one around
// it too. With bRestore the value it had is put back instead.
class ProjectionBuildScope {
public:
    explicit ProjectionBuildScope(BOOL bRestore = FALSE);
    ~ProjectionBuildScope();
    ProjectionBuildScope(const ProjectionBuildScope&) = delete;
    ProjectionBuildScope& operator=(const ProjectionBuildScope&) = delete;

private:
    SqlGenerationRun* m_pRun;
    BOOL m_bAfter = FALSE;  // the value the scope leaves
};

// The run installed for this thread, or null.
SqlGenerationRun* GetCurrentSqlGenerationRun();
// The run installed for this thread; outside a run a CSqlGenerationError
// (the counters and markers exist only inside a run).
SqlGenerationRun& RequireSqlGenerationRun();

// ---- the writers' accessors over the current run (outside a run the
// readers answer the defaults: mode 0, flags clear, no markers) ----
int GetCaseRenderingMode();
void SetCaseRenderingMode(int nMode);
BOOL IsProjectionBuild();
BOOL HasFullOuterJoin();
BOOL HasSnapshotTable();
// The current run's database code (empty outside a run).
CString GetSqlDatabaseCode();
BOOL UsesNumberedMarkers();
void SetParameterMarkerMode(BOOL bOn);
